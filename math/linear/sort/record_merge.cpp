#include "math/linear/sort/record_merge.h"

#include <compare>

#include "math/linear/sort/integer_functions.h"
#include "math/linear/sort/record_table.h"

namespace {

/// The order fields are still being read while the merged order grows, so that is built in the link fields. The link of
/// slot k names the record at merged position k; in a slot beyond those, it names the merged position of the slot's own
/// record. A link is stored as 1 more than what it names, and negated when the slot's record is dropped.
template <class Number>
class RunMerger {
 public:
  RunMerger(const NOXMABMathSortKey& key, void* records, int tieColumn, int base, int linkField)
      : table_(key, records, base), keyColumns_(key.GetKeyColumns()), tieColumn_(tieColumn), linkField_(linkField) {}

  int Merge(int firstCount, int secondCount) {
    for (int slot = 0; slot < firstCount + secondCount; ++slot) SetLink(slot, 0, false);
    Interleave(firstCount, firstCount + secondCount);
    FillDroppedSlots();
    for (int position = 0; position < keptCount_; ++position) table_.SetRecordAt(position, Link(position));
    return keptCount_;
  }

 private:
  int Link(int slot) const { return NOXMABMathIntAbs(table_.Field(slot, linkField_)) - 1; }
  bool IsDropped(int slot) const { return table_.Field(slot, linkField_) < 0; }
  void SetLink(int slot, int link, bool dropped) { table_.SetField(slot, linkField_, dropped ? -link - 1 : link + 1); }
  void Relink(int slot, int link) { SetLink(slot, link, IsDropped(slot)); }

  std::partial_ordering Compare(int a, int b) const {
    for (const int column : keyColumns_) {
      if (const auto order = table_.Column(a, column) <=> table_.Column(b, column); std::is_neq(order)) return order;
    }
    return std::partial_ordering::equivalent;
  }

  void Keep(int record) {
    Relink(keptCount_, record);
    if (record > keptCount_) Relink(record, keptCount_);
    ++keptCount_;
  }

  void KeepOneOf(int a, int b) {
    const bool firstWins = table_.Column(b, tieColumn_) <= table_.Column(a, tieColumn_);
    const int loser = firstWins ? b : a;
    Keep(firstWins ? a : b);
    SetLink(loser, Link(loser), true);
  }

  void Interleave(int firstEnd, int secondEnd) {
    int first = 0;
    int second = firstEnd;
    while (first < firstEnd && second < secondEnd) {
      const std::partial_ordering order = Compare(table_.RecordAt(first), table_.RecordAt(second));
      if (std::is_eq(order) && tieColumn_ >= 0) {
        KeepOneOf(table_.RecordAt(first++), table_.RecordAt(second++));
      } else {
        Keep(table_.RecordAt(std::is_gt(order) ? second++ : first++));
      }
    }
    while (first < firstEnd) Keep(table_.RecordAt(first++));
    while (second < secondEnd) Keep(table_.RecordAt(second++));
  }

  void FillDroppedSlots() {
    int source = keptCount_;
    for (int slot = 0; slot < keptCount_; ++slot) {
      if (!IsDropped(slot)) continue;
      while (IsDropped(source)) ++source;
      const int link = Link(slot);
      table_.Copy(table_.Record(source), table_.Record(slot));
      SetLink(slot, link, false);
      Relink(Link(source++), slot);
    }
  }

  RecordTable<Number> table_;
  std::span<const int> keyColumns_;
  int tieColumn_;
  int linkField_;
  int keptCount_ = 0;
};

}  // namespace

int NOXMABMathMergeRecordRuns(const NOXMABMathSortKey& key, void* records, int firstCount, int secondCount,
                              int tieColumn, int base, int linkField) {
  return RunMerger<double>(key, records, tieColumn, base, linkField).Merge(firstCount, secondCount);
}

int NOXMABMathMergeIntRecordRuns(const NOXMABMathSortKey& key, void* records, int firstCount, int secondCount,
                                 int tieColumn, int base, int linkField) {
  return RunMerger<std::int32_t>(key, records, tieColumn, base, linkField).Merge(firstCount, secondCount);
}
