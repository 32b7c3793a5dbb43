#include "hlr/motor/driver/result_output.h"

#include <algorithm>

#include "hlr/framework/compute/result_browser.h"
#include "hlr/framework/debug/switches.h"
#include "hlr/motor/records/records.h"

namespace {

void AddPart(NOXMABHLRResultBrowserBase& browser, int code, const NOXMABCrvParam& start, const NOXMABCrvParam& end,
             const NOXcSedge& stretch) {
  browser.AddPart(static_cast<PartVisibility>(code), start, end,
                  static_cast<std::int16_t>(stretch.ContourSumSecondField()));
}

void FoldSlivers(NOXcHedge& edge) {
  const double shortest = (motorState.modelSize < MotorState::kSmallModelSize ? 1.0 : 10.0) * edge.paramTolerance;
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
bool ContinuesAsOnePart(const NOXcHedge& edge, const NOXcSegment& segment) {
  static const bool mergesAllAlike = NOXMABHLRReadSwitchText("TPDTEST") != nullptr;
  const NOXcSegment* next = segment.next;
  if (!next || next->GetState() != segment.GetState()) return false;
  if (mergesAllAlike || next->stretch == segment.stretch) return true;
  if ((segment.stretch->ContourSumSecondField() == 0) != (next->stretch->ContourSumSecondField() == 0)) return false;
  return edge.bordersBand || edge.IsSilhouette() || edge.drawability != Drawability::kDrawable ||
         !MeetsOrdinaryEdge(*segment.stretch->endNode);
}

void ReportRuns(const NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser) {
  const NOXMABCrvLimits range(edge.edge->GetStartParam(), edge.edge->GetEndParam(), true);
  const NOXcSegment* runStart = edge.firstSegment;
  for (const NOXcSegment& segment : Chain(edge.firstSegment)) {
    if (ContinuesAsOnePart(edge, segment)) continue;
    if (segment.stretch->state != StretchState::kBetweenTangentFaces) {
      AddPart(browser, segment.GetState(), std::max(runStart->startParam, range.GetLow()),
              std::min(segment.endParam, range.GetHigh()), *segment.stretch);
    }
    runStart = segment.next;
  }
}

}  // namespace

void ReportSegments(NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser) {
  browser.AddResultEdge(edge.edge);
  if (!edge.firstSegment) {
    return browser.AddPart(PartVisibility::kSeenEndOn, edge.firstStretch->startParam, edge.firstStretch->endParam, 0);
  }
  FoldSlivers(edge);
  ReportRuns(edge, browser);
}

void ReportStretches(const NOXcHedge& edge, NOXMABHLRResultBrowserBase& browser) {
  browser.AddResultEdge(edge.edge);
  for (const NOXcSedge& stretch : edge.Stretches()) {
    AddPart(browser, static_cast<int>(stretch.state), stretch.startParam, stretch.endParam, stretch);
  }
}
