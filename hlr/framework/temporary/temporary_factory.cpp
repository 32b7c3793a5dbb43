/*
 * Makes the temporary curves, pcurves and edges of an entity, placing them and the arrays and
 * specs they refer to in one memory manager. Parameters on a surface become a pcurve, which can be
 * sampled into a space curve, which in turn can carry an edge. Circles, lines, polylines and
 * transformed curves are made directly from their geometry.
 */
#include "hlr/framework/temporary/temporary_factory.h"

#include "hlr/framework/geometry/spec_transformer.h"
#include "hlr/framework/geometry/surface.h"
#include "hlr/framework/temporary/simple_curves.h"
#include "math/geometry/parameters/surface_param_set.h"

namespace {

/// Fills `points` and `tangents` at evenly spread parameters of `pcurve`.
void SampleOnSurface(const NOXMABHLRPCurve& pcurve, std::span<NOXMABMathPoint> points,
                     std::span<NOXMABMathVector> tangents) {
  const int count = static_cast<int>(points.size());
  const double low = pcurve.GetLimits().GetLowGlobal();
  const double high = pcurve.GetLimits().GetHighGlobal();
  // Needs at least two points, since one would divide by zero; `CreateCurve` checks this
  // beforehand.
  const double step = (high - low) / (count - 1);
  NOXMABSurEvalLocal onSurface;
  for (int k = 0; k < count; ++k) {
    // Counting from the nearer end hits both ends exactly.
    const NOXMABCrvParam t(k <= count / 2 ? low + k * step : high - (count - 1 - k) * step, pcurve.GetParamRef());
    pcurve.GetSurface()->Eval(pcurve.EvalPoint(t), kSurPoint | kSurFirstDerivatives, onSurface);
    const NOXMABMath2DVector slope = pcurve.EvalFirstDerivative(t);
    points[k] = onSurface.GetPoint();
    // The chain rule carries the slope in the parameter plane into space. A slope of (2, 0.5) with
    // Su = (1, 0, 0) and Sv = (0, 4, 0) gives (2, 2, 0).
    tangents[k] = slope.x * onSurface.GetDu() + slope.y * onSurface.GetDv();
  }
}

bool IsStraight(std::span<const NOXMABMathVector> tangents) {
  // Only a curve of two points can qualify. Its tangents have been clamped by then, both to the
  // same chord: lengths 5 and 7 over a chord of 4 both arrive here as 4.
  return tangents.size() == 2 && std::abs(tangents[0].Norm() - tangents[1].Norm()) < kMathTolerance &&
         tangents[0].IsParallel(tangents[1]);
}

}  // namespace

NOXMABHLRPCurveTemp* NOXMABHLRTemporaryFactory::CreatePCurve(const NOXMABSetOfSurParams& parameters,
                                                             const NOXMABHLRSurface* surface) {
  // A u and a v for each parameter pair, so 3 pairs take 6 doubles.
  const std::span<double> buffer = memory_.NewArray<double>(2 * parameters.GetCount());
  return memory_.New<NOXMABHLRPCurveTemp>(nextId_++, buffer, parameters, &container_, surface);
}

NOXMABHLRCurveTemp* NOXMABHLRTemporaryFactory::CreateCurve(const NOXMABHLRPCurveDisc* pcurve,
                                                           const NOXMABMathPoint* start, const NOXMABMathPoint* end) {
  if (pcurve == nullptr || pcurve->GetSurface() == nullptr || pcurve->GetPointCount() < 2) return nullptr;
  const auto points = memory_.NewArray<NOXMABMathPoint>(pcurve->GetPointCount());
  const auto tangents = memory_.NewArray<NOXMABMathVector>(points.size());
  SampleOnSurface(*pcurve, points, tangents);
  // The given ends replace the sampled ones before the curve is made, so that the clamping
  // measures its chords from the final points. The tangents remain those sampled on the surface.
  if (start != nullptr) points.front() = *start;
  if (end != nullptr) points.back() = *end;

  auto* curve = memory_.New<NOXMABHLRCurveTemp>(nextId_++, points, tangents, nullptr);
  // The spec is set afterwards because the test needs the tangents as the constructor leaves them.
  // A curve that fails it keeps a null spec.
  if (IsStraight(tangents)) curve->SetSpec(memory_.New<NOXMABHLRLineSpec>(points.front(), points.back()));
  return curve;
}

NOXMABHLREdgeTemp* NOXMABHLRTemporaryFactory::CreateEdge(NOXMABHLRCurve* curve, NOXMABHLRFace* face,
                                                         const NOXMABCrvParam& start, const NOXMABCrvParam& end) {
  // Passes no vertices; the two parameters alone mark the ends.
  return memory_.New<NOXMABHLREdgeTemp>(nextId_++, entityId_, face, &container_, nullptr, nullptr, start, end, curve);
}

NOXMABHLRCurve* NOXMABHLRTemporaryFactory::CreateCircle(double radius, const NOXMABMathPoint& centre,
                                                        const NOXMABMathVector& normal, const NOXMABMathPoint& start,
                                                        const NOXMABMathPoint& end) {
  const auto* spec = memory_.New<NOXMABHLRCircleSpec>(centre, normal, radius);
  // Reads `nextId_` without advancing it, as the three functions below also do; pcurves, sampled
  // curves and edges each use up a number.
  return memory_.New<NOXMABHLRCircleTemp>(nextId_, *spec, start, end);
}

NOXMABHLRCurve* NOXMABHLRTemporaryFactory::CreateLine(const NOXMABMathPoint& start, const NOXMABMathPoint& end) {
  return memory_.New<NOXMABHLRLineTemp>(nextId_, *memory_.New<NOXMABHLRLineSpec>(start, end));
}

NOXMABHLRCurve* NOXMABHLRTemporaryFactory::CreatePolyLine(std::span<const NOXMABMathPoint> corners,
                                                          std::span<const double> values) {
  // The polyline only borrows its arrays, so it gets copies from the memory manager, and the
  // caller's may be short-lived.
  return memory_.New<NOXMABHLRPolyLineTemp>(nextId_, memory_.NewCopy(corners), memory_.NewCopy(values));
}

NOXMABHLRCurve* NOXMABHLRTemporaryFactory::CreateTransformedCurve(const NOXMABHLRCurveDisc& curve,
                                                                  const NOXMABHLRTransformation* transformation) {
  const MABHLRCurveSpec* spec = NOXMABHLRSpecTransformer(memory_, transformation).TransformCurveSpec(curve.GetSpec());
  // The original curve and the transformation are borrowed, not copied, and must outlive the
  // result.
  return memory_.New<NOXMABHLRTransformedCurveTemp>(nextId_, curve, transformation, spec);
}
