/*
 * Runs the stages of the hidden-line pass in a fixed order over the shared model and one grid. The
 * constructor files the regions and gives those that can hide a classifier, which the node counts
 * then use. `Compute` splits coiled edges, counts hiding faces at nodes, records jumps between
 * them and turns both into segments. A stop in one of the checked stages ends the pass with false.
 */
#include "hlr/motor/visibility/hidden_line_pass.h"

#include "hlr/motor/crossings/crossing_search.h"
#include "hlr/motor/edge_on/edge_on_pass.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/visibility/count_walk.h"
#include "hlr/motor/visibility/node_counts.h"
#include "hlr/motor/visibility/segments.h"
#include "system/memory/pools.h"

namespace {

/// A coil can hide itself, which only counts at many nodes along it can tell.
void SplitCoiledEdgesIntoPieces() {
  for (NOXcHedge& edge : TheModel().Edges()) {
    if (edge.IsDrawable() == 0 || edge.bordersBand || edge.DepthFitTest()) continue;
    std::vector<NOXMABCrvParam> cuts;
    for (const NOXcMedge& piece : Chain(edge.firstStretch->firstPiece->next)) cuts.push_back(piece.param);
    // Cutting from the far end back keeps each remaining cut inside `firstStretch`. The cuts are
    // copied first because splitting changes the chain they come from.
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) edge.firstStretch->SplitAt(*cut);
  }
}

NOXcNode* SplitEdgeAt(const NOXcHedge& edge, const NOXMABCrvParam& param, NOXcNode* node) {
  NOXcSedge* holder = edge.Stretches().Find([&](const NOXcSedge& stretch) {
    // The product is negative between the ends and zero at one: for a stretch from 2 to 5, 3 gives
    // 1 * -2.
    return param.Difference(stretch.startParam) * param.Difference(stretch.endParam) <= 0;
  });
  if (!holder) return node;
  const NOXcSedge::Split split = holder->SplitAt(param, node);
  if (split.divided) split.node->kind = NodeKind::kContact;
  return split.node;
}

/// Neither edge is in front where two touch, so they get a common node with a count of its own.
void JoinAtContact(const EdgeContact& contact, NOXcCellGrid& grid) {
  motorState.propagationNeeded = true;
  NOXcNode* node = SplitEdgeAt(*contact.edge, contact.params.param, nullptr);
  // Passing on the first edge's node makes both edges share it; if no stretch held the first
  // parameter, this is still null.
  node = SplitEdgeAt(*contact.other, contact.params.otherParam, node);
  if (node) CountHidingFacesAt(*node, grid);
}

}  // namespace

NOXcHdLines::NOXcHdLines(double sag) : grid_(sag) {
  grid_.AddSfaces();
  TheModel().ForEachRegion([this](NOXcSface& region) {
    if (region.CanHide()) NewHdSface(region);
  });
}

// A deque leaves its elements in place as it grows, so the pointers held by earlier regions stay
// valid.
void NOXcHdLines::NewHdSface(NOXcSface& region) { region.classifier = &classifiers_.emplace_back(region); }

bool NOXcHdLines::Compute() {
  SplitCoiledEdgesIntoPieces();
  if (!FindIntersections() || !RecordJumps()) return false;
  NOXMABVYXReleasePool(kBoxPool);
  if (!MakeSegments(grid_)) return false;
  PostPass(grid_);
  return true;
}

bool NOXcHdLines::FindIntersections() {
  TheModel().SortFacesByDepth();
  // Covering comes before counting, which skips nodes whose stretches are all decided.
  return HideBehindEdgeOnFaces(grid_) && CoverRegions(grid_) && CountHidingFacesAtNodes(grid_);
}

bool NOXcHdLines::RecordJumps() {
  TheModel().MarkContourNodes();
  FileContourPieces(grid_);
  if (StopRequested()) return false;
  for (const EdgeContact& contact : FindCrossings(grid_)) JoinAtContact(contact, grid_);
  // Comes last so that nodes made at contacts get their jumps too.
  return NodeJumps();
}
