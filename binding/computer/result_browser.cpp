/*
 * Answers the exported browser's queries from the engine's browser, whose cursor decides which
 * edge and part they are about. Where there is no current part, the parameters read 0 and the
 * curve has no points, so a caller need not test for one first.
 */
#include "binding/computer/result_browser.h"

#include <optional>

#include "binding/adaptors/topology_adaptors.h"

namespace {

BrowserReference Share(NOXMABHLRResultBrowserBase* results) {
  if (!results) return BrowserReference(new NOXMABHLRResultBrowserBase);
  // The engine goes on using its browser, so the wrapper needs a reference of its own to give up
  // later.
  results->AddRef();
  return BrowserReference(results);
}

struct PartBounds {
  NOXMABCrvParam start;
  NOXMABCrvParam end;
};

/// Nothing when the browser is on no part.
std::optional<PartBounds> CurrentBounds(const NOXMABHLRResultBrowserBase& results) {
  if (!results.HasCurrentPart()) return std::nullopt;
  PartBounds bounds;
  results.GetStartParam(bounds.start);
  results.GetEndParam(bounds.end);
  return bounds;
}

}  // namespace

HLRResultBrowserTOLM::HLRResultBrowserTOLM(NOXMABHLRResultBrowserBase* results) : results_(Share(results)) {}

void HLRResultBrowserTOLM::SelectAll() {
  if (!results_->IsEmpty()) results_->SelectAll();
}

FACE* HLRResultBrowserTOLM::GetFace(int index) { return KernelFaceOf(results_->GetFace(index)); }

// 0 stands for no current edge.
int HLRResultBrowserTOLM::GetIdentityHLREdge() {
  const NOXMABHLREdge* const edge = results_->GetCurrentEdge();
  return edge ? edge->GetEntityId() : 0;
}

// The cast holds only where there is a kernel edge, so `GetEdge` is tested first and a silhouette
// answers 0.
int HLRResultBrowserTOLM::isCurrentHLREdgeHidden() {
  // Silhouettes are the engine's own edges, and only the others are adaptors.
  return results_->GetEdge() && static_cast<const MABHLREdgeTOLM*>(results_->GetCurrentEdge())->IsHidden();
}

void HLRResultBrowserTOLM::GetStartParam(double* parameter) {
  const auto bounds = CurrentBounds(*results_);
  *parameter = bounds ? bounds->start.GetParam() : 0;
}

void HLRResultBrowserTOLM::GetEndParam(double* parameter) {
  const auto bounds = CurrentBounds(*results_);
  *parameter = bounds ? bounds->end.GetParam() : 0;
}

float* HLRResultBrowserTOLM::GetFloatPointsOfCurrentCurveDiscretized(int* count) {
  // Clearing first keeps the points of an earlier curve from being returned when there is no part
  // or curve now.
  points_.Clear();
  const NOXMABHLRCurve* const curve = results_->GetCurve();
  if (const auto bounds = CurrentBounds(*results_); bounds && curve) points_.Fill(*curve, bounds->start, bounds->end);
  *count = points_.GetCount();
  return points_.ToFloat();
}
