#pragma once

#include <span>

#include "system/memory/small_array.h"

/// Describes an array of records of equal width. A record is a row of columns, all doubles or all 32-bit integers. Only
/// the key columns are read as numbers, so the others may hold anything, such as addresses.
///
/// A record may have an order field: a 32-bit integer which, less a base, is the number of a record. Read from the
/// first record to the last, these fields list the records in some order without their having moved.
class NOXMABMathSortKey {
 public:
  NOXMABMathSortKey() = default;
  /// `width` is in columns. `keyColumns` has at least one, the most significant first. `orderField` counts 32-bit words
  /// from the start of a record.
  NOXMABMathSortKey(int width, std::span<const int> keyColumns, int orderField = 0)
      : width_(width), orderField_(orderField), keyColumns_(keyColumns.data(), keyColumns.size()) {}
  NOXMABMathSortKey(int width, int keyColumn, int orderField = 0)
      : NOXMABMathSortKey(width, {&keyColumn, 1}, orderField) {}

  int GetWidth() const { return width_; }
  int GetOrderField() const { return orderField_; }
  std::span<const int> GetKeyColumns() const { return {keyColumns_.data(), keyColumns_.size()}; }

 private:
  static constexpr std::size_t kInlineKeys = 8;

  int width_ = 0;
  int orderField_ = 0;
  SmallArray<int, kInlineKeys> keyColumns_;
};
