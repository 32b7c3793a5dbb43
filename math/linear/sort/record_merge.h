#pragma once

#include "math/linear/sort/sort_key.h"

/// As a tie column: records with equal keys are all kept, those of the first run first.
inline constexpr int kKeepEqualRecords = -1;

/// Merge two runs of records of doubles, and of integers, in place, and answer how many records are kept.
///
/// The first `firstCount` order fields list one run and the next `secondCount` the other, each sorted by all keys;
/// either may be empty. Where the runs meet with equal keys, only the record with the greater value in `tieColumn` is
/// kept, or the first run's. The kept records end up at the front, and their order fields list them in merged order.
/// `linkField` is the position of a 32-bit word in each record that serves as scratch.
int NOXMABMathMergeRecordRuns(const NOXMABMathSortKey& key, void* records, int firstCount, int secondCount,
                              int tieColumn, int base, int linkField);
int NOXMABMathMergeIntRecordRuns(const NOXMABMathSortKey& key, void* records, int firstCount, int secondCount,
                                 int tieColumn, int base, int linkField);
