/*
 * Builds an edge of the model from a framework edge and answers questions about its course and its
 * look in the view. The constructor settles the geometry class and the reference pcurve, then lays
 * one stretch over the whole parameter range and appends the edge to the model. Tangents of
 * straight edges and the end-on test rely on the nodes of that first stretch.
 */
#include "hlr/framework/geometry/pcurve.h"
#include "hlr/framework/scene/entity.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"

namespace {

/// Planes that meet at a smaller cosine cut each other in a line.
constexpr double kNearlyParallelPlanes = 0.9;
constexpr double kEndOnCosine = 0.9999;

/// Faces are tangent above this cosine, so never: the lines between them are drawn.
constexpr double kTangentFacesCosine = 1.0;
constexpr double kLargestUsefulCosine = 0.999999;

const NOXMABHLRPlaneSpec* PlaneOf(const NOXMABHLRFace* face) {
  const NOXMABHLRSurface* surface = face ? face->GetSurface() : nullptr;
  return surface ? surface->GetSpecAs<NOXMABHLRPlaneSpec>() : nullptr;
}

GeometryClass ClassByFaces(const NOXMABHLREdge& edge) {
  const NOXMABHLRPlaneSpec* first = PlaneOf(edge.GetFace(0));
  const NOXMABHLRPlaneSpec* second = edge.GetFaceCount() > 1 ? PlaneOf(edge.GetFace(1)) : nullptr;
  if (!first || !second) return first || second ? GeometryClass::kPlanar : GeometryClass::kGeneral;
  // The absolute value ignores which way the normals point. Planes 60 degrees apart give 0.5 and
  // so a straight edge; at 20 degrees the cosine is about 0.94, and the edge counts only as
  // planar.
  const bool parallel = std::abs(Dot(first->GetNormal(), second->GetNormal())) >= kNearlyParallelPlanes;
  return parallel ? GeometryClass::kPlanar : GeometryClass::kStraight;
}

}  // namespace

// An edge that is no silhouette goes to the entity last in the model's list, so it must be built
// before the next entity is appended.
NOXcHedge::NOXcHedge(NOXcHface* silhouetteOf, NOXMABHLREdge& edge, NOXcNode* startNode, NOXcNode* endNode,
                     const NOXMABCrvParam& start, const NOXMABCrvParam& end)
    : entity(silhouetteOf ? silhouetteOf->entity : TheModel().entities.last),
      silhouetteFace(silhouetteOf),
      edge(&edge),
      runsBackwards(!(end > start)),
      boundsSolid(silhouetteOf && silhouetteOf->boundsSolid) {
  ClassifyGeometry();
  ChooseReferenceFace();

  firstStretch = new NOXcSedge(this);
  firstStretch->startNode = startNode;
  firstStretch->endNode = endNode;
  firstStretch->startParam = start;
  firstStretch->endParam = end;

  if (silhouetteOf) silhouetteOf->firstSilhouette = new NOXcSilHedge(*this, silhouetteOf->firstSilhouette);
  TheModel().edges.Append(*this);
}

void NOXcHedge::ClassifyGeometry() {
  if (!Curve() || Curve()->GetSpecType() == CurveSpecType::kLine) return;
  const bool isCircle = Curve()->GetSpecType() == CurveSpecType::kCircle && entity && entity->entity->HasExactCircles();
  geometry = isCircle ? GeometryClass::kCircle : ClassByFaces(*edge);
}

void NOXcHedge::ChooseReferenceFace() {
  // Starting from 1 passes over surfaces of a single patch. Only a larger count replaces the
  // choice, so of two faces with 2 x 3 patches the earlier one is kept.
  int mostPatches = 1;
  for (int i = 0; i < edge->GetFaceCount(); ++i) {
    const NOXMABHLRFace& face = *edge->GetFace(i);
    const NOXMABHLRSurface* surface = face.GetSurface();
    if (!surface || surface->GetSpecType() != SurfaceSpecType::kGeneral) continue;

    const PatchCounts patches = PatchCounts::Of(surface->GetParamDomain());
    if (patches.u * patches.v <= mostPatches) continue;
    mostPatches = patches.u * patches.v;
    const auto* exact = dynamic_cast<const NOXMABHLREdgeExact*>(edge);
    if (const auto* use = exact ? exact->FindUseInFace(face) : nullptr) referencePCurve = use->pcurve;
  }
}

NOXMABMathPoint NOXcHedge::PointAt(const NOXMABCrvParam& param) const {
  Require(Curve() != nullptr);
  return Curve()->EvalPoint(param);
}

NOXMABMathVector NOXcHedge::TangentAt(const NOXMABCrvParam& param) const {
  if (IsStraight()) return UnitVector(firstStretch->endNode->point - firstStretch->startNode->point);
  const NOXMABMathVector derivative = Curve()->EvalFirstDerivative(param);
  // The tangent points from the start node to the end node, so it is turned round where the
  // parameter falls along the edge.
  return UnitVector(runsBackwards ? -derivative : derivative);
}

bool NOXcHedge::IsSeenEndOn() const {
  if (!IsStraight()) return false;
  const NOXMABMathPoint& start = firstStretch->startNode->point;
  const NOXMABMathPoint& end = firstStretch->endNode->point;
  // This must come before UnitVector, which needs a direction to work on.
  if (start.DistanceTo(end) < kMathTolerance) return true;

  const NOXcView& view = TheView();
  return std::abs(Dot(UnitVector(end - start), view.DirectionAt(start))) > kEndOnCosine &&
         Flat(view.ProjectExactly(start)).DistanceTo(Flat(view.ProjectExactly(end))) <= Tol10();
}

bool NOXcHedge::FacesAreTangent() const {
  if (kTangentFacesCosine > kLargestUsefulCosine || firstStretch->Cosedges().Count() != 2) return false;
  const auto lacksGeometry = [](const NOXcCosedge& use) {
    return !use.pcurve || !use.Face() || !use.Face()->HasSurface();
  };
  if (firstStretch->Cosedges().Any(lacksGeometry)) return false;

  // The count of two, tested above, is what allows `nextOfStretch` to be followed here.
  const NOXcCosedge& first = *firstStretch->firstCosedge;
  const NOXMABCrvParam middle = firstStretch->Midpoint();
  return std::abs(Dot(first.GetNormal(middle), first.nextOfStretch->GetNormal(middle))) > kTangentFacesCosine;
}
