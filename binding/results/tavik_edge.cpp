/*
 * Keeps one result: its curve or polyline, bounds, segment chain, and links to the model and an
 * occurrence. The result owns its segments and silhouette edge and releases them in `clean`, which
 * `lose` runs first. One visitor serves saving, restoring and copying, so its order is the file
 * layout. The box is not among the visited fields: it is derived from the points at construction
 * and again in `fix_common`.
 */
#include "PublicInterfaces/tavik_edge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host/entity/debug.h"
#include "host/entity/entity_fields.h"
#include "host/topology/editing.h"

TOLM_DEFINE_ENTITY(TAVIK_EDGE, ENTITY_TAVIK, "tavik_edge");

// One view for all results: a silhouette curve not yet built is traced in the latest view, not in
// the one its result was computed in.
constinit NOXposition TAVIK_EDGE::eye;
constinit NOXposition TAVIK_EDGE::target;
constinit int TAVIK_EDGE::projection_type = 0;

namespace {

constexpr int kFirstSaveVersionWithEdge = 1500;
constexpr int kFloatsPerPoint = 3;

// Without points the box is the origin alone, so its size is 0. The length must be a multiple of
// three, or the loop would step past the end. Points (1, 5, 2) and (4, 0, 2) give the corners (1,
// 0, 2) and (4, 5, 2).
NOXbox BoxOf(const std::vector<float>& points) {
  if (points.empty()) return NOXbox(NOXposition());
  // Each corner in registers, one point a step: the per-axis loop over arrays went through memory for every float.
  std::array<float, kFloatsPerPoint> low = {points[0], points[1], points[2]};
  std::array<float, kFloatsPerPoint> high = low;
  for (auto point = points.begin() + kFloatsPerPoint; point != points.end(); point += kFloatsPerPoint) {
    low = {std::min(low[0], point[0]), std::min(low[1], point[1]), std::min(low[2], point[2])};
    high = {std::max(high[0], point[0]), std::max(high[1], point[1]), std::max(high[2], point[2])};
  }
  return {NOXposition(low[0], low[1], low[2]), NOXposition(high[0], high[1], high[2])};
}

// Each copy is hooked to the chain so far and becomes its head, so a, b, c comes out as c, b, a.
TAVIK_SEGMENT* ReversedCopy(const TAVIK_SEGMENT* segment) {
  TAVIK_SEGMENT* head = nullptr;
  for (; segment; segment = segment->next()) {
    head = (new TAVIK_SEGMENT(segment->intval(), segment->state(), segment->visibility()))->hook(head);
  }
  return head;
}

/// A file holds it as a double.
void VisitFloat(EntityFields& fields, float& value) {
  double wide = value;
  fields.real(wide);
  // Must precede the cast, which is undefined for a value such as 1e39. A NaN fails too, since it
  // compares false.
  fields.require(std::abs(wide) <= std::numeric_limits<float>::max());
  value = static_cast<float>(wide);
}

}  // namespace

// The box is computed from the member `points_`, which must therefore be declared before `box_`.
TAVIK_EDGE::TAVIK_EDGE(CURVE* curve, BODY* body, FACE* face, TAVIK_SEGMENT* segments, const float* points,
                       int pointCount, int sense, EDGE* edge, TAVIK_OCC* occurrence, bool keepReferences)
    : curve_(curve),
      edge_(edge),
      body_(body),
      face_(face),
      segments_(segments),
      points_(points, points + kFloatsPerPoint * pointCount),
      sense_(sense),
      keepReferences_(keepReferences),
      box_(BoxOf(points_)) {
  set_occurrence(occurrence);
}

// Model pointers and the occurrence are shared, segments and points duplicated. The silhouette
// edge and chain links are not taken over.
TAVIK_EDGE::TAVIK_EDGE(const TAVIK_EDGE& other)
    : TAVIK_EDGE(other.curve_, other.body_, other.face_, ReversedCopy(other.segments_), other.GetTabPoint(),
                 other.GetNPoints(), other.sense_, other.edge_, other.occurrence_, other.keepReferences_) {
  SetBounds(other.start_, other.end_);
}

void TAVIK_EDGE::GetSegmentList(ENTITY_LIST& segments) const {
  for (TAVIK_SEGMENT* segment = segments_; segment; segment = segment->next()) segments.add(segment);
}

int TAVIK_EDGE::GetParam(double& start, double& end) const {
  start = start_;
  end = end_;
  return 1;
}

void TAVIK_EDGE::SetBounds(double start, double end) {
  change(start_, start);
  change(end_, end);
}

// Each segment's successor is read before the segment is lost. Owned pointers are cleared, so a
// second call finds nothing to release.
void TAVIK_EDGE::clean() {
  check_valid();
  while (segments_) std::exchange(segments_, segments_->next())->lose();
  for (ENTITY* owned : ownedEntities_) delete_entity(owned);
  ownedEntities_.clear();
  if (silhouette_) delete_entity(std::exchange(silhouette_, nullptr));
  set_occurrence(nullptr);
  curve_ = nullptr;
  points_ = std::vector<float>();
}

void TAVIK_EDGE::lose() {
  clean();
  unhook();
  ENTITY_TAVIK::lose();
}

bool TAVIK_EDGE::savable() const { return !occurrence_ || occurrence_->savable(); }

void TAVIK_EDGE::visit_fields(EntityFields& fields) {
  ENTITY_TAVIK::visit_fields(fields);
  if (fields.saving() && !savable()) return;
  fields.reference(curve_, keepReferences_);
  visit_points(fields);
  fields.reference(body_, keepReferences_);
  // Older files have no edge at this place, and reading one would shift all later fields.
  if (fields.version() >= kFirstSaveVersionWithEdge) fields.reference(edge_);
  fields.reference(face_, keepReferences_);
  fields.pointer(segments_);
  if (fields.restoring() && segments_) fields.require(segments_->claim_as_head());
  fields.pointer(next_);
  fields.pointer(previous_);
  if (fields.version() >= TAVIK_OCC::kFirstSaveVersion) fields.pointer(occurrence_);
  // The silhouette edge is copied with the result, but no file holds it.
  if (!fields.saving() && !fields.restoring()) fields.reference(silhouette_);
}

/// A file holds either the curve or the points. Without references it holds no curve, so the points stand for it.
void TAVIK_EDGE::visit_points(EntityFields& fields) {
  // With a curve and kept references the count is 0; otherwise four points give a count of 4 and
  // twelve floats.
  int count = curve_ && keepReferences_ ? 0 : GetNPoints();
  fields.count(count, kFloatsPerPoint);
  const std::size_t floats = std::size_t{kFloatsPerPoint} * count;
  // The count has just come from the file, so the vector must grow before the loop indexes it.
  if (fields.restoring()) points_.resize(floats);
  for (std::size_t i = 0; i < floats; ++i) VisitFloat(fields, points_[i]);
}

void TAVIK_EDGE::fix_common() {
  box_ = BoxOf(points_);
  // The restored pointer bypassed `set_occurrence`, so the use is taken here.
  if (occurrence_) occurrence_->add();
}

// The first segment must have no predecessor, or the result would point into the middle of a
// chain.
bool TAVIK_EDGE::is_consistent() const {
  return links_agree() && !(segments_ && segments_->previous()) && ENTITY_TAVIK::is_consistent();
}

void TAVIK_EDGE::debug_ent(std::FILE* file) const {
  ENTITY_TAVIK::debug_ent(file);
  debug_pointer("Curve", curve_, file);
  debug_pointer("Edge", edge_, file);
  debug_pointer("Face", face_, file);
  debug_pointer("Body", body_, file);
  debug_pointer("Occurrence", occurrence_, file);
  debug_int("Points", GetNPoints(), file);
  debug_pointer("Segment", segments_, file);
  debug_pointer("Next", next_, file);
}
