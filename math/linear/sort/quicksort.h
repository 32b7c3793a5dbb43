#pragma once

#include <array>
#include <utility>

/// Quicksort without recursion, whose pivot wanders around the middle and which leaves short stretches to insertion.
///
/// `Elements` has `Key(i)`, `Move(from, to)`, `Hold(i)`, which puts one element aside, and `Release(i)`, which puts it
/// back.
template <class Elements>
class Quicksort {
 public:
  explicit Quicksort(Elements elements) : elements_(elements) {}

  void Sort(int count) {
    // The shorter part is always sorted first, so each pending one is at most half as long as the one before.
    std::array<Stretch, kMaxPending> pending;
    int pendingCount = 0;
    pending[pendingCount++] = {0, count - 1};
    while (pendingCount > 0) {
      Stretch stretch = pending[--pendingCount];
      while (stretch.Length() > kLongestForInsertion) {
        const int split = Partition(stretch, ChoosePivot(stretch));
        Stretch longer{split + 1, stretch.last};
        stretch.last = split - 1;
        if (stretch.Length() > longer.Length()) std::swap(stretch, longer);
        pending[pendingCount++] = longer;
      }
      SortByInsertion(stretch);
    }
  }

 private:
  static constexpr int kLongestForInsertion = 14;
  static constexpr int kMaxPending = 32;

  struct Stretch {
    int first;
    int last;
    int Length() const { return last - first + 1; }
  };

  int ChoosePivot(Stretch stretch) {
    constexpr std::array kQuartersFromMiddle = {0, 1, 0, -1};
    const int span = stretch.last - stretch.first;
    return stretch.first + span / 2 + kQuartersFromMiddle[partitionCount_++ % kQuartersFromMiddle.size()] * (span / 4);
  }

  /// Answers the pivot's final place.
  int Partition(Stretch stretch, int pivot) {
    const auto pivotKey = elements_.Key(pivot);
    auto [left, right] = stretch;
    while (left < pivot && elements_.Key(left) <= pivotKey) ++left;
    while (right > pivot && elements_.Key(right) >= pivotKey) --right;
    if (left == right) return pivot;

    elements_.Hold(pivot);
    if (left < pivot) elements_.Move(left, pivot);
    // The hole that the pivot has left is at `left` and at `right` in turn, until they meet.
    while (left < right) {
      while (left < right && elements_.Key(right) > pivotKey) --right;
      if (left < right) elements_.Move(right, left++);
      while (left < right && elements_.Key(left) < pivotKey) ++left;
      if (left < right) elements_.Move(left, right--);
    }
    elements_.Release(left);
    return left;
  }

  void SortByInsertion(Stretch stretch) {
    for (int next = stretch.first + 1; next <= stretch.last; ++next) {
      const auto key = elements_.Key(next);
      if (elements_.Key(next - 1) <= key) continue;
      elements_.Hold(next);
      int hole = next;
      for (; hole > stretch.first && elements_.Key(hole - 1) > key; --hole) elements_.Move(hole - 1, hole);
      elements_.Release(hole);
    }
  }

  Elements elements_;
  unsigned partitionCount_ = 0;
};
