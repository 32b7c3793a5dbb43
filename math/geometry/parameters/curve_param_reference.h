#pragma once

#include <span>

#include "math/geometry/parameters/local_param.h"
#include "system/core/virtual_root.h"

/// The map between a curve's one global parameter and its local form (value, arc).
///
/// A subclass supplies `GetParam` and `SetParam`, and `SetParams` if it is used; here those three raise the internal
/// error. The other operations follow from the first two. An output may be the same object as an input.
class NOXMABCrvParamReference : public NOXMABVYXVirtual {
 public:
  constexpr NOXMABCrvParamReference() = default;

  virtual double GetParam(const NOXMABLocalParam& local) const;
  virtual void SetParam(double global, NOXMABLocalParam& local) const;
  virtual void SetParams(double global1, NOXMABLocalParam& local1, double global2, NOXMABLocalParam& local2) const;
  virtual void Shift(const NOXMABLocalParam& local, double delta, NOXMABLocalParam& shifted) const;
  /// `a` minus `b` in the global parameter.
  virtual double Difference(const NOXMABLocalParam& a, const NOXMABLocalParam& b) const;
  virtual void Interpolate(const NOXMABLocalParam& a, const NOXMABLocalParam& b, double t,
                           NOXMABLocalParam& result) const;
  virtual void SetParamArray(std::span<const double> globals, std::span<NOXMABLocalParam> locals) const;
  virtual void GetParamArray(std::span<const NOXMABLocalParam> locals, std::span<double> globals) const;

  /// `GetParam` and `SetParam`, without a call for a curve of one arc.
  double ToGlobal(const NOXMABLocalParam& local) const { return isMonoArc_ ? local.value : GetParam(local); }
  NOXMABLocalParam ToLocal(double global) const {
    if (isMonoArc_) return {global, 1};
    NOXMABLocalParam local;
    SetParam(global, local);
    return local;
  }

 private:
  friend class NOXMABCrvParamRefMonoArc;
  bool isMonoArc_ = false;
};

/// The reference of a curve of one arc: the global value is the local one. It ignores the arcs that it is given.
class NOXMABCrvParamRefMonoArc final : public NOXMABCrvParamReference {
 public:
  constexpr NOXMABCrvParamRefMonoArc() { isMonoArc_ = true; }

  double GetParam(const NOXMABLocalParam& local) const override { return local.value; }
  void SetParam(double global, NOXMABLocalParam& local) const override { local = {global, 1}; }
  void SetParams(double global1, NOXMABLocalParam& local1, double global2, NOXMABLocalParam& local2) const override;
  void Shift(const NOXMABLocalParam& local, double delta, NOXMABLocalParam& shifted) const override;
  double Difference(const NOXMABLocalParam& a, const NOXMABLocalParam& b) const override;
};

/// The reference of parameters that belong to no curve yet: every conversion through it raises the internal error.
extern constinit const NOXMABCrvParamReference NOXMABCrvParamDefaultReference;
extern constinit const NOXMABCrvParamRefMonoArc NOXMABCrvParamMonoArcReference;
