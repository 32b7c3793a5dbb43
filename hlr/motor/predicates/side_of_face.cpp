// On which side of a face a stretch leaves a node that lies on that face.

#include "hlr/motor/records/records.h"
#include "hlr/motor/view/view.h"

namespace {

constexpr double kClearCosine = 0.01;
constexpr double kSlightlyBehind = -0.001;
constexpr double kFirstStep = 0.02;  ///< Of the stretch, and in the parameter plane.
constexpr int kMostTries = 6;

/// A stretch that leaves a node tangent to a face is followed, with the face beside it, until the two part.
struct TangentDeparture {
  const NOXcSedge& stretch;
  const NOXcNode& node;
  const NOXcHface& face;
  const NOXMABSurParam& uv;
  NOXMABMathVector toEye;
  bool normalIsReversed;

  bool EndsBehind() const {
    const NOXMABMath2DVector direction = face.ParamDirection(uv, stretch.TangentAwayFrom(node));
    double step = kFirstStep;
    for (int tries = 0; tries < kMostTries; ++tries, step *= 2) {
      const double rise = RiseAt(step, step * direction);
      if (std::abs(rise) > kClearCosine) return rise < 0;
    }
    return false;
  }

  NOXMABCrvParam ParamFromNode(double ratio) const {
    return stretch.ParamAtRatio(&node == stretch.startNode ? ratio : 1 - ratio);
  }

  double DistanceInView(const NOXMABMathPoint& point) const { return Across(point - node.point, toEye).Norm(); }

  /// The stretch's tangent against the face's normal, at two places equally far from the node in the view.
  double RiseAt(double ratio, NOXMABMath2DVector offset) const {
    const double onEdge = DistanceInView(stretch.PointAt(ParamFromNode(ratio)));
    const double onFace = DistanceInView(face.Surface().EvalPoint(uv.Translate(offset)));
    if (std::min(onEdge, onFace) < Tol()) return 0;
    if (onEdge < onFace) {
      ratio = std::min(1.0, ratio * onFace / onEdge);
    } else {
      offset *= onEdge / onFace;
    }
    const NOXMABMathVector normal = face.OrientedNormal(uv.Translate(offset));
    const int sign = normalIsReversed || Dot(normal, toEye) < 0 ? -1 : 1;
    return sign * Dot(stretch.TangentAwayFrom(node, ParamFromNode(ratio)), normal);
  }
};

}  // namespace

bool NOXcSedge::LeavesOnFarSide(const NOXcSface& region, const NOXMABSurParam& uv, const NOXcNode& node) const {
  if (!owner) return false;
  const NOXcHface& face = *region.face;
  const NOXMABMathVector toEye = TheView().DirectionAt(node.point);
  const NOXMABMathVector tangent = TangentAwayFrom(node);
  const NOXMABMathVector normal = face.OrientedNormal(uv);

  // A plane is seen edge-on only where the stage finds it so; tilted beyond that, its side is exact.
  const double edgeOnCosine = face.SpecType() == SurfaceSpecType::kPlane ? kDotTolerance : kClearCosine;
  const bool grazes = std::abs(Dot(normal, toEye)) < edgeOnCosine;
  bool middleFacesAway = false;
  if (grazes) {
    if (IsSilhouette() && !node.IsContact()) return false;
    if (std::abs(Dot(tangent, toEye)) > kClearCosine) return Dot(tangent, toEye) < 0;
    if (node.IsContact() && !face.entity->closed) return false;
    middleFacesAway = Dot(face.OrientedNormal(NOXMABSurParam(0.5, 0.5, region.paramBox)), toEye) < -kDotTolerance;
  }

  const bool facesAway = grazes ? middleFacesAway : Dot(normal, toEye) < 0;
  const double rise = (facesAway ? -1 : 1) * Dot(tangent, normal);
  if (std::abs(rise) > kClearCosine) return rise < 0;

  // A line keeps its angle to a plane, so there a slight rise behind tells as much as a clear one.
  if (face.SpecType() == SurfaceSpecType::kPlane && straight) return rise <= kSlightlyBehind;
  return (middleFacesAway || rise <= kSlightlyBehind) &&
         TangentDeparture{*this, node, face, uv, toEye, middleFacesAway}.EndsBehind();
}
