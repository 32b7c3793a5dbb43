#pragma once

#include <cstddef>
#include <functional>
#include <vector>

/// Any source of blocks, as the driver sees it.
struct DrivenAllocator {
  std::function<void*(std::size_t bytes)> allocate = {};
  std::function<void(void* block, std::size_t bytes)> free = {};
  /// Optional; keeps the bytes that fit.
  std::function<void*(void* block, std::size_t oldBytes, std::size_t newBytes)> resize = {};
  /// Optional; ends the life of every block.
  std::function<void()> releaseAll = {};
  /// Optional; must leave the live blocks alone.
  std::function<void()> trim = {};
  /// The sizes to ask for.
  std::vector<std::size_t> sizes = {1, 7, 8, 9, 24, 100, 280, 281, 288, 289, 1000, 5000};
};

/// Allocates, resizes, frees and releases at random, in waves that grow and shrink. Fails the test unless all blocks
/// are word-aligned, disjoint and keep their contents. Leaves no block live.
void DriveAllocator(const DrivenAllocator& allocator, unsigned seed, int steps = 20000);
