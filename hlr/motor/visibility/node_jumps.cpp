// A node's count leaves out the faces that the node lies on, yet a stretch may leave the node behind one of them.

#include <algorithm>
#include <optional>

#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"
#include "hlr/motor/visibility/count_walk.h"

namespace {

/// Below this sine of the angle between their normals, two faces touch, and below it between their tangents, two edges
/// run along one another: fixed, and well above what separates coincident surfaces and edges of bodies modelled apart.
constexpr double kTouchingFacesSine = 0.01;

/// Where only lines meet, every corner is a wedge of a face whose sides and plane tell the count exactly, on a solid as
/// on a sheet: at a vertex on the outline of a solid that is not convex, an edge may run straight behind a face there.
/// Where curves meet on a solid, the corners are left to sampling.
bool IsPolyhedralVertex(const NOXcNode& node) {
  return !node.Links().Any([](const NOXcSedgeToNode& link) { return !link.stretch->owner->IsStraight(); });
}

/// Whether an entity's faces at the node may hide its own edges there, as they may on a sheet or at a corner of flat
/// faces. Elsewhere a solid's edges leave a node of its own in front of its faces, or on its back where the stage has
/// hidden them already.
bool MayHideOwnEdges(const NOXcNode& node) {
  const auto isOpen = [](const NOXcSedgeToNode& link) { return !link.stretch->owner->entity->closed; };
  return (!motorState.modelIsManifold && node.Links().Any(isOpen)) || IsPolyhedralVertex(node);
}

bool NeedsJumps(const NOXcNode& node) {
  const auto isContour = [](const NOXcSedgeToNode& link) { return link.stretch->ContourSum() != 0; };
  return (node.IsContact() || MayHideOwnEdges(node)) && node.Links().Any(isContour);
}

/// Whether the face along the cosedge and the one along `other` touch at the node, their normals parallel.
bool FacesTouchAt(const NOXcCosedge& cosedge, const NOXcCosedge& other, const NOXcNode& node) {
  const NOXMABMathVector normal = UnitVector(cosedge.GetNormal(cosedge.stretch->ParamAt(node)));
  const NOXMABMathVector otherNormal = UnitVector(other.GetNormal(other.stretch->ParamAt(node)));
  return Cross(normal, otherNormal).Norm() < kTouchingFacesSine;
}

/// Whether the cosedge lies on a face that touches the corner's face at the node.
bool TouchesFaceOf(const NOXcCosedge& cosedge, const NOXcCosedge& corner, const NOXcNode& node) {
  return cosedge.pcurve && cosedge.Face() && FacesTouchAt(cosedge, corner, node);
}

/// Whether the stretch runs at the node as an edge of the corner's face does: it is one of its entity's, or it lies on
/// an edge or silhouette of that entity on a face that touches the corner's face there. Then the two faces are one
/// surface, and the corner is that surface's own.
bool RunsAsOwnEdge(const NOXcSedge& stretch, const NOXcCosedge& corner, const NOXcNode& node) {
  const NOXcEntity* entity = corner.Face()->entity;
  if (stretch.owner->entity == entity) return true;
  const auto touchesCorner = [&](const NOXcCosedge& cosedge) { return TouchesFaceOf(cosedge, corner, node); };
  return node.Links().Any([&](const NOXcSedgeToNode& link) {
    const NOXcSedge& twin = *link.stretch;
    return twin.owner && twin.owner->entity == entity && stretch.IsTwinOf(twin) && twin.Cosedges().Any(touchesCorner);
  });
}

/// Where two bodies touch, the node is one of each, and each body's corners there hide what they would hide at a node
/// of that body alone: the edges of the other body, and their own ones only where `MayHideOwnEdges` says so.
bool MayLeaveBehind(const NOXcSedge& stretch, const NOXcCosedge& corner, const NOXcNode& node) {
  return !node.IsContact() || MayHideOwnEdges(node) || !RunsAsOwnEdge(stretch, corner, node);
}

bool IsDrawn(const NOXcSedge& stretch) { return stretch.owner && stretch.state != StretchState::kSeenEndOn; }

bool CanBoundCorner(const NOXcSedge& stretch) {
  if (!IsDrawn(stretch) || stretch.box->IsEmpty()) return false;
  const NOXMABMathVector extent = stretch.box->GetExtent();
  return std::max(extent.x, extent.y) >= Tol10();
}

/// The silhouette along which the region leaves or reaches the corner at the start of `leaving`.
const NOXcSedge* SilhouetteAtCorner(const NOXcCosedge& leaving) {
  if (leaving.stretch->IsSilhouette()) return leaving.stretch;
  const NOXcCosedge* arriving = leaving.PreviousWithPCurve();
  return arriving && arriving->stretch->IsSilhouette() ? arriving->stretch : nullptr;
}

/// An edge of the face's own surface goes behind the face only by passing round its silhouette.
bool TangentsBehindAtNode(const NOXcSedge& stretch, const NOXcCosedge& leaving, const NOXcNode& node) {
  const NOXcSedge* silhouette = SilhouetteAtCorner(leaving);
  if (stretch.IsSilhouette() || !silhouette) return false;
  const NOXMABMathVector toEye = TheView().DirectionAt(node.point);
  const NOXMABMathVector tangent = stretch.TangentAwayFrom(node);
  const NOXMABMathVector alongFold = silhouette->TangentAwayFrom(node);
  const NOXMABMathVector aside = Cross(tangent, toEye);
  return Dot(Cross(tangent, alongFold), aside) > 0 && Dot(Cross(alongFold, toEye), aside) > 0;
}

bool BoundaryJumpAtNode(const NOXcSedge& stretch, const NOXcCosedge& leaving, const NOXcNode& node) {
  const NOXcSface& region = *leaving.Region();
  return stretch.LeavesOnFarSide(region, region.ParamOfEdgePoint(node), node) &&
         stretch.CrossesFaceBoundary(node, leaving);
}

bool ContourJumpAtNode(const NOXcSedge& stretch, const NOXcCosedge& leaving, const NOXcNode& node) {
  return leaving.Region()->ContourSign() >= 0 && stretch.CrossesFaceBoundary(node, leaving);
}

/// Whether the stretch leaves the node along an edge of the corner's entity, on a face that touches the corner's face
/// there: it lies on a surface of another body that coincides with the corner's, as a cup's edge lies on the ball in
/// it. Near the node it passes behind the corner as an edge of the corner's own surface would.
bool RunsAlongEdgeOfCorner(const NOXcSedge& stretch, const NOXcCosedge& corner, const NOXcNode& node) {
  const NOXcEntity* entity = corner.Face()->entity;
  if (stretch.owner->entity == entity) return false;
  const NOXMABMathVector tangent = stretch.TangentAwayFrom(node);
  const auto touchesCorner = [&](const NOXcCosedge& cosedge) { return TouchesFaceOf(cosedge, corner, node); };
  return node.Links().Any([&](const NOXcSedgeToNode& link) {
    const NOXcSedge& edge = *link.stretch;
    if (!edge.owner || edge.owner->entity != entity || !edge.owner->Curve()) return false;
    const NOXMABMathVector along = edge.TangentAwayFrom(node);
    return Dot(along, tangent) > 0 && Cross(along, tangent).Norm() < kTouchingFacesSine &&
           edge.Cosedges().Any(touchesCorner);
  });
}

/// A point lies on a surface within this many `Tol10`: the reach at which a twin lies on another body's edge.
constexpr double kOnSurfaceReach = 20;
/// From the node, in parts of the stretch: near enough for each to start from the one before, far enough to tell a
/// curve that lies on the surface from one that only touches it there.
constexpr double kOnSurfaceSamples[] = {0.05, 0.1, 0.25};
constexpr int kProjectionSteps = 8;

/// The parameters on the face's surface of the point nearest `point`, from `uv` near it.
NOXMABSurParam ProjectOnto(const NOXcHface& face, NOXMABSurParam uv, const NOXMABMathPoint& point) {
  for (int step = 0; step < kProjectionSteps; ++step) {
    const auto [du, dv] = face.Surface().EvalFirstDerivatives(uv);
    const NOXMABMathVector offset = point - face.Surface().EvalPoint(uv);
    const double uu = Dot(du, du);
    const double uvCross = Dot(du, dv);
    const double vv = Dot(dv, dv);
    const double determinant = uu * vv - uvCross * uvCross;
    if (determinant <= kMathEpsilon * uu * vv) break;
    const double alongU = Dot(du, offset);
    const double alongV = Dot(dv, offset);
    uv = uv.Translate({(vv * alongU - uvCross * alongV) / determinant, (uu * alongV - uvCross * alongU) / determinant});
  }
  return uv;
}

/// Whether the stretch runs on in the face's surface beyond the node, as a rim of one body lies on the ball in it.
bool StaysOnSurface(const NOXcSedge& stretch, const NOXcSface& region, const NOXcNode& node) {
  const NOXcHface& face = *region.face;
  NOXMABSurParam uv = region.ParamOfEdgePoint(node);
  return std::ranges::all_of(kOnSurfaceSamples, [&](double ratio) {
    const NOXMABMathPoint point = stretch.PointAt(stretch.ParamAtRatio(&node == stretch.startNode ? ratio : 1 - ratio));
    uv = ProjectOnto(face, uv, point);
    return face.Surface().EvalPoint(uv).SquareDistanceTo(point) < Square(kOnSurfaceReach * Tol10());
  });
}

/// Whether the stretch is an edge of another body lying on the corner's face, where that face's outline runs through
/// the node. In the view it touches the outline there and stays inside it, so that the crossing of the corner's sides
/// cannot be told, and need not be: which side of the face it leaves on says whether it passes behind.
bool LiesOnFoldOfCorner(const NOXcSedge& stretch, const NOXcCosedge& corner, const NOXcNode& node) {
  if (!node.IsContact() || stretch.IsSilhouette() || stretch.owner->entity == corner.Face()->entity) return false;
  const NOXcCosedge* arriving = corner.PreviousWithPCurve();
  if (!corner.stretch->IsSilhouette() || !arriving || !arriving->stretch->IsSilhouette()) return false;
  const auto touchesCorner = [&](const NOXcCosedge& cosedge) { return TouchesFaceOf(cosedge, corner, node); };
  return stretch.Cosedges().Any(touchesCorner) && StaysOnSurface(stretch, *corner.Region(), node);
}

/// The region of the stretch's own face, when it has one with a surface.
const NOXcSface* OwnRegion(const NOXcSedge& stretch) {
  const NOXcCosedge* cosedge = stretch.Cosedges().Find(
      [](const NOXcCosedge& each) { return each.pcurve && each.Face() && each.Face()->HasSurface(); });
  return cosedge ? cosedge->Region() : nullptr;
}

/// Where a silhouette of one body leaves a node on a rim of another that lies on the silhouette's face (a cup's rim on
/// the ball in it), the rim touches the outline in the view and both run on along one another, so that their order
/// cannot be told there. The outline lies on the far side of the rim from its own face in the view, the side towards
/// which that face's normal points there; whether the corner's face lies that side says whether the outline leaves
/// into it. Empty unless both sides of the corner run on in the silhouette's surface and the face leaves it clearly.
std::optional<bool> OutlineEntersRimCorner(const NOXcSedge& stretch, const NOXcCosedge& corner, const NOXcNode& node) {
  if (!node.IsContact() || !stretch.IsSilhouette() || stretch.owner->entity == corner.Face()->entity) return {};
  const NOXcCosedge* arriving = corner.PreviousWithPCurve();
  const NOXcSface* own = OwnRegion(stretch);
  if (!arriving || !own || corner.stretch->IsSilhouette() || arriving->stretch->IsSilhouette()) return {};
  if (Dot(corner.stretch->TangentAwayFrom(node), arriving->stretch->TangentAwayFrom(node)) >= 0) return {};
  if (!StaysOnSurface(*corner.stretch, *own, node) || !StaysOnSurface(*arriving->stretch, *own, node)) return {};
  const NOXMABMathVector outward = UnitVector(own->face->OrientedNormal(own->ParamOfEdgePoint(node)));
  const double lean = Dot(outward, corner.SideDirectionAtParam(corner.stretch->ParamAt(node)));
  if (std::abs(lean) < kTouchingFacesSine) return {};
  return lean > 0;
}

bool LeavesBehindCorner(const NOXcSedge& stretch, const NOXcCosedge& leaving, const NOXcNode& node) {
  if (node.kind == NodeKind::kPole) return ContourJumpAtNode(stretch, leaving, node);
  const NOXcSface& region = *leaving.Region();
  if (LiesOnFoldOfCorner(stretch, leaving, node)) {
    return stretch.LeavesOnFarSide(region, region.ParamOfEdgePoint(node), node);
  }
  if (const std::optional<bool> enters = OutlineEntersRimCorner(stretch, leaving, node)) {
    return *enters && stretch.LeavesOnFarSide(region, region.ParamOfEdgePoint(node), node);
  }
  if (stretch.IsOnFaceOf(leaving.Face()->face->GetSurface()) || RunsAlongEdgeOfCorner(stretch, leaving, node)) {
    return TangentsBehindAtNode(stretch, leaving, node);
  }
  return BoundaryJumpAtNode(stretch, leaving, node);
}

void AddJumpsBehindCorner(const NOXcNode& node, const NOXcSedge& one, const NOXcSedge& other) {
  const NOXcSedge::SharedRegion corner = one.CommonFace(other);
  if (!corner.region || !corner.region->CanHide()) return;
  for (const NOXcSedgeToNode& link : node.Links()) {
    NOXcSedge& stretch = *link.stretch;
    if (&stretch == &one || &stretch == &other || !stretch.IsUndecided()) continue;
    if (stretch.SameEnds(one) || stretch.SameEnds(other) || stretch.IsTracedTwinOf(one) ||
        stretch.IsTracedTwinOf(other))
      continue;
    if (MayLeaveBehind(stretch, *corner.following, node) && LeavesBehindCorner(stretch, *corner.following, node)) {
      stretch.AddJump(stretch.ParamAt(node), nullptr, {});
    }
  }
}

void AddJumpsAt(const NOXcNode& node) {
  for (const NOXcSedgeToNode& one : node.Links()) {
    if (!CanBoundCorner(*one.stretch)) continue;
    for (const NOXcSedgeToNode& other : Chain(one.next)) {
      if (CanBoundCorner(*other.stretch)) AddJumpsBehindCorner(node, *one.stretch, *other.stretch);
    }
  }
}

}  // namespace

bool NodeJumps() {
  for (const NOXcNode& node : TheModel().Nodes()) {
    if (NeedsJumps(node)) AddJumpsAt(node);
    if (StopRequested()) return false;
  }
  return true;
}
