// A sheet z = h a(x) c(y), seen along x. Where c vanishes, a whole line of the sheet lies along the line of sight, and
// every line of the drawing passes through the one point that it makes on paper: there the outline is pinched. What
// is seen is known in closed form all the same: the column of the sheet over each y reaches from h min(a) c(y) to
// h max(a) c(y), so the two silhouettes where a turns bound it, and are seen; so is the edge nearest the eye, which
// nothing lies in front of; the far edge lies within the column, behind the sheet, and is hidden.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "examples/draw/draw_model.h"
#include "tests/drawings/moved_drawing.h"
#include "tests/support/drawing_check.h"

namespace {

constexpr double kHalfLength = 50;  // Along x.
constexpr double kHalfWidth = 40;   // Along y.
constexpr double kHeight = 20;
/// a(t) = t^3 - 3 p^2 t on t from -1 to 1, which turns at t = -p and p.
constexpr double kTurn = 0.6;
/// c(s) = s^2 - q on s from -1 to 1, which vanishes at s = -sqrt(q) and sqrt(q).
constexpr double kRoot = 0.45;
constexpr double kTurnSquare = kTurn * kTurn;

double A(double t) { return t * t * t - 3 * kTurnSquare * t; }
double C(double s) { return s * s - kRoot; }

/// a and c in the Bernstein form of degree 3 and 2 on their intervals, so that the control net h a_i c_j over a
/// uniform grid makes the surface z = h a(x / L) c(y / W) exactly.
constexpr double kA[] = {-1 + 3 * kTurnSquare, 1 + kTurnSquare, -1 - kTurnSquare, 1 - 3 * kTurnSquare};
constexpr double kC[] = {1 - kRoot, -1 - kRoot, 1 - kRoot};

NOXposition ControlPoint(int i, int j) {
  return {kHalfLength * (2.0 * i / 3 - 1), kHalfWidth * (j - 1.0), kHeight * kA[i] * kC[j]};
}

void WritePosition(std::ostream& text, const NOXposition& point) {
  text << ' ' << point.x() << ' ' << point.y() << ' ' << point.z();
}

/// A control point, of weight 1.
void WritePoint(std::ostream& text, const NOXposition& point) {
  WritePosition(text, point);
  text << " 1";
}

/// Along u, i runs over the four control points and the other index is fixed; along v, j over three.
void WriteEdge(std::ostream& text, int number, int start, int end, bool alongU, int fixed) {
  text << " edge " << number << ' ' << start << ' ' << end << " spline "
       << (alongU ? "3 4 0 0 0 0 1 1 1 1" : "2 3 0 0 0 1 1 1");
  for (int k = 0; k < (alongU ? 4 : 3); ++k) WritePoint(text, alongU ? ControlPoint(k, fixed) : ControlPoint(fixed, k));
}

Model PinchedSheet() {
  std::ostringstream text;
  text.precision(17);
  text << "body sheet";
  const int corners[][2] = {{0, 0}, {0, 2}, {3, 0}, {3, 2}};
  for (int vertex = 0; vertex < 4; ++vertex) {
    text << " vertex " << vertex + 1;
    WritePosition(text, ControlPoint(corners[vertex][0], corners[vertex][1]));
  }
  WriteEdge(text, 1, 1, 2, false, 0);
  WriteEdge(text, 2, 1, 3, true, 0);
  WriteEdge(text, 3, 3, 4, false, 3);
  WriteEdge(text, 4, 2, 4, true, 2);
  text << " face forward spline 3 2 4 3 0 0 0 0 1 1 1 1 0 0 0 1 1 1";
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) WritePoint(text, ControlPoint(i, j));
  }
  text << " loop -1 2 3 -4";
  return ParseModel(text.str());
}

/// Points of the sheet's line at x = L t, away from the pinches and the side edges, where other lines come close.
std::vector<NOXposition> LineAt(double t) {
  constexpr int kPoints = 60;
  constexpr double kClearance = 0.08;  // Of s.
  std::vector<NOXposition> points;
  for (int k = 0; k <= kPoints; ++k) {
    const double s = -1 + 2.0 * k / kPoints;
    if (1 - std::abs(s) < kClearance || std::abs(std::abs(s) - std::sqrt(kRoot)) < kClearance) continue;
    points.push_back({kHalfLength * t, kHalfWidth * s, kHeight * A(t) * C(s)});
  }
  return points;
}

// Seen from either end of x, as given and moved by turns and shifts, some in other units. Moved so, one silhouette or
// both once came out hidden: several lines cross at the pinch, each in its own depth, and the count of the faces in
// front summed their crossings there on whichever side of the pinch rounding had put them.
TEST(PinchedOutline, SilhouettesAndNearEdgeAreSeenAndFarEdgeIsHidden) {
  constexpr double kTolerance = 0.2;  // Twice the sag of a model of this size.
  const struct {
    double eyeX;
    unsigned seed;  // 0 for no motion.
    double scale;
  } kViews[] = {{391, 0, 1},   {-391, 0, 1},   {391, 126, 1},     {391, 141, 1},
                {391, 211, 1}, {-391, 147, 1}, {-391, 152, 0.05}, {391, 106, 20}};
  for (const auto& [eyeX, seed, scale] : kViews) {
    SCOPED_TRACE(testing::Message() << "from x " << eyeX << ", motion " << seed << " at scale " << scale);
    const View view{{eyeX, 0, 0}, {0, 0, 0}, false};
    Model model = PinchedSheet();
    const NOXtransf motion = RandomMotion(seed, std::abs(eyeX)) * scale_transf(scale);
    const Drawing drawing = seed == 0 ? DrawModel(model, view).drawing : DrawMoved(model, view, motion).drawing;
    const PaperProjection paper(view);
    const double near = eyeX > 0 ? 1 : -1;
    const auto drawnAs = [&](double t, const std::vector<Polyline>& lines) {
      int count = 0;
      for (const NOXposition& point : LineAt(t)) count += DistanceToLines(paper(point), lines) < kTolerance ? 1 : 0;
      return count;
    };
    for (const double t : {-kTurn, kTurn, near}) {
      SCOPED_TRACE(testing::Message() << "line at x " << kHalfLength * t);
      EXPECT_EQ(drawnAs(t, drawing.visible), static_cast<int>(LineAt(t).size()));
    }
    EXPECT_EQ(drawnAs(-near, drawing.hidden), static_cast<int>(LineAt(-near).size()));
    EXPECT_EQ(drawnAs(-near, drawing.visible), 0);
  }
}

}  // namespace
