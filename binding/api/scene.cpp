/*
 * Turns a caller's list of entities or placed occurrences into one flat list of members, and later
 * feeds them to a computer in that order. Both constructors send each entity through `Admit`. One
 * that is neither body nor face is passed over without an error, so the members may end up empty
 * even though the list was not.
 */
#include "binding/api/scene.h"

#include "PublicInterfaces/qiv_body_occurrence.h"
#include "PublicInterfaces/tavik_messages.h"
#include "binding/api/argument_checks.h"
#include "host/entity/annotation.h"
#include "host/topology/queries.h"

namespace {

/// A face that an earlier computation has split still stands for all its pieces.
void AddEdgesOfAllPieces(ENTITY* entity, ENTITY_LIST& edges) {
  ENTITY_LIST pieces;
  get_split_pieces(entity, pieces);
  for (ENTITY* piece : pieces) get_edges(piece, edges);
}

void AddPlacedBody(HLRComputer& computer, ENTITY* body, const NOXtransf& transform) {
  // The kernel's matrices act on row vectors, the computer's on column vectors.
  const NOXmatrix linear = (transform.scaling() * transform.affine()).transpose();
  double matrix[9];
  double translation[3];
  for (int row = 0; row < 3; ++row) {
    // Stored by rows: element (1, 2) goes to `matrix[5]`.
    for (int column = 0; column < 3; ++column) matrix[3 * row + column] = linear.element(row, column);
    translation[row] = transform.translation()[row];
  }
  computer.AddBody(body, matrix, translation);
}

}  // namespace

Scene::Scene(const ENTITY_LIST& bodies) {
  CheckNotEmpty(bodies);
  for (ENTITY* body : bodies) {
    if (Admit(body)) members_.push_back({body});
  }
}

Scene::Scene(const VOID_LIST& occurrences) {
  CheckNotEmpty(occurrences);
  for (const void* item : occurrences) {
    if (!item) sys_error(ApiError::kNullEntity);
    const auto& occurrence = *static_cast<const qiv_body_occurrence*>(item);
    if (!Admit(occurrence.body())) continue;
    // Three transforms give three members with the same body, and none gives no member.
    // `user_data` is read at the same index, so it needs an entry for each transform.
    for (int i = 0; i < occurrence.trans().count(); ++i) {
      // The member keeps this pointer, so the caller's transform must still exist when `AddTo`
      // runs.
      const auto* const transform = static_cast<const NOXtransf*>(occurrence.trans()[i]);
      members_.push_back({occurrence.body(), transform, occurrence.user_data()[i]});
    }
  }
}

void Scene::AddTo(HLRComputer& computer) const {
  for (const SceneMember& member : members_) {
    if (member.transform) {
      AddPlacedBody(computer, member.entity, *member.transform);
    } else {
      computer.AddBody(member.entity);
    }
  }
}

bool Scene::Admit(ENTITY* entity) {
  check_entity(entity);
  // The edges are noted before the kind is tested, so those of entities that are not drawn count
  // as known too.
  if (api_check_on()) AddEdgesOfAllPieces(entity, allowedEdges_ ? *allowedEdges_ : allowedEdges_.emplace());
  return is_BODY(entity) || is_FACE(entity);
}

void Scene::RequireMembers() const {
  if (members_.empty()) sys_error(tavik_error_number(TavikMessage::kNoBodiesFound));
}
