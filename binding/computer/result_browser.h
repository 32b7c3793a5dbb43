/*
 * Adapts the engine's result browser to the exported interface, mostly by passing calls straight
 * on. The two `GoToNext` methods move the cursor over edges and parts, and the other queries read
 * what it stands on. Wrappers round the same engine browser therefore move each other's position.
 */
#pragma once

#include "PublicInterfaces/hlr_result_browser.h"
#include "hlr/framework/compute/result_browser.h"
#include "hlr/framework/geometry/float_points.h"

/// The exported view of the engine's result browser.
class HLRResultBrowserTOLM final : public HLRResultBrowser {
 public:
  /// Shares the engine's browser, and with it the cursor. Null gives a browser without results.
  explicit HLRResultBrowserTOLM(NOXMABHLRResultBrowserBase* results);

  void SelectAll() override;
  int GetCountEdges() override { return results_->GetCountEdges(); }
  int GoToNextEdge() override { return results_->GoToNextEdge(); }

  EDGE* GetEdge() override { return static_cast<EDGE*>(results_->GetEdge()); }
  FACE* GetFace(int index) override;
  int GetIdentityHLREdge() override;
  int IsSmooth() override { return results_->IsSmooth(); }
  int isCurrentHLREdgeSmooth() override { return IsSmooth(); }
  int isCurrentHLREdgeHidden() override;

  int GetCountParts() override { return results_->GetCountParts(); }
  int GoToNextPart() override { return results_->GoToNextPart(); }

  // The cast needs the numbers of both enumerations to agree, so a change to one must be made in
  // the other.
  Visibility GetVisibility() override { return static_cast<Visibility>(results_->GetVisibility()); }
  int IsReflect() override { return results_->IsReflect(); }
  void GetStartParam(double* parameter) override;
  void GetEndParam(double* parameter) override;
  float* GetFloatPointsOfCurrentCurveDiscretized(int* count) override;

 private:
  // Never null, as the constructor puts an empty browser in place of null, so the methods use it
  // untested.
  BrowserReference results_;
  NOXMABHLRFloatPoints points_;
};
