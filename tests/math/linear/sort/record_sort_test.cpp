/*
 * Checks the record sorts, searches and merges against the standard library, on records of doubles
 * and of ints. Seeded random records carry order fields that number them from `kBase`; the
 * functions under test either move the records or rewrite such numbers, and `AsListed` turns the
 * numbers back into a sequence to compare. Searches and merges need sorted input, which `SortRun`
 * prepares with `std::sort`, independently of the sorts under test. Payloads differ within a set,
 * so a comparison also shows where tied records landed.
 */
#include "math/linear/sort/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>

#include "math/linear/sort/record_merge.h"
#include "math/linear/sort/record_search.h"
#include "tests/support/geometry_checks.h"

namespace {

// Record numbers start here, so number 10 means index 0, and code that forgot to subtract the base
// would pick the wrong record.
constexpr int kBase = 10;

template <class Number>
struct Record {
  Number minor;
  Number major;
  Number payload;
  std::int32_t order;
  std::int32_t link;

  static constexpr int kPayloadColumn = 2;
  // Counted in 32-bit units from the start of the record: 3 * 8 / 4 = 6 for double, 3 * 4 / 4 = 3
  // for int. `order` must therefore directly follow the three numbers.
  static constexpr int kOrderField = 3 * sizeof(Number) / sizeof(std::int32_t);
  // The width counts Numbers and includes the two integer fields: 32 / 8 = 4 for double, 20 / 4 =
  // 5 for int. Column 1 is compared before column 0, as in `operator<`.
  static NOXMABMathSortKey Key() { return {sizeof(Record) / sizeof(Number), std::array{1, 0}, kOrderField}; }

  /// Leaves out the order and the link, which belong to the slot.
  bool operator==(const Record& other) const {
    return !(*this < other) && !(other < *this) && payload == other.payload;
  }
  bool operator<(const Record& other) const { return std::pair(major, minor) < std::pair(other.major, other.minor); }
};

template <class Number>
using Records = std::vector<Record<Number>>;

/// Their keys often tie and their payloads never; the order fields list them as they lie.
template <class Number>
Records<Number> RandomRecords(int count) {
  std::mt19937 random(count);
  const auto below = [&](int limit) { return static_cast<Number>(random() % limit); };
  Records<Number> records;
  for (int i = 0; i < count; ++i)
    records.push_back({below(3), below(count / 3 + 1) - 5, below(100) * count + i, i + kBase, 0});
  return records;
}

template <class Number>
Records<Number> AsListed(const Records<Number>& records) {
  Records<Number> listed;
  for (const auto& record : records) listed.push_back(records.at(record.order - kBase));
  return listed;
}

/// Makes the order fields from `first` up to `end` a sorted run.
template <class Number>
void SortRun(Records<Number>& records, int first, int end) {
  std::vector<int> order;
  for (int i = first; i < end; ++i) order.push_back(records[i].order);
  // The numbers index the whole vector, so a run may list records stored outside `first` to `end`;
  // the records themselves stay put.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return records[a - kBase] < records[b - kBase]; });
  for (int i = first; i < end; ++i) records[i].order = order[i - first];
}

template <class Number>
void ExpectSortedByFirstKey(const Records<Number>& sorted, const Records<Number>& original) {
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.major < b.major; }));
  EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), original.begin(), original.end()));
}

TEST(RecordSort, SortsRecordsNumbersAndOrderFieldsAlike) {
  for (const int count : {0, 1, 2, 14, 15, 100, 1000}) {
    SCOPED_TRACE(count);
    const Records<double> original = RandomRecords<double>(count);
    Records<double> moved = original;
    Record<double> scratch;
    NOXMABMathSortRecords(scratch.Key(), moved.data(), count, &scratch);
    ExpectSortedByFirstKey(moved, original);

    Records<double> listed = original;
    NOXMABMathSortIndices(scratch.Key(), listed.data(), count, kBase);
    // Equality includes the payload, so both sorts must also leave records with tied keys in the
    // same order.
    EXPECT_EQ(AsListed(listed), moved);

    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), kBase);
    NOXMABMathSortIndexArray(scratch.Key(), original.data(), numbers, kBase);
    for (int i = 0; i < count; ++i) EXPECT_EQ(numbers[i], listed[i].order);

    Records<int> integers = RandomRecords<int>(count);
    NOXMABMathSortIntIndices(Record<int>::Key(), integers.data(), count, kBase);
    ExpectSortedByFirstKey(AsListed(integers), integers);
  }
}

TEST(RecordSort, CopesWithLongReversedAndConstantArrays) {
  for (const double step : {-1, 0, 1}) {
    std::vector<double> values(200000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = step * static_cast<double>(i);
    double scratch = 0;
    NOXMABMathSortRecords({1, 0}, values.data(), static_cast<int>(values.size()), &scratch);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  }
}

template <class Number, class Locate>
void ExpectSearchesAgreeWithUpperBound(Locate locate) {
  for (const int count : {0, 1, 30, 900}) {
    Records<Number> records = RandomRecords<Number>(count);
    // A tenth of the keys lie so low that subtracting one from a positive key would overflow an
    // int.
    for (int i = 0; i < count / 10; ++i) records[i].major = INT_MIN;
    SortRun(records, 0, count);
    const Records<Number> sorted = AsListed(records);
    for (int k = -40; k < 5 * count / 3; ++k) {
      // Minors run from -1 to 3, beyond the records' 0 to 2 on both sides, and majors from INT_MIN
      // past the largest one. For k = 7 the query is minor 47 % 5 - 1 = 1 and major 7 / 5 = 1.
      const Number query[] = {static_cast<Number>((k + 40) % 5 - 1), static_cast<Number>(k < -35 ? INT_MIN : k / 5)};
      const auto after = std::upper_bound(sorted.begin(), sorted.end(), Record<Number>{query[0], query[1], 0, 0, 0});
      for (const SearchStart start : {SearchStart::kInterpolated, SearchStart::kFirst, SearchStart::kLast}) {
        // The expected index is -1 when there are no records or the query lies below the first.
        ASSERT_EQ(locate(Record<Number>::Key(), records.data(), count, query, kBase, start),
                  after - sorted.begin() - 1);
      }
    }
  }
}

TEST(RecordSearch, FindsTheLastRecordNotAboveTheQueryFromEveryStart) {
  ExpectSearchesAgreeWithUpperBound<double>(NOXMABMathLocateIndexedRecord);
  ExpectSearchesAgreeWithUpperBound<int>(NOXMABMathLocateIndexedIntRecord);
  const double values[] = {1, 3, 3, 5};
  EXPECT_EQ(NOXMABMathLocateRecord({1, 0}, values, 4, &values[1], SearchStart::kFirst), 2);
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABMathLocateRecord({1, 0}, values, 4, values, static_cast<SearchStart>(3)));
}

/// The union of two sorted runs, in which the greater payload wins where they meet.
template <class Number>
Records<Number> UnionOfRuns(const Records<Number>& first, const Records<Number>& second) {
  Records<Number> preferFirst, preferSecond;
  std::set_union(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(preferFirst));
  std::set_union(second.begin(), second.end(), first.begin(), first.end(), std::back_inserter(preferSecond));
  // Both unions have the same length and pair tied records by position. If the first run holds
  // payload 7 and the second 9 and 4 under one key, they give 7, 4 and 9, 4, and the result is 9,
  // 4.
  for (std::size_t i = 0; i < preferFirst.size(); ++i) {
    if (preferSecond[i].payload > preferFirst[i].payload) preferFirst[i] = preferSecond[i];
  }
  return preferFirst;
}

template <class Number, class Merge>
void ExpectMergesAgreeWithTheStandard(Merge merge) {
  using Row = Record<Number>;
  for (const auto& [firstCount, secondCount] : {std::pair(0, 0), {0, 4}, {5, 0}, {3, 3}, {40, 70}, {200, 150}}) {
    Records<Number> records = RandomRecords<Number>(firstCount + secondCount);
    // Makes each run list records stored in the other's part. With 3 and 3 the numbers become 15,
    // 11, 14 and 13, 12, 10.
    for (int i = 0; i < firstCount; i += 2) std::swap(records[i].order, records[records.size() - 1 - i / 2].order);
    SortRun(records, 0, firstCount);
    SortRun(records, firstCount, firstCount + secondCount);
    const Records<Number> listed = AsListed(records);
    const auto middle = listed.begin() + firstCount;
    const Records<Number> distinct = UnionOfRuns<Number>({listed.begin(), middle}, {middle, listed.end()});
    Records<Number> all;
    std::merge(listed.begin(), middle, middle, listed.end(), std::back_inserter(all));

    for (const int tieColumn : {kKeepEqualRecords, Row::kPayloadColumn}) {
      Records<Number> merged = records;
      // Cutting the vector to the returned count means the surviving records must lie within it,
      // or `at` in `AsListed` throws. The last argument is the position of `link`.
      merged.resize(merge(Row::Key(), merged.data(), firstCount, secondCount, tieColumn, kBase, Row::kOrderField + 1));
      EXPECT_EQ(AsListed(merged), tieColumn == kKeepEqualRecords ? all : distinct);
    }
  }
}

TEST(RecordMerge, MergesRunsAndDropsTheLesserOfEqualRecords) {
  ExpectMergesAgreeWithTheStandard<double>(NOXMABMathMergeRecordRuns);
  ExpectMergesAgreeWithTheStandard<int>(NOXMABMathMergeIntRecordRuns);
}

}  // namespace
