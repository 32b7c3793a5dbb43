#pragma once

#include <span>

#include "math/geometry/parameters/local_param.h"
#include "system/core/virtual_root.h"

/// The map between a surface's global (u, v) and their local forms (value, patch).
///
/// A subclass supplies `GetGlobalU`, `GetGlobalV`, `SetGlobalU` and `SetGlobalV`, and `SetGlobalUVBoth` if it is used;
/// here those five raise the internal error. The other operations follow from the first four. An output may be the same
/// object as an input.
class NOXMABSurParamReference : public NOXMABVYXVirtual {
 public:
  using Local = NOXMABLocalParam;

  constexpr NOXMABSurParamReference() = default;

  bool IsMonoPatch() const { return isMonoPatch_; }

  virtual double GetGlobalU(const Local& u) const;
  virtual double GetGlobalV(const Local& v) const;
  virtual void GetGlobalUV(const Local& u, double& globalU, const Local& v, double& globalV) const;
  virtual void SetGlobalU(double global, Local& u) const;
  virtual void SetGlobalV(double global, Local& v) const;
  virtual void SetGlobalUPair(double global1, Local& u1, double global2, Local& u2) const;
  virtual void SetGlobalVPair(double global1, Local& v1, double global2, Local& v2) const;
  virtual void SetGlobalUVBoth(double globalU, Local& u, double globalV, Local& v) const;
  virtual void OffsetU(const Local& u, double delta, Local& moved) const;
  virtual void OffsetV(const Local& v, double delta, Local& moved) const;
  /// `a` minus `b` in the global parameter.
  virtual double DiffU(const Local& a, const Local& b) const;
  virtual double DiffV(const Local& a, const Local& b) const;
  /// `uv` holds u and v of the first parameter, then those of the second, and so on.
  virtual void SetGlobalArray(std::span<const double> uv, std::span<Local> u, std::span<Local> v) const;
  virtual void GetGlobalArray(std::span<const Local> u, std::span<const Local> v, std::span<double> uv) const;

  /// The four conversions, without a call for a surface of one patch.
  double ToGlobalU(const Local& u) const { return isMonoPatch_ ? u.value : GetGlobalU(u); }
  double ToGlobalV(const Local& v) const { return isMonoPatch_ ? v.value : GetGlobalV(v); }
  Local ToLocalU(double global) const { return isMonoPatch_ ? Local{global, 1} : SearchPatchU(global); }
  Local ToLocalV(double global) const { return isMonoPatch_ ? Local{global, 1} : SearchPatchV(global); }

 private:
  friend class NOXMABSurParamRefMonoPatch;

  Local SearchPatchU(double global) const;
  Local SearchPatchV(double global) const;

  bool isMonoPatch_ = false;
};

/// The reference of a surface of one patch: global values are the local ones. It ignores the patches that it is given.
class NOXMABSurParamRefMonoPatch final : public NOXMABSurParamReference {
 public:
  constexpr NOXMABSurParamRefMonoPatch() { isMonoPatch_ = true; }

  double GetGlobalU(const Local& u) const override { return u.value; }
  double GetGlobalV(const Local& v) const override { return v.value; }
  void SetGlobalU(double global, Local& u) const override { u = {global, 1}; }
  void SetGlobalV(double global, Local& v) const override { v = {global, 1}; }
  void SetGlobalUVBoth(double globalU, Local& u, double globalV, Local& v) const override;
};

/// The reference of parameters that belong to no surface yet: every conversion through it raises the internal error.
extern constinit const NOXMABSurParamReference NOXMABSurParamDefaultReference;
