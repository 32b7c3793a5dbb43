#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "math/linear/sort/sort_key.h"

/// Borrowed records whose columns are `Number`s. `Memory` is `void`, or `const void` for reading alone. All access is
/// by bytes, because the caller's records are of another type.
template <class Number, class Memory = void>
class RecordTable {
 public:
  RecordTable(const NOXMABMathSortKey& key, Memory* records, int base = 0)
      : bytes_(static_cast<Byte*>(records)),
        recordSize_(key.GetWidth() * sizeof(Number)),
        orderField_(key.GetOrderField()),
        base_(base) {}

  Number Column(int record, int column) const { return Read<Number>(record, column); }
  std::int32_t Field(int record, int word) const { return Read<std::int32_t>(record, word); }
  void SetField(int record, int word, std::int32_t value) const {
    std::memcpy(Address(record) + word * sizeof value, &value, sizeof value);
  }

  /// The record that the order fields list at `position`.
  int RecordAt(int position) const { return Field(position, orderField_) - base_; }
  void SetRecordAt(int position, int record) const { SetField(position, orderField_, record + base_); }

  Memory* Record(int record) const { return Address(record); }
  void Copy(const void* from, void* to) const { std::memcpy(to, from, recordSize_); }

 private:
  using Byte = std::conditional_t<std::is_const_v<Memory>, const std::byte, std::byte>;

  Byte* Address(int record) const { return bytes_ + record * recordSize_; }
  template <class Value>
  Value Read(int record, int index) const {
    Value value;
    std::memcpy(&value, Address(record) + index * sizeof value, sizeof value);
    return value;
  }

  Byte* bytes_;
  std::size_t recordSize_;
  int orderField_;
  int base_;
};
