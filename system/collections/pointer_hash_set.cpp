/*
 * Keeps pointers in a dense node array, threaded into hash chains that share one malloc block with
 * it. `LinkTo` is the centre: it answers the link where an item hangs or would be hung, so
 * insertion, removal and look-up all build on the same search. `Insert` and `Remove` may call
 * `Rehash`, which replaces the block, so node pointers and links must not be kept across a call
 * that changes the set.
 */
#include "system/collections/pointer_hash_set.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "system/core/internal_error.h"

namespace {

constexpr int kMinInitialBuckets = 11;

// A set of at least so many items shrinks when it has more than so many buckets for each.
constexpr int kMinCountToShrink = 12;
constexpr std::int64_t kSparseRatio = 3;
constexpr double kRoomAfterShrinking = 1.1;

}  // namespace

// Divides by the pointer alignment because the low bits of aligned addresses are zero. With 8-byte
// pointers, 0x1000 and 0x1008 give 512 and 513.
std::uint32_t NOXMABVYXPointerHashSet::HashAddress(void* item) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item) / alignof(void*));
}

std::uint32_t NOXMABVYXPointerHashSet::IsSameAddress(void* first, void* second) { return first == second ? 1 : 0; }

NOXMABVYXPointerHashSet::NOXMABVYXPointerHashSet(int expectedCount, PointerHashFunction hash, EqualFunction equal)
    : hash_(hash), equal_(equal) {
  Require(Rehash(std::max(expectedCount, kMinInitialBuckets)));
}

NOXMABVYXPointerHashSet::~NOXMABVYXPointerHashSet() { std::free(chains_); }

NOXMABVYXPointerHashSet::Node** NOXMABVYXPointerHashSet::LinkTo(void* item) const {
  Node** link = ChainOf(hash_(item));
  while (*link != nullptr && equal_((*link)->item, item) == 0) link = &(*link)->next;
  return link;
}

void NOXMABVYXPointerHashSet::Append(void* item, Node** chainEnd) {
  nodes_[count_] = {item, nullptr};
  *chainEnd = &nodes_[count_++];
}

NOXMABVYXPointerHashSet::Insertion NOXMABVYXPointerHashSet::Insert(void* item) {
  Node** link = LinkTo(item);
  if (*link != nullptr) return Insertion::kPresent;
  // The node array has one slot for each chain, so it is full at this point. Rehashing frees the
  // block that `link` points into, hence the new search instead of an append.
  if (count_ == bucketCount_) return Rehash(0) ? Insert(item) : Insertion::kNoMemory;
  Append(item, link);
  return Insertion::kInserted;
}

void* NOXMABVYXPointerHashSet::Remove(void* item) {
  Node** link = LinkTo(item);
  Node* node = *link;
  if (node == nullptr) return nullptr;
  void* stored = node->item;
  *link = node->next;

  // The last node fills the gap to keep the array dense: removing index 1 of 4 items moves index 3
  // there. The removed node is already out of its chain, so the search for the link to the last
  // node cannot run through it.
  const Node* last = &nodes_[--count_];
  if (node != last) {
    *LinkTo(last->item) = node;
    *node = *last;
  }
  // With 12 items this takes 37 or more buckets, and asks for 13 (12 * 1.1, cut off). If it fails,
  // the larger table simply stays in use.
  if (count_ >= kMinCountToShrink && kSparseRatio * count_ < bucketCount_) {
    Rehash(static_cast<int>(count_ * kRoomAfterShrinking));
  }
  return stored;
}

void NOXMABVYXPointerHashSet::Clear() {
  std::fill_n(chains_, bucketCount_, nullptr);
  count_ = 0;
}

bool NOXMABVYXPointerHashSet::Rehash(int size) {
  // Doubling in 64 bits cannot overflow before the limit is checked.
  const std::int64_t wanted = size < 1 ? std::int64_t{2} * bucketCount_ : std::max(size, count_);
  if (wanted > INT32_MAX) return false;
  const std::uint32_t buckets = NextHashSize(static_cast<std::uint32_t>(wanted));
  void* storage = std::malloc(buckets * (sizeof(Node*) + sizeof(Node)));  // NOLINT(bugprone-sizeof-expression)
  if (storage == nullptr) return false;

  // Captured before `Clear` sets the count to 0. Adding the old nodes again in array order keeps
  // the index of each item.
  const std::span oldNodes(nodes_, count_);
  void* oldStorage = chains_;
  chains_ = static_cast<Node**>(storage);
  nodes_ = reinterpret_cast<Node*>(chains_ + buckets);
  bucketCount_ = static_cast<int>(buckets);
  Clear();
  for (const Node& node : oldNodes) Append(node.item, LinkTo(node.item));
  std::free(oldStorage);
  return true;
}

void* NOXMABVYXPointerHashSet::Find(void* item) const {
  const Node* node = FindNode(item);
  return node != nullptr ? node->item : nullptr;
}

// A chain mixes all hashes with the same remainder, so the full hash is compared. Null items are
// passed over, since null means that nothing was found.
void* NOXMABVYXPointerHashSet::FirstWithHash(const Node* node, std::uint32_t hash) const {
  for (; node != nullptr; node = node->next) {
    if (node->item != nullptr && hash_(node->item) == hash) return node->item;
  }
  return nullptr;
}

void* NOXMABVYXPointerHashSet::FindByHash(std::uint32_t hash) const { return FirstWithHash(*ChainOf(hash), hash); }

void* NOXMABVYXPointerHashSet::NextWithSameHash(void* item) const {
  const Node* node = FindNode(item);
  return node != nullptr ? FirstWithHash(node->next, hash_(item)) : nullptr;
}

// Searches for the position anew each time, so an item that was removed in the meantime answers
// null, just like the last one.
void* NOXMABVYXPointerHashSet::Next(void* item) const {
  if (item == nullptr) return GetAt(0);
  const Node* node = FindNode(item);
  return node != nullptr ? GetAt(static_cast<int>(node - nodes_) + 1) : nullptr;
}
