#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hlr/motor/classify/sample_grid.h"
#include "hlr/motor/classify/view_record.h"
#include "hlr/motor/regions/hole_index.h"

/// The sub-cells of one grid cell in which a node may still lie within a region's outline.
class SubCellMask {
 public:
  static constexpr int kSubCells = 31;

  SubCellMask() { Reset(); }

  void Reset() { rows_.fill(~0U); }
  bool Admits(const NOXcNode& node) const { return ((rows_[node.subCellY] >> node.subCellX) & 1U) != 0; }

  /// The node is outside the outline, and so is each quadrant about it that the outline does not enter.
  void Narrow(const NOXcNode& node, const OutlineCorners& corners);

 private:
  std::array<std::uint32_t, kSubCells> rows_;
};

/// Tells for many points how many layers of one region lie between the point and the eye.
class NOXcHdSface {
 public:
  struct Answer {
    int layers = 0;
    bool uncertain = false;
  };

  explicit NOXcHdSface(NOXcSface& region) : region_(region) {}

  /// The record's flags must be related to the region. A point on the region is not hidden by it.
  /// A node on the outline is joined to it: it may split a stretch, or be merged and replaced in the record.
  /// So do not hold a piece across the call.
  Answer IsHiding(ViewRecord& point);

  /// Compares depths, for a point that `coverage` layers of the region cover in the view.
  Answer ClassifyByKind(ViewRecord& point, int coverage, double tolerance);

  SubCellMask subCells;

 private:
  bool MayCoverOwnOutline(const ViewRecord& point) const;
  const SampleGrid& Samples();
  const HoleIndex* Holes();
  double ToleranceFor(const ViewRecord& point) const;
  std::optional<Answer> JoinToOutline(ViewRecord& point, NOXcSedge& boundary, double tolerance) const;
  bool IsOnVanishingNeighbour(const ViewRecord& point) const;
  Answer CompareDepths(ViewRecord& point, const ViewPosition& position, double tolerance);

  NOXcSface& region_;
  std::optional<SampleGrid> samples_;
  std::optional<std::optional<HoleIndex>> holes_;  ///< Filed at the first point test.
};
