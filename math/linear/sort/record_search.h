#pragma once

#include <cstdint>

#include "math/linear/sort/sort_key.h"

/// Where a search makes its first guess. It changes the speed, never the answer. Any other value raises the internal
/// error.
enum class SearchStart { kInterpolated = 0, kFirst = 1, kLast = 2 };

// These search records that are sorted by all their keys, for a query in the shape of a record. They answer the
// position of the last record that is not greater than the query, or -1 when there is none.

int NOXMABMathLocateRecord(const NOXMABMathSortKey& key, const void* records, int count, const double* query,
                           SearchStart start);

/// The positions are those of the order fields, in records of doubles and of integers.
int NOXMABMathLocateIndexedRecord(const NOXMABMathSortKey& key, const void* records, int count, const double* query,
                                  int base, SearchStart start);
int NOXMABMathLocateIndexedIntRecord(const NOXMABMathSortKey& key, const void* records, int count,
                                     const std::int32_t* query, int base, SearchStart start);
