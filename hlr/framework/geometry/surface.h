#pragma once

#include "hlr/framework/geometry/geometry.h"
#include "hlr/framework/geometry/specs.h"
#include "math/geometry/evaluation/surface_evaluation.h"
#include "math/geometry/parameters/surface_limits.h"

class NOXMABSurEvalResult;

/// The geometry of a face.
class NOXMABHLRSurface : public NOXMABHLRGeometry {
 public:
  struct FirstDerivatives {
    NOXMABMathVector du;
    NOXMABMathVector dv;
  };
  struct SecondDerivatives {
    NOXMABMathVector duu;
    NOXMABMathVector duv;
    NOXMABMathVector dvv;
  };
  /// What the creator promises about the isolines: that those along a direction are straight.
  struct UVFlags {
    bool isLinearInU = false;
    bool isLinearInV = false;
  };

  /// `spec` is null for a general surface.
  NOXMABHLRSurface(NOXMABHLRTag tag, NOXMABHLRContainer* container, const NOXMABHLRTransformation* transformation,
                   const MABHLRSurfaceSpec* spec, UVFlags flags)
      : NOXMABHLRGeometry(tag, container, transformation),
        spec_(spec),
        specType_(spec != nullptr ? spec->GetType() : SurfaceSpecType::kGeneral),
        flags_(flags) {}

  virtual NOXMABMathPoint EvalPoint(const NOXMABSurParam& uv) const = 0;
  virtual FirstDerivatives EvalFirstDerivatives(const NOXMABSurParam& uv) const = 0;
  virtual SecondDerivatives EvalSecondDerivatives(const NOXMABSurParam& uv) const = 0;
  /// The unit normal of the surface, whichever way a face on it is turned.
  virtual NOXMABMathVector EvalNormal(const NOXMABSurParam& uv) const = 0;
  /// The tangential part of (Suu x (Su + Sv)) x Suv, divided by |Su x Sv|; null where the surface is singular.
  virtual NOXMABMathVector EvalCurvatureTerm(const NOXMABSurParam& uv) const;
  /// Gives `result` the mask, and the components that it asks for.
  virtual void Eval(const NOXMABSurParam& uv, NOXMABSurEvalMask mask, NOXMABSurEvalLocal& result) const = 0;
  /// The same at `countU` by `countV` parameters spread evenly over `box`, its bounds included.
  virtual void EvalGrid(const NOXMABSurLimits& box, NOXMABSurEvalMask mask, int countU, int countV,
                        NOXMABSurEvalResult& result) const = 0;

  /// Takes `point` from the placed frame to the body's own; false when that cannot be done.
  virtual bool MapToBodyFrame(NOXMABMathPoint& point) const = 0;
  virtual NOXMABSurLimits GetParamDomain() const = 0;
  virtual const NOXMABSurParamReference* GetParamRef() const = 0;

  const MABHLRSurfaceSpec* GetSpec() const { return spec_; }
  SurfaceSpecType GetSpecType() const { return specType_; }
  /// Null unless the spec is a `Spec`.
  template <class Spec>
  const Spec* GetSpecAs() const {
    return specType_ == Spec::kType ? static_cast<const Spec*>(spec_) : nullptr;
  }
  UVFlags GetUVFlags() const { return flags_; }

 private:
  const MABHLRSurfaceSpec* spec_;
  SurfaceSpecType specType_;
  UVFlags flags_;
};
