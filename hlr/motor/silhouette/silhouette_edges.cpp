// From chains to edges of the model.

#include "hlr/framework/temporary/temporary_factory.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/silhouette/chain_span.h"
#include "hlr/motor/silhouette/steps.h"

namespace {

// Linearity is asked first, so a face that is linear in u or v is straight whatever its special
// type.
GeometryClass ClassOfSilhouettes(const NOXcHface& face) {
  if (face.IsLinearInU() || face.IsLinearInV()) return GeometryClass::kStraight;
  return face.SpecType() == SurfaceSpecType::kSphere ? GeometryClass::kPlanar : GeometryClass::kGeneral;
}

// Only a span of one step can be a point. A longer one is kept even when both its ends share a
// node, as on a ring that has a single node.
bool IsPoint(const ChainSpan& span) {
  return span.IsOneStep() &&
         (span.first.Node() == span.last.Node() || NOXcNode::SamePoint(span.first.point, span.last.point, Tol()));
}

/// Whether the gap between the ends of an open chain is no more than a few of its steps.
bool NearlyCloses(const NOXcSnode& first, const NOXcSnode& last) {
  // The only point of a chain has no neighbours from which to measure a step.
  if (&first == &last) return false;
  const double endSteps = first.point.DistanceTo(first.next->point) + last.point.DistanceTo(last.previous->point);
  // With end steps of 1 and 2, a gap below 6 counts as nearly closed.
  return first.point.DistanceTo(last.point) < 2 * endSteps;
}

class EdgeMaker {
 public:
  EdgeMaker(FaceSilhouettes& found, const IsolineGrid& grid, NOXMABHLRTemporaryFactory& factory)
      : found_(found), grid_(grid), factory_(factory) {}

  // A chain with a node is cut into edges at its nodes. One without any yields an edge only as a
  // ring, so an open one is first closed if its ends nearly meet and the face has no crossing
  // points.
  void MakeEdgesOf(const NOXcSilhSurface& chain) {
    if (NOXcSnode* start = chain.Points().Find([](const NOXcSnode& point) { return point.Node(); })) {
      return MakeEdgesFrom(*start);
    }
    NOXcSnode* last = chain.Last();
    if (last && found_.CrossingPoints().Count() == 0 && NearlyCloses(*chain.first, *last)) last->LinkTo(*chain.first);
    if (chain.IsRing()) MakeClosedEdge(*chain.first);
  }

 private:
  // Walks from node to node until it is back at `start` or the chain ends. A ring with nodes A and
  // B gives A to B, then B to A; with A alone, the one span runs from A round to A.
  void MakeEdgesFrom(NOXcSnode& start) {
    NOXcSnode* from = &start;
    do {
      NOXcSnode* to = from->next;
      while (to && !to->Node()) to = to->next;
      // What follows the last node of an open chain gets no edge.
      if (!to) return;
      if (StretchInsideFace(found_, {*from, *to})) MakeSilhouetteEdge({*from, *to});
      from = to;
    } while (from != &start);
  }

  void MakeClosedEdge(NOXcSnode& start) {
    if (!StretchInsideFace(found_, {start, start})) return;
    // An edge needs a node at either end, and this ring has none. The node is made only after the
    // ring has passed the test above, so a rejected ring adds nothing to the model.
    start.crossing =
        found_.AddCrossingPoint(nullptr, start.uv, &TheModel().NewNode(nullptr, start.point, NodeKind::kInterior));
    MakeSilhouetteEdge({start, start});
  }

  void MakeSilhouetteEdge(const ChainSpan& span) {
    if (IsPoint(span)) return;
    double stray = 0;
    NOXMABHLRPCurveTemp* pcurve = BuildChainPCurve(found_, span, grid_.Box(), stray);
    NOXMABHLRCurve* curve = factory_.CreateCurve(pcurve, &span.first.point, &span.last.point);
    if (!curve) return;
    // The nodes move onto the very points between which the curve was created, before the edge is
    // built on them.
    span.first.Node()->point = span.first.point;
    span.last.Node()->point = span.last.point;

    NOXcHedge& edge = NewSilhouetteHedge(*curve, *pcurve, span);
    for (const int sense : {-1, 1}) new NOXcCosedge(nullptr, *edge.firstStretch, sense, pcurve);
    // The new record goes to the head of the list, so the latest edge comes first.
    found_.firstEdge = new NOXcSilhFace(edge, span, found_.firstEdge);
    edge.firstStretch->BuildPieces();
    edge.geometry = ClassOfSilhouettes(found_.face);
    edge.traceStray = static_cast<float>(stray);
  }

  NOXcHedge& NewSilhouetteHedge(NOXMABHLRCurve& curve, NOXMABHLRPCurve& pcurve, const ChainSpan& span) {
    const NOXMABCrvParam start = curve.GetStartParam();
    const NOXMABCrvParam end = curve.GetEndParam();
    NOXMABHLREdge& edge = *factory_.CreateEdge(&curve, found_.face.face, start, end);
    for (const int side : {1, -1}) factory_.CreateRingNode(&pcurve, &edge, side);
    return *new NOXcHedge(&found_.face, edge, span.first.Node(), span.last.Node(), start, end);
  }

  FaceSilhouettes& found_;
  const IsolineGrid& grid_;
  NOXMABHLRTemporaryFactory& factory_;
};

}  // namespace

void CreateSilhouetteEdges(FaceSilhouettes& found, const IsolineGrid& grid) {
  NOXMABHLRTemporaryFactory* factory = found.face.face->GetTemporaryFactory();
  if (!factory) return;
  EdgeMaker maker(found, grid, *factory);
  for (const NOXcSilhSurface& chain : found.Chains()) maker.MakeEdgesOf(chain);
}
