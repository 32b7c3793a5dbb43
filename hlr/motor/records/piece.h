#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hlr/motor/records/box.h"
#include "hlr/motor/records/forward.h"
#include "hlr/motor/records/motor_state.h"
#include "hlr/motor/records/pools.h"
#include "hlr/motor/records/vector_math.h"

/// How far a piece has come on its way into the view.
enum class PieceKind : std::uint8_t {
  kUnprojected,
  kMiddleInsideBox,   ///< Projected, and the box of its two ends holds its middle.
  kMiddleOutsideBox,  ///< Projected, and its middle enlarges that box.
  kProjected,
  kMiddleInSpace,  ///< Fresh from the subdivision: `middle` is a model point.
};

enum class SharedEnd : std::uint8_t { kNone, kStart, kEnd };

/// None, one or two values, kept in place: two pieces cross in the view at most twice.
template <class T>
class AtMostTwo {
 public:
  AtMostTwo() = default;
  /// Implicit, as an answer of at most one is an answer of at most two.
  AtMostTwo(const std::optional<T>& one) {
    if (one) Add(*one);
  }

  void Add(const T& value) { values_[count_++] = value; }
  const T* begin() const { return values_.data(); }
  const T* end() const { return values_.data() + count_; }
  T* begin() { return values_.data(); }
  T* end() { return values_.data() + count_; }
  [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(count_); }

 private:
  std::array<T, 2> values_{};
  int count_ = 0;
};

/// A short part of a stretch: in the view, a chord or the circular arc through its start, middle and end.
/// It ends where the next piece starts.
struct NOXcMedge : Pooled<NOXcMedge, kPiecePool> {
  static constexpr std::uint8_t kAllStrips = 0xFF;

  struct ViewCircle {
    NOXMABMath2DPoint centre;
    double squareRadius;
  };

  /// Curve parameters of a crossing, on this piece and on the other.
  struct Crossing {
    NOXMABCrvParam param;
    NOXMABCrvParam otherParam;
  };

  NOXcMedge(NOXcSedge& stretch, const NOXMABCrvParam& param, const NOXMABMathPoint& point)
      : point(point), param(param), stretch(&stretch) {}

  // Defined in stretch.h and edge.h.
  inline bool IsCurved() const;
  inline const NOXMABMathPoint& GetEnd() const;
  inline const NOXMABCrvParam& GetEndParam() const;
  inline const NOXMABMathPoint& ViewEnd() const;
  inline NOXMABCrvParam ParamAtRatio(double ratio) const;
  inline double SquareLength() const;
  inline double Length() const;

  /// Links in a new piece behind this one.
  NOXcMedge& InsertAfter(const NOXMABCrvParam& at, const NOXMABMathPoint& start);

  /// Inserts and answers a piece that starts at `at`. The neighbouring boundaries move to the middles of their spans,
  /// and the stretch must be projected again.
  NOXcMedge& SplitAt(const NOXMABCrvParam& at);

  /// The piece's box in the view; empty while it is not projected.
  NOXMABMathBoxf ExtendBox();

  /// The neighbours along the loops of a region, across the ends of stretches.
  NOXcMedge* NextOnFace(const NOXcSloop& loop) const;
  NOXcMedge* PreviousOnFace(const NOXcSloop& loop) const;

  /// Which end of this piece is also an end of the other.
  SharedEnd SharesEndWith(const NOXcMedge& other) const;
  /// Whether the piece's chord in the view is too short to have a direction.
  bool IsDegenerate() const;
  bool IsFlatInView() const;

  /// The circle of a curved piece, unless it is too flat to have one.
  std::optional<ViewCircle> ArcOfPiece() const;
  /// Where the two pieces cross in the view: once, or twice where an arc bends across a chord or another arc, each
  /// crossing to be tested on its own. Two crossings closer than a touch are taken for one: an arc and a chord then
  /// touch at the mean of the two, two arcs only where one of them lies at an end of a piece.
  AtMostTwo<Crossing> IntersectInView(const NOXcMedge& other) const;

  /// Where the face's silhouette crosses the piece, given the silhouette function at its ends in loop order.
  std::optional<NOXMABCrvParam> SilhouetteCrossing(const NOXcHface& face, double atStart, double atEnd) const;
  /// The same with a finer threshold, for ends at which the function is nearly zero.
  std::optional<NOXMABCrvParam> SilhouetteZero(const NOXcHface& face, double atStart, double atEnd) const;
  /// A crossing found within the dot tolerance, moved onto the zero of the silhouette function beside it, so that the
  /// faces on either side of a shared edge, whose walks take its pieces in opposite orders, meet it at one point.
  /// Stays within the piece and its neighbours on the stretch; answers `near` where it finds no closer zero there, and
  /// where it is an end of the stretch.
  NOXMABCrvParam ExactSilhouetteCrossing(const NOXcHface& face, const NOXMABCrvParam& near) const;

  NOXMABMathPoint point;
  NOXMABCrvParam param;
  NOXMABMathPoint viewStart;  ///< View x, view y and depth.
  NOXMABMathPoint middle;     ///< The same at the middle parameter, but see `PieceKind::kMiddleInSpace`.
  NOXcSedge* stretch;
  NOXcMedge* next = nullptr;
  NOXcMedge* previous = nullptr;
  NOXcFiledPiece* filing = nullptr;     ///< Its entry in the cell grid, while the crossing search has it filed.
  std::uint32_t serial = NextSerial();  ///< Orders pieces in the same way in every run.
  std::uint8_t stripsX = kAllStrips;    ///< Which eighths of its grid cell the piece occupies.
  std::uint8_t stripsY = kAllStrips;
  PieceKind kind = PieceKind::kUnprojected;
  bool filedAsContour = false;  ///< The crossing search filed it.

 private:
  static std::uint32_t NextSerial() { return motorState.pieceCount++; }
};
