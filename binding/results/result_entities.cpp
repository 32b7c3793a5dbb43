/*
 * Turns plain edge records into kernel entities. The view goes first into the static members of
 * `TAVIK_EDGE`; then each record yields an occurrence if asked for, a segment, and a result built
 * from both. The result goes to the caller's list. With a token and kept references, a copy also
 * goes to the view attribute of the record's body, made on first use.
 */
#include "binding/results/result_entities.h"

#include "PublicInterfaces/attrib_tavik_vw.h"
#include "PublicInterfaces/tavik_messages.h"
#include "host/topology/body.h"

namespace {

/// Results are made along their curves.
constexpr int kForwardSense = 0;

/// The record's edge, unless that has left the model, which is worth a warning only.
EDGE* LivingEdge(const tavik_edge_record& record) {
  // A record without an edge passes as null with no warning.
  if (!record.edge || !record.edge->is_lost()) return record.edge;
  sys_warning(tavik_error_number(TavikMessage::kSplitEdge));
  return nullptr;
}

TAVIK_OCC* MakeOccurrence(const tavik_edge_record& record, std::span<const SceneMember> members) {
  // The number may come from a host's computer.
  if (record.bodyNumber < 1 || record.bodyNumber > std::ssize(members)) {
    sys_error(tavik_error_number(TavikMessage::kGeneralFailure));
  }
  // Numbers start at 1: with three members, 1 reads `members[0]`, while 0 and 4 raise above.
  const SceneMember& member = members[record.bodyNumber - 1];
  return new TAVIK_OCC(record.body, new TRANSFORM(member.transform ? *member.transform : NOXtransf()), member.userData);
}

TAVIK_EDGE* MakeEdge(const tavik_edge_record& record, TAVIK_OCC* occurrence, bool keepReferences) {
  const auto& [interval, state, visibility] = record.segment;
  auto* const segment = new TAVIK_SEGMENT(interval, state, visibility, keepReferences);
  EDGE* const edge = LivingEdge(record);
  // Twelve floats make four points.
  const int pointCount = static_cast<int>(record.points.size() / 3);
  auto* const result =
      new TAVIK_EDGE(edge ? edge->geometry() : nullptr, record.body, record.face, segment, record.points.data(),
                     pointCount, kForwardSense, edge, occurrence, keepReferences);
  // The single segment spans the whole result, so its interval gives the bounds.
  result->SetBounds(interval.start_pt(), interval.end_pt());
  return result;
}

ATTRIB_TAVIK_VW& ViewAttribute(BODY* body, const ViewRequest& view, bool ofOccurrences) {
  // A later record on the same body finds the attribute that an earlier one made.
  if (ATTRIB_TAVIK_VW* const existing = ATTRIB_TAVIK_VW::attrib(body, view.token)) {
    if (existing->occ_used() != ofOccurrences) sys_error(tavik_error_number(TavikMessage::kCameraMismatch));
    return *existing;
  }
  auto* const camera = new TAVIK_CAMERA(view.eye, view.target, view.perspective);
  return *new ATTRIB_TAVIK_VW(body, camera, nullptr, view.token, ofOccurrences);
}

void StoreAsLastView(const ViewRequest& view) {
  TAVIK_EDGE::eye = view.eye;
  TAVIK_EDGE::target = view.target;
  TAVIK_EDGE::projection_type = view.perspective;
}

}  // namespace

void MakeResultEntities(std::span<const tavik_edge_record> records, std::span<const SceneMember> members,
                        const ViewRequest& view, ResultForm form, ENTITY_LIST& results) {
  // Needed even without a token: `TAVIK_EDGE::GetCurve` traces silhouettes in this view.
  StoreAsLastView(view);
  const bool bodiesKeepCopies = view.token != 0 && form.keepReferences;
  results.reserve(results.count() + static_cast<int>(records.size()));
  for (const tavik_edge_record& record : records) {
    TAVIK_OCC* const occurrence = form.ofOccurrences ? MakeOccurrence(record, members) : nullptr;
    TAVIK_EDGE* const result = MakeEdge(record, occurrence, form.keepReferences);
    results.add(result);
    if (bodiesKeepCopies && record.body) {
      // The attribute gets a copy with its own segments, so losing the caller's result leaves it
      // whole.
      ViewAttribute(record.body, view, form.ofOccurrences).add_edge(new TAVIK_EDGE(*result));
    }
  }
}
