/*
 * Moves the wires of one body into the first shell of another. All arguments are checked before
 * anything is copied or changed. The tool, or its copy when the tool is to be kept, is then
 * brought into the blank's frame, stripped of its wires and deleted.
 */
#include "host/operations/boolean.h"

#include "host/entity/copy.h"
#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "host/topology/geometry_entities.h"
#include "host/topology/queries.h"

namespace {

std::vector<WIRE*> TakeWires(BODY* body) {
  std::vector<WIRE*> wires;
  for (LUMP* lump : body->lumps()) {
    for (SHELL* shell : lump->shells()) {
      for (WIRE* wire : shell->wires()) wires.push_back(wire);
      // Cleared only after the shell's list has been read, since the wires are reached through it.
      shell->set_wire(nullptr);
    }
  }
  return wires;
}

void AddWires(BODY* tool, BODY* blank, BoolType type, BoolKeep keep) {
  check_entity(tool);
  check_entity(blank);
  SHELL* const target = blank->lump() ? blank->lump()->shell() : nullptr;
  if (type != BoolType::kNonRegularUnion || tool == blank || !target) sys_error(ApiError::kBadTopology);
  if (!members_of<FACE>(tool, get_faces).empty()) sys_error(ApiError::kBadTopology);
  if (keep == BoolKeep::kKeepTool) {
    ENTITY* copy = nullptr;
    check_outcome(api_copy_entity(tool, copy));
    tool = static_cast<BODY*>(copy);
  }
  // The tool's geometry goes into the blank's frame.
  TRANSFORM* const frame = blank->transform() ? new TRANSFORM(blank->transform()->transform()) : nullptr;
  check_outcome(api_change_body_trans(tool, frame));
  WIRE* last = nullptr;
  for (WIRE* wire : target->wires()) last = wire;
  for (WIRE* wire : TakeWires(tool)) {
    // The wire still links to its old neighbour, which is added in its own turn.
    wire->set_next(nullptr);
    target->add_wire(wire, last);
    last = wire;
  }
  // This must follow TakeWires, so that the body no longer leads to the moved wires.
  delete_entity(tool);
}

}  // namespace

outcome api_boolean(BODY* tool, BODY* blank, BoolType type, BoolKeep keep) {
  return InApiFrame([&] { AddWires(tool, blank, type, keep); });
}
