#include "hlr/motor/grid/cell_grid.h"

#include <algorithm>
#include <array>

#include "hlr/motor/classify/classifier.h"
#include "hlr/motor/model/model.h"
#include "hlr/motor/view/view.h"

namespace {

/// In model units: a mean extent of the stretches' boxes below this gives one column (or row) along that axis.
constexpr double kSmallestMeanExtent = 1e-4;
/// Each cell is cut into this many strips along each axis, a bit of a piece's `stripsX` or `stripsY` each.
constexpr int kStrips = 8;
/// A stretch that starts in the last strip is given the last two, so that a mask never holds a single end strip.
constexpr int kLastFirstStrip = 6;
/// The highest sub-cell that a node is given along each axis, so the last sub-cell of a cell is twice as wide as the
/// others.
constexpr double kLastSubCell = SubCellMask::kSubCells - 2;

struct ModelExtent {
  NOXMABMathBoxf box;
  NOXMABMathVector meanOfStretches;
};

ModelExtent MeasureModel() {
  ModelExtent model;
  int count = 0;
  TheModel().ForEachStretch([&](const NOXcSedge& stretch) {
    if (stretch.box->IsEmpty()) return;
    model.box.AddBox(*stretch.box);
    model.meanOfStretches += stretch.box->GetExtent();
    ++count;
  });
  if (count == 0) model.box.AddPoint(NOXMABMathO);
  model.meanOfStretches *= 1.0 / std::max(count, 1);
  return model;
}

/// A decided stretch still bounds what its faces hide, unless these are covered or are the back of a solid.
bool MayHideOthers(const NOXcSedge& stretch) {
  return stretch.Cosedges().Any([&](const NOXcCosedge& cosedge) {
    const NOXcSface* region = cosedge.Region();
    return stretch.IsUndecided() ||
           (region && region->CanHide() && (region->facing > 0 || !region->face->entity->closed));
  });
}

/// `from` and `to` are measured from the cell's low side, in cells.
std::uint8_t StripsBetween(double from, double to) {
  const auto strip = [](double place, int last) {
    return static_cast<int>(std::clamp<double>(place * kStrips, 0, last));
  };
  return static_cast<std::uint8_t>((2U << strip(to, kStrips - 1)) - (1U << strip(from, kLastFirstStrip)));
}

/// The cells of one row or column that an outline touches, from the first to the last.
struct Span {
  int first = NOXcCellGrid::kMostCells;
  int last = -1;

  void Add(int index) { *this = {std::min(first, index), std::max(last, index)}; }
};

std::uint32_t CellBytes(const std::vector<NOXcCell2D>& cells) {
  return static_cast<std::uint32_t>(cells.size()) * NOXcCellGrid::kCellBytes;
}

template <class Link>
void ReleaseLinks(Link*& first) {
  while (first) delete std::exchange(first, first->next);
}

}  // namespace

NOXcCellGrid::NOXcCellGrid(double margin) : margin_(margin) {
  const ModelExtent model = MeasureModel();
  const NOXMABMathVector extent = model.box.GetExtent();
  Require(std::isfinite(extent.x + extent.y + extent.z));
  motorState.modelSize = std::max({extent.x, extent.y, extent.z});
  origin_ = Flat(model.box.low);

  for (const int axis : {0, 1}) {
    if (const double mean = model.meanOfStretches[axis]; mean >= kSmallestMeanExtent) {
      counts_[axis] = static_cast<int>(std::clamp<double>(extent[axis] / mean, 1, kMostCells));
    }
    // A little larger, so that the model's far side falls inside the last cell.
    const double exactSize = extent[axis] / counts_[axis];
    const double size = (1 + Tol()) * (exactSize > Tol() ? exactSize : 1.0);
    inverseSize_[axis] = 1 / size;
    // Cells are never narrower than the tolerance, so with a tolerance near the model's size they can outgrow the
    // model. Cells beyond its far side would only hold copies of the pieces that reach into them.
    counts_[axis] = std::min(counts_[axis], static_cast<int>(extent[axis] * inverseSize_[axis]) + 1);
    (axis == 0 ? motorState.subCellStepX : motorState.subCellStepY) = size / SubCellMask::kSubCells + margin;
  }
  cells_.resize(counts_[0] * counts_[1]);
  NOXcView::AddToCounter(CellBytes(cells_));
}

void NOXcCellGrid::ReleaseCells() {
  NOXcView::SubtractFromCounter(CellBytes(cells_));
  std::vector<NOXcCell2D>().swap(cells_);
  filedRegions_ = {};
}

NOXcCellGrid::CellRange NOXcCellGrid::GetCellRange(const NOXMABMathBoxf& box, double margin) const {
  if (box.IsEmpty()) return {{0, 0}, {-1, -1}};
  return {{Index(Coordinate(box.low, 0, -margin), 0), Index(Coordinate(box.low, 1, -margin), 1)},
          {Index(Coordinate(box.high, 0, margin), 0), Index(Coordinate(box.high, 1, margin), 1)}};
}

/// Column by column, the rows that the segment passes within that column.
template <class Visit>
void NOXcCellGrid::ForEachCellNear(const NOXMABMathPoint& a, const NOXMABMathPoint& b, double margin,
                                   Visit visit) const {
  const CellRange range = GetCellRange({a, b}, margin);
  const double run = Coordinate(b, 0) - Coordinate(a, 0);
  const bool fillsRange = range.first[0] == range.last[0] || range.first[1] == range.last[1] || std::abs(run) < Tol();
  const auto heightAt = [&](double x) {
    return Coordinate(a + std::clamp((x - Coordinate(a, 0)) / run, 0.0, 1.0) * (b - a), 1);
  };
  const NOXMABMath2DVector reach = margin * inverseSize_;
  for (int i = range.first[0]; i <= range.last[0]; ++i) {
    Span rows{range.first[1], range.last[1]};
    if (!fillsRange) {
      const auto [low, high] = std::minmax({heightAt(i - reach.x), heightAt(i + 1 + reach.x)});
      rows = {Index(low - reach.y, 1), Index(high + reach.y, 1)};
    }
    for (int j = rows.first; j <= rows.last; ++j) visit(i, j);
  }
}

template <class Visit>
void NOXcCellGrid::ForEachCellNear(const NOXcMedge& piece, double margin, Visit visit) const {
  if (!piece.IsCurved()) return ForEachCellNear(piece.viewStart, piece.ViewEnd(), margin, visit);
  ForEachCellNear(piece.viewStart, piece.middle, margin, visit);
  ForEachCellNear(piece.middle, piece.ViewEnd(), margin, visit);
}

void NOXcCellGrid::AddSfaces() {
  TheModel().ForEachRegion([this](NOXcSface& region) {
    if (region.facing != 0) return AddEnclosedCells(region);
    std::vector<std::uint16_t>& cellsOfRegion = filedRegions_[&region];
    const CellRange range = GetCellRange(region.box, 0);
    for (int j = range.first[1]; j <= range.last[1]; ++j) {
      for (int i = range.first[0]; i <= range.last[0]; ++i) FileRegion(region, cellsOfRegion, i, j);
    }
  });
}

void NOXcCellGrid::AddEnclosedCells(NOXcSface& region) {
  Require(region.firstLoop && region.firstLoop->FirstPiece());
  std::array<Span, kMostCells> rowsOfColumn;
  std::array<Span, kMostCells> columnsOfRow;
  for (const LoopPiece piece : region.firstLoop->Pieces()) {
    if (!piece.piece->stretch->owner) continue;
    ForEachCellNear(*piece.piece, margin_, [&](int i, int j) {
      rowsOfColumn[i].Add(j);
      columnsOfRow[j].Add(i);
    });
  }
  std::vector<std::uint16_t>& cellsOfRegion = filedRegions_[&region];
  const CellRange range = GetCellRange(region.box, 0);
  for (int j = range.first[1]; j <= range.last[1]; ++j) {
    const int last = std::min(columnsOfRow[j].last, range.last[0]);
    for (int i = std::max(columnsOfRow[j].first, range.first[0]); i <= last; ++i) {
      if (j < rowsOfColumn[i].first || j > rowsOfColumn[i].last) continue;
      FileRegion(region, cellsOfRegion, i, j);
    }
  }
}

void NOXcCellGrid::FileRegion(NOXcSface& region, std::vector<std::uint16_t>& cellsOfRegion, int i, int j) {
  NOXcCell2D& cell = GetCell(i, j);
  cell.firstRegion = new NOXcSfaceInCell(region, cell.firstRegion);
  cellsOfRegion.push_back(static_cast<std::uint16_t>(i + counts_[0] * j));
}

void NOXcCellGrid::AddNodes() {
  for (NOXcNode& node : TheModel().Nodes()) {
    if (!node.firstLink) continue;
    const NOXMABMathPoint inView = TheView().ProjectExactly(node.point);
    const auto subCell = [&](int axis) {
      const double coordinate = Coordinate(inView, axis);
      const double place = (coordinate - Index(coordinate, axis)) * SubCellMask::kSubCells;
      return static_cast<std::uint8_t>(place > 0 ? std::min(place, kLastSubCell) : 0);
    };
    node.subCellX = subCell(0);
    node.subCellY = subCell(1);
    NOXcCell2D& cell = GetCellOfPoint(inView);
    cell.firstNode = new NOXcNodeInCell(node, cell.firstNode);
  }
}

void NOXcCellGrid::ReleaseNodeLinks() {
  for (NOXcNode& node : TheModel().Nodes()) node.ClearHidingFaces();
  for (NOXcCell2D& cell : cells_) ReleaseLinks(cell.firstNode);
}

void NOXcCellGrid::SetMedgeStripsFromBox(NOXcMedge& piece, const NOXMABMathBoxf& box) const {
  const CellRange range = GetCellRange(box, 0);
  const auto setStrips = [&](int axis, std::uint8_t& strips) {
    const int cell = range.first[axis];
    if (cell == range.last[axis]) {
      strips = StripsBetween(Coordinate(box.low, axis) - cell, Coordinate(box.high, axis) - cell);
    }
  };
  setStrips(0, piece.stripsX);
  setStrips(1, piece.stripsY);
}

void NOXcCellGrid::AddStrips(const NOXMABMathPoint& a, const NOXMABMathPoint& b, NOXcMedge& piece) const {
  const NOXMABMathBoxf box(a, b);
  const CellRange range = GetCellRange(box, 0);
  const auto strips = [&](int axis) {
    const int cell = range.first[axis];
    return StripsBetween(Coordinate(box.low, axis) - cell, Coordinate(box.high, axis) - cell);
  };
  const bool inOneColumn = range.first[0] == range.last[0];
  const bool inOneRow = range.first[1] == range.last[1];
  piece.stripsX = inOneColumn ? piece.stripsX | strips(0) : NOXcMedge::kAllStrips;
  piece.stripsY = inOneRow ? piece.stripsY | strips(1) : NOXcMedge::kAllStrips;
}

void NOXcCellGrid::SetMedgeStripsAlong(NOXcMedge& piece) const {
  piece.stripsX = piece.stripsY = 0;
  if (!piece.IsCurved()) return AddStrips(piece.viewStart, piece.ViewEnd(), piece);
  AddStrips(piece.viewStart, piece.middle, piece);
  AddStrips(piece.middle, piece.ViewEnd(), piece);
}

std::span<NOXcCell2D* const> NOXcCellGrid::MarkMedgeCells(NOXcMedge& piece, const NOXMABMathBoxf& box) {
  marked_.clear();
  const CellRange range = GetCellRange(box, 0);
  if (range.first[0] == range.last[0] || range.first[1] == range.last[1]) {
    SetMedgeStripsFromBox(piece, box);
    ForEachCell(box, [this](NOXcCell2D& cell) { marked_.push_back(&cell); });
    return marked_;
  }
  SetMedgeStripsAlong(piece);
  ForEachCellNear(piece, 0, [this](int i, int j) { marked_.push_back(&GetCell(i, j)); });
  if (piece.IsCurved()) {
    std::sort(marked_.begin(), marked_.end());
    marked_.erase(std::unique(marked_.begin(), marked_.end()), marked_.end());
  }
  return marked_;
}

void NOXcCellGrid::AddMedge(NOXcMedge& piece) {
  if (!MayHideOthers(*piece.stretch)) return;
  const NOXMABMathBoxf box = piece.ExtendBox();
  SetMedgeStripsAlong(piece);
  const NOXcHedge* owner = piece.stretch->owner;
  NOXcFiledPiece* before = piece.previous ? piece.previous->filing : nullptr;
  // Whether a piece may hide others is a matter of its stretch, so the piece before was filed just now.
  Require(!piece.previous || before);
  NOXcFiledPiece& filed = filedPieces_.emplace_back(NOXcFiledPiece{
      &piece, piece.stretch, owner ? owner->entity : nullptr, &piece, piece.stretch->box->high.z, box, nullptr, nullptr,
      piece.serial, piece.stripsX, piece.stripsY, owner != nullptr, piece.stretch->IsUndecided()});
  filed.firstOfStretch = before ? before->firstOfStretch : &filed;
  if (before) before->nextOfStretch = &filed;
  piece.filing = &filed;
  piece.filedAsContour = true;
  ForEachCellNear(piece, 0, [&](int i, int j) {
    NOXcMedgeInCell*& first = GetCell(i, j).firstPiece;
    if (!first || first->record != &filed) first = new NOXcMedgeInCell(filed, first);
  });
}

void NOXcCellGrid::ReleaseMedgeLinks() {
  for (NOXcCell2D& cell : cells_) ReleaseLinks(cell.firstPiece);
  for (const NOXcFiledPiece& filed : filedPieces_) filed.piece->filing = nullptr;
  filedPieces_ = {};
}
