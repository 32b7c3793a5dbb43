#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "hlr/framework/geometry/curve.h"
#include "hlr/framework/geometry/pcurve.h"
#include "hlr/framework/geometry/surface.h"
#include "hlr/framework/scene/factory.h"
#include "host/topology/face.h"

/// Makes the adaptors of one entity's geometry. They live in the container's memory, and may be used for as long as the
/// factory lives too: it keeps their kernel equations alive, even when the model is given other ones.
class MABHLRGeoFactoryTOLM final : public NOXMABHLRGeoFactory {
 public:
  using NOXMABHLRGeoFactory::NOXMABHLRGeoFactory;

  /// Planes, circular cylinders, spheres and tori get a spec; true cones do not. Null for null.
  NOXMABHLRSurface* MakeSurface(const SURFACE* kernelSurface, const FACE& face);
  /// Lines and circles get a spec.
  NOXMABHLRCurve* MakeCurve(const CURVE& kernelCurve);
  /// `sense` is 1 when the coedge runs along its edge's curve, else -1. Null without a pcurve or a surface.
  NOXMABHLRPCurve* MakePCurve(const PCURVE* kernelPCurve, const NOXMABHLRSurface* surface, int sense);

 private:
  std::vector<std::shared_ptr<const void>> equations_;
  std::deque<pcurve> pcurves_;
};
