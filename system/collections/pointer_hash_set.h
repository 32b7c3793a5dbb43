#pragma once

#include <cstdint>

#include "system/collections/collection_root.h"

/// A chained hash set of pointers in one block, which grows and shrinks. Items are kept in the order of insertion,
/// except that a removal moves the last one into the gap. Look-ups answer the stored item, or null.
class NOXMABVYXPointerHashSet {
 public:
  /// Answers non-zero for equal items.
  using EqualFunction = std::uint32_t (*)(void* first, void* second);

  enum class Insertion { kNoMemory = -1, kPresent = 0, kInserted = 1 };

  struct Node {
    void* item;
    Node* next;
  };

  static std::uint32_t HashAddress(void* item);
  static std::uint32_t IsSameAddress(void* first, void* second);

  /// Raises the internal error when there is no memory.
  explicit NOXMABVYXPointerHashSet(int expectedCount, PointerHashFunction hash = HashAddress,
                                   EqualFunction equal = IsSameAddress);
  NOXMABVYXPointerHashSet(const NOXMABVYXPointerHashSet&) = delete;
  NOXMABVYXPointerHashSet& operator=(const NOXMABVYXPointerHashSet&) = delete;
  ~NOXMABVYXPointerHashSet();

  int Count() const { return count_; }
  int BucketCount() const { return bucketCount_; }
  /// Null unless `index` is from 0 to `Count() - 1`.
  void* GetAt(int index) const { return index >= 0 && index < count_ ? nodes_[index].item : nullptr; }
  const Node* End() const { return nodes_ + count_; }

  Insertion Insert(void* item);
  void* Remove(void* item);
  void Clear();
  /// Changes to at least `size` buckets (twice as many for 0), and never too few for the items.
  /// False, with the set unchanged, when there is no memory.
  bool Rehash(int size);

  const Node* FindNode(void* item) const { return *LinkTo(item); }
  void* Find(void* item) const;
  void* FindByHash(std::uint32_t hash) const;
  void* NextWithSameHash(void* item) const;
  /// The item stored after `item`; the first for null.
  void* Next(void* item) const;

 private:
  Node** ChainOf(std::uint32_t hash) const { return chains_ + hash % bucketCount_; }
  /// The link to the node of an equal item, or the null link that ends its chain.
  Node** LinkTo(void* item) const;
  void* FirstWithHash(const Node* node, std::uint32_t hash) const;
  void Append(void* item, Node** chainEnd);

  PointerHashFunction hash_;
  EqualFunction equal_;
  Node** chains_ = nullptr;
  Node* nodes_ = nullptr;  ///< As many as there are chains, behind them in the same block.
  int bucketCount_ = 0;
  int count_ = 0;
};
