#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "math/linear/point_set/fitted_shapes.h"
#include "system/core/virtual_root.h"
#include "system/memory/engine_array.h"

class NOXMABMathSetOfIntegers;

/// A growable list of points, each an array of as many doubles as the set's dimension.
///
/// An index outside the set, and another set of a different dimension, raise the internal error unless stated
/// otherwise. Single additions double the room; everything else takes exactly what it needs.
class NOXMABMathSetOfPointsND : public NOXMABVYXVirtual {
 public:
  /// An empty set with room for `capacity` points. The dimension must be positive.
  NOXMABMathSetOfPointsND(int dimension, int capacity);
  NOXMABMathSetOfPointsND(const NOXMABMathSetOfPointsND& other) = default;
  /// Takes the other's dimension too.
  virtual NOXMABMathSetOfPointsND& operator=(const NOXMABMathSetOfPointsND& other) = default;

  virtual bool IsA(std::string_view className) const { return className == "NOXMABMathSetOfPointsND"; }
  /// Has room for these points and one more that closes them.
  std::unique_ptr<NOXMABMathSetOfPointsND> NewEmptySet() const;

  int GetDimension() const { return dimension_; }
  int GetNumberOfPoints() const { return static_cast<int>(coordinates_.size() / dimension_); }
  int GetCapacity() const { return static_cast<int>(coordinates_.capacity() / dimension_); }
  /// The points, one after the other.
  double* GetData() { return coordinates_.data(); }
  const double* GetData() const { return coordinates_.data(); }

  /// A closed set is a polyline whose last point repeats the first exactly; closing any other raises the internal
  /// error.
  virtual void SetClosed(bool closed);
  bool IsClosed() const { return closed_; }

  /// Keeps the room.
  virtual void RemoveAll();
  /// Removes all points too.
  virtual void Reserve(int capacity);
  /// Gives back the room that is not in use.
  virtual void Compact() { coordinates_.Compact(); }

  void GetPoint(int index, double* point) const;
  void SetPoint(int index, const double* point);
  virtual void SetCoordinate(double value, int coordinate, int index);
  /// Replaces the points, unless none are given.
  void SetPoints(std::span<const double> coordinates);
  /// Leaves the other's closed flag. An empty set only empties the other, whatever its dimension.
  virtual void CopyInto(NOXMABMathSetOfPointsND& other) const;

  virtual void AddPoint(const double* point);
  virtual void InsertPoint(const double* point, int index);
  /// Adds the point, and answers true, when some coordinate differs by `tolerance` from the last point. Otherwise it
  /// replaces that point, unless it is the only one.
  bool AddPointIfDistinct(const double* point, double tolerance);
  virtual void Append(const NOXMABMathSetOfPointsND& other, bool skipFirst);

  virtual void RemovePoint(int index);
  /// The indices must increase strictly.
  virtual void RemovePoints(const NOXMABMathSetOfIntegers& indices);
  /// Keeps the points up to `index`, and replaces those of `tail` by the rest, led by point `index` if
  /// `keepSplitPoint`. Does nothing when the tail would be empty.
  virtual void Split(int index, NOXMABMathSetOfPointsND& tail, bool keepSplitPoint);

  /// The indices are not checked.
  virtual void SwapPoints(int i, int j);
  virtual void Reverse();
  /// Ascending, and not stable.
  virtual void SortAlongCoordinate(int coordinate);

  /// `InitIteration`, then `Next` until it is false.
  void InitIteration() { current_ = -1; }
  bool Next() { return ++current_ < GetNumberOfPoints(); }
  int GetCurrentIndex() const { return current_; }
  void GetCurrentPoint(double* point) const { GetPoint(current_, point); }
  void SetCurrentPoint(const double* point) { SetPoint(current_, point); }

  /// Whether the points, in the three chosen coordinates, lie on one circle; a tolerance of 0 allows for rounding
  /// alone.
  ///
  /// The plane goes through the first, the middle and the last point, or the last but one. The last two are not tested
  /// against it. Without a plane tolerance only the distance from the centre is compared with the radius. A radius that
  /// is whole but for rounding is made whole. The centre and the radius may be written even when the answer is false.
  virtual bool IsCircle(const std::array<int, 3>& coordinates, FittedCircle& circle, double tolerance,
                        double planeTolerance) const;
  /// Whether the points, in the chosen coordinates, lie on one straight line. Never for a closed set, nor for three or
  /// more points within 1e-6 of the first.
  virtual bool IsLine(std::span<const int> coordinates, double tolerance) const;

  /// The least-squares conic through five or more points, in two of their coordinates, with 1 as its largest
  /// coefficient.
  virtual bool FitConic(int xCoordinate, int yCoordinate, ConicEquation& equation) const;
  /// True for an ellipse, a parabola and a hyperbola.
  static bool ClassifyConic(const ConicEquation& equation, FittedConic& conic);
  /// Whether the points lie on the fitted ellipse, parabola or hyperbola. `tolerance` is no distance: its square bounds
  /// the relative error in the conic's normal equation.
  virtual bool IsConic(int xCoordinate, int yCoordinate, FittedConic& conic, double tolerance) const;

 protected:
  /// Not checked.
  const double* Point(int index) const { return GetData() + Offset(index); }
  double* Point(int index) { return GetData() + Offset(index); }

 private:
  std::size_t Offset(int index) const { return static_cast<std::size_t>(index) * dimension_; }
  void RequireIndex(int index) const;
  void Insert(const double* point, int index);

  int dimension_;
  EngineArray<double> coordinates_;
  int current_ = -1;
  bool closed_ = false;
};
