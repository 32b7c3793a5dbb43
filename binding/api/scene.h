#pragma once

#include <optional>
#include <span>
#include <vector>

#include "PublicInterfaces/hlr_computer.h"
#include "binding/results/result_entities.h"

/// What a one-call computation is to draw: the bodies and faces of the caller's list, once for each placement.
/// The constructors check the list; `RequireMembers` tells whether it leaves anything to draw.
class Scene {
 public:
  explicit Scene(const ENTITY_LIST& bodies);
  /// From a list of `qiv_body_occurrence*`.
  explicit Scene(const VOID_LIST& occurrences);

  std::span<const SceneMember> members() const { return members_; }
  /// The edges that the caller knows of. Null while the kernel does not check arguments.
  const ENTITY_LIST* allowed_edges() const { return allowedEdges_ ? &*allowedEdges_ : nullptr; }

  /// Raises `kNoBodiesFound` when the list holds no body or face.
  void RequireMembers() const;

  /// Member i becomes body number i + 1 of a new computer.
  void AddTo(HLRComputer& computer) const;

 private:
  /// Checks an entity of the caller's and notes its edges. Answers whether it is one to draw.
  bool Admit(ENTITY* entity);

  std::vector<SceneMember> members_;
  std::optional<ENTITY_LIST> allowedEdges_;
};
