#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "hlr/motor/records/records.h"

/// What a face that is seen edge-on projects onto.
enum class TraceKind : std::int8_t {
  kNone = 0,  ///< The face covers an area, or is neither a plane nor a cylinder: the area tests judge it.
  kLine = 1,  ///< A plane that holds the line of sight.
  kArc = 2,   ///< A cylinder seen along its axis, in a parallel view.
};

/// How much of a range, or of a piece, lies within the range of a trace in front of it.
enum class TraceCover : std::int8_t { kOutside = 0, kPartly = 1, kInside = 2 };

/// A range of a trace's parameter: a distance along a line, or an angle about a centre in radians, which may run past
/// a full turn. It starts empty, with its ends beyond any place, so that the first `Add` sets both.
struct TraceRange {
  static constexpr double kBeyondAnyPlace = 1e12;  ///< Model units or radians: beyond any coordinate of a model.

  double low = kBeyondAnyPlace;
  double high = -kBeyondAnyPlace;

  bool IsEmpty() const { return low > high; }
  void Add(double place) { *this = {std::min(low, place), std::max(high, place)}; }
  void Add(const TraceRange& other) { *this = {std::min(low, other.low), std::max(high, other.high)}; }
};

/// The line or the circle onto which a face that is seen edge-on projects, with the range that the face, one of its
/// regions or one of its stretches occupies along it.
///
/// A point of a line trace at parameter s is origin + s direction, with a unit direction. A point of an arc trace is
/// centre + radius (cos s, sin s). A trace is a value made where it is used; it holds no record but by pointer.
class NOXcViewTrace {
 public:
  /// How the stretch, or the region, or else the whole face lies along the face's trace.
  explicit NOXcViewTrace(const NOXcHface& face, NOXcSface* region = nullptr, NOXcSedge* edge = nullptr);

  /// The kind of the face's trace, without its range. `kNone` for a face without a surface or a description of it.
  static TraceKind KindOf(const NOXcHface& face);

  TraceKind Kind() const { return kind_; }
  const TraceRange& Range() const { return range_; }
  /// An arc trace whose range goes once round: every arc lies within it.
  bool IsFullCircle() const { return isFullCircle_; }
  const NOXcHface& Face() const { return *face_; }
  NOXcSface* Region() const { return region_; }
  NOXcSedge* Edge() const { return edge_; }

  /// The trace's parameter of a view point: a distance, or an angle in (-pi, pi].
  double ParamOf(const NOXMABMathPoint& inView) const;
  NOXMABMath2DPoint PointAt(double param) const;
  /// The parameter of a piece's end; for an arc, in the same turn as `atStart`, that of the piece's start.
  double ParamOfEnd(const NOXcMedge& piece, double atStart) const;

  struct Comparison {
    TraceCover cover = TraceCover::kOutside;
    /// Where the range of the trace behind lies on this one; for arcs, that range in the turn that was compared.
    TraceRange range;
  };
  /// How the range of `behind` lies within the range of this trace, which is in front. Traces of different kinds, or
  /// on different lines or circles, are `kOutside`.
  Comparison Compare(const NOXcViewTrace& behind) const;

  struct PieceCover {
    TraceCover cover = TraceCover::kOutside;
    /// Where the piece, followed from its start, enters this trace's range and leaves it again. Only for `kPartly`.
    NOXMABCrvParam entry;
    NOXMABCrvParam exit;
  };
  /// How the piece, which must be projected, lies within this trace's range. A piece that only grazes a bound, or
  /// whose whole length is within rounding, counts as `kInside` or `kOutside`.
  PieceCover Cover(const NOXcMedge& piece) const;

 private:
  struct Sweep;

  /// The trace's parameters of a piece's start and end; for an arc, in one turn, and not wholly below 0.
  struct PieceSpan {
    double atStart = 0;
    double atEnd = 0;

    double Low() const { return std::min(atStart, atEnd); }
    double High() const { return std::max(atStart, atEnd); }
    double Length() const { return High() - Low(); }
    PieceSpan Turned(double angle) const { return {atStart + angle, atEnd + angle}; }
  };

  void SetLine(const NOXMABMathPoint& origin, const NOXMABMathVector& normal);
  void SetArc(const NOXMABMathPoint& centre, double radius);

  /// Leaves the range empty when there is nothing to sweep.
  void FindRange();
  void SweepOver(const NOXcSedge& stretch, Sweep& sweep) const;
  /// Over the outer loop.
  void SweepOver(const NOXcSface& region, Sweep& sweep) const;

  /// `Tol10` as a step of the parameter.
  double Tolerance() const;

  PieceSpan SpanOf(const NOXcMedge& piece) const;
  /// Where a piece that overlaps the range over `span` enters and leaves it. A bound within `e` of an end of the span
  /// lies at that end.
  PieceCover CutAtBounds(const NOXcMedge& piece, const PieceSpan& span, double e) const;

  /// The parameter of the piece at which its image reaches `place` of the trace, when it does; the end search.
  std::optional<NOXMABCrvParam> FindPlaceOnPiece(const NOXcMedge& piece, double place) const;
  /// The same by the ratio of the piece's ends, for a piece that is straight in space.
  NOXMABCrvParam PlaceOnStraightPiece(const NOXcMedge& piece, double place) const;

  const NOXcHface* face_;
  NOXcSface* region_;
  NOXcSedge* edge_;
  NOXMABMath2DVector direction_{1, 0};
  NOXMABMath2DPoint origin_;
  TraceRange range_;
  double radius_ = 0;
  TraceKind kind_ = TraceKind::kNone;
  bool isFullCircle_ = false;
};
