#include "tests/support/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "examples/draw/draw_model.h"
#include "tests/drawings/moved_drawing.h"
#include "tests/support/drawing_check.h"

namespace {

struct KnownWrongView {
  std::string_view part;
  std::string_view view;
  std::string_view cause;
};

/// These must be drawn all the same, and must leave the list once they are right.
const std::vector<KnownWrongView> kKnownWrongViews = {};

bool IsKnownWrong(std::string_view part, std::string_view view) {
  return std::any_of(kKnownWrongViews.begin(), kKnownWrongViews.end(),
                     [&](const KnownWrongView& known) { return known.part == part && known.view == view; });
}

double WrongInkOf(const TimedDrawing& drawn, const ExpectedView& expected) {
  return FindWrongInk(drawn.drawing, expected.drawing, expected.tolerance).amount;
}

class GalleryPart : public testing::TestWithParam<std::string> {
 protected:
  const std::string part_ = GetParam();
  const std::vector<ExpectedView> views_ = ReadViews(GalleryPath(part_, ".views"));
};

TEST_P(GalleryPart, EveryViewIsTheTrueDrawing) {
  ASSERT_EQ(views_.size(), 10U);
  for (const ExpectedView& expected : views_) {
    SCOPED_TRACE(expected.name);
    double wrongInk = 0;
    EXPECT_NO_THROW(wrongInk = WrongInkOf(DrawModel(LoadModel(part_), expected.view), expected));
    if (IsKnownWrong(part_, expected.name)) {
      EXPECT_GT(wrongInk, kAllowedWrongInk) << "no longer wrong: take it off the list";
    } else {
      EXPECT_LE(wrongInk, kAllowedWrongInk);
    }
  }
}

TEST_P(GalleryPart, LooksTheSameWhenMovedAndScaledWithItsView) {
  const struct {
    std::string_view view;
    unsigned seed;
    double scale;
  } kMotions[] = {{"oblique1", 1, 1}, {"oblique2", 2, 0.02}, {"perspective1", 3, 40}};
  for (const auto& motion : kMotions) {
    SCOPED_TRACE(motion.view);
    const auto expected = std::ranges::find(views_, motion.view, &ExpectedView::name);
    ASSERT_NE(expected, views_.end());
    if (IsKnownWrong(part_, motion.view)) continue;
    Model model = LoadModel(part_);
    const double reach = distance(expected->view.eye, expected->view.target);
    const NOXtransf placement = RandomMotion(motion.seed, reach) * scale_transf(motion.scale);
    EXPECT_LE(WrongInkOf(DrawMoved(model, expected->view, placement), *expected), kAllowedWrongInk);
  }
}

struct KnownWrongTurnedView {
  std::string_view part;
  std::string_view view;
  double angle;
};

/// Right as the part is given, wrong with its seams turned, for causes not yet traced. They must leave the list once
/// they are right.
constexpr KnownWrongTurnedView kKnownWrongTurnedViews[] = {
    {"bracket", "iso", 1.9},
    {"bracket", "iso", -2.6},
};

bool IsKnownWrongTurned(std::string_view part, std::string_view view, double angle) {
  return std::ranges::any_of(kKnownWrongTurnedViews, [&](const KnownWrongTurnedView& known) {
    return known.part == part && known.view == view && known.angle == angle;
  });
}

// A closed face is cut along its seams, and a silhouette that meets a cut must be drawn the same wherever it falls.
TEST_P(GalleryPart, LooksTheSameWithItsSeamsTurnedElsewhere) {
  std::ifstream file(GalleryPath(part_));
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  for (const double angle : {0.37, 1.9, -2.6}) {
    SCOPED_TRACE(testing::Message() << "turned by " << angle);
    const std::string turned = TurnReferenceDirections(text, angle);
    for (const ExpectedView& expected : views_) {
      SCOPED_TRACE(expected.name);
      if (IsKnownWrong(part_, expected.name)) continue;
      double wrongInk = 0;
      EXPECT_NO_THROW(wrongInk = WrongInkOf(DrawModel(ParseModel(turned), expected.view), expected));
      if (IsKnownWrongTurned(part_, expected.name, angle)) {
        EXPECT_GT(wrongInk, kAllowedWrongInk) << "no longer wrong: take it off the list";
      } else {
        EXPECT_LE(wrongInk, kAllowedWrongInk);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, GalleryPart, testing::ValuesIn(GalleryParts()), [](const auto& part) { return part.param; });

TEST(WrongInk, IsTheLengthThatIsMissingOrExtra) {
  const Polyline kSolid = {{0, 0}, {10, 0}};
  const Polyline kDashed = {{0, 5}, {0, 25}};
  const Drawing truth{{kSolid}, {kDashed}};
  const struct {
    const char* name;
    Drawing drawn;
    double length;
  } kCases[] = {
      {"within the tolerance", {{{{0, 0.09}, {10, -0.09}}}, {kDashed}}, 0},
      {"a hidden line under a visible one", {{kSolid}, {kDashed, kSolid}}, 0},
      {"beside the tolerance", {{{{0, 0.11}, {10, 0.11}}}, {kDashed}}, 20},
      {"a hidden line left out", {{kSolid}, {}}, 20},
      {"a hidden line drawn visible", {{kSolid, kDashed}, {}}, 20},
      {"a visible line drawn hidden", {{}, {kSolid, kDashed}}, 10},
  };
  for (const auto& [name, drawn, length] : kCases) {
    EXPECT_NEAR(FindWrongInk(drawn, truth, 0.1).amount, length / 0.1, 1e-6) << name;
  }
}

}  // namespace
