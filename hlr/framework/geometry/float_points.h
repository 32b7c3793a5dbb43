#pragma once

#include <vector>

#include "hlr/framework/geometry/curve.h"

/// A stretch of a curve as a polyline, for a caller that wants single-precision points.
class NOXMABHLRFloatPoints {
 public:
  /// Samples `curve` from `start` to `end`, both included, about as densely as its discretisation count asks.
  void Fill(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start, const NOXMABCrvParam& end);
  /// Empties the buffer but keeps its storage, which the next stretch of a result is likely to fit.
  void Clear() {
    samples_.clear();
    floats_.clear();
  }

  int GetCount() const { return static_cast<int>(samples_.size()); }
  const NOXMABMathPoint& GetPoint(int index) const { return samples_[index].point; }
  /// False, with `t` untouched, when there is no such point.
  bool GetParameter(int index, NOXMABCrvParam& t) const;
  /// x, y and z of each point. The array lasts until this buffer changes.
  float* ToFloat();

 private:
  struct Sample {
    NOXMABMathPoint point;
    NOXMABCrvParam t;
  };

  void Add(const NOXMABHLRCurve& curve, const NOXMABCrvParam& t) { samples_.push_back({curve.EvalPoint(t), t}); }
  void FillEvenly(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start, const NOXMABCrvParam& end);
  void FillFromCorners(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start, const NOXMABCrvParam& end);

  std::vector<Sample> samples_;
  std::vector<float> floats_;
};
