#include "hlr/framework/geometry/float_points.h"

#include <algorithm>

namespace {

constexpr int kFewestCurvedSamples = 7;
constexpr double kMostSamplesPerDiscretisationPoint = 7;

/// Over more arcs than this, with more samples for each than this, every arc gets the same number.
constexpr int kManyArcs = 8;
constexpr int kManySamplesPerArc = 10;

int CountSamples(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start, const NOXMABCrvParam& end) {
  const int wholeCount = curve.GetDiscretisationCount();
  if (curve.GetSpecType() == CurveSpecType::kLine) return std::max(wholeCount, 2);

  const NOXMABCrvLimits limits = curve.GetLimits();
  // A share of the whole, so that a curve samples alike however fast it runs through its parameter.
  const double wholeSpan = limits.GetHigh().Difference(limits.GetLow());
  const double share = wholeSpan > 0 ? wholeCount * end.Difference(start) / wholeSpan : wholeCount;
  int count = share > 0 ? static_cast<int>(std::min(share, kMostSamplesPerDiscretisationPoint * wholeCount)) : 0;

  const int arcs = end.GetArc() - start.GetArc() + 1;
  if (arcs > kManyArcs && count > kManySamplesPerArc * arcs) count -= count % arcs;
  return std::max({count, arcs, kFewestCurvedSamples});
}

}  // namespace

void NOXMABHLRFloatPoints::Fill(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start, const NOXMABCrvParam& end) {
  samples_.clear();
  if (curve.GetParameters().empty()) {
    FillEvenly(curve, start, end);
  } else {
    FillFromCorners(curve, start, end);
  }
}

void NOXMABHLRFloatPoints::FillEvenly(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start,
                                      const NOXMABCrvParam& end) {
  const int count = CountSamples(curve, start, end);
  const double first = start.GetParam();
  const double span = end.Difference(start);
  samples_.reserve(count);
  for (int k = 0; k < count; ++k) Add(curve, NOXMABCrvParam(first + k * span / (count - 1), curve.GetParamRef()));
}

void NOXMABHLRFloatPoints::FillFromCorners(const NOXMABHLRCurve& curve, const NOXMABCrvParam& start,
                                           const NOXMABCrvParam& end) {
  Add(curve, start);
  for (const double value : curve.GetParameters()) {
    if (start.GetParam() < value && value < end.GetParam()) Add(curve, NOXMABCrvParam(value, curve.GetParamRef()));
  }
  Add(curve, end);
}

bool NOXMABHLRFloatPoints::GetParameter(int index, NOXMABCrvParam& t) const {
  if (index < 0 || index >= GetCount()) return false;
  t = samples_[index].t;
  return true;
}

float* NOXMABHLRFloatPoints::ToFloat() {
  floats_.resize(3 * samples_.size());
  float* coordinate = floats_.data();
  for (const Sample& sample : samples_) {
    for (int axis = 0; axis < 3; ++axis) *coordinate++ = static_cast<float>(sample.point[axis]);
  }
  return floats_.data();
}
