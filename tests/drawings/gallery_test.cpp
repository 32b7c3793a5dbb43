#include "tests/support/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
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

/// The same for the views of `tests/data/further_views/`.
const std::vector<KnownWrongView> kKnownWrongFurtherViews = {};

/// The same for views of a part that is moved and scaled with its view ("moved"), scaled alone ("scaled by" the
/// factor), or whose seams are turned elsewhere ("turned by" the angle).
const std::vector<KnownWrongView> kKnownWrongVariants = {};

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool IsKnownWrong(std::string_view part, std::string_view view,
                  const std::vector<KnownWrongView>& known = kKnownWrongViews) {
  return std::ranges::any_of(known,
                             [&](const KnownWrongView& wrong) { return wrong.part == part && wrong.view == view; });
}

double WrongInkOf(const TimedDrawing& drawn, const ExpectedView& expected) {
  return FindWrongInk(drawn.drawing, expected.drawing, expected.tolerance).amount;
}

/// A view is right, or wrong while it stands on a list of known wrong views.
void ExpectRightUnlessKnownWrong(double wrongInk, bool knownWrong) {
  if (knownWrong) {
    EXPECT_GT(wrongInk, kAllowedWrongInk) << "no longer wrong: take it off the list";
  } else {
    EXPECT_LE(wrongInk, kAllowedWrongInk);
  }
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
    ExpectRightUnlessKnownWrong(wrongInk, IsKnownWrong(part_, expected.name));
  }
}

TEST_P(GalleryPart, LooksTheSameWhenMovedAndScaledWithItsView) {
  const struct {
    std::string_view view;
    unsigned seed;
    double scale;
  } kMotions[] = {{"oblique1", 1, 1},    {"oblique2", 2, 0.02},     {"perspective1", 3, 40},  {"iso", 4, 0.05},
                  {"oblique3", 7, 1e-4}, {"perspective1", 9, 0.05}, {"perspective1", 10, 0.9}};
  for (const auto& motion : kMotions) {
    SCOPED_TRACE(motion.view);
    const auto expected = std::ranges::find(views_, motion.view, &ExpectedView::name);
    ASSERT_NE(expected, views_.end());
    if (IsKnownWrong(part_, motion.view)) continue;
    Model model = LoadModel(part_);
    const double reach = distance(expected->view.eye, expected->view.target);
    const NOXtransf placement = RandomMotion(motion.seed, reach) * scale_transf(motion.scale);
    ExpectRightUnlessKnownWrong(WrongInkOf(DrawMoved(model, expected->view, placement), *expected),
                                IsKnownWrong(part_, std::string(motion.view) + " moved", kKnownWrongVariants));
  }
}

// A closed face is cut along its seams, and a silhouette that meets a cut must be drawn the same wherever it falls.
TEST_P(GalleryPart, LooksTheSameWithItsSeamsTurnedElsewhere) {
  std::ifstream file(GalleryPath(part_));
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  for (const std::string angle : {"0.37", "1.9", "-2.6"}) {
    SCOPED_TRACE("turned by " + angle);
    const std::string turned = TurnReferenceDirections(text, std::stod(angle));
    for (const ExpectedView& expected : views_) {
      SCOPED_TRACE(expected.name);
      if (IsKnownWrong(part_, expected.name)) continue;
      double wrongInk = 0;
      EXPECT_NO_THROW(wrongInk = WrongInkOf(DrawModel(ParseModel(turned), expected.view), expected));
      ExpectRightUnlessKnownWrong(wrongInk,
                                  IsKnownWrong(part_, expected.name + " turned by " + angle, kKnownWrongVariants));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, GalleryPart, testing::ValuesIn(GalleryParts()), [](const auto& part) { return part.param; });

// Views of parts whose seams, turned by these angles, once fell where the drawing went wrong. The views are in
// `tests/data/turned_views/`.
TEST(TurnedSeams, LeaveTheTrueDrawing) {
  const struct {
    std::string_view part;
    std::string_view view;
    double angle;
    std::string_view where;
  } kTurns[] = {
      {"drilled_ball", "perspective8", 2.206, "the ball's outline closes on one piece of the sphere, round the hole"},
      {"ball_bearing", "perspective9", 2.343, "a ball's outline leaves its pole along both cuts of the sphere"},
      {"ball_in_cup", "oblique1", -1.493, "the cup's rim node lies a hair beyond the box of the ball's traced outline"},
      {"ball_in_cup", "oblique15", 4.25, "the ball's contour reaches past its traced curve to the rim node"},
      {"bowl", "near_axis4", 2.25, "the outline passes a hair from the pole, where its traced points crowd"},
      {"knob", "oblique9", 0.75, "a rim node of the hole lies under the dome's fold, in a cell that spans the fold"},
      {"knob", "oblique9", 3.75, "the same node, with the cut across the hole elsewhere"},
      {"knob", "oblique6", 3.75, "points of the hole's rim under the fold miss every sample triangle by far"},
      {"knob", "perspective2", 1.384, "a point of the rim under the fold, whose one start leads back to itself"},
  };
  for (const auto& turn : kTurns) {
    SCOPED_TRACE(std::string(turn.part) + " " + std::string(turn.view) + ": " + std::string(turn.where));
    const std::vector<ExpectedView> views =
        ReadViews(TAVIK_SOURCE_DIR "/tests/data/turned_views/" + std::string(turn.part) + ".views");
    const auto expected = std::ranges::find(views, turn.view, &ExpectedView::name);
    ASSERT_NE(expected, views.end());
    const std::string turned = TurnReferenceDirections(ReadText(GalleryPath(std::string(turn.part))), turn.angle);
    double wrongInk = 0;
    EXPECT_NO_THROW(wrongInk = WrongInkOf(DrawModel(ParseModel(turned), expected->view), *expected));
    EXPECT_LE(wrongInk, kAllowedWrongInk);
  }
}

// Views of parts beyond their ten, each of which once came out wrong: a sheet whose lines run along the line of sight
// and whose silhouettes are traced a little off the true contour, seen obliquely (once with cusps of which only the
// farther branch lies under the fold, once with a stretch of a face's own outline under a fold of that face), in
// perspective and within a hair of an axis; a knob seen from below, where a fold of its dome hides nodes of the same
// face; a bearing whose ball outline crosses the edge of its outer ring twice, close together, behind that ring; a vase
// and the sheet whose long traced outlines strayed from the true contour by more than the sag. Bodies
// that touch along whole faces (a pin in its hole, a tube in a bore, a ball in a cup, blocks on blocks) come with forty
// views each.
TEST(FurtherViews, AreTheTrueDrawings) {
  for (const std::string part :
       {"ball_bearing", "knob", "wavy_sheet", "vase", "pinned_plates", "bushing", "ball_in_cup", "stacked_blocks"}) {
    const std::vector<ExpectedView> views = ReadViews(TAVIK_SOURCE_DIR "/tests/data/further_views/" + part + ".views");
    ASSERT_FALSE(views.empty());
    for (const ExpectedView& expected : views) {
      SCOPED_TRACE(part + " " + expected.name);
      ExpectRightUnlessKnownWrong(WrongInkOf(DrawModel(LoadModel(part), expected.view), expected),
                                  IsKnownWrong(part, expected.name, kKnownWrongFurtherViews));
    }
  }
}

// The same views of parts with traced outlines, the part and its view given in other units: their outlines must be
// traced as finely beside the part in any units.
TEST(FurtherViews, AreTheTrueDrawingsInOtherUnits) {
  for (const std::string part : {"ball_bearing", "knob", "wavy_sheet", "vase"}) {
    const std::vector<ExpectedView> views = ReadViews(TAVIK_SOURCE_DIR "/tests/data/further_views/" + part + ".views");
    for (const std::string scale : {"0.05", "0.01", "0.001", "0.0001"}) {
      for (const ExpectedView& expected : views) {
        const std::string variant = expected.name + " scaled by " + scale;
        SCOPED_TRACE(testing::Message() << part << " " << variant);
        Model model = LoadModel(part);
        ExpectRightUnlessKnownWrong(
            WrongInkOf(DrawMoved(model, expected.view, scale_transf(std::stod(scale))), expected),
            IsKnownWrong(part, variant, kKnownWrongVariants));
      }
    }
  }
}

// A part moved far from the origin and scaled up with its view is the same part, and its drawing must not change:
// views that once came out wrong so. A torus seen almost side-on, whose silhouettes cross the boundary of its faces so
// obliquely that both ends of the piece they cross lie within the dot tolerance of the silhouette, where the pieces
// are short against a large model; a tube in a bore seen nearly along their axis, which a tolerance of length taken
// for one of angle called seen end-on once the model was large; the same tube, large, from above and obliquely: its
// outlines are each a single long piece of a traced curve, the crossings on them were put along the piece's chord
// where the curve is not crossed, and from above on the wrong side of the nodes where the bore's rim meets them; and
// seen across the axis, where the rim at the top of the bore, seen edge-on, meets the outline of the tube tangentially
// at the node that the bore's own outline leaves on it; pins in holes of their own radius, whose long traced
// silhouettes ran unevenly along their chords once the chords outgrew a fixed length, so that the place where a rim
// touches a silhouette was lost; two linked rings on paper turned so that no sample cell's box held a node beside the
// fold of an inner outline; a knob seen from below, where Newton's iteration from beside a node of the hole's rim under
// the dome's fold comes back to the node in some units; a sheet whose closed silhouette was cut in two between two of
// its traced points, right beside a cusp, so that the node there lay off the face and the fold in front of it passed
// for the node's own place.
TEST(MovedAndScaledView, IsTheTrueDrawing) {
  constexpr unsigned kScaledOnly = 0;  ///< In place of a seed: the part is scaled, and not moved.
  const struct {
    std::string part;
    std::string view;
    unsigned seed;
    double scale;
  } kMoved[] = {
      {"torus", "near_axis7", 247, 500},
      {"torus", "near_axis7", 247, 30},
      {"bushing", "near_axis7", 247, 500},
      // Crossings put off the tube's traced outlines.
      {"bushing", "top", 102, 20},
      {"bushing", "oblique7", 217, 500},
      // The bore's rim, seen edge-on, meeting the tube's outline at its top.
      {"bushing", "near_axis6", kScaledOnly, 20},
      // A rim touching a pin's long traced outline.
      {"pinned_plates", "oblique4", 208, 500},
      {"pinned_plates", "near_axis7", 247, 500},
      {"pinned_plates", "near_axis7", 247, 40},
      // A node beside the fold of an inner outline, on turned paper.
      {"linked_rings", "perspective10", 240, 3},
      // Newton's iteration coming back to a node under a fold.
      {"knob", "oblique9", 219, 3},
      // A closed silhouette cut in two between its traced points, beside a cusp of its own.
      {"wavy_sheet", "perspective4", 250, 1},
  };
  for (const auto& moved : kMoved) {
    SCOPED_TRACE(testing::Message() << moved.part << ' ' << moved.view << " at scale " << moved.scale);
    const std::vector<ExpectedView> views =
        ReadViews(TAVIK_SOURCE_DIR "/tests/data/moved_views/" + moved.part + ".views");
    const auto expected = std::ranges::find(views, moved.view, &ExpectedView::name);
    ASSERT_NE(expected, views.end());
    Model model = LoadModel(moved.part);
    const double reach = distance(expected->view.eye, expected->view.target);
    const NOXtransf scaling = scale_transf(moved.scale);
    const NOXtransf placement = moved.seed == kScaledOnly ? scaling : RandomMotion(moved.seed, reach) * scaling;
    EXPECT_LE(WrongInkOf(DrawMoved(model, expected->view, placement), *expected), kAllowedWrongInk);
  }
}

/// The model without its helix records: a helix is a word and eleven numbers.
std::string WithoutHelices(const std::string& text) {
  std::istringstream words(text);
  std::ostringstream kept;
  for (std::string word; words >> word;) {
    if (word == "helix") {
      for (int number = 0; number < 11 && words >> word; ++number) {
      }
    } else {
      kept << word << ' ';
    }
  }
  return kept.str();
}

// A kernel that knows no sweeps hands a coiled tube over without its helix, as one face over all its turns, whose
// silhouettes wind round the coil: each turn hides the one behind it, and seen along the axis the upper turns hide
// the lower ones without crossing them.
TEST(CoilWithoutItsHelix, IsDrawnAsTheCoil) {
  const std::string coil = WithoutHelices(ReadText(GalleryPath("spring")));
  ASSERT_EQ(coil.find("helix"), std::string::npos);
  for (const ExpectedView& expected : ReadViews(GalleryPath("spring", ".views"))) {
    SCOPED_TRACE(expected.name);
    EXPECT_LE(WrongInkOf(DrawModel(ParseModel(coil), expected.view), expected), kAllowedWrongInk);
  }
}

/// A bar of square section under a row of holes of a plate, with its ends under the first and the last hole.
std::string BarUnderHoles() {
  std::ostringstream text;
  text << "body solid\n";
  const double x0 = 5, x1 = 95, y0 = 4, y1 = 6, z0 = -3, z1 = -1;
  const double corners[8][3] = {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0},
                                {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z0}, {x1, y1, z1}};
  for (int i = 0; i < 8; ++i)
    text << "vertex " << i + 1 << ' ' << corners[i][0] << ' ' << corners[i][1] << ' ' << corners[i][2] << '\n';
  const struct {
    int start, end;
    int axis;
  } kEdges[] = {{1, 2, 2}, {2, 3, 1}, {4, 3, 2}, {1, 4, 1}, {5, 6, 2}, {5, 7, 1},
                {7, 8, 2}, {6, 8, 1}, {1, 5, 0}, {2, 6, 0}, {4, 7, 0}, {3, 8, 0}};
  const double lengths[] = {x1 - x0, y1 - y0, z1 - z0};
  for (int i = 0; i < 12; ++i) {
    const auto& [start, end, axis] = kEdges[i];
    const double* from = corners[start - 1];
    text << "edge " << i + 1 << ' ' << start << ' ' << end << " line 0 " << lengths[axis] << ' ' << from[0] << ' '
         << from[1] << ' ' << from[2] << ' ' << (axis == 0) << ' ' << (axis == 1) << ' ' << (axis == 2) << '\n';
  }
  text << "face reversed plane " << x0 << ' ' << y0 << ' ' << z0 << " 1 0 0 0 0 1 loop 1 2 -3 -4\n"
       << "face forward plane " << x1 << ' ' << y0 << ' ' << z0 << " 1 0 0 0 0 1 loop -5 6 7 -8\n"
       << "face reversed plane " << x0 << ' ' << y0 << ' ' << z0 << " 0 1 0 0 0 1 loop 9 5 -10 -1\n"
       << "face forward plane " << x0 << ' ' << y1 << ' ' << z0 << " 0 1 0 0 0 1 loop -11 3 12 -7\n"
       << "face reversed plane " << x0 << ' ' << y0 << ' ' << z0 << " 0 0 1 1 0 0 loop 4 11 -6 -9\n"
       << "face forward plane " << x0 << ' ' << y0 << ' ' << z1 << " 0 0 1 1 0 0 loop -2 10 8 -12\n";
  return text.str();
}

/// The visible length of the lines that lie along the paper line from `a` to `b`.
double VisibleLengthAlong(const Drawing& drawing, const PaperPoint& a, const PaperPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  const auto offset = [&](const PaperPoint& p) { return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length; };
  double total = 0;
  for (const Polyline& line : drawing.visible) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (offset(line[i - 1]) < 1e-3 && offset(line[i]) < 1e-3) {
        total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
      }
    }
  }
  return total;
}

// The plate's top face has a hundred holes of radius 3, ten to a row, 10 apart; the bar's top edges run 1 from the
// centres of one row. From above, each edge shows through its holes only: half a chord under the holes at its ends,
// a whole chord under the eight between.
TEST(LargeScene, LinesShowThroughTheHolesOfAPlate) {
  const Model model = ParseModel(ReadText(GalleryPath("plate_100_holes")) + BarUnderHoles());
  const View view{{50, 50, 100}, {50, 50, 0}, false};
  const Drawing drawing = DrawModel(model, view).drawing;
  const PaperProjection paper(view);
  const double chord = 2 * std::sqrt(3.0 * 3.0 - 1.0 * 1.0);
  for (const double y : {4.0, 6.0}) {
    SCOPED_TRACE(y);
    EXPECT_NEAR(VisibleLengthAlong(drawing, paper({0, y, -1}), paper({100, y, -1})), 9 * chord, 1e-2);
  }
}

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
