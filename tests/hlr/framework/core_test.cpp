/*
 * Checks the storage beneath the framework: the memory manager, the ring, and the tables that find
 * values and objects by key. The ring and the association table are run side by side with a
 * standard container, by random steps from a fixed seed, so a failure repeats. Ring members and
 * the container's objects are cut from a memory manager and are not deleted one by one, whereas
 * those of the object table come from `new` and need `DeleteAll`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "hlr/framework/core/association_table.h"
#include "hlr/framework/core/object_container.h"
#include "hlr/framework/core/ring.h"

namespace {

TEST(MemoryManager, CutsBlocksFromGrowingChunksAndGivesThemAllBack) {
  NOXMABHLRMemoryManager memory("a name of thirty characters...");
  // The name is cut to its first 23 characters.
  EXPECT_STREQ(memory.GetName(), "a name of thirty charac");
  constexpr std::uint64_t kManager = sizeof(NOXMABHLRMemoryManager);
  constexpr std::uint64_t kFirst = NOXMABHLRMemoryManager::kFirstChunkWords * 8;
  constexpr std::uint64_t kLargest = NOXMABHLRMemoryManager::kLargestChunkWords * 8;
  // One byte more than a quarter of the largest chunk, the least size that gets a chunk of its
  // own. In the total below, 16 is the header and the 7 rounds that odd byte up to a whole word.
  constexpr std::size_t kLarge = kLargest / 4 + 1;
  constexpr std::uint64_t kOneChunk = kManager + kFirst;
  constexpr std::uint64_t kWithLarge = kOneChunk + 16 + kLarge + 7;
  // Bytes asked, then what the manager holds. Small blocks share the first chunk, whose header takes two words; a
  // large block gets a chunk of its own, and the small ones go on in theirs. A block that does not fit the rest of a
  // chunk opens the next, of twice the size, or as large as the block needs.
  const std::vector<std::pair<std::size_t, std::uint64_t>> steps = {
      {1, kOneChunk},
      {8, kOneChunk},
      {9, kOneChunk},
      {kLarge, kWithLarge},
      {kFirst - 16 - 4 * 8, kWithLarge},
      {1, kWithLarge + 2 * kFirst},
      {kLargest / 4, kWithLarge + 2 * kFirst + 16 + kLargest / 4},
      {kLargest / 4, kWithLarge + 2 * kFirst + 2 * (16 + kLargest / 4)}};
  // The fifth step fills the first chunk exactly: 1, 8 and 9 bytes took 8, 8 and 16, which are the
  // 4 * 8 taken off along with the header. One byte more then has to open the second chunk.
  std::vector<char*> blocks;
  for (const auto& [bytes, total] : steps) {
    char* block = static_cast<char*>(memory.Allocate(bytes));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0U);
    std::fill_n(block, bytes, static_cast<char>('a' + blocks.size()));
    blocks.push_back(block);
    EXPECT_EQ(memory.GetByteCount(), total) << bytes << " bytes";
  }
  // Checked after the last block is cut, so that a block overlapping an earlier one shows as
  // letters written over.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(std::count(blocks[i], blocks[i] + steps[i].first, 'a' + i), static_cast<long>(steps[i].first));
  }
  memory.ReleaseAll();
  EXPECT_EQ(memory.GetByteCount(), kManager);
  // Even empty blocks have addresses of their own. The chunk they open has the first size again,
  // so the growth starts over after a release.
  EXPECT_NE(memory.Allocate(0), memory.Allocate(0));
  EXPECT_EQ(memory.GetByteCount(), kOneChunk);
}

TEST(Ring, AgreesWithARotatingQueue) {
  struct Member : NOXMABHLRRingLink<Member> {};
  NOXMABHLRMemoryManager memory(nullptr);
  NOXMABHLRRing<Member> ring;
  std::deque<Member*> expected;
  std::mt19937 random(1);
  for (int step = 0; step < 200; ++step) {
    ASSERT_TRUE(std::ranges::equal(ring.ToArray(memory), expected));
    // The front of the queue is the ring's current member. Adding steps on as well: the new member
    // goes in after the current one and becomes current, so B, A with C added reads C, A, B.
    if (!expected.empty()) std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    // The first step advances a ring that is still empty, which must do no harm.
    if (step == 0 || random() % 3 == 0) {
      ring.Advance();
    } else {
      expected.push_front(memory.New<Member>());
      ring.Add(*expected.front());
    }
  }
}

TEST(AssociationTable, AgreesWithAMapThroughSeveralRehashes) {
  for (const auto keys : {NOXMABHLRAssocTable::Keys::kIntegers, NOXMABHLRAssocTable::Keys::kAddresses}) {
    // Starting from two buckets, up to 3000 different keys force the table to grow several times.
    NOXMABHLRAssocTable table(2, keys);
    std::map<std::int64_t, std::int64_t> expected;
    std::mt19937_64 random(2);
    // The keys repeat, are negative too, and some differ only beyond the bits that are hashed.
    const auto randomKey = [&] { return static_cast<std::int64_t>(random() % 1000 + (random() % 3 << 40)) - 500; };
    for (std::int64_t value = 0; value < 5000; ++value) {
      const std::int64_t key = randomKey();
      // A key inserted again must give its latest value. Values start at 0, so -1 can mean that a
      // key is absent.
      table.Insert(key, expected[key] = value);
      const std::int64_t probe = randomKey();
      ASSERT_EQ(table.Find(probe), expected.contains(probe) ? expected[probe] : -1);
    }
  }
}

TEST(AssociationTable, TriplesItsBucketsWhenTheSeventhChunkIsNeeded) {
  NOXMABHLRAssocTable table(97, NOXMABHLRAssocTable::Keys::kIntegers);
  // Six chunks of 97 entries hold keys 0 to 581. Key 582 needs a seventh, and the table grows to
  // 293 buckets, the first prime above 3 * 97 = 291.
  for (int key = 0; key < 582; ++key) table.Insert(key, key);
  EXPECT_EQ(table.GetBucketCount(), 97U);
  table.Insert(582, 582);
  EXPECT_EQ(table.GetBucketCount(), 293U);
}

TEST(ObjectContainer, TellsApartAddressesWithEqualHashesAndKeepsTheFirstOfATag) {
  NOXMABHLRContainerObject container(3);
  // Neighbours differ in one high bit alone: 6 gives 24, and 7 gives 24 plus 2 to the 40th. Index
  // 0 gives the null address, which must work as a tag too.
  const auto address = [](std::uintptr_t i) { return reinterpret_cast<const void*>(8 * (i / 2) + (i % 2 << 40)); };
  std::vector<NOXMABHLRObject*> objects;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(container.Find(address(i)), nullptr);
    objects.push_back(container.GetMemoryManager().New<NOXMABHLRObject>(address(i), &container));
    // A second object with the same tag, which the lookups below must not return.
    container.GetMemoryManager().New<NOXMABHLRObject>(address(i), &container);
  }
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(container.Find(address(i)), objects[i]);
}

TEST(ObjectTable, DeletesTheObjectsOfACopy) {
  MABHashTabNOXMABHLRObject original(2);
  MABHashTabNOXMABHLRObject copy(2);
  for (int id = -5; id < 5; ++id) original.Insert(*new NOXMABHLRObject(id, nullptr));
  copy = original;
  std::ostringstream dump;
  copy.Find(-3)->Dump(dump, 0);
  // The address that follows differs from run to run, so the start of the line is all that is
  // compared.
  EXPECT_TRUE(dump.str().starts_with("  Object de jele : \t-3\t et d'adresse : "));
  copy.DeleteAll();
  EXPECT_EQ(copy.Size(), 0U);
}

}  // namespace
