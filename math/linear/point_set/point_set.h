#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "math/linear/point_set/fitted_shapes.h"
#include "system/core/virtual_root.h"
#include "system/memory/engine_array.h"

class NOXMABMathSetOfIntegers;

/// Where `LocatePoint` last found a point: on a vertex, on an edge, or off the polygon.
struct PointLocation {
  enum class Kind { kOff = -1, kOnEdge = 0, kOnVertex = 1 };
  Kind kind = Kind::kOff;
  int vertex = 0;
  int edge = 0;
  int hits = 0;
  /// Along the edge, from its later vertex.
  double parameter = 0;
  /// Off the polygon only: how often it winds around the point.
  int winding = 0;
};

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
  /// The points as a polyline, in their order. Points p are arrays of as many doubles as the dimension.
  ///
  /// `box` receives the least values of the coordinates, then the greatest. Raises the internal error for an empty set.
  void GetBoundingBox(double* box) const;
  double GetLength() const;
  /// The length of the polyline up to each point.
  virtual void GetChordLengths(double* lengths) const;
  /// For `coordinate` counted from 1: 1 when it increases strictly from point to point, 2 when it decreases strictly, 0
  /// when it keeps its value; otherwise, and for fewer than two points, 3. The first two points say which is asked.
  int GetMonotony(int coordinate) const;

  /// The distance to the nearest point, 1e12 for an empty set. Of points at equal distance, the later one.
  double GetNearestPoint(const double* p, int& index) const;
  bool IsNearPoint(const double* p, double tolerance, int& index) const;
  /// The ends of the segment next to p, by the nearest point and the directions to its neighbours. Nothing for fewer
  /// than two points.
  void GetNearestSegment(const double* p, double* a, double* b) const;
  /// Whether p lies within `tolerance` of the polyline; `segment`, unless null, tells the first nearest.
  bool IsNearPolyline(const double* p, double tolerance, int* segment) const;
  /// Whether a point of the set other than p lies on the segment from p to q within `tolerance`; `index` tells the one
  /// nearest to p.
  bool FindPointOnSegment(int& index, const double* p, const double* q, double tolerance) const;

  /// Removes each point closer than `tolerance` to an earlier kept one, and with `alsoPrevious` the point before it.
  virtual void RemoveClosePoints(double tolerance, bool alsoPrevious);
  /// Keeps the ends and as few points between as keep every point within `tolerance` of the line through the kept
  /// points around it. `removed`, unless null, receives the indices of the points removed.
  virtual void Simplify(double tolerance, NOXMABMathSetOfIntegers* removed);

  /// The slopes at the points of a natural cubic spline through the values of a set of dimension 1 over `parameters`.
  /// Raises the internal error for fewer than two points and for a zero interval.
  virtual void ComputeSplineSlopes(const double* parameters, double* slopes) const;
  /// The tangents of the cubic spline through the points, periodic when the set is closed: coordinate k of point i
  /// at k n + i. Nothing for fewer than two points; raises the internal error for a zero interval.
  virtual void ComputeSplineTangents(const double* parameters, double* tangents) const;

  /// The counter-clockwise convex hull of a set of dimension 2 into `hull` of dimension 2, from the point of least
  /// coordinate along the axis on which the points spread most; `simplify` replaces it by one of fewer, slightly
  /// larger edges. Points within 2 `tolerance` count as one along an axis. Nothing for another dimension.
  void ComputeConvexHull(bool simplify, double tolerance, NOXMABMathSetOfPointsND& hull) const;
  /// The incremental hull used for fewer than ten points, which keeps the orientation of its first triangle.
  void ComputeSmallConvexHull(double tolerance, NOXMABMathSetOfPointsND& hull) const;
  /// Cuts corners of a hull of four vertices or more, by `box`: least x, least y, greatest x, greatest y.
  static void SimplifyConvexHull(const double box[4], NOXMABMathSetOfPointsND& hull);

  /// Whether `point` lies outside (1), inside (-1) or on (0) the closed polygon of `count` points from `first` (all
  /// when `count` is 0), in coordinates u and v, within `tolerances[u]` and `tolerances[v]`.
  int LocatePoint(const double* point, const double* tolerances, int count, int first, int u, int v);
  const PointLocation& GetLastLocation() const { return lastLocation_; }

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
  PointLocation lastLocation_;
};
