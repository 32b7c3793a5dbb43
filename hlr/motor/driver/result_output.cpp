#include "hlr/motor/driver/result_output.h"

#include <algorithm>

#include "hlr/framework/compute/result_browser.h"
#include "hlr/framework/debug/switches.h"
#include "hlr/motor/records/records.h"

namespace {

// A decided stretch reports its state as it is, so the two enumerations must keep the same numbers.
static_assert(static_cast<int>(StretchState::kUndecided) == static_cast<int>(PartVisibility::kVisible));
static_assert(static_cast<int>(StretchState::kHidden) == static_cast<int>(PartVisibility::kHidden));
static_assert(static_cast<int>(StretchState::kSeenEndOn) == static_cast<int>(PartVisibility::kSeenEndOn));
static_assert(static_cast<int>(StretchState::kBehindEdgeOnFace) == static_cast<int>(PartVisibility::kBehindEdgeOnFace));
static_assert(static_cast<int>(StretchState::kBetweenTangentFaces) ==
              static_cast<int>(PartVisibility::kBetweenTangentFaces));

/// An undecided stretch is reported as visible.
PartVisibility VisibilityOf(StretchState state) { return static_cast<PartVisibility>(state); }

/// The stretch's state if it has one, else what the count of hiding faces says.
PartVisibility VisibilityOf(const NOXcSegment& segment) {
  if (!segment.stretch->IsUndecided()) return VisibilityOf(segment.stretch->state);
  return segment.IsHidden() ? PartVisibility::kHidden : PartVisibility::kVisible;
}

void AddPart(NOXMABHLRResultBrowserBase& browser, PartVisibility visibility, const NOXMABCrvParam& start,
             const NOXMABCrvParam& end, const NOXcSedge& stretch) {
  browser.AddPart(visibility, start, end, static_cast<std::int16_t>(stretch.ContourSumSecondField()));
}

/// The shortest segment that is reported on its own, in parametric tolerances of its edge: in a model smaller than
/// `MotorState::kSmallModelSize` model units, and in larger ones.
constexpr double kShortestInSmallModel = 1;
constexpr double kShortestInLargeModel = 10;

void FoldSlivers(NOXcHedge& edge) {
  const bool isSmall = motorState.modelSize < MotorState::kSmallModelSize;
  const double shortest = (isSmall ? kShortestInSmallModel : kShortestInLargeModel) * edge.paramTolerance;
  NOXcSegment* kept = nullptr;
  for (NOXcSegment& segment : Chain(edge.firstSegment)) {
    if (ParamDistance(segment.endParam, segment.startParam) >= shortest) {
      kept = &segment;
    } else if (kept) {
      kept->endParam = segment.endParam;
      kept->next = segment.next;
    } else if (segment.next) {
      segment.next->startParam = segment.startParam;
      edge.firstSegment = segment.next;
    }
  }
}

bool MeetsOrdinaryEdge(const NOXcNode& node) {
  return node.Links().Any([](const NOXcSedgeToNode& link) { return !link.stretch->IsSilhouette(); });
}

/// A part is a contour throughout or not at all, and the turns of a coil stay apart.
bool ContinuesAsOnePart(const NOXcHedge& edge, const NOXcSegment& segment, bool mergesAllAlike) {
  const NOXcSegment* next = segment.next;
  if (!next || VisibilityOf(*next) != VisibilityOf(segment)) return false;
  if (mergesAllAlike || next->stretch == segment.stretch) return true;
  if ((segment.stretch->ContourSumSecondField() == 0) != (next->stretch->ContourSumSecondField() == 0)) return false;
  return edge.bordersBand || edge.IsSilhouette() || edge.drawability != Drawability::kDrawable ||
         !MeetsOrdinaryEdge(*segment.stretch->endNode);
}

void ReportRuns(const NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser, bool mergesAllAlike) {
  const NOXMABCrvLimits range(edge.edge->GetStartParam(), edge.edge->GetEndParam(), true);
  const NOXcSegment* runStart = edge.firstSegment;
  for (const NOXcSegment& segment : Chain(edge.firstSegment)) {
    if (ContinuesAsOnePart(edge, segment, mergesAllAlike)) continue;
    if (segment.stretch->state != StretchState::kBetweenTangentFaces) {
      AddPart(browser, VisibilityOf(segment), std::max(runStart->startParam, range.GetLow()),
              std::min(segment.endParam, range.GetHigh()), *segment.stretch);
    }
    runStart = segment.next;
  }
}

}  // namespace

bool MergesAllAlikeParts() { return NOXMABHLRReadSwitchText("TPDTEST") != nullptr; }

void ReportSegments(NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser, bool mergesAllAlike) {
  browser.AddResultEdge(edge.edge);
  if (!edge.firstSegment) {
    return browser.AddPart(PartVisibility::kSeenEndOn, edge.firstStretch->startParam, edge.firstStretch->endParam, 0);
  }
  FoldSlivers(edge);
  ReportRuns(edge, browser, mergesAllAlike);
}

void ReportStretches(const NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser) {
  if (!edge.firstStretch) return;
  browser.AddResultEdge(edge.edge);
  for (const NOXcSedge& stretch : edge.Stretches()) {
    AddPart(browser, VisibilityOf(stretch.state), stretch.startParam, stretch.endParam, stretch);
  }
}
