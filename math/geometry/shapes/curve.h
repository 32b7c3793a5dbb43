#pragma once

#include "system/core/virtual_root.h"

/// An analytic curve in space.
class NOXMABMathCurve : public NOXMABVYXVirtual {
 public:
  virtual const char* GetClassName() const = 0;
};
