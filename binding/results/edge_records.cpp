/*
 * Copies what a hidden-line browser holds into a flat list, one record for each part of an edge or
 * silhouette that passes the filter. The browser is a cursor: its answers concern the edge and the
 * part on which it stands. A recorder is therefore made for each edge, reads once what the parts
 * share, and steps through them before the cursor moves on to the next edge.
 */
#include "binding/results/edge_records.h"

#include <algorithm>
#include <cmath>

#include "PublicInterfaces/tavik_messages.h"
#include "PublicInterfaces/tavik_utils.h"
#include "host/entity/annotation.h"
#include "host/topology/body.h"

namespace {

using Visibility = HLRResultBrowser::Visibility;

template <class Entity>
Entity* BeforeSplits(Entity* entity) {
  Entity* const original = entity ? entity_cast<Entity>(get_original_old_entity_from_splits(entity)) : nullptr;
  return original ? original : entity;
}

bool IsEmbeddedInMaterial(const FACE* face) {
  return face && face->sides() == Sidedness::kDoubleSided && face->cont() == SheetContainment::kBothInside;
}

TavikSegVis VisibilityCode(Visibility visibility, bool smooth, TavikSegSta state) {
  switch (visibility) {
    case Visibility::kVisible:
      // A smooth silhouette counts as plainly visible, since only a real edge gets the smooth code
      // here. For hidden parts the state makes no difference.
      return smooth && state == TavikSegSta::kEdge ? TavikSegVis::kVisibleSmooth : TavikSegVis::kVisible;
    case Visibility::kHidden:
      return smooth ? TavikSegVis::kHiddenSmooth : TavikSegVis::kHidden;
    case Visibility::kSeenEndOn:
      return TavikSegVis::kHidden;
    case Visibility::kOccluded:
      return TavikSegVis::kOccluded;
  }
  return TavikSegVis::kVisible;
}

/// Of a polyline of three floats for each point.
double LengthOf(const std::vector<float>& points) {
  double length = 0;
  // Starts at the second point, so fewer than two points give 0. The points (0, 0, 0) and (3, 4,
  // 0) take one round, with i = 3, and give 5.
  for (std::size_t i = 3; i + 2 < points.size(); i += 3) {
    const auto along = [&](std::size_t axis) { return double{points[i + axis]} - double{points[i + axis - 3]}; };
    length += std::hypot(along(0), along(1), along(2));
  }
  return length;
}

/// Records the parts of the edge or silhouette on which the browser stands.
class EdgeRecorder {
 public:
  EdgeRecorder(HLRResultBrowser& browser, const RecordFilter& filter)
      : browser_(browser),
        filter_(filter),
        edge_(browser.GetEdge()),
        face_(browser.GetFace(0)),
        smooth_(browser.isCurrentHLREdgeSmooth() != 0),
        cut_(edge_ && browser.isCurrentHLREdgeHidden() != 0),
        origin_(Origin()) {}

  void RecordParts(std::vector<tavik_edge_record>& records) {
    // The loop below records before it steps on, so an edge without parts must leave here.
    if (browser_.GetCountParts() == 0) return;
    do {
      RecordPart(records);
    } while (browser_.GoToNextPart() != 0);
  }

 private:
  /// What all records of the edge share.
  tavik_edge_record Origin() const {
    tavik_edge_record origin;
    origin.edge = CallersEdge();
    // Where there is no edge, the face leads to the body.
    origin.body = edge_ ? Tavik_Utils::BodyOfEntity(edge_) : Tavik_Utils::BodyOfEntity(face_);
    origin.face = BeforeSplits(face_);
    origin.bodyNumber = browser_.GetIdentityHLREdge();
    return origin;
  }

  EDGE* CallersEdge() const {
    EDGE* const original = BeforeSplits(edge_);
    // A null edge does not by itself drop the part: it can still be recorded, without an edge to
    // refer to. A null set of allowed edges lets all pass.
    if (!original || cut_ || Tavik_Utils::edge_is_hidden(original)) return nullptr;
    return !filter_.allowedEdges || filter_.allowedEdges->contains(original) ? original : nullptr;
  }

  void RecordPart(std::vector<tavik_edge_record>& records) {
    const tavik_segment segment = Segment();
    // A cut is no edge of the model, but a silhouette that runs along it is kept.
    if (cut_ && segment.state == TavikSegSta::kEdge) return;
    // Measured in the model, since a curve may run through its parameter at any speed.
    std::vector<float> points = Points();
    // A part exactly as long as the limit is kept.
    if (LengthOf(points) < filter_.shortestPart) return;
    tavik_edge_record& record = records.emplace_back(origin_);
    record.segment = segment;
    record.points = std::move(points);
  }

  tavik_segment Segment() {
    double start = 0, end = 0;
    browser_.GetStartParam(&start);
    browser_.GetEndParam(&end);
    const TavikSegSta state = edge_ && browser_.IsReflect() == 0 ? TavikSegSta::kEdge : TavikSegSta::kSilhouette;
    if (!edge_ && IsEmbeddedInMaterial(face_)) return {{start, end}, state, TavikSegVis::kHidden};
    return {{start, end}, state, VisibilityCode(browser_.GetVisibility(), smooth_, state)};
  }

  /// A placement may put a body beyond the reach of floats: that fails the call, where infinite points would not.
  std::vector<float> Points() {
    int count = 0;
    const float* const points = browser_.GetFloatPointsOfCurrentCurveDiscretized(&count);
    // Three floats for each point; with a copy the record does not depend on the browser's own
    // array.
    std::vector<float> copy(points, points + 3 * count);
    if (!std::ranges::all_of(copy, [](float value) { return std::isfinite(value); }))
      sys_error(tavik_error_number(TavikMessage::kGeneralFailure));
    return copy;
  }

  HLRResultBrowser& browser_;
  const RecordFilter& filter_;
  EDGE* const edge_;
  FACE* const face_;
  const bool smooth_;
  const bool cut_;
  // Must stay below the other members: they are initialised in the order of their declaration, and
  // Origin() reads the browser, the filter, the edge, the face and the cut flag.
  const tavik_edge_record origin_;
};

}  // namespace

std::vector<tavik_edge_record> RecordParts(HLRResultBrowser& browser, const RecordFilter& filter) {
  std::vector<tavik_edge_record> records;
  browser.SelectAll();
  if (browser.GetCountEdges() == 0) return records;
  // Only a first guess, as an edge may give several records or none.
  records.reserve(browser.GetCountEdges());
  do {
    EdgeRecorder(browser, filter).RecordParts(records);
  } while (browser.GoToNextEdge() != 0);
  return records;
}
