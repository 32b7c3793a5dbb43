#pragma once

/// A range over entities that are linked one to the next, up to null or back to the first.
/// The link is read on leaving an entity, so the loop's body must not take the current one out.
template <class Member, Member* (Member::*Next)() const>
class EntityChain {
 public:
  class Iterator {
   public:
    explicit Iterator(Member* first) : first_(first), current_(first) {}

    Member* operator*() const { return current_; }
    Iterator& operator++() {
      current_ = (current_->*Next)();
      if (current_ == first_) current_ = nullptr;
      return *this;
    }
    bool operator==(const Iterator& other) const { return current_ == other.current_; }

   private:
    Member* first_;
    Member* current_;
  };

  explicit EntityChain(Member* first) : first_(first) {}

  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(nullptr); }

  int count() const {
    int members = 0;
    for (Iterator member = begin(); member != end(); ++member) ++members;
    return members;
  }

  bool contains(const Member* wanted) const {
    Iterator member = begin();
    while (*member && *member != wanted) ++member;
    return *member != nullptr;
  }

 private:
  Member* first_;
};

/// For links that cannot be trusted: whether they lead from `first` to `last` (null for a list, `first` for a ring)
/// without running in circles, through members that all pass the test.
template <class Member, class Test>
bool ChainEnds(Member* first, Member* (Member::*next)() const, Test belongs, const Member* last = nullptr) {
  if (!first) return true;
  // A second walker at half the speed is caught up with in any circle.
  Member* slow = first;
  bool slowMoves = false;
  for (Member* member = first;; slowMoves = !slowMoves) {
    if (!belongs(member)) return false;
    member = (member->*next)();
    if (member == last) return true;
    if (!member || member == slow) return false;
    if (slowMoves) slow = (slow->*next)();
  }
}
