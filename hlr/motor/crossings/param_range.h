#pragma once

#include <algorithm>
#include <cmath>

#include "hlr/motor/records/records.h"

/// The global parameters of a stretch, within which a refinement moves.
struct ParamRange {
  explicit ParamRange(const NOXcSedge& stretch)
      : stretch(stretch),
        low(std::min(stretch.startParam.GetParam(), stretch.endParam.GetParam())),
        high(std::max(stretch.startParam.GetParam(), stretch.endParam.GetParam())) {}

  /// A stretch that was split at a contact may have left `param` on its neighbour. The range then reaches over it.
  static ParamRange Reaching(const NOXcSedge& stretch, const NOXMABCrvParam& param) {
    ParamRange range(stretch);
    if (!stretch.EndsAtContact()) return range;
    const double value = param.GetParam();
    const double beyond = range.HalfOfStretch();
    if (value < range.low) range.low = std::max(value - beyond, OfEdge(*stretch.owner).GetLowGlobal());
    if (value > range.high) range.high = std::min(value + beyond, OfEdge(*stretch.owner).GetHighGlobal());
    return range;
  }

  static NOXMABCrvLimits OfEdge(const NOXcHedge& edge) {
    return {edge.edge->GetStartParam(), edge.edge->GetEndParam(), true};
  }

  double Width() const { return high - low; }
  /// Half the stretch's own range, however far the range reaches beyond it.
  double HalfOfStretch() const { return std::abs(stretch.endParam.GetParam() - stretch.startParam.GetParam()) / 2; }
  double Clamp(double value) const { return std::clamp(value, low, high); }
  NOXMABCrvParam Param(double value) const { return {value, stretch.startParam}; }

  const NOXcSedge& stretch;
  double low;
  double high;
};
