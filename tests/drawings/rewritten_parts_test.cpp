// The same geometry must draw the same, however its curves and surfaces are parameterised and its records laid out:
// nothing that is meant as a length or a tolerance of the model may be measured in a parameter.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "examples/draw/draw_model.h"
#include "tests/support/drawing_check.h"
#include "tests/support/gallery.h"
#include "tests/support/model_rewriter.h"

namespace {

namespace rewrite = model_rewrite;

struct Rewrite {
  std::string_view name;
  std::function<std::string(std::string_view)> apply;
};

const Rewrite kRewrites[] = {
    {"lines' directions times 1e6", [](std::string_view m) { return rewrite::ScaleLines(m, 1e6); }},
    {"lines' directions times 1e-3", [](std::string_view m) { return rewrite::ScaleLines(m, 1e-3); }},
    {"lines' parameters stretched by 1e3, moved by 1e4",
     [](std::string_view m) { return rewrite::ShiftLines(m, 1e4, 1e3); }},
    {"lines reversed", rewrite::ReverseLines},
    {"knots times 1e-2", [](std::string_view m) { return rewrite::MoveKnots(m, 1e-2, 0); }},
    {"knots times 1e-3", [](std::string_view m) { return rewrite::MoveKnots(m, 1e-3, 0); }},
    {"knots times 1e-4", [](std::string_view m) { return rewrite::MoveKnots(m, 1e-4, 0); }},
    {"knots times 1e-6", [](std::string_view m) { return rewrite::MoveKnots(m, 1e-6, 0); }},
    {"knots times 100, plus 7", [](std::string_view m) { return rewrite::MoveKnots(m, 100, 7); }},
    {"weights times 1e3", [](std::string_view m) { return rewrite::ScaleWeights(m, 1e3); }},
    {"ellipses moved by a million turns", [](std::string_view m) { return rewrite::TurnEllipses(m, 1e6); }},
    {"planes' x directions turned by a radian", [](std::string_view m) { return rewrite::TurnPlanes(m, 1); }},
    {"faces and loops in another order", [](std::string_view m) { return rewrite::Reorder(m, 1); }},
    {"placed by the identity", rewrite::PlaceByIdentity},
};

std::string ReadPart(const std::string& part) {
  std::ifstream file(GalleryPath(part));
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class RewrittenPart : public testing::TestWithParam<std::string> {
 protected:
  const std::string part_ = GetParam();
  const std::string text_ = ReadPart(part_);
  const std::vector<ExpectedView> views_ = ReadViews(GalleryPath(part_, ".views"));
};

// Each rewrite that changes the part is compared, on every view, with the drawing of the part as given.
TEST_P(RewrittenPart, DrawsAsThePartDoes) {
  const Model given = ParseModel(text_);
  std::vector<Drawing> drawings;
  for (const ExpectedView& view : views_) drawings.push_back(DrawModel(given, view.view).drawing);
  const std::string laidOut = rewrite::LaidOut(text_);
  for (const auto& [name, apply] : kRewrites) {
    SCOPED_TRACE(name);
    const std::string rewritten = apply(text_);
    if (rewritten == laidOut) continue;
    const Model model = ParseModel(rewritten);
    for (std::size_t i = 0; i < views_.size(); ++i) {
      SCOPED_TRACE(views_[i].name);
      double wrongInk = 0;
      EXPECT_NO_THROW(
          wrongInk = FindWrongInk(DrawModel(model, views_[i].view).drawing, drawings[i], views_[i].tolerance).amount);
      EXPECT_LE(wrongInk, kAllowedWrongInk);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, RewrittenPart, testing::ValuesIn(GalleryParts()),
                         [](const auto& part) { return part.param; });

// A rewrite that found nothing to change in any part would test nothing.
TEST(Rewrites, EachChangesSomePart) {
  for (const auto& [name, apply] : kRewrites) {
    SCOPED_TRACE(name);
    int changed = 0;
    for (const std::string& part : GalleryParts()) {
      const std::string text = ReadPart(part);
      changed += apply(text) != rewrite::LaidOut(text);
    }
    EXPECT_GT(changed, 0);
  }
}

// There an angle is stored only to about 1e-3: a part would be drawn with full circles for its arcs.
TEST(Rewrites, EllipsesAMillionMillionTurnsOnAreRefused) {
  for (const std::string& part : GalleryParts()) {
    SCOPED_TRACE(part);
    const std::string text = ReadPart(part);
    const std::string turned = rewrite::TurnEllipses(text, 1e12);
    if (turned == rewrite::LaidOut(text)) continue;
    EXPECT_THROW(ParseModel(turned), ModelFileError);
  }
}

}  // namespace
