#include "math/linear/sort/record_sort.h"

#include "math/linear/sort/quicksort.h"
#include "math/linear/sort/record_table.h"

namespace {

struct WholeRecords {
  RecordTable<double> table;
  int keyColumn;
  void* held;

  double Key(int i) const { return table.Column(i, keyColumn); }
  void Move(int from, int to) const { table.Copy(table.Record(from), table.Record(to)); }
  void Hold(int i) const { table.Copy(table.Record(i), held); }
  void Release(int i) const { table.Copy(held, table.Record(i)); }
};

struct RecordNumbers {
  RecordTable<double, const void> table;
  int keyColumn;
  std::span<int> numbers;
  int base;
  int held = 0;

  double Key(int i) const { return table.Column(numbers[i] - base, keyColumn); }
  void Move(int from, int to) const { numbers[to] = numbers[from]; }
  void Hold(int i) { held = numbers[i]; }
  void Release(int i) const { numbers[i] = held; }
};

template <class Number>
struct OrderFields {
  RecordTable<Number> table;
  int keyColumn;
  int held = 0;

  Number Key(int i) const { return table.Column(table.RecordAt(i), keyColumn); }
  void Move(int from, int to) const { table.SetRecordAt(to, table.RecordAt(from)); }
  void Hold(int i) { held = table.RecordAt(i); }
  void Release(int i) const { table.SetRecordAt(i, held); }
};

int FirstKeyColumn(const NOXMABMathSortKey& key) { return key.GetKeyColumns().front(); }

}  // namespace

void NOXMABMathSortRecords(const NOXMABMathSortKey& key, void* records, int count, void* scratch) {
  Quicksort(WholeRecords{{key, records}, FirstKeyColumn(key), scratch}).Sort(count);
}

void NOXMABMathSortIndexArray(const NOXMABMathSortKey& key, const void* records, std::span<int> numbers, int base) {
  Quicksort(RecordNumbers{{key, records}, FirstKeyColumn(key), numbers, base}).Sort(static_cast<int>(numbers.size()));
}

void NOXMABMathSortIndices(const NOXMABMathSortKey& key, void* records, int count, int base) {
  Quicksort(OrderFields<double>{{key, records, base}, FirstKeyColumn(key)}).Sort(count);
}

void NOXMABMathSortIntIndices(const NOXMABMathSortKey& key, void* records, int count, int base) {
  Quicksort(OrderFields<std::int32_t>{{key, records, base}, FirstKeyColumn(key)}).Sort(count);
}
