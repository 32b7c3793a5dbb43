/*
 * Runs an allocator through a seeded random mix of operations while keeping its own record of the
 * live blocks. A block enters through Adopt, which checks it, fills it with one byte value and
 * records it, and leaves through DropOne, which checks that the fill survived. The vector serves
 * random picks and the map serves overlap checks, so both must change together.
 */
#include "tests/system/allocator_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>

namespace {

constexpr int kWaveSteps = 2500;

class Driver {
 public:
  Driver(const DrivenAllocator& allocator, unsigned seed) : allocator_(allocator), random_(seed) {}

  void Step(bool growing) {
    // Out of 100 draws a growing wave allocates about 70 times and a shrinking one 25; a quarter
    // of the others resize where that is offered.
    if (blocks_.empty() || Below(100) < (growing ? 70 : 25)) {
      const std::size_t bytes = AnySize();
      Adopt(allocator_.allocate(bytes), bytes);
    } else if (allocator_.resize && Below(4) == 0) {
      ResizeOne();
    } else {
      FreeOne();
    }
    if (allocator_.trim && Below(200) == 0) allocator_.trim();
    if (allocator_.releaseAll && Below(kWaveSteps) == 0) ReleaseAll();
  }

  void FreeAll() {
    while (!blocks_.empty()) FreeOne();
  }

 private:
  struct Block {
    char* start;
    std::size_t bytes;
    char fill;
  };

  std::size_t Below(std::size_t limit) { return random_() % limit; }
  std::size_t AnySize() { return allocator_.sizes[Below(allocator_.sizes.size())]; }

  static void ExpectFilled(const Block& block) {
    EXPECT_EQ(std::count(block.start, block.start + block.bytes, block.fill), block.bytes) << "contents were lost";
  }

  void Adopt(void* memory, std::size_t bytes) {
    const Block block{static_cast<char*>(memory), bytes, static_cast<char>(random_())};
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 8, 0U);
    // Live blocks are disjoint, so only the first one that ends after the new start can overlap.
    // With 100 to 108 live, a block at 108 skips it.
    const auto next = startsByEnd_.upper_bound(block.start);
    ASSERT_TRUE(next == startsByEnd_.end() || next->second >= block.start + bytes) << "blocks overlap";
    std::memset(memory, block.fill, bytes);
    startsByEnd_[block.start + bytes] = block.start;
    blocks_.push_back(block);
  }

  Block DropOne() {
    std::swap(blocks_[Below(blocks_.size())], blocks_.back());
    const Block block = blocks_.back();
    blocks_.pop_back();
    startsByEnd_.erase(block.start + block.bytes);
    ExpectFilled(block);
    return block;
  }

  void FreeOne() {
    const Block block = DropOne();
    allocator_.free(block.start, block.bytes);
  }

  void ResizeOne() {
    // The old range must leave the record first, as the resized block may lie over it.
    const Block old = DropOne();
    const std::size_t bytes = AnySize();
    auto* moved = static_cast<char*>(allocator_.resize(old.start, old.bytes, bytes));
    ExpectFilled({moved, std::min(old.bytes, bytes), old.fill});
    Adopt(moved, bytes);
  }

  // Contents are checked before the release, since afterwards the memory may no longer be read.
  void ReleaseAll() {
    while (!blocks_.empty()) DropOne();
    allocator_.releaseAll();
  }

  const DrivenAllocator& allocator_;
  std::mt19937 random_;
  std::vector<Block> blocks_;
  std::map<char*, char*> startsByEnd_;
};

}  // namespace

void DriveAllocator(const DrivenAllocator& allocator, unsigned seed, int steps) {
  Driver driver(allocator, seed);
  for (int step = 0; step < steps && !testing::Test::HasFailure(); ++step) driver.Step(step / kWaveSteps % 2 == 0);
  driver.FreeAll();
}
