#include "hlr/motor/visibility/node_counts.h"

#include "hlr/motor/classify/classifier.h"
#include "hlr/motor/model/model.h"

namespace {

template <class Visit>
bool ForEachHider(Visit visit) {
  for (const NOXcHface& face : TheModel().Faces()) {
    for (NOXcSface& region : face.Regions()) {
      if (!region.CanHide() || region.box.IsEmpty()) continue;
      visit(region);
      if (StopRequested()) return false;
    }
  }
  return true;
}

void DropRegionsThatCannotHide(NOXcCell2D& cell) {
  for (NOXcSfaceInCell** link = &cell.firstRegion; *link;) {
    if ((*link)->record->CanHide()) {
      link = &(*link)->next;
    } else {
      delete std::exchange(*link, (*link)->next);
    }
  }
}

bool IsBoxedBehind(const NOXMABMathBoxf& box, const NOXMABMathBoxf& front) {
  return front.low.z - kMathEpsilon > box.high.z && front.IsInside2D(box.low, -Tol()) &&
         front.IsInside2D(box.high, -Tol());
}

void CoverRegionsInCell(NOXcSface& hider, NOXcCell2D& cell) {
  DropRegionsThatCannotHide(cell);
  for (const NOXcSfaceInCell& link : cell.Regions()) {
    NOXcSface& other = *link.record;
    if (&other == &hider || std::exchange(other.lastPartner, &hider) == &hider) continue;
    if (IsBoxedBehind(other.box, hider.box) && hider.LayersOverBoxOf(other) > 0) other.MarkHiddenNodes(hider);
  }
}

/// How far beside the region's box in the view a node is still tested against it. The outline of the region is
/// traced, so a node that another entity leaves on it, as a cup leaves its rim's node on the outline of the ball that
/// it holds, may lie beyond the box by as much as it may lie beside the outline, or as the true contour reaches
/// beyond the traced one.
double BoxMarginFor(const NOXcNode& node, const NOXcSface& region) {
  if (IsOfEntity(node, region.face->entity)) return Tol();
  return std::max(kSilhouetteJoin * Tol(), static_cast<double>(region.outlineReach));
}

void CountNodesInCell(NOXcSface& region, const NOXcCell2D& cell) {
  NOXcHdSface& classifier = *region.classifier;
  classifier.subCells.Reset();
  for (const NOXcNodeInCell& link : cell.Nodes()) {
    NOXcNode& node = *link.record;
    if (!classifier.subCells.Admits(node) || !node.firstLink || node.RemoveHidingFace(region)) continue;
    ViewRecord record = NodeViewRecord(node);
    // A node on a coincident silhouette lies on the side of the region's box.
    if (!IsInSfaceBox(record.inView, region, BoxMarginFor(node, region)) || !node.HasUnstatedEdge()) continue;
    record.RelateTo(region);
    node.hidingCount += classifier.IsHiding(record).layers;
  }
}

}  // namespace

bool CoverRegions(NOXcCellGrid& grid) {
  TheModel().ForEachRegion([](NOXcSface& region) { region.lastPartner = nullptr; });
  return ForEachHider([&](NOXcSface& hider) {
    grid.ForEachCellListing(hider, [&](NOXcCell2D& cell) { CoverRegionsInCell(hider, cell); });
  });
}

bool CountHidingFacesAtNodes(NOXcCellGrid& grid) {
  grid.AddNodes();
  const bool complete = ForEachHider([&](NOXcSface& region) {
    grid.ForEachCellListing(region, [&](const NOXcCell2D& cell) { CountNodesInCell(region, cell); });
  });
  grid.ReleaseNodeLinks();
  return complete;
}

void CountHidingFacesAt(NOXcNode& node, NOXcCellGrid& grid) {
  ViewRecord record = NodeViewRecord(node);
  node.hidingCount = 0;
  for (const NOXcSfaceInCell& link : grid.GetCellOfPoint(record.inView).Regions()) {
    NOXcSface& region = *link.record;
    if (!region.CanHide() || !IsInSfaceBox(record.inView, region, BoxMarginFor(node, region))) continue;
    record.RelateTo(region);
    const int layers = region.classifier->IsHiding(record).layers;
    // Joined to a node of an outline, which keeps the count it has.
    if (record.node != &node) return;
    node.hidingCount += layers;
  }
}
