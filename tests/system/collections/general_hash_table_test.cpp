/*
 * Holds the general hash tables against a standard map and a vector that models their index order.
 * Random operations run on both, and return values, indices and contents have to agree. Key 0
 * stands for no key: a walk starts and ends with it and a failed search returns it, so the random
 * keys begin above it. The later tests pin bucket counts and single edge cases.
 */
#include "system/collections/general_hash_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Five hash values for 300 keys force long chains.
std::uint32_t FewBuckets(HashKey key) { return static_cast<std::uint32_t>(key % 5); }

/// A standard map, and the keys in the order that the table keeps them: a removal moves the last key into the hole.
struct Truth {
  std::unordered_map<HashKey, HashKey> values;
  std::vector<HashKey> order;

  void Add(HashKey key, HashKey value) {
    // A key that is present keeps its old value and its place.
    if (values.emplace(key, value).second) order.push_back(key);
  }
  void Remove(HashKey key) {
    if (values.erase(key) == 0) return;
    // The search always succeeds, since values and order hold the same keys.
    auto place = std::find(order.begin(), order.end(), key);
    *place = order.back();
    order.pop_back();
  }
  std::int32_t IndexOf(HashKey key) const {
    const auto place = std::find(order.begin(), order.end(), key);
    return place != order.end() ? static_cast<std::int32_t>(place - order.begin()) : -1;
  }
};

TEST(GeneralHashTable, AgreesWithAStandardMapInContentAndOrder) {
  for (const HashKeyFunction hash : {HashKeyFunction{nullptr}, FewBuckets}) {
    SCOPED_TRACE(hash == nullptr ? "spread" : "crowded");
    NOXMABVYXHashTable keys(0, hash);
    Truth truth;
    std::mt19937 random(hash == nullptr ? 1 : 2);
    for (int step = 0; step < 6000; ++step) {
      const HashKey key = 8 * (1 + random() % 300);
      if (random() % 3 != 0) {
        EXPECT_EQ(keys.Insert(key), truth.values.contains(key) ? 0 : 1);
        truth.Add(key, 0);
      } else {
        // The table returns the index the key had before its removal, so the model must be asked
        // before it changes.
        EXPECT_EQ(keys.RemoveAndIndex(key), truth.IndexOf(key));
        truth.Remove(key);
      }
      ASSERT_EQ(keys.Count(), truth.values.size());
      EXPECT_EQ(keys.IndexOf(key), truth.IndexOf(key));
      EXPECT_EQ(keys.Find(key), truth.values.contains(key) ? key : 0);
    }
    std::vector<HashKey> walked;
    for (HashKey key = keys.NextKey(0); key != 0; key = keys.NextKey(key)) walked.push_back(key);
    EXPECT_EQ(walked, truth.order);
    // A count above the inline one shows that the run has taken the table through growth.
    EXPECT_GT(keys.BucketCount(), NOXMABVYXHashTableBase::kInlineBuckets);
  }
}

TEST(GeneralHashTable, CountsAndValuesAgreeWithAStandardMap) {
  NOXMABVYXHashTableWithCounter counts;
  NOXMABVYXHashTableWithAssoc values(100);
  std::unordered_map<HashKey, HashKey> expectedCounts, expectedValues;
  std::vector<HashKey> order;
  std::mt19937 random(3);
  for (int step = 0; step < 4000; ++step) {
    const HashKey key = 1 + random() % 500;
    // Must be read before the increment below, whose operator[] creates the key.
    const bool isNew = !expectedCounts.contains(key);
    if (isNew) order.push_back(key);
    const auto index = static_cast<std::int32_t>(std::find(order.begin(), order.end(), key) - order.begin());
    // The result 0 has two meanings: the key was new, or it sits at index 0.
    EXPECT_EQ(counts.AddOrIndex(key, 1), isNew ? 0 : index);
    ++expectedCounts[key];
    const HashKey value = random();
    EXPECT_EQ(values.Insert(key, value), isNew ? 1 : 0);
    // Insert leaves the value of a present key alone; SetValue is what replaces it.
    if (isNew) expectedValues[key] = value;
    if (random() % 4 == 0) {
      EXPECT_EQ(values.SetValue(key, value), 1);
      expectedValues[key] = value;
    }
  }
  for (const auto& [key, count] : expectedCounts) {
    EXPECT_EQ(counts.GetValue(key), count);
    HashKey value = 0;
    EXPECT_GE(values.IndexOf(key, &value), 0);
    EXPECT_EQ(value, expectedValues[key]);
  }
  EXPECT_EQ(values.GetValue(1000), 0U);
  EXPECT_EQ(values.SetValue(1000, 1), 0);
  EXPECT_EQ(values.IndexOf(0), -1);
}

TEST(GeneralHashTable, BucketCountsComeFromTheSmallPrimes) {
  const std::pair<std::int64_t, std::uint32_t> kPrimes[] = {{-5, 1}, {2, 2}, {19, 19}, {20, 23}, {62, 67}, {40, 41}};
  for (const auto& [minimum, prime] : kPrimes) EXPECT_EQ(NOXMABVYXHashTableBase::NextPrime(minimum), prime) << minimum;
  // A request for 10 still gives 31 buckets, although the next prime is 11; a request for 40 gives
  // 41.
  EXPECT_EQ(NOXMABVYXHashTable(10).BucketCount(), 31U);
  EXPECT_EQ(NOXMABVYXHashTable(40).BucketCount(), 41U);

  NOXMABVYXHashTable table(10);
  for (HashKey key = 1; key <= 31; ++key) table.Insert(8 * key);
  EXPECT_EQ(table.BucketCount(), 31U);
  // 31 keys fill the 31 buckets, and the next one makes them 67, the prime that follows twice 31.
  // The indices must survive this.
  table.Insert(8 * 32);
  EXPECT_EQ(table.BucketCount(), 67U);
  for (HashKey key = 1; key <= 32; ++key) EXPECT_EQ(table.IndexOf(8 * key), static_cast<std::int32_t>(key - 1));
}

TEST(GeneralHashTable, RemovalMovesTheLastEntryIntoTheHole) {
  NOXMABVYXHashTable table;
  EXPECT_EQ(table.NextKey(0), 0U);
  EXPECT_EQ(table.Insert(0), 0);
  table.Insert(16);
  EXPECT_EQ(table.RemoveAndIndex(16), 0) << "the only entry";
  EXPECT_EQ(table.Count(), 0U);
  for (HashKey key : {8, 16, 24}) table.Insert(key);
  EXPECT_EQ(table.Remove(8), 1);
  // Key 24 was last and moves into index 0, while 16 stays at 1.
  EXPECT_EQ(table.IndexOf(24), 0);
  EXPECT_EQ(table.IndexOf(16), 1);
  EXPECT_EQ(table.Remove(8), 0);
  // The default hash is the key shifted right by two, so 16 is found under 4.
  EXPECT_EQ(table.FindByHash(16 >> 2), 16U);
  table.Clear();
  EXPECT_EQ(table.Find(24), 0U);

  NOXMABVYXHashTableWithAssoc values;
  values.Insert(40, 7);
  values.Insert(48, 9);
  HashKey key = 0, value = 0;
  EXPECT_EQ(values.FindByHash(48 >> 2, &key, &value), 1);
  EXPECT_EQ(key, 48U);
  EXPECT_EQ(value, 9U);
  // This changes the key of the entry but not its bucket, so 48 becomes 56 without being rehashed.
  values.SetKeyAt(1, 56);
  EXPECT_EQ(values.IndexOf(56), -1) << "found only through the old key's bucket";
  EXPECT_EQ(values.InsertOrIndex(40, 1), 0);
  EXPECT_EQ(values.InsertOrIndex(64, 1), 0) << "added";

  auto* counts = new NOXMABVYXCountHashTable;
  for (int time = 0; time < 3; ++time) counts->Add(8, 1);
  EXPECT_EQ(counts->GetValue(8), 3U);
  delete counts;
  const std::int32_t a = 5, b = 5, c = 6;
  // The pointers differ but the numbers behind them are equal.
  EXPECT_NE(NOXMABVYXEqualInt32(&a, &b), 0);
  EXPECT_EQ(NOXMABVYXEqualInt32(&a, &c), 0);
  static_assert(NOXMABVYXHashTablesAvailable() == -1);
}

}  // namespace
