/*
 * Answers whole-model questions and edits the model's intrusive lists in place. Records are
 * relinked or cut off the chain, not copied, so a stale link on a record is enough to corrupt a
 * list.
 */
#include "hlr/motor/model/model.h"

#include <vector>

#include "hlr/motor/records/trace.h"
#include "math/linear/sort/record_sort.h"

namespace {

constexpr double kDepthWithoutRegion = -1e6;

double NearestDepth(const NOXcHface& face) {
  double depth = kDepthWithoutRegion;
  for (const NOXcSface& region : face.Regions()) depth = std::max(depth, region.box.high.z);
  return depth;
}

}  // namespace

bool NOXcHmodel::IsManifold() const {
  const auto isUnpaired = [](const NOXcHedge& edge) {
    const int uses = edge.firstStretch->Cosedges().Count();
    return uses != 0 && uses != 2;
  };
  // Without edges the answer is no. An edge that no face uses passes, while one with 1 or 3
  // cosedges fails the model.
  if (!edges.first || Edges().Any(isUnpaired)) return false;
  Trace(TraceTopic::kModel, 2, " The model is NOXmanifold \n");
  return true;
}

void NOXcHmodel::MarkContourNodes() {
  const auto isContour = [](const NOXcSedgeToNode& link) { return link.stretch->ContourSum() != 0; };
  for (NOXcNode& node : Nodes()) {
    if (node.kind < NodeKind::kPole && node.Links().Any(isContour)) node.kind = NodeKind::kInterior;
  }
}

void NOXcHmodel::SortFacesByDepth() {
  struct Record {
    double depth;
    NOXcHface* face;
  };
  std::vector<Record> records;
  for (NOXcHface& face : Faces()) records.push_back({NearestDepth(face), &face});
  if (records.size() < 2) return;

  Record scratch{};
  NOXMABMathSortRecords(NOXMABMathSortKey(2, 0), records.data(), static_cast<int>(records.size()), &scratch);
  // The pointers are already held in the records, so the chain can be emptied and rebuilt, read
  // backwards to turn the ascending sort into nearest first.
  faces = {};
  for (auto record = records.rbegin(); record != records.rend(); ++record) faces.Append(*record->face);
  // The new last face may still carry the link it had in the old order, which would make the chain
  // run on or loop.
  faces.last->next = nullptr;
}

void NOXcHmodel::CutHedgeList(const NOXcHface& face) {
  const auto precedesSilhouettes = [&](const NOXcHedge& edge) {
    return !edge.next || edge.next->silhouetteFace == &face;
  };
  edges.last = Edges().Find(precedesSilhouettes);
  if (edges.last) edges.last->next = nullptr;
}
