#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

#include "hlr/motor/records/records.h"

/// Files one record in one cell.
template <class Link, class Record>
struct CellLink : ModelRecord<Link> {
  CellLink(Record& record, Link* next) : record(&record), next(next) {}

  Record* record;
  Link* next;
};

struct NOXcSfaceInCell : CellLink<NOXcSfaceInCell, NOXcSface> {
  using CellLink::CellLink;
};
struct NOXcNodeInCell : CellLink<NOXcNodeInCell, NOXcNode> {
  using CellLink::CellLink;
};
/// A piece filed in the grid, with what the crossing search reads of it for each piece that it meets, kept together
/// so that most pairs are told apart without going to the piece. Only `lastPartner` changes while the piece is
/// filed.
struct NOXcFiledPiece {
  NOXcMedge* piece;
  NOXcSedge* stretch;
  const NOXcEntity* entity;    ///< Of the stretch's edge, if it has one.
  const void* lastPartner;     ///< The piece or the stretch that the crossing search last tested this against.
  double stretchHighestDepth;  ///< How far towards the eye the box of the piece's stretch reaches.
  NOXMABMathBoxf box;
  NOXcFiledPiece* firstOfStretch;  ///< All pieces of a stretch are filed, one after the other.
  NOXcFiledPiece* nextOfStretch = nullptr;
  std::uint32_t serial;
  std::uint8_t stripsX;
  std::uint8_t stripsY;
  bool hasOwner;          ///< The stretch belongs to an edge.
  bool stretchUndecided;  ///< The crossing search changes no stretch's state.
};
struct NOXcMedgeInCell : CellLink<NOXcMedgeInCell, NOXcFiledPiece> {
  using CellLink::CellLink;
};

/// What lies in one rectangle of the view plane, the latest first.
struct NOXcCell2D {
  Chain<NOXcSfaceInCell> Regions() const { return Chain(firstRegion); }
  Chain<NOXcNodeInCell> Nodes() const { return Chain(firstNode); }
  Chain<NOXcMedgeInCell> Pieces() const { return Chain(firstPiece); }

  NOXcSfaceInCell* firstRegion = nullptr;
  NOXcNodeInCell* firstNode = nullptr;
  NOXcMedgeInCell* firstPiece = nullptr;
};

/// A regular grid over the projected model, with cells about as large as a typical stretch. Only records that share a
/// cell need testing against one another. Points beyond the grid fall into its border cells.
class NOXcCellGrid {
 public:
  static constexpr int kMostCells = 128;  ///< In each direction.
  /// What a cell adds to the view's byte counter: its list heads of nodes or pieces and of regions.
  static constexpr std::uint32_t kCellBytes = 16;

  /// The stretches must be boxed. Outlines of regions are widened by `margin`. Sets the motor's model size.
  explicit NOXcCellGrid(double margin);
  NOXcCellGrid(const NOXcCellGrid&) = delete;
  NOXcCellGrid& operator=(const NOXcCellGrid&) = delete;
  ~NOXcCellGrid() { ReleaseCells(); }

  /// Files each region that faces the eye or away from it in the cells that its outline encloses, and each other one
  /// (seen edge-on, or on the back of a solid) in all cells of its box.
  void AddSfaces();

  /// Files each node that has stretches, and gives it its place within its cell.
  void AddNodes();
  /// Also empties the nodes' lists of hiding faces.
  void ReleaseNodeLinks();

  /// Files the piece in the cells that its polyline passes and sets its strip masks along it, unless its faces can
  /// hide nothing.
  /// A filed piece becomes its own last partner. Nothing may move the piece's view points until the links are released.
  void AddMedge(NOXcMedge& piece);
  void ReleaseMedgeLinks();

  /// The cells in which to look for what the piece meets, each once; valid until the next call. `box` must be the
  /// piece's `ExtendBox`. When the box keeps to one row or one column, these are the cells of the box, and the strip
  /// masks along the axes on which it keeps to one cell are set from the box; otherwise the cells that the piece's
  /// polyline passes, and the strip masks are set along it.
  std::span<NOXcCell2D* const> MarkMedgeCells(NOXcMedge& piece, const NOXMABMathBoxf& box);

  /// Column and row of the cell that holds a point of the view plane; a point beyond the grid gets a border cell.
  std::array<int, 2> GetCellIndices(const NOXMABMathPoint& inView) const {
    return {Index(Coordinate(inView, 0), 0), Index(Coordinate(inView, 1), 1)};
  }
  NOXcCell2D& GetCellOfPoint(const NOXMABMathPoint& inView) {
    const auto [i, j] = GetCellIndices(inView);
    return GetCell(i, j);
  }

  /// Frees the cells, and gives their bytes back to the view's counter. Nothing may be filed afterwards.
  void ReleaseCells();

  /// Visits row by row the cells that list a region that can hide, within its box. Those are the cells in which
  /// `AddSfaces` filed it: only regions that cannot hide leave the cells' lists.
  template <class Visit>
  void ForEachCellListing(const NOXcSface& region, Visit visit) {
    const auto filed = filedRegions_.find(&region);
    if (filed == filedRegions_.end()) return;
    const CellRange range = GetCellRange(region.box, 0);
    for (const std::uint16_t index : filed->second) {
      const int i = index % counts_[0];
      const int j = index / counts_[0];
      if (i >= range.first[0] && i <= range.last[0] && j >= range.first[1] && j <= range.last[1]) visit(cells_[index]);
    }
  }

  template <class Visit>
  void ForEachCell(const NOXMABMathBoxf& box, Visit visit) {
    const CellRange range = GetCellRange(box, 0);
    for (int j = range.first[1]; j <= range.last[1]; ++j) {
      for (int i = range.first[0]; i <= range.last[0]; ++i) visit(GetCell(i, j));
    }
  }

 private:
  /// Columns and rows, both ends included.
  struct CellRange {
    int first[2];
    int last[2];
  };

  /// In cells from the grid's origin.
  double Coordinate(const NOXMABMathPoint& inView, int axis, double offset = 0) const {
    return (inView[axis] + offset - origin_[axis]) * inverseSize_[axis];
  }
  int Index(double coordinate, int axis) const {
    return coordinate > 0 ? static_cast<int>(std::min(coordinate, counts_[axis] - 1.0)) : 0;
  }
  NOXcCell2D& GetCell(int i, int j) { return cells_[i + counts_[0] * j]; }
  CellRange GetCellRange(const NOXMABMathBoxf& box, double margin) const;

  template <class Visit>
  void ForEachCellNear(const NOXMABMathPoint& a, const NOXMABMathPoint& b, double margin, Visit visit) const;
  template <class Visit>
  void ForEachCellNear(const NOXcMedge& piece, double margin, Visit visit) const;

  /// Sets the strip mask along each axis on which the box keeps to one cell, and leaves the other.
  void SetMedgeStripsFromBox(NOXcMedge& piece, const NOXMABMathBoxf& box) const;
  /// Gives the piece the strips of each segment of its polyline: those of its range across a row or a column that it
  /// keeps to, all along the other axis when it passes from cell to cell.
  void SetMedgeStripsAlong(NOXcMedge& piece) const;
  void AddStrips(const NOXMABMathPoint& a, const NOXMABMathPoint& b, NOXcMedge& piece) const;
  void AddEnclosedCells(NOXcSface& region);
  void FileRegion(NOXcSface& region, std::vector<std::uint16_t>& cellsOfRegion, int i, int j);

  double margin_;
  NOXMABMath2DPoint origin_;
  NOXMABMath2DVector inverseSize_;
  int counts_[2] = {1, 1};
  std::vector<NOXcCell2D> cells_;
  std::vector<NOXcCell2D*> marked_;
  std::deque<NOXcFiledPiece> filedPieces_;  ///< Each piece's box worked out once for all the pieces that meet it.
  /// The cells of each region, row by row, in the order in which a box's cells are visited.
  std::unordered_map<const NOXcSface*, std::vector<std::uint16_t>> filedRegions_;
};
