#include "hlr/framework/geometry/discretised_pcurve.h"

#include "hlr/framework/geometry/surface.h"

namespace {

constexpr int kU = 0;
constexpr int kV = 1;
constexpr double kIsolineTolerance = 1e-3;

}  // namespace

NOXMABHLRPCurveDisc::NOXMABHLRPCurveDisc(int id, std::span<const double> uv, NOXMABHLRContainer* container,
                                         const NOXMABHLRSurface* surface)
    : NOXMABHLRPCurve(id, container, surface, nullptr),
      reference_(static_cast<int>(uv.size() / 2)),
      uv_(uv),
      surfaceReference_(surface != nullptr ? surface->GetParamRef() : nullptr) {}

bool NOXMABHLRPCurveDisc::IsUConstant() const { return IsConstant(kU); }

bool NOXMABHLRPCurveDisc::IsVConstant() const { return IsConstant(kV); }

bool NOXMABHLRPCurveDisc::IsConstant(int coordinate) const {
  std::optional<bool>& isConstant = isConstant_[coordinate];
  if (isConstant) return *isConstant;
  isConstant = true;
  for (int i = 1; i < GetPointCount() && *isConstant; ++i) {
    isConstant = std::abs(Point(i)[coordinate] - Point(0)[coordinate]) <= kIsolineTolerance;
  }
  return *isConstant;
}

NOXMABSurParam NOXMABHLRPCurveDisc::EvalPoint(const NOXMABCrvParam& parameter) const {
  const auto [t, arc] = reference_.OnExistingArc(parameter.GetLocal());
  if (IsInnerArc(arc)) return {Cubic(arc).Evaluate(t), surfaceReference_};
  return {AsPoint((1 - t) * AsVector(Point(arc)) + t * AsVector(Point(arc + 1))), surfaceReference_};
}

NOXMABMath2DVector NOXMABHLRPCurveDisc::EvalFirstDerivative(const NOXMABCrvParam& parameter) const {
  const auto [t, arc] = reference_.OnExistingArc(parameter.GetLocal());
  return IsInnerArc(arc) ? Cubic(arc).FirstDerivative(t) : Chord(arc);
}
