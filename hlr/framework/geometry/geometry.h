#pragma once

#include "hlr/framework/core/object.h"
#include "hlr/framework/geometry/body_transformation.h"

/// Base of curves, pcurves and surfaces. Whatever they evaluate is in the placed frame.
class NOXMABHLRGeometry : public NOXMABHLRObject {
 public:
  /// `transformation` is borrowed; null stands for the identity.
  NOXMABHLRGeometry(NOXMABHLRTag tag, NOXMABHLRContainer* container, const NOXMABHLRTransformation* transformation)
      : NOXMABHLRObject(tag, container), transformation_(transformation) {}

  const NOXMABHLRTransformation* GetTransformation() const { return transformation_; }

 protected:
  /// From the body's own frame to the placed one.
  NOXMABMathPoint Placed(const NOXMABMathPoint& p) const { return MapPoint(transformation_, p); }
  NOXMABMathVector Placed(const NOXMABMathVector& v) const { return MapVector(transformation_, v); }

 private:
  const NOXMABHLRTransformation* transformation_;
};
