/*
 * Decides how many isolines in u and in v a face is sampled with when its silhouettes are sought.
 * A survey along one middle isoline each way adds up how far the normal turns, and sets the face's
 * parameter tolerances on the way. Each turn becomes a count within bounds, and a count left at
 * the fewest may then be raised for a rounding or for holes. The face must already have a region
 * with its parameter box and loops.
 */
#include "hlr/motor/silhouette/isoline_counts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hlr/motor/records/records.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/silhouette/param_box.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

constexpr int kSurveyIsolines = 8;
constexpr int kIsolinesPerQuarterTurn = 12;
constexpr int kCoarseIsolinesPerQuarterTurn = 4;
constexpr int kIsolinesPerPatch = 3;
constexpr int kLinearIsolines = 2;
constexpr int kFewestIsolines = 4;
constexpr int kMostStripIsolines = 256;

/// Makes even a flat surface turn a little, so that a silhouette is sought on it.
constexpr double kCosineDamping = 0.99999;
// In radians. A torus, or a face whose normal turns by a half turn along v within the margin, gets one isoline in u
// more than the fewest where its normal turns noticeably along u.
constexpr double kNoticeableTurn = 0.3;
constexpr double kHalfTurnMargin = 0.01;

bool IsLinear(const NOXcHface& face, int axis) { return axis == kU ? face.IsLinearInU() : face.IsLinearInV(); }
int SurveyCount(const NOXcHface& face, int axis) { return IsLinear(face, axis) ? kLinearIsolines : kSurveyIsolines; }

// Shrinks the box across `axis` to a single parameter: 4/7 of the way over for 8 survey isolines,
// or the low border where the face is linear across.
NOXMABSurLimits MiddleIsoline(const NOXcHface& face, const NOXMABSurLimits& box, int axis) {
  const int countAcross = SurveyCount(face, 1 - axis);
  NOXMABMath2DPoint start(0, 0);
  NOXMABMath2DPoint end(1, 1);
  const int middle = countAcross / 2;
  start[1 - axis] = end[1 - axis] = countAcross == kLinearIsolines ? 0 : middle / (countAcross - 1.0);
  return PartOf(box, start, end);
}

/// Answers how far the normal turns along the middle isoline, and sets the face's tolerance in that direction.
double Survey(NOXcHface& face, const NOXMABSurLimits& box, int axis) {
  const int count = SurveyCount(face, axis);
  NOXMABSurEvalResult& samples = SharedSurfaceEval();
  face.Surface().EvalGrid(MiddleIsoline(face, box, axis), kSurPoint | kSurNormal, axis == kU ? count : 1,
                          axis == kV ? count : 1, samples);
  const NOXMABMathGridOfPoints& points = samples.GetPointGrid();
  const NOXMABMathGridOfVectors& normals = samples.GetNormalGrid();

  double turn = 0;
  double longestStep = 0;
  for (int i = 1; i < count; ++i) {
    // Two equal unit normals still add acos(0.99999), about 0.0045. The clamp keeps rounding from
    // pushing the cosine out of the range of acos, which would give NaN.
    turn += std::acos(std::clamp(kCosineDamping * Dot(normals.GetVector(i - 1), normals.GetVector(i)), -1.0, 1.0));
    longestStep = std::max(longestStep, points.GetPoint(i - 1).DistanceTo(points.GetPoint(i)));
  }
  // Model length per unit of parameter, from the longest step. If a parameter step of 2 covers 10
  // units, the speed is 5 and the tolerance `Tol() / 5`. At a speed near zero the face keeps the
  // tolerance it had.
  const double speed = longestStep / std::max(Diagonal(face.firstRegion->paramBox)[axis] / (count - 1), kMathTolerance);
  if (speed > kMathTolerance) (axis == kU ? face.uTolerance : face.vTolerance) = static_cast<float>(Tol() / speed);
  return turn;
}

int CountForTurn(const NOXcHface& face, int axis, double turn) {
  const bool isCoarse = face.face->GetCoarseGridFlag() && face.face->GetCoarseGridDirection() == (axis == kV);
  const int perQuarterTurn = isCoarse ? kCoarseIsolinesPerQuarterTurn : kIsolinesPerQuarterTurn;
  // A half turn gives 24 isolines, or 8 on a coarse grid.
  int count = static_cast<int>(std::lround(2 * perQuarterTurn * turn / kPi));
  if (face.IsStripGrid() && !face.isStrip) {
    const PatchCounts patches = PatchCounts::Of(face.firstRegion->paramBox);
    count = std::max(count, kIsolinesPerPatch * (axis == kU ? patches.u : patches.v));
  }
  if (count > kMostStripIsolines && face.IsStripGrid()) return kMostStripIsolines;
  // Only a linear direction can end up with 2, which keeps it out of the later raises, since those
  // look for exactly 4.
  if (count < kFewestIsolines) return IsLinear(face, axis) ? kLinearIsolines : kFewestIsolines;
  return std::min(count, kMostIsolines);
}

/// Enough isolines to pass between the holes of the region.
int CountForHoles(const NOXcSface& region, int axis) {
  const double span = Diagonal(region.paramBox)[axis];
  double narrowest = span;
  std::vector<double> centres;
  for (const NOXcSloop& loop : region.Loops()) {
    const NOXMABSurLimits box = loop.ParamBox();
    if (box.IsEmpty()) continue;
    narrowest = std::min(narrowest, Diagonal(box)[axis]);
    centres.push_back((LowCorner(box)[axis] + HighCorner(box)[axis]) / 2);
  }
  std::sort(centres.begin(), centres.end());

  // Loops with nearly the same centre would give a gap near zero, so the narrowest loop box is its
  // floor. In v the borders count too: with a span from 0 to 10 and centres at 2 and 5, the gap is
  // 1, half the way from the border to 2.
  double gap = span;
  for (std::size_t i = 1; i < centres.size(); ++i)
    gap = std::min(gap, std::max(centres[i] - centres[i - 1], narrowest));
  if (axis == kV) {
    gap = std::min(
        {gap, (centres.front() - region.paramBox.GetVMin()) / 2, (region.paramBox.GetVMax() - centres.back()) / 2});
  }
  // Limited while still a double, so that a tiny gap cannot overflow the int.
  const int gaps = gap > kMathTolerance ? static_cast<int>(std::min<double>(span / gap, kMostIsolines)) : 0;
  return std::min(kMostIsolines, std::max(axis == kU ? 2 * gaps : gaps, 2 * region.Loops().Count() + kFewestIsolines));
}

}  // namespace

std::optional<IsolineCounts> SetIsolineGrid(NOXcHface& face, const NOXMABSurLimits& box) {
  const double turnU = Survey(face, box, kU);
  const double turnV = Survey(face, box, kV);
  if (turnU < Tol() && turnV < Tol()) return std::nullopt;

  IsolineCounts counts = {CountForTurn(face, kU, turnU), CountForTurn(face, kV, turnV)};
  const bool isRounding = face.SpecType() == SurfaceSpecType::kTorus || std::abs(turnV - kPi) < kHalfTurnMargin;
  // Without patches and at the usual density, u stays at 4 up to a turn of about 0.59, so turns
  // between 0.3 and that get 5.
  if (!face.isStrip && counts[kU] == kFewestIsolines && turnU > kNoticeableTurn && isRounding) ++counts[kU];

  const NOXcSface& region = *face.firstRegion;
  for (const int axis : {kU, kV}) {
    if (counts[axis] == kFewestIsolines && region.firstLoop->next) counts[axis] = CountForHoles(region, axis);
  }
  Trace(TraceTopic::kSilhouettes, 3, "\nNumber of isolines in u ", counts[kU], "\t, in v ", counts[kV], "\n");
  return counts;
}
