#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "math/geometry/parameters/surface_param.h"
#include "system/memory/engine_array.h"
#include "system/memory/pooled.h"

/// An array of parameters of one surface, which share its reference. Indices are not checked, and new entries are
/// undefined until they are set.
class NOXMABSetOfSurParams : public Pooled<NOXMABSetOfSurParams, "TEMP", 5> {
 public:
  NOXMABSetOfSurParams() = default;
  NOXMABSetOfSurParams(const NOXMABSurParamReference* reference, int count) : reference_(reference) { Resize(count); }
  NOXMABSetOfSurParams(const NOXMABSurParam& sameSurface, int count)
      : NOXMABSetOfSurParams(sameSurface.GetReference(), count) {}
  /// A copy has room for the entries in use and no more.
  NOXMABSetOfSurParams(const NOXMABSetOfSurParams& other) = default;
  NOXMABSetOfSurParams& operator=(const NOXMABSetOfSurParams& other) {
    NOXMABSetOfSurParams copy(other);
    u_ = std::move(copy.u_);
    v_ = std::move(copy.v_);
    reference_ = other.reference_;
    return *this;
  }

  int GetCount() const { return static_cast<int>(u_.size()); }
  int GetCapacity() const { return static_cast<int>(u_.capacity()); }
  /// Keeps the entries that remain.
  void Resize(int count) {
    u_.Resize(count > 0 ? count : 0);
    v_.Resize(u_.size());
  }
  /// Gives back the room that is not in use.
  void Compact() {
    u_.Compact();
    v_.Compact();
  }

  /// The set keeps its own reference.
  void Set(int i, const NOXMABSurParam& p) { Set(i, p.GetLocalParamU(), p.GetLocalParamV()); }
  void Set(int i, const NOXMABLocalParam& u, const NOXMABLocalParam& v) {
    u_[i] = u;
    v_[i] = v;
  }
  NOXMABSurParam Get(int i) const { return {u_[i], v_[i], reference_}; }
  void GetArrays(std::span<const NOXMABLocalParam>& u, std::span<const NOXMABLocalParam>& v) const {
    u = {u_.data(), u_.size()};
    v = {v_.data(), v_.size()};
  }

  const NOXMABSurParamReference* GetReference() const { return reference_; }
  void SetReference(const NOXMABSurParam& sameSurface) { reference_ = sameSurface.GetReference(); }

 private:
  EngineArray<NOXMABLocalParam> u_;
  EngineArray<NOXMABLocalParam> v_;
  const NOXMABSurParamReference* reference_ = &NOXMABSurParamDefaultReference;
};
