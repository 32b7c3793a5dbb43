#include "hlr/motor/visibility/sampling.h"

#include "hlr/motor/classify/classifier.h"
#include "hlr/motor/view/view.h"
#include "hlr/motor/visibility/node_counts.h"

namespace {

using Answer = NOXcHdSface::Answer;

// Places on a segment, as ratios of its parameter range from its start; fixed places of the method.
constexpr double kMiddle = 0.5;
constexpr double kTowardsFreeEnd = 0.2;
constexpr double kSecondOpinions[] = {0.333, 0.666};
constexpr double kNearVisibleEnd = 0.1;
constexpr double kNearEndOfFold = 0.04;
/// In parametric tolerances of the stretch's edge: how far a segment's far end must lie from its stretch's end for the
/// segment to be sampled near its visible start, or end; a fixed multiple of the method.
constexpr double kClearOfEnd = 10;

/// In `Tol10`s of model length: how far apart along the line of sight a stretch's ends must lie for it to run in depth.
constexpr double kDepthRun = 10;

bool IsVisibleInteriorNode(const NOXcNode& node) { return node.kind == NodeKind::kInterior && node.hidingCount == 0; }

/// Where to sample a segment against a region that folds, or a strip, along which it runs: near a visible node.
std::optional<double> RatioBesideFold(const NOXcSegment& segment, const ViewRecord& point, const NOXcHface& face) {
  const NOXcSedge& stretch = *segment.stretch;
  const bool amongStrips = face.isStrip && stretch.IsStripSilhouette();
  const bool boundsFold =
      point.onLoop && face.hasBreakPoints && !point.onOwnSilhouette && stretch.owner->entity->closed;
  if (!amongStrips && !boundsFold) return std::nullopt;

  const NOXcNode& start = *stretch.startNode;
  const NOXcNode& end = *stretch.endNode;
  const double fromStart = ParamDistance(segment.startParam, stretch.startParam);
  const double fromEnd = ParamDistance(segment.endParam, stretch.endParam);
  const double clear = kClearOfEnd * stretch.ParamTolerance();
  if (fromStart < kMathEpsilon && fromEnd > clear && start.hidingCount == 0) return kNearVisibleEnd;
  if (fromEnd < kMathEpsilon && fromStart > clear && end.hidingCount == 0) return 1 - kNearVisibleEnd;

  if (!amongStrips || std::max(fromStart, fromEnd) >= kMathEpsilon) return std::nullopt;
  if (start.kind == NodeKind::kCoveredCusp && IsVisibleInteriorNode(end)) return 1 - kNearEndOfFold;
  if (end.kind == NodeKind::kCoveredCusp && IsVisibleInteriorNode(start)) return kNearEndOfFold;
  return std::nullopt;
}

Answer Classify(const NOXcSegment& segment, ViewRecord& point, const NOXcSface& region) {
  point.RelateTo(region);
  if (const auto ratio = RatioBesideFold(segment, point, *region.face)) {
    ViewRecord besideFold = PointViewRecord(*segment.stretch, segment.ParamAtRatio(*ratio));
    besideFold.RelateTo(region);
    if (const Answer answer = region.classifier->IsHiding(besideFold); answer.layers > 0) return answer;
  }
  return region.classifier->IsHiding(point);
}

Answer IsHiddenInCell(const NOXcSegment& segment, double ratio, NOXcCellGrid& grid) {
  ViewRecord point = PointViewRecord(*segment.stretch, segment.ParamAtRatio(ratio));
  bool uncertain = false;
  for (const NOXcSfaceInCell& link : grid.GetCellOfPoint(point.inView).Regions()) {
    const NOXcSface& region = *link.record;
    if (!region.CanHide() || !IsInSfaceBox(point.inView, region)) continue;
    const Answer answer = Classify(segment, point, region);
    if (answer.layers > 0) return {.layers = answer.layers};
    uncertain = uncertain || answer.uncertain;
  }
  return {.uncertain = uncertain};
}

/// The outer segments of a straight edge are sampled away from their crossings.
double SampleRatio(const NOXcSegment& segment) {
  const NOXcSedge& stretch = *segment.stretch;
  const bool isWholeLine = stretch.straight && stretch.owner->firstStretch == &stretch && !stretch.next;
  const bool isFirst = stretch.owner->firstSegment == &segment;
  const bool isLast = !segment.next;
  if (!isWholeLine || isFirst == isLast) return kMiddle;
  return isFirst ? kTowardsFreeEnd : 1 - kTowardsFreeEnd;
}

bool SegmentIsHidden(const NOXcSegment& segment, NOXcCellGrid& grid) {
  const Answer answer = IsHiddenInCell(segment, SampleRatio(segment), grid);
  if (!answer.uncertain) return answer.layers > 0;
  const auto isHiddenAt = [&](double ratio) { return IsHiddenInCell(segment, ratio, grid).layers > 0; };
  return std::any_of(std::begin(kSecondOpinions), std::end(kSecondOpinions), isHiddenAt);
}

/// Whether the stretch's end lies well behind or in front of its start, as seen from the end.
bool RunsInDepth(const NOXcSedge& stretch) {
  const NOXMABMathPoint& end = stretch.endNode->point;
  return std::abs(Dot(end - stretch.startNode->point, TheView().DirectionAt(end))) > kDepthRun * Tol10();
}

/// A flat strip whose only silhouette is hidden shows no front, so its edges are reported as contours.
void TurnAwayStripsAlong(const NOXcSedge& silhouette) {
  for (const NOXcCosedge& use : silhouette.Cosedges()) {
    NOXcSface* region = use.Region();
    if (!region || region->workingFacing != 1) continue;
    const auto showsFront = [&](const NOXcCosedge& other) {
      const bool isNeighbour = &other == use.next || other.next == &use;
      return &other != &use && (other.stretch->IsSilhouette() || (isNeighbour && RunsInDepth(*other.stretch)));
    };
    if (!use.loop->Cosedges().Any(showsFront)) region->workingFacing = 0;
  }
}

}  // namespace

void ChainVisibility(NOXcSegment& head, NOXcCellGrid& grid) {
  const NOXcSegment* before = nullptr;
  for (NOXcSegment& segment : Chain(&head)) {
    const bool repeats = motorState.propagationNeeded && before && before->startParam == segment.startParam &&
                         before->endParam == segment.endParam;
    segment.hiddenMark = repeats ? before->hiddenMark : std::uint8_t{SegmentIsHidden(segment, grid)};
    before = &segment;
  }
  if (!head.next && head.IsHidden() && head.stretch->IsStripSilhouette()) TurnAwayStripsAlong(*head.stretch);
}
