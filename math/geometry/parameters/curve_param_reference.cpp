/*
 * Converts between global parameters and pairs of arc and local value. The general operations go
 * to global values, calculate there and convert back, so a result may land on another arc. The
 * single-arc variant skips that trip because its local and global values coincide.
 */
#include "math/geometry/parameters/curve_param_reference.h"

#include "system/core/internal_error.h"

// Constant initialization makes both objects ready before any dynamic initializer runs, so static
// parameters elsewhere can point to them.
constinit const NOXMABCrvParamReference NOXMABCrvParamDefaultReference;
constinit const NOXMABCrvParamRefMonoArc NOXMABCrvParamMonoArcReference;

double NOXMABCrvParamReference::GetParam(const NOXMABLocalParam&) const { NOXMABVYXRaiseInternalError(); }

void NOXMABCrvParamReference::SetParam(double, NOXMABLocalParam& local) const {
  // The output gets a definite value, 0 on arc 1, before the error is raised.
  local = {0, 1};
  NOXMABVYXRaiseInternalError();
}

void NOXMABCrvParamReference::SetParams(double, NOXMABLocalParam& local1, double, NOXMABLocalParam& local2) const {
  local1 = local2 = {0, 1};
  NOXMABVYXRaiseInternalError();
}

void NOXMABCrvParamReference::Shift(const NOXMABLocalParam& local, double delta, NOXMABLocalParam& shifted) const {
  shifted = ToLocal(ToGlobal(local) + delta);
}

double NOXMABCrvParamReference::Difference(const NOXMABLocalParam& a, const NOXMABLocalParam& b) const {
  return ToGlobal(a) - ToGlobal(b);
}

void NOXMABCrvParamReference::Interpolate(const NOXMABLocalParam& a, const NOXMABLocalParam& b, double t,
                                          NOXMABLocalParam& result) const {
  result = ToLocal(ValueAtRatio(t, ToGlobal(a), ToGlobal(b)));
}

void NOXMABCrvParamReference::SetParamArray(std::span<const double> globals, std::span<NOXMABLocalParam> locals) const {
  // The output span must be at least as long as the input, as its size is not checked; elements
  // beyond that stay unchanged.
  for (std::size_t i = 0; i < globals.size(); ++i) locals[i] = ToLocal(globals[i]);
}

void NOXMABCrvParamReference::GetParamArray(std::span<const NOXMABLocalParam> locals, std::span<double> globals) const {
  for (std::size_t i = 0; i < locals.size(); ++i) globals[i] = ToGlobal(locals[i]);
}

void NOXMABCrvParamRefMonoArc::SetParams(double global1, NOXMABLocalParam& local1, double global2,
                                         NOXMABLocalParam& local2) const {
  local1 = {global1, 1};
  local2 = {global2, 1};
}

void NOXMABCrvParamRefMonoArc::Shift(const NOXMABLocalParam& local, double delta, NOXMABLocalParam& shifted) const {
  // The result is on arc 1 whatever index came in, and no upper or lower bound is applied.
  shifted = {local.value + delta, 1};
}

double NOXMABCrvParamRefMonoArc::Difference(const NOXMABLocalParam& a, const NOXMABLocalParam& b) const {
  // Arc indices are ignored, so values 5 and 2 differ by 3.
  return a.value - b.value;
}
