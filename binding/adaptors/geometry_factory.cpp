/*
 * Turns kernel surfaces, curves and pcurves into the adaptors that the engine evaluates. For
 * surfaces and curves it first picks a spec by the kernel type, has it transformed, and hands it
 * to the adaptor along with the geometry. Shapes without a spec still get an adaptor, with what
 * the transformer answers for null. Each call also stores a hold on the equation, or a copy of it,
 * in the factory, because adaptors refer to equations without owning them.
 */
#include "binding/adaptors/geometry_factory.h"

#include "binding/adaptors/curve_adaptor.h"
#include "binding/adaptors/kernel_values.h"
#include "binding/adaptors/pcurve_adaptor.h"
#include "binding/adaptors/surface_adaptor.h"
#include "host/geometry/analytic_curves.h"
#include "host/geometry/analytic_surfaces.h"

namespace {

// The specs made here are in the body's own frame. A shape that has none answers null.

const MABHLRSurfaceSpec* SpecOf(const plane& shape, NOXMABHLRMemoryManager& memory) {
  return memory.New<NOXMABHLRPlaneSpec>(ToEngine(shape.root), ToEngine(shape.normal));
}

const MABHLRSurfaceSpec* SpecOf(const cone& shape, NOXMABHLRMemoryManager& memory) {
  // The kernel's cone type covers cylinders too. A true cone or an elliptical cylinder ends here,
  // since the spec has room for only one radius.
  if (!shape.cylinder() || !shape.circular()) return nullptr;
  return memory.New<NOXMABHLRCylinderSpec>(ToEngine(shape.centre), ToEngine(shape.axis), shape.radius);
}

const MABHLRSurfaceSpec* SpecOf(const sphere& shape, NOXMABHLRMemoryManager& memory) {
  return memory.New<NOXMABHLRSphereSpec>(ToEngine(shape.centre), shape.radius);
}

const MABHLRSurfaceSpec* SpecOf(const torus& shape, NOXMABHLRMemoryManager& memory) {
  return memory.New<NOXMABHLRTorusSpec>(ToEngine(shape.centre), ToEngine(shape.axis), shape.majorRadius,
                                        shape.minorRadius);
}

const MABHLRSurfaceSpec* SpecOfSurface(const surface& shape, NOXMABHLRMemoryManager& memory) {
  switch (shape.type()) {
    case surface_type::kPlane:
      return SpecOf(static_cast<const plane&>(shape), memory);
    case surface_type::kCone:
      return SpecOf(static_cast<const cone&>(shape), memory);
    case surface_type::kSphere:
      return SpecOf(static_cast<const sphere&>(shape), memory);
    case surface_type::kTorus:
      return SpecOf(static_cast<const torus&>(shape), memory);
    default:
      return nullptr;
  }
}

const MABHLRCurveSpec* SpecOf(const straight& shape, NOXMABHLRMemoryManager& memory) {
  // An unbounded line has no end points to evaluate, so the points at parameters 0 and 1 stand for
  // it. A line with the finite range 2 to 5 is given by its points at 2 and 5.
  const NOXinterval range = shape.range.finite() ? shape.range : NOXinterval(0, 1);
  return memory.New<NOXMABHLRLineSpec>(ToEngine(shape.eval_position(range.start_pt())),
                                       ToEngine(shape.eval_position(range.end_pt())));
}

const MABHLRCurveSpec* SpecOf(const ellipse& shape, NOXMABHLRMemoryManager& memory) {
  // Only at a ratio of 1 is the length of the major axis the radius in every direction: an axis of
  // (0, 3, 0) then gives radius 3.
  if (shape.radiusRatio != 1) return nullptr;
  return memory.New<NOXMABHLRCircleSpec>(ToEngine(shape.centre), ToEngine(shape.normal), shape.majorAxis.len());
}

const MABHLRCurveSpec* SpecOfCurve(const curve& shape, NOXMABHLRMemoryManager& memory) {
  switch (shape.type()) {
    case curve_type::kStraight:
      return SpecOf(static_cast<const straight&>(shape), memory);
    case curve_type::kEllipse:
      return SpecOf(static_cast<const ellipse&>(shape), memory);
    default:
      return nullptr;
  }
}

}  // namespace

NOXMABHLRSurface* MABHLRGeoFactoryTOLM::MakeSurface(const SURFACE* kernelSurface, const FACE& face) {
  if (kernelSurface == nullptr) return nullptr;
  // The shared pointer keeps this equation alive if the model's surface is later given another
  // one.
  equations_.push_back(kernelSurface->shape());
  const MABHLRSurfaceSpec* spec =
      GetSpecTransformer().TransformSurfaceSpec(SpecOfSurface(kernelSurface->equation(), GetMemoryManager()));
  return GetMemoryManager().New<MABHLRSurfaceTOLM>(*kernelSurface, &GetContainer(), GetTransformation(), spec, face);
}

NOXMABHLRCurve* MABHLRGeoFactoryTOLM::MakeCurve(const CURVE& kernelCurve) {
  equations_.push_back(kernelCurve.shape());
  const MABHLRCurveSpec* spec =
      GetSpecTransformer().TransformCurveSpec(SpecOfCurve(kernelCurve.equation(), GetMemoryManager()));
  return GetMemoryManager().New<MABHLRCurveTOLM>(kernelCurve, &GetContainer(), GetTransformation(), spec);
}

NOXMABHLRPCurve* MABHLRGeoFactoryTOLM::MakePCurve(const PCURVE* kernelPCurve, const NOXMABHLRSurface* surface,
                                                  int sense) {
  if (kernelPCurve == nullptr || surface == nullptr) return nullptr;
  // The adaptor gets a reference to this element. A deque leaves its elements in place when it
  // grows at the end; a vector could move them and leave earlier adaptors with dangling
  // references.
  const pcurve& equation = pcurves_.emplace_back(kernelPCurve->equation());
  return GetMemoryManager().New<MABHLRPCurveTOLM>(kernelPCurve, equation, &GetContainer(), *surface, sense);
}
