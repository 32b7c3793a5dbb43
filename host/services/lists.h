#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

/// Distinct pointers in the order of their insertion, with look-up in constant time. Null is a pointer like any other.
template <class Item>
class PointerList {
 public:
  PointerList() = default;
  PointerList(std::initializer_list<Item*> items) {
    for (Item* item : items) add(item);
  }

  /// Appends the item unless it is there already, and answers its index.
  int add(Item* item) {
    if (const int index = lookup(item); index >= 0) return index;
    reserve(count() + 1);
    items_.push_back(item);
    enter(count() - 1);
    return count() - 1;
  }

  void add(const PointerList& other) {
    reserve(count() + other.count());
    for (int i = 0; i < other.count(); ++i) add(other[i]);
  }

  /// The item's index, or -1.
  int lookup(const Item* item) const {
    if (table_.empty()) {
      const auto found = std::find(items_.begin(), items_.end(), item);
      return found == items_.end() ? kAbsent : static_cast<int>(found - items_.begin());
    }
    return table_[probe(item)];
  }

  bool contains(const Item* item) const { return lookup(item) >= 0; }
  int count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

  /// Null for an index outside the list.
  Item* operator[](int index) const { return index >= 0 && index < count() ? items_[index] : nullptr; }

  /// Adding invalidates iterators: walk a growing list by index.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  /// After this, adding cannot fail until the list holds `total` items.
  void reserve(int total) {
    const std::size_t room = std::bit_ceil(static_cast<std::size_t>(std::max(total, kSearchedInTurn)));
    items_.reserve(room);
    if (room > kSearchedInTurn && table_.size() < 2 * room) rebuild_table(2 * room);
  }

  void clear() { *this = PointerList(); }

 private:
  static constexpr int kAbsent = -1;
  static constexpr int kSearchedInTurn = 16;

  /// The place in the table that holds the item's index, or else the free place where it would go.
  std::size_t probe(const Item* item) const {
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    const std::size_t mask = table_.size() - 1;
    std::size_t place =
        (reinterpret_cast<std::uintptr_t>(item) * kGoldenRatio) >> std::countl_zero<std::uint64_t>(mask);
    while (table_[place] != kAbsent && items_[table_[place]] != item) place = (place + 1) & mask;
    return place;
  }

  void enter(int index) {
    if (!table_.empty()) table_[probe(items_[index])] = index;
  }

  void rebuild_table(std::size_t size) {
    table_ = std::vector<int>(size, kAbsent);
    for (int index = 0; index < count(); ++index) enter(index);
  }

  std::vector<Item*> items_;
  std::vector<int> table_;  ///< Indices, by open addressing; at most half full. Empty while the list is short.
};

class ENTITY;

using ENTITY_LIST = PointerList<ENTITY>;
using VOID_LIST = PointerList<void>;
using NOXvoid_ptr_array = std::vector<void*>;
using NOXint_array = std::vector<int>;
