#include "hlr/motor/silhouette/isoline_grid.h"

#include <algorithm>

#include "hlr/framework/debug/channels.h"
#include "hlr/motor/records/trace.h"
#include "hlr/motor/silhouette/param_box.h"
#include "hlr/motor/silhouette/root_search.h"
#include "hlr/motor/view/view.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

/// How far, as a fraction of the box, a sample keeps away from a pole or from a zero.
constexpr double kNudge = 0.001;

// A node whose value is below the threshold lies on the silhouette, and tells nothing of its course.
constexpr int kTooManyZeros = 5;  ///< From this many such nodes on, the grid is moved and sampled again.
/// The share of such nodes in the moved grid from which its columns that lie wholly on the silhouette are dropped.
constexpr double kMostlyZeros = 0.6;
constexpr int kFewFlatColumns = 2;     ///< So few of those columns are kept.
constexpr int kFewestColumnsLeft = 2;  ///< The columns that must remain once they are dropped.
/// Below which a value counts as zero in the moved grid.
constexpr double kRetryThreshold = kDotTolerance / 100;

// How far each side of the box moves when the grid is shrunk or enlarged, as a share of the box.
constexpr double kLargestMargin = 0.02;
constexpr double kMarginInSteps = 0.4;         ///< Of a grid step, unless that is more than the largest margin.
constexpr double kTorusPoleMarginFactor = 10;  ///< A torus with a pole in its boundary shrinks this much further.

// Narrowing the grid onto a band about one isoline.
constexpr double kBandHalfWidthInSteps = 0.3;  ///< Of a grid step, on either side of the isoline.
constexpr int kMarchStepsPerIsoline = 10;  ///< Along the box's diagonal, per isoline in u, in seeking the band's sides.
constexpr int kNarrowedDensity = 4;        ///< How many times as many isolines the narrowed grid has.
constexpr double kCutTolerance = 0.1;      ///< In space: how near the boundary an end of a cut must lie.

bool HasPole(const NOXcSloop& loop) {
  return loop.Cosedges().Any([](const NOXcCosedge& cosedge) { return !cosedge.pcurve; });
}

/// Splits the cosedge where it passes `point`, and answers a chain point that is anchored there. Nothing when the
/// point is not on the cosedge, or the loop has a crossing point at that vertex already.
NOXcSnode* AnchorOnCosedge(FaceSilhouettes& found, const NOXcCosedge& cosedge, const NOXMABMathPoint& point) {
  const auto param = cosedge.pcurve ? cosedge.stretch->CrossEdge(point, kCutTolerance) : std::nullopt;
  const NOXcSedge::Split split = param ? cosedge.stretch->SplitAt(*param) : NOXcSedge::Split();
  if (!split.divided) return nullptr;

  const NOXMABSurParam uv = cosedge.GetSurfaceParam(*param);
  NOXcInterSilh* crossing = found.AddCrossingPoint(cosedge.loop, uv, split.node);
  if (!crossing) return nullptr;
  auto* anchored = new NOXcSnode(split.node->point, uv);
  anchored->crossing = crossing;
  return anchored;
}

/// Adds a chain along a line of the parameter plane, both of whose ends lie on the face's boundary.
void CutAlongLine(FaceSilhouettes& found, const NOXMABSurParam& a, const NOXMABSurParam& b) {
  const NOXMABMathPoint ends[] = {found.face.Surface().EvalPoint(a), found.face.Surface().EvalPoint(b)};
  NOXcSnode* first = nullptr;
  for (const NOXcCosedge& cosedge : found.region.firstLoop->Cosedges()) {
    for (const NOXMABMathPoint& end : ends) {
      NOXcSnode* anchored = AnchorOnCosedge(found, cosedge, end);
      if (!anchored) continue;
      if (first) return first->LinkTo(*anchored);
      found.AddChain(*(first = anchored));
    }
  }
}

}  // namespace

/// What one sampling of the grid has shown.
struct IsolineGrid::Pass {
  bool HasBothSigns() const { return smallest <= -kDotTolerance && largest >= kDotTolerance; }
  bool IsOneLine(int axis) const { return firstUsable[axis] == lastUsable[axis]; }

  /// Nodes come row by row, so the last one noted is in the highest row.
  void NoteUsable(const GridNode& node) {
    firstUsable = {std::min(firstUsable[kU], node[kU]), std::min(firstUsable[kV], node[kV])};
    lastUsable = {std::max(lastUsable[kU], node[kU]), node[kV]};
  }
  void NoteValue(double value) {
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }

  GridNode firstUsable;  ///< The corners of the block of nodes that are clearly off the silhouette.
  GridNode lastUsable{};
  int zeroCount = 0;
  bool hasZerosAtPole = false;
  double smallest = kBeyondEveryValue;
  double largest = -kBeyondEveryValue;
};

bool IsolineGrid::EvaluateGrid(FaceSilhouettes& found) {
  face_ = &found.face;
  threshold_ = kDotTolerance;
  state_ = GridState::kFirst;
  isNotImproved_ = false;
  isolineBox_ = found.region.paramBox;
  SetUpGridBox();

  const auto counts = SetIsolineGrid(*face_, box_);
  if (!counts) return false;
  counts_ = *counts;
  return SampleUntilUsable(found, box_);
}

void IsolineGrid::SetUpGridBox() {
  box_ = isolineBox_;
  for (const NOXcCosedge& cosedge : face_->firstRegion->firstLoop->Cosedges()) {
    if (cosedge.pcurve) continue;
    const NOXMABSurParam end = cosedge.GetSurfaceParam(cosedge.EndParam());
    // The pole of a sphere has a normal like any other point, and a silhouette may pass within the margin.
    if (face_->SpecType() == SurfaceSpecType::kSphere && std::abs(face_->SilhouetteFunction(end)) >= kDotTolerance) {
      continue;
    }
    const NOXMABMath2DVector gap = end.Difference(cosedge.GetSurfaceParam(cosedge.StartParam()));
    const int axis = std::abs(gap.x) < face_->uTolerance ? kU : kV;
    if (axis == kV && std::abs(gap.y) >= face_->vTolerance) continue;

    NOXMABMath2DPoint low(0, 0);
    NOXMABMath2DPoint high(1, 1);
    if (end.Difference(NOXMABSurParam(0.5, 0.5, box_))[axis] > 0) {
      high[axis] -= kNudge;
    } else {
      low[axis] += kNudge;
    }
    box_ = PartOf(box_, low, high);
  }
}

bool IsolineGrid::SampleUntilUsable(FaceSilhouettes& found, const NOXMABSurLimits& box) {
  const Pass first = SampleOver(box);
  if (first.zeroCount < kTooManyZeros) return first.HasBothSigns();
  if (first.IsOneLine(kU) && first.IsOneLine(kV)) return false;

  first.IsOneLine(kU) || first.IsOneLine(kV) ? Narrow(found, first) : ShrinkOrEnlarge(first);
  const Pass retry = SampleOver(isolineBox_);
  if (retry.zeroCount < kTooManyZeros) return retry.HasBothSigns();

  isNotImproved_ = retry.zeroCount >= first.zeroCount;
  const int flatColumns = !isNotImproved_ && retry.zeroCount >= kMostlyZeros * NodeCount() ? CountFlatColumns() : 0;
  if (flatColumns <= kFewFlatColumns || counts_[kU] - flatColumns < kFewestColumnsLeft) return retry.HasBothSigns();
  counts_[kU] -= flatColumns;
  return SampleUntilUsable(found, isolineBox_);
}

IsolineGrid::Pass IsolineGrid::SampleOver(const NOXMABSurLimits& box) {
  NOXMABSurEvalResult& samples = SharedSurfaceEval();
  face_->Surface().EvalGrid(box, kSurPoint | kSurNormal, counts_[kU], counts_[kV], samples);
  const NOXMABMathGridOfVectors& normals = samples.GetNormalGrid();
  const NOXMABMathGridOfPoints& points = samples.GetPointGrid();
  const auto pointAt = [&points](GridNode node) { return points.GetPoint(node[kU], node[kV]); };

  values_.resize(NodeCount());
  const double sign = face_->NormalSign();
  const NOXcView& view = TheView();
  // A parallel view needs no point. What the view answers is read once for the grid.
  const bool isPerspective = view.IsPerspective();
  const NOXMABMathVector parallelDirection = view.Direction();
  const auto directionAt = [&](const GridNode& node) {
    return isPerspective ? view.DirectionAt(pointAt(node)) : parallelDirection;
  };
  Pass pass{.firstUsable = {counts_[kU] - 1, counts_[kV] - 1}};
  for (GridNode node{}; node[kV] < counts_[kV]; ++node[kV]) {
    for (node[kU] = 0; node[kU] < counts_[kU]; ++node[kU]) {
      double value = sign * Dot(normals.GetVector(node[kU], node[kV]), directionAt(node));
      if (std::abs(value) >= threshold_) {
        pass.NoteUsable(node);
      } else {
        ++pass.zeroCount;
        pass.hasZerosAtPole |= LiesOnCollapsedSide(points, node);
        value = ValueBeside(node, value);
      }
      pass.NoteValue(value);
      values_[IndexOf(node)] = value;
    }
  }
  return pass;
}

/// Whether the node lies on a side of the grid whose nodes the surface gathers into one point, as at a pole.
bool IsolineGrid::LiesOnCollapsedSide(const NOXMABMathGridOfPoints& points, const GridNode& node) const {
  if (IsInner(node, kU) == IsInner(node, kV)) return false;
  const int along = IsInner(node, kU) ? kU : kV;
  GridNode start = node;
  GridNode end = node;
  start[along] = 0;
  end[along] = counts_[along] - 1;
  return points.GetPoint(start[kU], start[kV]).DistanceTo(points.GetPoint(end[kU], end[kV])) < Tol10();
}

double IsolineGrid::ValueBeside(const GridNode& node, double ownValue) const {
  const auto fraction = [&](int axis) {
    return node[axis] == 0 ? kNudge : node[axis] / (counts_[axis] - 1.0) - kNudge;
  };
  const double value = face_->SilhouetteFunction({fraction(kU), fraction(kV), isolineBox_});
  return value * ownValue < 0 ? -value : value;
}

int IsolineGrid::CountFlatColumns() const {
  int count = 0;
  for (int i = 0; i < counts_[kU]; ++i) {
    int j = 0;
    while (j < counts_[kV] && std::abs(ValueAt({i, j})) < kMathEpsilon) ++j;
    if (j == counts_[kV]) ++count;
  }
  return count;
}

void IsolineGrid::ShrinkOrEnlarge(const Pass& last) {
  state_ = ShouldEnlarge(last) ? GridState::kEnlarged : GridState::kShrunk;
  threshold_ = kRetryThreshold;

  const bool isTorusWithPole = face_->SpecType() == SurfaceSpecType::kTorus && HasPole(*face_->firstRegion->firstLoop);
  const double factor = state_ == GridState::kEnlarged ? -1 : isTorusWithPole ? kTorusPoleMarginFactor : 1;
  const auto margin = [&](int axis) { return factor * std::min(kLargestMargin, kMarginInSteps / counts_[axis]); };
  isolineBox_ = PartOf(isolineBox_, {margin(kU), margin(kV)}, {1 - margin(kU), 1 - margin(kV)});
}

bool IsolineGrid::ShouldEnlarge(const Pass& last) const {
  const NOXcSloop& outerLoop = *face_->firstRegion->firstLoop;
  if (face_->SpecType() == SurfaceSpecType::kTorus) return !HasPole(outerLoop) && outerLoop.next;
  if (face_->SpecType() != SurfaceSpecType::kGeneral) return false;
  return face_->IsStripGrid() || last.hasZerosAtPole || (!outerLoop.next && MissesTheFace());
}

/// Whether the face only lines the sides of its box.
bool IsolineGrid::MissesTheFace() const {
  const auto isOutside = [&](const NOXMABSurParam& uv) {
    return face_->firstRegion->ClassifyPoint(uv) == Containment::kOutside;
  };
  if (!isOutside({0.5, 0.5, isolineBox_})) return false;
  for (int j = 1; j < counts_[kV] - 1; ++j) {
    for (int i = 1; i < counts_[kU] - 1; ++i) {
      if (!isOutside(ParamAt({i, j}))) return false;
    }
  }
  return true;
}

/// The face is seen edge-on but for a band about one isoline. The grid closes in on that band.
void IsolineGrid::Narrow(FaceSilhouettes& found, const Pass& last) {
  const NOXMABSurLimits whole = isolineBox_;
  const int axis = last.IsOneLine(kU) ? kU : kV;
  NOXMABMath2DPoint low(0, 0);
  NOXMABMath2DPoint high(1, 1);
  low[axis] = std::max(0.0, (last.firstUsable[axis] - kBandHalfWidthInSteps) / (counts_[axis] - 1));
  high[axis] = std::min(1.0, (last.firstUsable[axis] + kBandHalfWidthInSteps) / (counts_[axis] - 1));

  const int marchSteps = kMarchStepsPerIsoline * counts_[kU] - 1;
  // Finds the side of the band along the diagonal, and answers the last place before it.
  const auto march = [&](double from, double to, double& side) {
    const auto fractionAt = [&](int step) { return std::lerp(from, to, static_cast<double>(step) / marchSteps); };
    for (int step = 0; axis == kU && step <= marchSteps; ++step) {
      if (std::abs(face_->SilhouetteFunction({fractionAt(step), fractionAt(step), whole})) <= threshold_) continue;
      side = fractionAt(step);
      return fractionAt(std::max(step - 1, 0));
    }
    return from;
  };
  const double lowCut = march(0, 1, low.x);
  const double highCut = march(1, 0, high.x);

  state_ = GridState::kNarrowed;
  isolineBox_ = PartOf(whole, low, high);
  box_ = PartOf(whole, {lowCut, 0}, {highCut, 1});
  for (int& count : counts_) count = std::min(kMostIsolines, kNarrowedDensity * count);
  if (lowCut > 0) CutAlongLine(found, {lowCut, 0, whole}, {lowCut, 1, whole});
  if (highCut < 1) CutAlongLine(found, {highCut, 0, whole}, {highCut, 1, whole});
}

NOXMABSurParam IsolineGrid::RootOnGridEdge(const GridEdge& edge) const {
  const GridNode end = edge.End();
  if (!face_) return ParamAt(edge.start);
  const RootSearch search(*face_);
  const Sample a{ParamAt(edge.start), ValueAt(edge.start)};
  const Sample b{ParamAt(end), ValueAt(end)};
  if (a.value * b.value >= 0) {
    Trace(TraceTopic::kSilhouettes, 2, "A position on the silhouette can't be found on the face \n");
    return a.value == 0 ? a.uv : b.value == 0 ? b.uv : ParamBetween(0.5, a.uv, b.uv);
  }
  if (!a.IsZero(threshold_) || !b.IsZero(threshold_)) {
    if (const Sample root = search.FalsePosition(a, b, threshold_); root.IsZero(threshold_)) return root.uv;
  }
  const Sample root = search.RootBetween(a.uv, b.uv, threshold_);
  if (!root.IsZero(threshold_) && IsTraced(TraceTopic::kSilhouettes, 3)) {
    Trace(TraceTopic::kSilhouettes, 3, "A point is not sufficiently on the silhouette of the face \n  between points (",
          edge.start[kU], ",", edge.start[kV], ") and (", end[kU], ",", end[kV],
          ") , at parameter U = ", NOXMABHLRDebugFormatDouble(root.uv.GetParamU()));
    Trace(TraceTopic::kSilhouettes, 3, ", V = ", NOXMABHLRDebugFormatDouble(root.uv.GetParamV()),
          ", and with Dot = ", root.value, "\n");
  }
  return root.uv;
}
