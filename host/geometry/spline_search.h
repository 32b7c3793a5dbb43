#pragma once

#include <algorithm>
#include <tuple>
#include <vector>

#include "host/geometry/nearest_point.h"

/// Finds the point of a spline curve or surface that is nearest to a given one. `Parameter` is `double` or
/// `NOXpar_pos`.
template <class Shape, class Parameter>
class spline_search {
 public:
  /// `grid` holds rows of `columns` parameters to start from; a curve has one row.
  spline_search(const Shape& shape, std::vector<Parameter> grid, size_t columns, double size)
      : shape_(shape), grid_(std::move(grid)), columns_(columns), size_(size) {
    points_.reserve(grid_.size());
    for (const Parameter& parameter : grid_) points_.push_back(shape.eval_position(parameter));
  }

  /// The parameters may lie outside the base period.
  Parameter nearest(const NOXposition& point) const {
    Parameter best = grid_.front();
    double bestGap = NOXinterval::kUnbounded;
    for (const auto& [gridGap, index] : starts_for(point)) {
      const Parameter found = descend_to_nearest(shape_, point, grid_[index], size_);
      const double gap = distance(shape_.eval_position(found), point);
      if (gap < bestGap) std::tie(best, bestGap) = std::pair(found, gap);
      if (bestGap <= NOXresabs) break;
    }
    return best;
  }

 private:
  static constexpr size_t kMaxStarts = 8;

  /// The grid points that are nearer than their neighbours, the nearest first: one for each fold that comes close.
  std::vector<std::pair<double, size_t>> starts_for(const NOXposition& point) const {
    // Each grid point is compared with up to four neighbours, so its gap is worked out once beforehand.
    std::vector<double> gaps(points_.size());
    std::transform(points_.begin(), points_.end(), gaps.begin(),
                   [&](const NOXposition& gridPoint) { return (gridPoint - point).len_sq(); });
    const auto gapAt = [&](size_t i) { return gaps[i]; };
    std::vector<std::pair<double, size_t>> starts;
    for (size_t row = 0; row < points_.size(); row += columns_) {
      const size_t rowEnd = row + columns_;
      for (size_t i = row; i < rowEnd; ++i) {
        const double gap = gapAt(i);
        const bool leastInRow = (i == row || gap <= gapAt(i - 1)) && (i + 1 == rowEnd || gap <= gapAt(i + 1));
        if (!leastInRow || (row > 0 && gap > gapAt(i - columns_))) continue;
        if (rowEnd == points_.size() || gap <= gapAt(i + columns_)) starts.emplace_back(gap, i);
      }
    }
    std::sort(starts.begin(), starts.end());
    starts.resize(std::min(starts.size(), kMaxStarts));
    return starts;
  }

  const Shape& shape_;
  std::vector<Parameter> grid_;
  std::vector<NOXposition> points_;
  size_t columns_;
  double size_;
};

/// A search from a guess that ends further than this from its point may have been trapped on another fold: models have
/// gaps of up to `NOXresfit`, but no more.
inline constexpr double kSuspiciousGap = 2 * NOXresfit;
