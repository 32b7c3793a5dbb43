#include "hlr/motor/classify/classifier.h"

#include <algorithm>

#include "hlr/motor/classify/analytic_side.h"
#include "hlr/motor/classify/sampled_layers.h"
#include "hlr/motor/records/trace.h"

namespace {

/// In a small model, a point whose place against the outline is undecided is placed again with this share of the
/// tolerance of the test (`Tol`, or `Tol10` among entities), a fixed share of the method.
constexpr double kRetryShare = 0.1;
/// Where several entities are drawn, a node is joined to a stretch of the outline only within this share of the
/// tolerance of the test, a fixed share of the method.
constexpr double kJoinShareAmongEntities = 0.45;
/// A neighbouring region whose box in the view is smaller than this, in `Tol10`s along view x and y, is a mere speck.
constexpr double kSpeckExtent = 5;

/// Where two entities touch, counts can jump at a node although no contour is crossed.
bool NoteContact(NOXcNode& node, const NOXcSedge& boundary) {
  if (!node.firstLink || IsOfEntity(node, boundary.owner->entity)) return false;
  motorState.propagationNeeded = true;
  node.kind = NodeKind::kContact;
  return true;
}

/// The line of sight passes once through a stretch between regions that face the same way, so one of them counts a
/// point right behind it: a region across the stretch whose outline holds the point too, unless that region would
/// leave the point in its turn, and then the region that runs the stretch forward.
bool IsLeftToRegionAcross(const NOXcSface& region, const ViewRecord& point, const NOXcSedge& boundary,
                          double tolerance) {
  for (const NOXcCosedge& use : boundary.Cosedges()) {
    const NOXcSface* across = use.Region();
    if (!across || across == &region || !across->CanHide() || !across->box.IsInside2D(point.inView, Tol())) continue;
    const ViewPosition position = across->PointPosition(point, tolerance, nullptr);
    if (position.layers == 0) continue;
    const bool isLeftBack =
        position.boundaryInFront && position.boundary && position.boundary->ContourSumSecondField() == 0;
    if (!isLeftBack) return true;
    const NOXcCosedge* own = boundary.FindCosedgeOnLoop(region);
    return !own || !own->RunsForward();
  }
  return false;
}

void MergeWithEnd(ViewRecord& point, const NOXcSedge& boundary, NOXcNode& end) {
  NoteContact(*point.node, boundary);
  if (!boundary.IsUndecided()) return;
  point.node->MergeInto(end);
  point.node->edgeStates = end.edgeStates = EdgeStateCache::kUnknown;
  point.node = &end;
}

}  // namespace

void SubCellMask::Narrow(const NOXcNode& node, const OutlineCorners& corners) {
  const std::uint32_t left = (1U << node.subCellX) - 1;
  const std::uint32_t right = ~left << 1;
  for (int y = 0; y < kSubCells; ++y) {
    const bool above = y >= node.subCellY;
    const bool below = y <= node.subCellY;
    if ((above && !corners.topRight) || (below && !corners.bottomRight)) rows_[y] &= left;
    if ((above && !corners.topLeft) || (below && !corners.bottomLeft)) rows_[y] &= right;
  }
}

NOXcHdSface::Answer NOXcHdSface::IsHiding(ViewRecord& point) {
  // Only a fold of the face, or a large region of a strip grid, can lie in front of a point of its own outline.
  if (point.onLoop && !MayCoverOwnOutline(point)) return {};
  const double tolerance = ToleranceFor(point);
  ViewPosition position = region_.PointPosition(point, tolerance, Holes());
  if (position.undecided && motorState.modelSize < MotorState::kSmallModelSize) {
    position = region_.PointPosition(point, kRetryShare * tolerance, Holes());
  }

  if (NOXcSedge* boundary = position.boundary) {
    if (position.layers != 0 && position.boundaryInFront && boundary->ContourSumSecondField() == 0 &&
        IsLeftToRegionAcross(region_, point, *boundary, tolerance)) {
      return {};
    }
    if (point.onLoop && region_.IsLargeGrid()) {
      // The region reaches round over its own edges: it covers the point once, wherever the count put it.
      position.layers = 1;
    } else if (const auto joined = JoinToOutline(point, *boundary, tolerance)) {
      return *joined;
    } else if (position.layers == 1) {
      point.node->edgeStates = EdgeStateCache::kNearOutline;
    }
  }
  // A ray from a point of the outline may count the outline's own crossing there as a layer. Under a fold only one
  // further layer lies in front, and only a count of one lets the sampled depth test shoot at it.
  if (point.onLoop && position.layers > 1) position.layers = 1;
  if (position.layers != 0) return CompareDepths(point, position, tolerance);

  if (position.corners && point.node->subCellX != NOXcNode::kNotFiled) subCells.Narrow(*point.node, *position.corners);
  return {.uncertain = position.undecided};
}

/// A face folds over its own outline where its silhouettes have break-points, and a large region of a strip grid
/// may reach round over its own edges. Where a closed body's own silhouette ends in a cusp, the fold lies behind it.
bool NOXcHdSface::MayCoverOwnOutline(const ViewRecord& point) const {
  const NOXcHface& face = *region_.face;
  if (!face.hasBreakPoints) return region_.IsLargeGrid() && !face.isStrip;
  const NOXcSedge* stretch = point.stretch;
  const bool endsInCusp = stretch && (stretch->startNode->IsCusp() || stretch->endNode->IsCusp());
  return !(point.onOwnSilhouette && endsInCusp && stretch->owner && stretch->owner->entity->closed);
}

const SampleGrid& NOXcHdSface::Samples() {
  if (!samples_) samples_.emplace(region_);
  return *samples_;
}

const HoleIndex* NOXcHdSface::Holes() {
  if (!holes_) holes_.emplace(HoleIndex::Of(region_, std::max(Tol(), Tol10())));
  return *holes_ ? &**holes_ : nullptr;
}

/// Entities that touch were modelled apart, so they fit less closely than the faces of one.
double NOXcHdSface::ToleranceFor(const ViewRecord& point) const {
  const bool isCoarse = HasSeveralEntities() && motorState.modelSize > MotorState::kSmallModelSize;
  return isCoarse && !(point.node && IsOfEntity(*point.node, region_.face->entity)) ? Tol10() : Tol();
}

std::optional<NOXcHdSface::Answer> NOXcHdSface::JoinToOutline(ViewRecord& point, NOXcSedge& boundary,
                                                              double tolerance) const {
  NOXcNode& node = *point.node;
  for (NOXcNode* end : {boundary.startNode, boundary.endNode}) {
    if (!NOXcNode::SamePoint(node.point, end->point, tolerance)) continue;
    MergeWithEnd(point, boundary, *end);
    return Answer{};
  }
  const double reach = boundary.IsSilhouette() ? kSilhouetteJoin * tolerance
                       : HasSeveralEntities()  ? kJoinShareAmongEntities * tolerance
                                               : tolerance;
  const auto param = boundary.CrossEdge(point.point, reach);
  if (!param) return std::nullopt;
  if (!NoteContact(node, boundary)) node.kind = NodeKind::kOnOwnEdge;
  boundary.SplitAt(*param, &node);
  node.edgeStates = EdgeStateCache::kUnknown;
  return Answer{};
}

/// Whether the point's node bounds the next region of the face, and that region is a mere speck in the view.
bool NOXcHdSface::IsOnVanishingNeighbour(const ViewRecord& point) const {
  const NOXcSface& neighbour = *(region_.next ? region_.next : region_.face->firstRegion);
  if (!point.onFace || !point.node || !point.node->IsOnLoop(neighbour) || neighbour.box.IsEmpty()) return false;
  const NOXMABMathVector extent = neighbour.box.GetExtent();
  return std::max(extent.x, extent.y) < kSpeckExtent * Tol10();
}

NOXcHdSface::Answer NOXcHdSface::CompareDepths(ViewRecord& point, const ViewPosition& position, double tolerance) {
  point.undetermined = false;
  const bool isWhollyInFront = !point.onLoop && region_.box.low.z - Tol() > point.inView.z;
  if (!isWhollyInFront) return ClassifyByKind(point, position.layers, tolerance);
  if (position.layers == 1 && position.boundary && IsOnVanishingNeighbour(point)) return {};
  return {.layers = position.layers};
}

NOXcHdSface::Answer NOXcHdSface::ClassifyByKind(ViewRecord& point, int coverage, double tolerance) {
  point.undetermined = false;
  if (!region_.face->HasSurface()) return {};

  Answer answer;
  if (const auto side = ClassifyAnalytically(region_, point, tolerance)) {
    answer.layers = *side == SideOfSurface::kBehind ? 1 : 0;
    point.undetermined = *side == SideOfSurface::kUndetermined;
  } else {
    const SampledLayers found = Classify(Samples(), point, coverage, tolerance);
    answer = {.layers = found.inFront, .uncertain = found.located < coverage};
  }
  if ((!point.undetermined || point.onFace) && answer.layers > coverage) {
    answer.layers = coverage;
    if (point.node) Trace(TraceTopic::kPointLocation, 2, " Undetermined position of a point in relation to a face ");
  }
  return answer;
}
