#pragma once

#include <span>

#include "math/linear/sort/sort_key.h"

// These sort in ascending order of the first key column alone. They are not stable, but the order of equal keys is the
// same on every platform. They allocate nothing.

/// Moves the records, whose columns are doubles. `scratch` is room for one record.
void NOXMABMathSortRecords(const NOXMABMathSortKey& key, void* records, int count, void* scratch);

/// Sorts `numbers`, each of which, less `base`, is the number of a record of doubles.
void NOXMABMathSortIndexArray(const NOXMABMathSortKey& key, const void* records, std::span<int> numbers, int base);

/// Sort the order fields of records of doubles, and of integers, by the keys of the records that they name.
void NOXMABMathSortIndices(const NOXMABMathSortKey& key, void* records, int count, int base);
void NOXMABMathSortIntIndices(const NOXMABMathSortKey& key, void* records, int count, int base);
