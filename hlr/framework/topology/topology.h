#pragma once

#include "hlr/framework/core/object.h"
#include "math/geometry/boxes/box.h"

/// Base of vertices, edges and faces.
class NOXMABHLRTopology : public NOXMABHLRObject {
 public:
  using NOXMABHLRObject::NOXMABHLRObject;
  NOXMABHLRTopology() : NOXMABHLRObject(0, nullptr) {}

  /// The kernel's id of the entity that this stands for; negative for a temporary.
  virtual int GetIdentity() const = 0;
  /// Empty when it is not known.
  virtual NOXMABMathBox GetBox() const { return {}; }
  virtual int GetDimension() const = 0;
};
