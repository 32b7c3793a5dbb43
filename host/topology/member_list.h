#pragma once

#include "host/entity/chain.h"
#include "host/entity/entity.h"

// The members of a body, a lump, a shell or a face are a list through their `next`. These change such a list, and
// answer its first member, for the owner to store.

template <class Member>
Member* WithMember(Member* first, Member* member, Member* after = nullptr) {
  member->set_next(after ? after->next() : first);
  if (!after) return member;
  after->set_next(member);
  return first;
}

template <class Member>
Member* WithoutMember(Member* first, Member* member) {
  Member* const rest = member->next();
  member->set_next(nullptr);
  if (member == first) return rest;
  Member* before = first;
  while (before && before->next() != member) before = before->next();
  if (!before) sys_error(ApiError::kBadTopology);
  before->set_next(rest);
  return first;
}

/// Whether a restored list comes to an end, and all its members name `owner` as theirs.
template <class Member>
bool IsListOf(const ENTITY* owner, Member* first) {
  return ChainEnds(first, &Member::next, [owner](const Member* member) { return member->owner() == owner; });
}
