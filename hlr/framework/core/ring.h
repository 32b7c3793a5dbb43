#pragma once

#include <cstddef>
#include <iterator>
#include <span>

#include "hlr/framework/core/memory_manager.h"

template <class Member>
class NOXMABHLRRing;

/// Lets a `Member`, which derives from this, belong to one ring.
template <class Member>
class NOXMABHLRRingLink {
 private:
  friend class NOXMABHLRRing<Member>;

  Member* nextInRing_ = nullptr;
};

/// An intrusive ring that owns nothing. A walk yields the newest member first, then the oldest onward, so adding
/// A, B, C yields C, A, B. Walking allocates nothing.
template <class Member>
class NOXMABHLRRing {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Member;
    using difference_type = std::ptrdiff_t;
    using pointer = Member*;
    using reference = Member&;

    Iterator() = default;
    Iterator(Member* member, int remaining) : member_(member), remaining_(remaining) {}

    Member& operator*() const { return *member_; }
    Member* operator->() const { return member_; }
    Iterator& operator++() {
      member_ = Next(*member_);
      --remaining_;
      return *this;
    }
    Iterator operator++(int) {
      const Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return remaining_ == other.remaining_; }

   private:
    Member* member_ = nullptr;
    int remaining_ = 0;
  };

  Iterator begin() const { return {newest_, count_}; }
  Iterator end() const { return {}; }
  int GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  void Add(Member& member) {
    Next(member) = newest_ != nullptr ? Next(*newest_) : &member;
    if (newest_ != nullptr) Next(*newest_) = &member;
    newest_ = &member;
    ++count_;
  }

  /// Makes walks start one member later.
  void Advance() {
    if (newest_ != nullptr) newest_ = Next(*newest_);
  }

  /// The members in the order of a walk, in an array that belongs to `memory`.
  std::span<Member*> ToArray(NOXMABHLRMemoryManager& memory) const {
    if (IsEmpty()) return {};
    const std::span<Member*> array = memory.NewArray<Member*>(count_);
    auto slot = array.begin();
    for (Member& member : *this) *slot++ = &member;
    return array;
  }

 private:
  static Member*& Next(NOXMABHLRRingLink<Member>& link) { return link.nextInRing_; }

  Member* newest_ = nullptr;
  int count_ = 0;
};
