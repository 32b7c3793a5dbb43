// A node's count leaves out the faces that the node lies on, yet a stretch may leave the node behind one of them.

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

/// Whether the stretch runs at the node as an edge of the corner's face does: it is one of its entity's, or it lies on
/// an edge or silhouette of that entity on a face that touches the corner's face there. Then the two faces are one
/// surface, and the corner is that surface's own.
bool RunsAsOwnEdge(const NOXcSedge& stretch, const NOXcCosedge& corner, const NOXcNode& node) {
  const NOXcEntity* entity = corner.Face()->entity;
  if (stretch.owner->entity == entity) return true;
  const auto touchesCorner = [&](const NOXcCosedge& cosedge) {
    return cosedge.pcurve && cosedge.Face() && FacesTouchAt(cosedge, corner, node);
  };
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
  const auto touchesCorner = [&](const NOXcCosedge& cosedge) {
    return cosedge.pcurve && cosedge.Face() && FacesTouchAt(cosedge, corner, node);
  };
  return node.Links().Any([&](const NOXcSedgeToNode& link) {
    const NOXcSedge& edge = *link.stretch;
    if (!edge.owner || edge.owner->entity != entity || !edge.owner->Curve()) return false;
    const NOXMABMathVector along = edge.TangentAwayFrom(node);
    return Dot(along, tangent) > 0 && Cross(along, tangent).Norm() < kTouchingFacesSine &&
           edge.Cosedges().Any(touchesCorner);
  });
}

bool LeavesBehindCorner(const NOXcSedge& stretch, const NOXcCosedge& leaving, const NOXcNode& node) {
  if (node.kind == NodeKind::kPole) return ContourJumpAtNode(stretch, leaving, node);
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
