/*
 * Checks the pointer containers mostly by random operations carried out twice, once on the
 * container and once on a standard container as the model, comparing as they go. Small integers
 * cast to pointers serve as items. The hash-based containers run under a hash that spreads the
 * items and under one that puts them all in one bucket. Further tests pin exact capacities, bucket
 * counts, orders and the dump text, and one limits the address space so that a copy fails.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "system/collections/hash_table.h"
#include "system/collections/pointer_array.h"
#include "system/collections/pointer_hash_set.h"
#include "system/platform/sanitizer.h"
#include "system/platform/system_info.h"
#include "tests/system/own_process.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using Items = std::vector<void*>;
using Insertion = NOXMABVYXPointerHashSet::Insertion;

// The pointers are made from numbers and must never be dereferenced; number 0 gives null.
void* Item(std::uintptr_t number) { return reinterpret_cast<void*>(number); }
std::uint32_t NumberOf(void* item) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item)); }
std::uint32_t ConstantHash(void*) { return 7; }
int Differ(void* first, void* second) { return static_cast<int>(NumberOf(first) - NumberOf(second)); }

constexpr PointerHashFunction kHashes[] = {NumberOf, ConstantHash};

Items ItemsOf(const NOXMABRawCollPV& array) { return {array.begin(), array.end()}; }
NOXMABRawCollPV ArrayOf(const Items& items) { return {items.data(), static_cast<int>(items.size())}; }

Items ItemsOf(const NOXMABHashTable& table) {
  Items items;
  for (NOXMABHashTableIterator place(table); place.Next() != nullptr;) items.push_back(table.GetAt(place));
  return items;
}

TEST(PointerArray, AgreesWithAVector) {
  std::mt19937 random(1);
  NOXMABRawCollPV array;
  Items model;
  for (int step = 0; step < 5000; ++step) {
    void* item = Item(random() % 12);
    const int size = array.Size();
    // A gap counts from 0 to size and a span never runs past the end, so the model's iterators
    // stay valid; the array itself counts positions from 1.
    const int gap = static_cast<int>(random() % (size + 1));
    const int span = static_cast<int>(random() % (size - gap + 1));
    const auto found = std::find(model.begin(), model.end(), item);
    const int index = found != model.end() ? static_cast<int>(found - model.begin()) + 1 : 0;
    ASSERT_EQ(array.Occurrences(item), std::count(model.begin(), model.end(), item));
    switch (random() % 7) {
      case 0:
        array.Append(item);
        model.push_back(item);
        break;
      case 1:
        array.InsertAt(gap + 1, item);
        model.insert(model.begin() + gap, item);
        break;
      case 2:
        ASSERT_EQ(array.Remove(item), index);
        if (index != 0) model.erase(found);
        break;
      case 3:
        ASSERT_EQ(array.RemoveRange(gap + 1, span), span);
        model.erase(model.begin() + gap, model.begin() + gap + span);
        break;
      case 4:
        array.ResizeFill(gap + 3, item);
        model.resize(gap + 3, item);
        break;
      case 5:
        ASSERT_EQ(array.RemoveNulls(), std::erase(model, nullptr));
        break;
      default:
        // The array is its own source here, so growing must not lose the elements still to be
        // copied.
        array.AppendAll(array);
        model.resize(2 * size);
        std::copy_n(model.begin(), size, model.begin() + size);
    }
    ASSERT_EQ(ItemsOf(array), model);
  }
}

TEST(PointerArray, GrowsByDoublingAndWorksOnWholeLists) {
  NOXMABRawCollPV array;
  std::set<int> capacities;
  for (int count = 0; count < 20; ++count) {
    array.Append(nullptr);
    capacities.insert(array.Capacity());
  }
  EXPECT_THAT(capacities, ElementsAre(4, 8, 16, 32));

  void *a = Item(8), *b = Item(16), *c = Item(24);
  array = ArrayOf({a, b, a, c, b, a});
  NOXMABRawCollPV duplicates;
  NOXMABRawCollPV common;
  // The first of equal items stays and later ones go to the other array in order: from a b a c b
  // a, the third, fifth and sixth.
  EXPECT_EQ(array.RemoveDuplicates(&duplicates), 3);
  EXPECT_THAT(ItemsOf(array), ElementsAre(a, b, c));
  EXPECT_THAT(ItemsOf(duplicates), ElementsAre(a, b, a));
  array.Intersect(duplicates, common);
  EXPECT_EQ(common.Compare(ArrayOf({a, b})), 0);
  EXPECT_EQ(common.Compare(array, nullptr), -1);
  // The first difference is c against a at the third position, 24 - 8 = 16.
  EXPECT_EQ(array.Compare(duplicates, Differ), 16);
  // Each listed item takes away one occurrence, so of a b a one a stays.
  EXPECT_EQ(duplicates.RemoveList(array), 2);
  EXPECT_EQ(array.RemoveList(array), 3);
  EXPECT_EQ(array.Capacity(), 0);
}

TEST(HashTable, AgreesWithASet) {
  for (const PointerHashFunction hash : kHashes) {
    std::mt19937 random(2);
    NOXMABHashTable table(hash, Differ, 20);
    std::set<void*> model;
    for (int step = 0; step < 3000; ++step) {
      // Null is left out because Locate and Remove return it for a missing item.
      void* item = Item(1 + random() % 60);
      ASSERT_EQ(table.Locate(item), model.contains(item) ? item : nullptr);
      // Runs of 300 steps alternate: four in five insert, then all remove, which drains the table.
      if (random() % 10 < (step / 300 % 2 == 0 ? 8U : 0U)) {
        ASSERT_EQ(table.Insert(item), model.insert(item).second);
      } else {
        ASSERT_EQ(table.Remove(item), model.erase(item) != 0 ? item : nullptr);
      }
      std::set<std::uint32_t> usedBuckets;
      // A request for 20 buckets gives 23. Every item beyond the first in its bucket counts as a
      // collision, so under the constant hash n items give n - 1.
      for (void* stored : model) usedBuckets.insert(hash(stored) % 23);
      ASSERT_EQ(table.GetCollisionCount(), model.size() - usedBuckets.size());
      if (step % 20 == 0) {
        ASSERT_THAT(ItemsOf(table), UnorderedElementsAreArray(model));
      }
    }
  }
}

TEST(HashTable, CopiesSearchesAndDumps) {
  NOXMABHashTable table(NumberOf, Differ, 4);
  for (const int number : {6, 1, 3}) table.Insert(Item(number));
  const NOXMABHashTable& same = table;
  table = same;
  // The walk goes bucket by bucket: 6 and 1 share bucket 1 of 5, and 3 follows in its own.
  EXPECT_EQ(ItemsOf(NOXMABHashTable(table)), (Items{Item(6), Item(1), Item(3)}));
  EXPECT_EQ(table.LocateByHash(1), Item(1));
  EXPECT_EQ(table.NextAfter(Item(1)), Item(3));
  void* found = nullptr;
  // The return value is the position in the walk counted from 1: 6 is even, so 1 comes second.
  EXPECT_EQ(table.FindFirst([](void* item) { return NumberOf(item) % 2; }, nullptr, &found), 2);
  EXPECT_EQ(found, Item(1));

  NOXMABHashTable larger(ConstantHash, Differ, 1);
  larger = table;
  larger.Insert(Item(9));
  EXPECT_TRUE(table.IsIncludedIn(larger) && larger.IsNotIncludedIn(table));
  NOXMABHashTable bucketless(NumberOf, Differ, 0);
  bucketless = table;
  // A table made without buckets finds nothing, even after an assignment from a filled one.
  EXPECT_EQ(bucketless.Locate(Item(1)), nullptr);

  std::ostringstream dump;
  table.Dump(dump);
  // Bucket numbers count from 1 here, so hash 1 shows as BUCKET[2]; 3 of 5 unused is 60% and 1 of
  // 3 in collision is 33.3333%.
  EXPECT_EQ(dump.str(),
            "NOXMABHashTable ( dimensionned to 5 buckets , with 3 unused ==> 60% )\n"
            "( containing 3 items , with 1 in collision ==> 33.3333% )\n"
            "\tEMPTY BUCKETS [1..1]\n\t==========\n"
            "\tBUCKET[2] has 2 items inside :\n"
            "\t\tITEM[1] == 0000000000000006\n\t==========\n\t\tITEM[2] == 0000000000000001\n\t==========\n"
            "\tEMPTY BUCKETS [3..3]\n\t==========\n"
            "\tBUCKET[4] has 1 items inside :\n\t\tITEM[3] == 0000000000000003\n"
            "\tEMPTY BUCKETS [5..5]\n");
}

TEST(HashTable, ACopyWithoutMemoryIsAnEmptyTable) {
  if (kSanitizerAllocator) GTEST_SKIP() << "the sanitizer needs its address space";
  InOwnProcess([] {
    NOXMABHashTable table(NumberOf, Differ, 1 << 24);
    table.Insert(Item(1));
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = UsedVirtualMemory() + (std::size_t{64} << 20);  // Less than the buckets take.
    setrlimit(RLIMIT_AS, &limit);
    NOXMABHashTable copy(table);
    // The limit must be lifted before the checks, which may allocate memory themselves.
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_AS, &limit);

    EXPECT_EQ(copy.BucketCount(), 0U);
    EXPECT_FALSE(copy.Insert(Item(2)));
    EXPECT_EQ(copy.Locate(Item(1)), nullptr);
    EXPECT_EQ(ItemsOf(copy), Items{});
  });
}

TEST(PointerHashSet, AgreesWithAVectorThatFillsGapsFromItsEnd) {
  for (const PointerHashFunction hash : kHashes) {
    std::mt19937 random(3);
    NOXMABVYXPointerHashSet set(3, hash);
    Items model;
    for (int step = 0; step < 3000; ++step) {
      void* item = Item(1 + random() % 100);
      const auto found = std::find(model.begin(), model.end(), item);
      const bool present = found != model.end();
      if (random() % 10 < (step / 500 % 2 == 0 ? 9U : 0U)) {
        ASSERT_EQ(set.Insert(item), present ? Insertion::kPresent : Insertion::kInserted);
        if (!present) model.push_back(item);
      } else {
        ASSERT_EQ(set.Remove(item), present ? item : nullptr);
        // The last item fills the gap; when the removed item is itself the last, this assigns it
        // to itself before it is dropped.
        if (present) *found = model.back();
        if (present) model.pop_back();
      }
      Items walked;
      for (void* next = set.Next(nullptr); next != nullptr; next = set.Next(next)) walked.push_back(next);
      ASSERT_EQ(walked, model);
    }
  }
}

TEST(PointerHashSet, GrowsWhenFullAndShrinksWhenSparse) {
  NOXMABVYXPointerHashSet small(3, ConstantHash);
  for (int number = 1; number <= 12; ++number) {
    small.Insert(Item(number));
    // Eleven items fill the 11 buckets, and the twelfth makes the set grow to 23.
    EXPECT_EQ(small.BucketCount(), number <= 11 ? 11 : 23);
  }
  EXPECT_EQ(small.NextWithSameHash(small.FindByHash(7)), Item(2));

  NOXMABVYXPointerHashSet large(41);
  for (int number = 1; number <= 15; ++number) large.Insert(Item(number));
  for (int number = 15; number >= 1; --number) {
    large.Remove(Item(number));
    // With 41 buckets, 14 items are still enough, but at 13, less than a third, the set shrinks to
    // 17 and stays there.
    EXPECT_EQ(large.BucketCount(), large.Count() >= 14 ? 41 : 17);
  }
}

}  // namespace
