/*
 * Evaluates the surface of a kernel face for the engine and returns points, derivatives and
 * normals under the placement. The constructor settles whether the kernel's equation or its
 * approximation answers, and the evaluations go through that one pointer, while the parameter
 * domain comes from the equation itself. A grid takes one of two paths: a mask of point and normal
 * alone gets a single kernel call for all nodes, and other masks go node by node through `Eval`.
 * Const methods update the shared counters and the cached domain without a lock.
 */
#include "binding/adaptors/surface_adaptor.h"

#include <string_view>
#include <utility>
#include <vector>

#include "binding/adaptors/kernel_values.h"
#include "host/geometry/spline_surface.h"
#include "host/topology/queries.h"
#include "math/geometry/evaluation/surface_grid_evaluation.h"

namespace {

// Compared with the kernel's whole type name. A spline of another kind is evaluated directly.
constexpr std::string_view kApproximatedKinds[] = {"skinsur-spline", "netsur-spline", "offset-spline",
                                                   "orthosur-spline", "pipesur-spline"};

/// Stands for the range of a direction that nothing bounds.
constexpr NOXinterval kWidestRange(-50000, 50000);

/// Null unless the engine should evaluate the surface's approximation in its place.
const spline* SplineToApproximate(const surface& shape) {
  // The cast below is valid only for a spline, so the type is tested first.
  if (shape.type() != surface_type::kSpline) return nullptr;
  const auto& candidate = static_cast<const spline&>(shape);
  const bool isSlowKind =
      std::count(std::begin(kApproximatedKinds), std::end(kApproximatedKinds), shape.type_name()) > 0;
  // The approximation must be present before its fit is asked for. One that fits more loosely than
  // `NOXresfit` is passed over, and the exact equation stays in use.
  return isSlowKind && spline_sur_present(candidate) && spline_fitol(candidate) <= NOXresfit ? &candidate : nullptr;
}

// A range such as 0 to 1 passes unchanged. One that is open at just one end is not finite either,
// so it is replaced as a whole.
NOXinterval Bounded(const NOXinterval& range) { return range.empty() || !range.finite() ? kWidestRange : range; }

/// What the silhouette grids ask for, node after node.
bool IsPointAndNormal(NOXMABSurEvalMask mask) {
  return mask.HasPoint() && mask.HasNormal() && !mask.HasFirstDerivatives() && !mask.HasSecondDerivatives();
}

// The nodes include both ends, so 5 nodes from 0 to 1 lie 0.25 apart. A single node gets step 0,
// which avoids a division by zero.
double GridStep(double low, double high, int count) { return count > 1 ? (high - low) / (count - 1) : 0; }

/// The kernel's normal under the placement, inline since a grid places one at each node.
[[gnu::always_inline]] inline NOXMABMathVector PlacedNormal(const NOXMABHLRTransformation* placement, bool isReversed,
                                                            const NOXvector& normal) {
  // The motor knows an apex by its normal's being zero, and the kernel's there is only nearly so.
  if (normal.is_zero()) return {};
  // The normal is turned in the kernel's frame, before it is placed.
  return MapNormal(placement, ToEngine(isReversed ? -normal : normal));
}

}  // namespace

MABHLRSurfaceTOLM::MABHLRSurfaceTOLM(const SURFACE& kernelSurface, NOXMABHLRContainer* container,
                                     const NOXMABHLRTransformation* transformation, const MABHLRSurfaceSpec* spec,
                                     const FACE& face)
    : NOXMABHLRSurface(&kernelSurface, container, transformation, spec, {}),
      equation_(kernelSurface.equation()),
      face_(face),
      evaluated_(&equation_) {
  // The flag can be set only together with the approximation, because it tells how that one's
  // normal runs relative to the spline's.
  if (const spline* slow = SplineToApproximate(equation_)) {
    evaluated_ = &spline_sur(*slow);
    isNormalReversed_ = slow->origin.isApproximationReversed;
  }
}

NOXMABMathVector MABHLRSurfaceTOLM::PlacedNormal(const NOXvector& normal) const {
  // The leading `::` reaches the free function, whose name this member hides.
  return ::PlacedNormal(GetTransformation(), isNormalReversed_, normal);
}

NOXMABMathPoint MABHLRSurfaceTOLM::EvalPoint(const NOXMABSurParam& uv) const {
  ++counts_.points;
  return Placed(ToEngine(evaluated_->eval_position(ToKernel(uv))));
}

NOXMABHLRSurface::FirstDerivatives MABHLRSurfaceTOLM::EvalFirstDerivatives(const NOXMABSurParam& uv) const {
  ++counts_.firstDerivatives;
  const surface_point at = evaluated_->eval(ToKernel(uv), 1);
  return {Placed(ToEngine(at.du)), Placed(ToEngine(at.dv))};
}

NOXMABHLRSurface::SecondDerivatives MABHLRSurfaceTOLM::EvalSecondDerivatives(const NOXMABSurParam& uv) const {
  ++counts_.secondDerivatives;
  const surface_point at = evaluated_->eval(ToKernel(uv), 2);
  return {Placed(ToEngine(at.duu)), Placed(ToEngine(at.duv)), Placed(ToEngine(at.dvv))};
}

NOXMABMathVector MABHLRSurfaceTOLM::EvalNormal(const NOXMABSurParam& uv) const {
  ++counts_.normals;
  return PlacedNormal(evaluated_->eval_normal(ToKernel(uv)));
}

void MABHLRSurfaceTOLM::Eval(const NOXMABSurParam& uv, NOXMABSurEvalMask mask, NOXMABSurEvalLocal& result) const {
  ++counts_.full;
  const NOXpar_pos parameters = ToKernel(uv);
  if (IsPointAndNormal(mask)) {
    const auto [point, normal] = PlacedPointAndNormal(parameters);
    result.SetMask(mask);
    result.SetPoint(point);
    result.SetNormal(normal);
    return;
  }
  // `normal_from` works from the evaluated derivatives, so a normal needs at least order 1. A mask
  // of the point alone gets 0, one of normal and first derivatives 1, and second derivatives raise
  // it to 2.
  const int order = mask.HasSecondDerivatives() ? 2 : mask.HasFirstDerivatives() || mask.HasNormal() ? 1 : 0;
  const surface_point at = evaluated_->eval(parameters, order);

  result.SetMask(mask);
  if (mask.HasPoint()) result.SetPoint(Placed(ToEngine(at.point)));
  if (mask.HasFirstDerivatives()) {
    result.SetDu(Placed(ToEngine(at.du)));
    result.SetDv(Placed(ToEngine(at.dv)));
  }
  if (mask.HasNormal()) result.SetNormal(PlacedNormal(evaluated_->normal_from(parameters, at)));
  if (mask.HasSecondDerivatives()) {
    result.SetDuu(Placed(ToEngine(at.duu)));
    result.SetDuv(Placed(ToEngine(at.duv)));
    result.SetDvv(Placed(ToEngine(at.dvv)));
  }
}

void MABHLRSurfaceTOLM::EvalGrid(const NOXMABSurLimits& box, NOXMABSurEvalMask mask, int countU, int countV,
                                 NOXMABSurEvalResult& result) const {
  // The mask decides which grids there are and the counts how large they become, so both steps
  // precede the storing of nodes.
  result.AllocateGrids(mask);
  result.Resize(countU, countV);
  const double stepU = GridStep(box.GetUMin(), box.GetUMax(), countU);
  const double stepV = GridStep(box.GetVMin(), box.GetVMax(), countV);

  std::vector<double> us(countU);
  std::vector<double> vs(countV);
  double u = box.GetUMin();
  // Each node takes the value from before the step: 0, 0.25, 0.5 and so on for a step of 0.25 from
  // 0.
  for (double& each : us) each = std::exchange(u, u + stepU);
  double v = box.GetVMin();
  for (double& each : vs) each = std::exchange(v, v + stepV);

  // Along u within each v, so that the kernel meets the angle of a surface of revolution many times over.
  if (IsPointAndNormal(mask)) {
    FillPointsAndNormals(us, vs, result);
  } else {
    FillNodes(us, vs, mask, result);
  }
  // The flags add up as 0 or 1, and the first derivatives are two vectors. With point, normal and
  // first derivatives a node holds 4 values, so a grid of 3 by 5 adds 60. Second derivatives are
  // left out of this count.
  const std::uint64_t valuesPerNode = mask.HasPoint() + mask.HasNormal() + 2 * mask.HasFirstDerivatives();
  counts_.gridValues += valuesPerNode * countU * countV;
}

void MABHLRSurfaceTOLM::FillNodes(const std::vector<double>& us, const std::vector<double>& vs, NOXMABSurEvalMask mask,
                                  NOXMABSurEvalResult& result) const {
  const int countU = static_cast<int>(us.size());
  const int countV = static_cast<int>(vs.size());
  NOXMABSurEvalLocal node;
  for (int j = 0; j < countV; ++j) {
    for (int i = 0; i < countU; ++i) {
      // `Eval` also counts the node as a full evaluation, so nothing is counted here.
      Eval({us[i], vs[j], &reference_}, mask, node);
      result.SetLocal(i, j, node);
    }
  }
}

void MABHLRSurfaceTOLM::FillPointsAndNormals(const std::vector<double>& us, const std::vector<double>& vs,
                                             NOXMABSurEvalResult& result) const {
  // The calls of `front()` below need a value in both directions.
  if (us.empty() || vs.empty()) return;
  // The kernel's parameter along one direction does not depend on the other.
  std::vector<double> kernelUs;
  std::vector<double> kernelVs;
  kernelUs.reserve(us.size());
  kernelVs.reserve(vs.size());
  // The first v only fills the second place, since just the u of the result is kept. The next line
  // does the reverse.
  for (const double u : us) kernelUs.push_back(ToKernel(NOXMABSurParam(u, vs.front(), &reference_)).u);
  for (const double v : vs) kernelVs.push_back(ToKernel(NOXMABSurParam(us.front(), v, &reference_)).v);
  std::vector<surface_point_normal> nodes(us.size() * vs.size());
  evaluated_->eval_grid_with_normals(kernelUs, kernelVs, nodes);
  // This path bypasses `Eval`, so it counts its nodes itself.
  counts_.full += nodes.size();

  NOXMABMathGridOfPoints& points = result.GetPointGrid();
  NOXMABMathGridOfVectors& normals = result.GetNormalGrid();
  // The placement is looked up once for the grid.
  const NOXMABHLRTransformation* placement = GetTransformation();
  const bool isReversed = isNormalReversed_;
  // One iterator follows both loops: u runs fastest, so with 3 values of u the node (i, j) = (1,
  // 2) is number 7. Exchanging the loops would store values at the wrong nodes.
  auto node = nodes.begin();
  for (int j = 0; j < static_cast<int>(vs.size()); ++j) {
    for (int i = 0; i < static_cast<int>(us.size()); ++i, ++node) {
      points.SetPoint(MapPoint(placement, ToEngine(node->point)), i, j);
      normals.SetVector(::PlacedNormal(placement, isReversed, node->normal), i, j);
    }
  }
}

MABHLRSurfaceTOLM::PointAndNormal MABHLRSurfaceTOLM::PlacedPointAndNormal(const NOXpar_pos& uv) const {
  const surface_point_normal at = evaluated_->eval_with_normal(uv);
  return {Placed(ToEngine(at.point)), PlacedNormal(at.normal)};
}

// Overwrites `point` with its image under the inverse of the placement.
bool MABHLRSurfaceTOLM::MapToBodyFrame(NOXMABMathPoint& point) const {
  point = InverseMapPoint(GetTransformation(), point);
  return true;
}

NOXMABSurLimits MABHLRSurfaceTOLM::GetParamDomain() const {
  // Worked out once and then kept. The face's box is asked for only if the equation's range is not
  // finite, as for a plane. A direction that is still open after that falls back to the widest
  // range, separately for u and v.
  if (domain_.IsEmpty()) {
    NOXpar_box range = equation_.param_range();
    if (!range.finite()) range = equation_.param_range_within(get_face_box(&face_));
    const NOXinterval u = Bounded(range.u_range());
    const NOXinterval v = Bounded(range.v_range());
    domain_.Set(u.start_pt(), v.start_pt(), u.end_pt(), v.end_pt(), &reference_);
  }
  return domain_;
}
