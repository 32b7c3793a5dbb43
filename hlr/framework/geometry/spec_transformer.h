#pragma once

#include "hlr/framework/core/memory_manager.h"
#include "hlr/framework/geometry/body_transformation.h"
#include "hlr/framework/geometry/specs.h"

/// Rebuilds specs of a body's own frame in the placed frame, radii included.
///
/// Without a transformation, or without a spec, the answer is the spec itself. It is null for a helix, and for all but
/// lines and planes when the placement is no similarity, since round shapes then do not stay round.
class NOXMABHLRSpecTransformer {
 public:
  NOXMABHLRSpecTransformer(NOXMABHLRMemoryManager& memory, const NOXMABHLRTransformation* transformation)
      : memory_(memory), transformation_(transformation) {}

  const MABHLRCurveSpec* TransformCurveSpec(const MABHLRCurveSpec* spec) const;
  const MABHLRSurfaceSpec* TransformSurfaceSpec(const MABHLRSurfaceSpec* spec) const;

 private:
  NOXMABHLRMemoryManager& memory_;
  const NOXMABHLRTransformation* transformation_;
};
