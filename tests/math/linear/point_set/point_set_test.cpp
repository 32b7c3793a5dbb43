/*
 * Tests the editing, iteration, splitting and sorting of the point set and of its integer
 * counterpart. Points are made from integer labels as (label, -label), so a result reads as a list
 * of labels and a point whose coordinates got separated is noticed. Iteration starts with
 * InitIteration and needs a successful Next before the current element may be used.
 */
#include "math/linear/point_set/point_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "math/linear/point_set/integer_set.h"
#include "tests/support/geometry_checks.h"

namespace {

using Labels = std::vector<int>;

/// The points (label, -label).
NOXMABMathSetOfPointsND Labelled(const Labels& labels) {
  NOXMABMathSetOfPointsND set(2, 0);
  for (const double label : labels) set.AddPoint(std::array{label, -label}.data());
  return set;
}

// Takes the set by value, so iterating does not disturb the caller's position.
Labels LabelsOf(NOXMABMathSetOfPointsND set) {
  Labels labels;
  for (set.InitIteration(); set.Next();) {
    double point[2];
    set.GetCurrentPoint(point);
    EXPECT_EQ(point[0], -point[1]);
    labels.push_back(static_cast<int>(point[0]));
  }
  return labels;
}

TEST(PointSet, GrowsEvenFromItsOwnPoints) {
  NOXMABMathSetOfPointsND set = Labelled({0, 1, 2, 3});
  // The source is point 3 of the set itself, at offset 3 * 2. Growing may move the storage, so the
  // coordinates must survive that.
  set.InsertPoint(set.GetData() + 6, 1);
  EXPECT_EQ(set.GetCapacity(), 8);
  // Appends the set to itself without its first point: 0 3 1 2 3 becomes 0 3 1 2 3 3 1 2 3, and
  // the capacity grows to exactly 9.
  set.Append(set, true);
  EXPECT_EQ(set.GetCapacity(), 9);
  set.Reverse();
  EXPECT_EQ(LabelsOf(set), (Labels{3, 2, 1, 3, 3, 2, 1, 3, 0}));
}

TEST(PointSet, RemovesAndSplits) {
  NOXMABMathSetOfPointsND set = Labelled({0, 1, 2, 3, 4, 5, 6, 7});
  // Positions must ascend. They refer to the set before the removal, so 1, 3, 4 leaves 0 2 5 6 7.
  EXPECT_RAISES_INTERNAL_ERROR(set.RemovePoints(NOXMABMathSetOfIntegers(Labels{3, 1})));
  set.RemovePoints(NOXMABMathSetOfIntegers(Labels{1, 3, 4}));
  set.RemovePoint(0);
  EXPECT_EQ(LabelsOf(set), (Labels{2, 5, 6, 7}));

  NOXMABMathSetOfPointsND tail = Labelled({9});
  // Position 3 is the last point, so nothing is split off and tail keeps its old content.
  set.Split(3, tail, false);
  EXPECT_EQ(LabelsOf(tail), Labels{9});
  // The splitting point ends up in both parts, and the old content of tail is replaced.
  set.Split(1, tail, true);
  EXPECT_EQ(LabelsOf(set), (Labels{2, 5}));
  EXPECT_EQ(LabelsOf(tail), (Labels{5, 6, 7}));
}

TEST(PointSet, LetsANearPointReplaceTheLastButNotTheFirst) {
  NOXMABMathSetOfPointsND set(2, 0);
  for (const double x : {0, 1, 2, 3, 9}) set.AddPointIfDistinct(std::array{x, -x}.data(), 2);
  // 1 is near the first point, which stays, so 1 is dropped. 3 is near 2 and takes its place; 9 is
  // far from both.
  EXPECT_EQ(LabelsOf(set), (Labels{0, 3, 9}));
}

TEST(PointSet, RefusesWhatItDoesNotHold) {
  NOXMABMathSetOfPointsND set = Labelled({0, 1});
  NOXMABMathSetOfPointsND space(3, 0);
  double point[2] = {};
  EXPECT_RAISES_INTERNAL_ERROR(set.GetPoint(2, point));
  EXPECT_RAISES_INTERNAL_ERROR(set.InsertPoint(point, 3));
  EXPECT_RAISES_INTERNAL_ERROR(set.GetCurrentPoint(point));
  EXPECT_RAISES_INTERNAL_ERROR(set.SetClosed(true));
  EXPECT_RAISES_INTERNAL_ERROR(space.SetClosed(true));
  EXPECT_RAISES_INTERNAL_ERROR(set.CopyInto(space));
  // Assignment takes over the source's dimension, whereas CopyInto refuses a target of another
  // one.
  space = set;
  EXPECT_EQ(LabelsOf(space), (Labels{0, 1}));
}

TEST(PointSet, SortsTiesAsASelectionSortDoes) {
  std::mt19937 random(1);
  std::vector<std::array<double, 2>> points;
  NOXMABMathSetOfPointsND set(2, 0);
  for (int i = 0; i < 200; ++i) {
    // 200 points share 20 heights, so ties are certain; the first coordinate tells tied points
    // apart.
    points.push_back({static_cast<double>(i), static_cast<double>(random() % 20)});
    set.AddPoint(points.back().data());
  }
  set.SortAlongCoordinate(1);
  for (auto next = points.begin(); next != points.end(); ++next) {
    // The swap decides the order of ties: for heights 2a, 2b, 1 the first swap gives 1, 2b, 2a. A
    // stable sort would keep 2a before 2b and fail here.
    std::iter_swap(next, std::min_element(next, points.end(), [](auto a, auto b) { return a[1] < b[1]; }));
    EXPECT_EQ(set.GetData()[2 * (next - points.begin())], (*next)[0]);
  }
}

TEST(IntegerSet, EditsItsListAndChecksPositions) {
  NOXMABMathSetOfIntegers set;
  // The middle position builds 3, then 1 3, then 1 2 3.
  for (const int value : {3, 1, 2}) set.InsertAt(value, set.Size() / 2);
  EXPECT_EQ(set.GetCapacity(), 4);
  set.AppendAll(set, true);
  // Both numbers lie beyond the last position, 4, so the call changes nothing and raises no error,
  // unlike reading set[5] below.
  set.Set(9, 5);
  EXPECT_EQ(set.ToArray(), (Labels{1, 2, 3, 2, 3}));
  set.Sort();
  int position = -1;
  EXPECT_TRUE(set.Find(3, &position));
  // The sorted list is 1 2 2 3 3, and Find gives the first match.
  EXPECT_EQ(position, 3);

  EXPECT_RAISES_INTERNAL_ERROR(set[5]);
  EXPECT_RAISES_INTERNAL_ERROR(set.GetCurrent());
  for (set.InitIteration(); set.Next();) set.SetCurrent(-set.GetCurrent());
  // Once the loop has run to its end there is no current element to set.
  EXPECT_RAISES_INTERNAL_ERROR(set.SetCurrent(0));
  EXPECT_EQ(NOXMABMathSetOfIntegers(set).ToArray(), (Labels{-1, -2, -2, -3, -3}));
}

}  // namespace
