/*
 * Counts heaps, blocks and bytes around the life of two private heaps, comparing each census with
 * one taken beforehand, so that heaps made elsewhere do not matter.
 */
#include "system/platform/private_heap.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

HeapCensus Difference(const HeapCensus& after, const HeapCensus& before) {
  return {after.heaps - before.heaps, after.blocks - before.blocks, after.bytes - before.bytes};
}

TEST(PrivateHeap, IsWalkedWhileItLivesAndTakesItsBlocksAlongWhenDestroyed) {
  const HeapCensus before = PrivateHeap::TakeCensus(1000);
  std::optional<PrivateHeap> heap(std::in_place);
  PrivateHeap other;
  void* block = heap->Allocate(100);
  heap->Allocate(1 << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(PrivateHeap::SizeOf(block), 100U);
  EXPECT_FALSE(other.Free(block));

  const HeapCensus grown = Difference(PrivateHeap::TakeCensus(1000), before);
  EXPECT_EQ(grown.heaps, 2);
  EXPECT_EQ(grown.blocks, 2);
  EXPECT_GT(grown.bytes, (1U << 20) + 100);

  EXPECT_TRUE(heap->Free(block));
  // The 1 MiB block was not freed by hand; the census must lose it with its heap, leaving just the
  // empty second heap.
  heap.reset();
  const HeapCensus left = Difference(PrivateHeap::TakeCensus(1000), before);
  EXPECT_EQ(left.heaps, 1);
  EXPECT_EQ(left.blocks, 0);
  EXPECT_EQ(PrivateHeap::TakeCensus(0).heaps, 0);
}

}  // namespace
