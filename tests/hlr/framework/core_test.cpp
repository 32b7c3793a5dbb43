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

TEST(MemoryManager, CountsWholeWordsAndGivesThemAllBack) {
  NOXMABHLRMemoryManager memory("a name of thirty characters...");
  EXPECT_STREQ(memory.GetName(), "a name of thirty charac");
  for (const auto& [bytes, total] : {std::pair{1, 72U}, {8, 96U}, {9, 128U}, {4000, 4144U}}) {
    std::fill_n(static_cast<char*>(memory.Allocate(bytes)), bytes, 'x');
    EXPECT_EQ(memory.GetByteCount(), total);
  }
  memory.ReleaseAll();
  EXPECT_EQ(memory.GetByteCount(), 48U);
}

TEST(Ring, AgreesWithARotatingQueue) {
  struct Member : NOXMABHLRRingLink<Member> {};
  NOXMABHLRMemoryManager memory(nullptr);
  NOXMABHLRRing<Member> ring;
  std::deque<Member*> expected;
  std::mt19937 random(1);
  for (int step = 0; step < 200; ++step) {
    ASSERT_TRUE(std::ranges::equal(ring.ToArray(memory), expected));
    if (!expected.empty()) std::rotate(expected.begin(), expected.begin() + 1, expected.end());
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
    NOXMABHLRAssocTable table(2, keys);
    std::map<std::int64_t, std::int64_t> expected;
    std::mt19937_64 random(2);
    // The keys repeat, are negative too, and some differ only beyond the bits that are hashed.
    const auto randomKey = [&] { return static_cast<std::int64_t>(random() % 1000 + (random() % 3 << 40)) - 500; };
    for (std::int64_t value = 0; value < 5000; ++value) {
      const std::int64_t key = randomKey();
      table.Insert(key, expected[key] = value);
      const std::int64_t probe = randomKey();
      ASSERT_EQ(table.Find(probe), expected.contains(probe) ? expected[probe] : -1);
    }
  }
}

TEST(AssociationTable, TriplesItsBucketsWhenTheSeventhChunkIsNeeded) {
  NOXMABHLRAssocTable table(97, NOXMABHLRAssocTable::Keys::kIntegers);
  for (int key = 0; key < 582; ++key) table.Insert(key, key);
  EXPECT_EQ(table.GetBucketCount(), 97U);
  table.Insert(582, 582);
  EXPECT_EQ(table.GetBucketCount(), 293U);
}

TEST(ObjectContainer, TellsApartAddressesWithEqualHashesAndKeepsTheFirstOfATag) {
  NOXMABHLRContainerObject container(3);
  const auto address = [](std::uintptr_t i) { return reinterpret_cast<const void*>(8 * (i / 2) + (i % 2 << 40)); };
  std::vector<NOXMABHLRObject*> objects;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(container.Find(address(i)), nullptr);
    objects.push_back(container.GetMemoryManager().New<NOXMABHLRObject>(address(i), &container));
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
  EXPECT_TRUE(dump.str().starts_with("  Object de jele : \t-3\t et d'adresse : "));
  copy.DeleteAll();
  EXPECT_EQ(copy.Size(), 0U);
}

}  // namespace
