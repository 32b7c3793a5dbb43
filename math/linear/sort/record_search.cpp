#include "math/linear/sort/record_search.h"

#include <algorithm>
#include <bit>

#include "math/geometry/vectors/constants.h"
#include "math/linear/sort/record_table.h"
#include "system/core/internal_error.h"

namespace {

constexpr int kInterpolationSteps = 2;
constexpr int kLongestWithoutInterpolation = 64;
constexpr int kLongestForUnitStep = 31;
constexpr double kSmallestKeyGap = 1e-38;

/// The largest value that does not count as equal to `key`. A double holds every integer key, and one less.
double JustBelow(double key) { return (key >= 0 ? 1 - kMathEpsilon : 1 + kMathEpsilon) * key - kSmallestKeyGap; }
double JustBelow(std::int32_t key) { return key - 1.0; }

/// Finds the last position from `first` to `last` whose key is at most `query`, or the one before `first`.
template <class KeyAt>
class ColumnSearch {
 public:
  ColumnSearch(KeyAt keyAt, double query, int first, int last)
      : keyAt_(keyAt), query_(query), atMost_(first - 1), above_(last + 1) {}

  int Find(SearchStart start) {
    if (!IsSettled()) Gallop(Probe(Guess(start)));
    while (!IsSettled()) Probe(atMost_ + (above_ - atMost_) / 2);
    return atMost_;
  }

 private:
  bool IsSettled() const { return above_ - atMost_ <= 1; }

  /// Narrows the range, and tells whether the answer is `position` or lies after it.
  bool Probe(int position) {
    const bool isAtMost = keyAt_(position) <= query_;
    (isAtMost ? atMost_ : above_) = position;
    return isAtMost;
  }

  int Guess(SearchStart start) {
    if (start == SearchStart::kLast) return above_ - 1;
    int guess = atMost_ + 1;
    for (int step = 0; start == SearchStart::kInterpolated && step < kInterpolationSteps; ++step) {
      const int first = atMost_ + 1;
      const int last = above_ - 1;
      if (last - first <= kLongestWithoutInterpolation || !(keyAt_(last) > keyAt_(first))) break;
      const double fraction = (query_ - keyAt_(first)) / (keyAt_(last) - keyAt_(first));
      guess = fraction > 0 ? first + static_cast<int>((last - first) * std::min(fraction, 1.0)) : first;
      Probe(guess);
    }
    return guess;
  }

  /// Walks away from the guess in doubling steps, until one passes the answer.
  void Gallop(bool upwards) {
    const unsigned distance = above_ - atMost_ - 1;
    std::int64_t step = distance > kLongestForUnitStep ? 1 << ((std::bit_width(distance) + 1) / 2) : 1;
    for (; step < above_ - atMost_; step *= 2) {
      if (Probe(static_cast<int>(upwards ? atMost_ + step : above_ - step)) != upwards) return;
    }
  }

  KeyAt keyAt_;
  double query_;
  int atMost_;
  int above_;
};

/// `valueAt(position, column)` reads the sorted records.
template <class Number, class ValueAt>
int Locate(const NOXMABMathSortKey& key, int count, const Number* query, SearchStart start, ValueAt valueAt) {
  Require(start == SearchStart::kInterpolated || start == SearchStart::kFirst || start == SearchStart::kLast);
  // From `first` to `last` the records equal the query in all the keys seen so far.
  int first = 0;
  int last = count - 1;
  const std::span<const int> columns = key.GetKeyColumns();
  for (std::size_t k = 0; k < columns.size() && first <= last; ++k) {
    const auto keyAt = [&](int position) -> double { return valueAt(position, columns[k]); };
    const Number wanted = query[columns[k]];
    last = ColumnSearch(keyAt, wanted, first, last).Find(start);
    if (k + 1 < columns.size()) first = ColumnSearch(keyAt, JustBelow(wanted), first, last).Find(start) + 1;
  }
  return last;
}

template <class Number>
int LocateIndexed(const NOXMABMathSortKey& key, const void* records, int count, const Number* query, int base,
                  SearchStart start) {
  const RecordTable<Number, const void> table(key, records, base);
  return Locate(key, count, query, start,
                [&](int position, int column) { return table.Column(table.RecordAt(position), column); });
}

}  // namespace

int NOXMABMathLocateRecord(const NOXMABMathSortKey& key, const void* records, int count, const double* query,
                           SearchStart start) {
  const RecordTable<double, const void> table(key, records);
  return Locate(key, count, query, start, [&](int record, int column) { return table.Column(record, column); });
}

int NOXMABMathLocateIndexedRecord(const NOXMABMathSortKey& key, const void* records, int count, const double* query,
                                  int base, SearchStart start) {
  return LocateIndexed(key, records, count, query, base, start);
}

int NOXMABMathLocateIndexedIntRecord(const NOXMABMathSortKey& key, const void* records, int count,
                                     const std::int32_t* query, int base, SearchStart start) {
  return LocateIndexed(key, records, count, query, base, start);
}
