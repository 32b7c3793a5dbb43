#pragma once

/// Takes `member` out of a chain of load-time objects that are linked through the field `next`.
template <class Member>
void Unregister(Member*& head, const Member* member, Member* Member::*next) {
  Member** link = &head;
  while (*link && *link != member) link = &((*link)->*next);
  if (*link) *link = member->*next;
}
