#pragma once

#include <cstdint>
#include <vector>

#include "hlr/framework/geometry/surface.h"
#include "host/topology/face.h"

/// How often the engine has evaluated kernel surfaces. The nodes of a grid count as full evaluations too.
struct SurfaceEvaluationCounts {
  std::uint64_t points = 0;
  std::uint64_t firstDerivatives = 0;
  std::uint64_t secondDerivatives = 0;
  std::uint64_t normals = 0;
  std::uint64_t full = 0;
  std::uint64_t gridValues = 0;  ///< The points, normals and first derivatives that were stored in grids.
};

/// The surface of a kernel face as the engine sees it: one patch, with the kernel's parameters. A spline of a kind
/// that is slow to evaluate is replaced by the kernel's approximation of it, when that is close enough.
class MABHLRSurfaceTOLM final : public NOXMABHLRSurface {
 public:
  /// Borrows the present equation of `kernelSurface`, and `face`, which lies on it.
  MABHLRSurfaceTOLM(const SURFACE& kernelSurface, NOXMABHLRContainer* container,
                    const NOXMABHLRTransformation* transformation, const MABHLRSurfaceSpec* spec, const FACE& face);

  NOXMABMathPoint EvalPoint(const NOXMABSurParam& uv) const override;
  FirstDerivatives EvalFirstDerivatives(const NOXMABSurParam& uv) const override;
  SecondDerivatives EvalSecondDerivatives(const NOXMABSurParam& uv) const override;
  /// Of length 1 under any placement, but zero at the apex of a cone.
  NOXMABMathVector EvalNormal(const NOXMABSurParam& uv) const override;
  void Eval(const NOXMABSurParam& uv, NOXMABSurEvalMask mask, NOXMABSurEvalLocal& result) const override;
  void EvalGrid(const NOXMABSurLimits& box, NOXMABSurEvalMask mask, int countU, int countV,
                NOXMABSurEvalResult& result) const override;

  bool MapToBodyFrame(NOXMABMathPoint& point) const override;
  /// The surface's range; where that is unbounded, the part that the face's box takes up.
  NOXMABSurLimits GetParamDomain() const override;
  const NOXMABSurParamReference* GetParamRef() const override { return &reference_; }

  /// 0 in a direction that is not periodic.
  double GetUPeriod() const { return equation_.param_period_u(); }
  double GetVPeriod() const { return equation_.param_period_v(); }

  /// For the whole process, without a lock.
  static const SurfaceEvaluationCounts& GetEvaluationCounts() { return counts_; }

 private:
  struct PointAndNormal {
    NOXMABMathPoint point;
    NOXMABMathVector normal;
  };

  NOXMABMathVector PlacedNormal(const NOXvector& normal) const;
  PointAndNormal PlacedPointAndNormal(const NOXpar_pos& uv) const;
  /// The nodes of a grid at the crossings of the isolines at `us` and `vs`, with all that the mask asks for.
  void FillNodes(const std::vector<double>& us, const std::vector<double>& vs, NOXMABSurEvalMask mask,
                 NOXMABSurEvalResult& result) const;
  /// The same for a mask of the point and the normal alone, with less copying.
  void FillPointsAndNormals(const std::vector<double>& us, const std::vector<double>& vs,
                            NOXMABSurEvalResult& result) const;

  static inline constinit SurfaceEvaluationCounts counts_;

  const surface& equation_;
  const FACE& face_;
  const surface* evaluated_;  ///< The equation, or its approximation.
  bool isNormalReversed_ = false;
  NOXMABSurParamRefMonoPatch reference_;
  mutable NOXMABSurLimits domain_;  ///< Empty until it is first asked for.
};
