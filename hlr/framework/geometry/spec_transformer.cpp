#include "hlr/framework/geometry/spec_transformer.h"

namespace {

NOXMABHLRLineSpec Place(const NOXMABHLRLineSpec& line, const NOXMABHLRTransformation& map) {
  return {map.MapPoint(line.GetPoints().first), map.MapPoint(line.GetPoints().second)};
}

NOXMABHLRCircleSpec Place(const NOXMABHLRCircleSpec& circle, const NOXMABHLRTransformation& map) {
  return {map.MapPoint(circle.GetCentre()), map.MapVector(circle.GetNormal()), map.GetScale() * circle.GetRadius()};
}

NOXMABHLRPlaneSpec Place(const NOXMABHLRPlaneSpec& plane, const NOXMABHLRTransformation& map) {
  return {map.MapPoint(plane.GetOrigin()), map.MapNormal(plane.GetNormal())};
}

NOXMABHLRSphereSpec Place(const NOXMABHLRSphereSpec& sphere, const NOXMABHLRTransformation& map) {
  return {map.MapPoint(sphere.GetCentre()), map.GetScale() * sphere.GetRadius()};
}

NOXMABHLRConeSpec Place(const NOXMABHLRConeSpec& cone, const NOXMABHLRTransformation& map) {
  const double radius = map.GetScale() * cone.GetFirstScalar();
  return NOXMABHLRConeSpec(map.MapPoint(cone.GetOrigin()), map.MapVector(cone.GetAxis()), radius,
                           cone.GetSecondScalar(), cone.GetHalfAngle(), cone.GetFourthScalar());
}

NOXMABHLRCylinderSpec Place(const NOXMABHLRCylinderSpec& cylinder, const NOXMABHLRTransformation& map) {
  return {map.MapPoint(cylinder.GetOrigin()), map.MapVector(cylinder.GetAxis()), map.GetScale() * cylinder.GetRadius()};
}

NOXMABHLRTorusSpec Place(const NOXMABHLRTorusSpec& torus, const NOXMABHLRTransformation& map) {
  return {map.MapPoint(torus.GetCentre()), map.MapVector(torus.GetAxis()), map.GetScale() * torus.GetMajorRadius(),
          map.GetScale() * torus.GetMinorRadius()};
}

template <class Spec, class AnySpec>
const Spec* NewPlaced(const AnySpec& spec, const NOXMABHLRTransformation& map, NOXMABHLRMemoryManager& memory) {
  return memory.New<Spec>(Place(static_cast<const Spec&>(spec), map));
}

}  // namespace

const MABHLRCurveSpec* NOXMABHLRSpecTransformer::TransformCurveSpec(const MABHLRCurveSpec* spec) const {
  if (transformation_ == nullptr || spec == nullptr) return spec;
  if (spec->GetType() == CurveSpecType::kLine) return NewPlaced<NOXMABHLRLineSpec>(*spec, *transformation_, memory_);
  if (spec->GetType() == CurveSpecType::kCircle && transformation_->IsSimilarity()) {
    return NewPlaced<NOXMABHLRCircleSpec>(*spec, *transformation_, memory_);
  }
  return nullptr;
}

const MABHLRSurfaceSpec* NOXMABHLRSpecTransformer::TransformSurfaceSpec(const MABHLRSurfaceSpec* spec) const {
  if (transformation_ == nullptr || spec == nullptr) return spec;
  if (spec->GetType() != SurfaceSpecType::kPlane && !transformation_->IsSimilarity()) return nullptr;
  switch (spec->GetType()) {
    case SurfaceSpecType::kPlane:
      return NewPlaced<NOXMABHLRPlaneSpec>(*spec, *transformation_, memory_);
    case SurfaceSpecType::kSphere:
      return NewPlaced<NOXMABHLRSphereSpec>(*spec, *transformation_, memory_);
    case SurfaceSpecType::kCone:
      return NewPlaced<NOXMABHLRConeSpec>(*spec, *transformation_, memory_);
    case SurfaceSpecType::kCylinder:
      return NewPlaced<NOXMABHLRCylinderSpec>(*spec, *transformation_, memory_);
    case SurfaceSpecType::kTorus:
      return NewPlaced<NOXMABHLRTorusSpec>(*spec, *transformation_, memory_);
    default:
      return nullptr;
  }
}
