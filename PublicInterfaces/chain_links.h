#pragma once

#include <utility>

#include "PublicInterfaces/export.h"

/// The links of an entity that is a member of a doubly linked chain, with null at both ends.
/// Every operation backs up the entities that it changes.
template <class Member>
class TAVIK_EXPORT ChainLinks {
 public:
  Member* next() const { return next_; }
  Member* previous() const { return previous_; }

  /// Puts this member, which must be in no chain, in front of `other`, and answers it. Null changes nothing.
  Member* hook(Member* other) {
    if (!other) return self();
    if (other->previous_) other->previous_->set_next(self());
    set_previous(other->previous_);
    other->set_previous(self());
    set_next(other);
    return self();
  }

  /// Leaves the chain, which closes behind it, and answers the member that followed.
  Member* unhook() {
    Member* const follower = next_;
    if (previous_) previous_->set_next(next_);
    if (next_) next_->set_previous(previous_);
    set_previous(nullptr);
    set_next(nullptr);
    return follower;
  }

  /// For checking a restored file: each holder of a chain claims its head, and only the first succeeds. If nothing
  /// comes before the head and all links agree, the chain is then finite and nobody else's.
  bool claim_as_head() { return !std::exchange(claimed_, true); }

 protected:
  void set_next(Member* next) { relink(next_, next); }
  void set_previous(Member* previous) { relink(previous_, previous); }

  bool links_agree() const { return (!next_ || next_->previous_ == this) && (!previous_ || previous_->next_ == this); }

  Member* previous_ = nullptr;
  Member* next_ = nullptr;

 private:
  Member* self() { return static_cast<Member*>(this); }

  void relink(Member*& link, Member* target) {
    if (link == target) return;
    self()->check_valid();
    link = target;
  }

  bool claimed_ = false;
};
