/*
 * Converts points, vectors, boxes and surface parameters between kernel and engine component by
 * component, in small inline functions.
 */
#pragma once

#include "host/entity/entity.h"
#include "host/math/box.h"
#include "host/math/parameters.h"
#include "math/geometry/boxes/box.h"
#include "math/geometry/parameters/surface_param.h"

// The kernel's value types as the engine's, and back. Nothing is placed.

inline NOXMABMathPoint ToEngine(const NOXposition& p) { return {p.x(), p.y(), p.z()}; }
inline NOXMABMathVector ToEngine(const NOXvector& v) { return {v.x(), v.y(), v.z()}; }
// An empty kernel box becomes a default-constructed one, and its corners are not read.
inline NOXMABMathBox ToEngine(const NOXbox& box) {
  return box.empty() ? NOXMABMathBox() : NOXMABMathBox(ToEngine(box.low()), ToEngine(box.high()), false);
}

inline NOXposition ToKernel(const NOXMABMathPoint& p) { return {p.x, p.y, p.z}; }
inline NOXpar_pos ToKernel(const NOXMABSurParam& uv) { return {uv.GetParamU(), uv.GetParamV()}; }

// The outcome is dropped, so a query that sets nothing yields 0.
inline int KernelId(const ENTITY& entity) {
  int id = 0;
  static_cast<void>(api_get_entity_id(&entity, id));
  return id;
}
