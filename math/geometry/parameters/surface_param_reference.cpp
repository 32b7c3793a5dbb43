/*
 * Supplies the base behaviour of the map between a surface's global (u, v) and its local values on
 * patches. The basic conversions raise the internal error, and the pair, offset, difference and
 * array operations are built on `ToGlobalU`, `ToLocalU` and their v counterparts. A subclass that
 * supplies the basic conversions therefore gets the rest, and can still replace them where patch
 * boundaries need care.
 */
#include "math/geometry/parameters/surface_param_reference.h"

#include "system/core/internal_error.h"

// An instance of the base class itself, so its conversions raise the error. Constant
// initialization makes it ready before any dynamic initializer runs.
constinit const NOXMABSurParamReference NOXMABSurParamDefaultReference;

double NOXMABSurParamReference::GetGlobalU(const Local&) const { NOXMABVYXRaiseInternalError(); }

double NOXMABSurParamReference::GetGlobalV(const Local&) const { NOXMABVYXRaiseInternalError(); }

void NOXMABSurParamReference::GetGlobalUV(const Local& u, double& globalU, const Local& v, double& globalV) const {
  globalU = ToGlobalU(u);
  globalV = ToGlobalV(v);
}

void NOXMABSurParamReference::SetGlobalU(double, Local& u) const {
  // The output gets a definite value, 0 on patch 1, before the error is raised.
  u = {0, 1};
  NOXMABVYXRaiseInternalError();
}

void NOXMABSurParamReference::SetGlobalV(double, Local& v) const {
  v = {0, 1};
  NOXMABVYXRaiseInternalError();
}

// Converts each value on its own. `NOXMABSurLimits::GetLowAndHigh` calls this with the low bound
// first, so an override can use the order to pick the inner patch.
void NOXMABSurParamReference::SetGlobalUPair(double global1, Local& u1, double global2, Local& u2) const {
  u1 = ToLocalU(global1);
  u2 = ToLocalU(global2);
}

void NOXMABSurParamReference::SetGlobalVPair(double global1, Local& v1, double global2, Local& v2) const {
  v1 = ToLocalV(global1);
  v2 = ToLocalV(global2);
}

void NOXMABSurParamReference::SetGlobalUVBoth(double, Local&, double, Local&) const { NOXMABVYXRaiseInternalError(); }

// Going through the global value lets a move end on another patch. `u` is read before `moved` is
// written, so they may be the same object.
void NOXMABSurParamReference::OffsetU(const Local& u, double delta, Local& moved) const {
  moved = ToLocalU(ToGlobalU(u) + delta);
}

void NOXMABSurParamReference::OffsetV(const Local& v, double delta, Local& moved) const {
  moved = ToLocalV(ToGlobalV(v) + delta);
}

// Local values on different patches cannot be subtracted directly, hence the global ones.
double NOXMABSurParamReference::DiffU(const Local& a, const Local& b) const { return ToGlobalU(a) - ToGlobalU(b); }

double NOXMABSurParamReference::DiffV(const Local& a, const Local& b) const { return ToGlobalV(a) - ToGlobalV(b); }

// `uv` holds u and v alternately, so six numbers fill three entries of `u` and of `v`, which must
// be at least that long. An odd last number is ignored.
void NOXMABSurParamReference::SetGlobalArray(std::span<const double> uv, std::span<Local> u, std::span<Local> v) const {
  for (std::size_t i = 0; i < uv.size() / 2; ++i) {
    u[i] = ToLocalU(uv[2 * i]);
    v[i] = ToLocalV(uv[2 * i + 1]);
  }
}

// The length of `u` sets the count: `v` must be as long, and `uv` twice as long.
void NOXMABSurParamReference::GetGlobalArray(std::span<const Local> u, std::span<const Local> v,
                                             std::span<double> uv) const {
  for (std::size_t i = 0; i < u.size(); ++i) {
    uv[2 * i] = ToGlobalU(u[i]);
    uv[2 * i + 1] = ToGlobalV(v[i]);
  }
}

// Calls `SetGlobalU` itself, so the result holds the local value as well as the patch.
NOXMABLocalParam NOXMABSurParamReference::SearchPatchU(double global) const {
  Local u;
  SetGlobalU(global, u);
  return u;
}

NOXMABLocalParam NOXMABSurParamReference::SearchPatchV(double global) const {
  Local v;
  SetGlobalV(global, v);
  return v;
}

// With one patch, the global values are the local ones and the patch number is 1.
void NOXMABSurParamRefMonoPatch::SetGlobalUVBoth(double globalU, Local& u, double globalV, Local& v) const {
  u = {globalU, 1};
  v = {globalV, 1};
}
