/*
 * Finds the roots of a system of equations in a box by sampling a grid and settling its cells one
 * by one. A cell is dropped when the corner values of one equation rule out a root; otherwise
 * Newton runs from its centre, and a cell where that fails may be split and searched again. The
 * recursion shares the buffers, depth and failure count in `search_`, so the corner values of the
 * first equation must be in place before each `SolveCell`. Only `kStop` ends the search early;
 * other results move on to the next cell.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "math/linear/point_set/point_set.h"
#include "math/linear/solver/equation_system.h"
#include "math/linear/solver/solver_options.h"
#include "system/memory/small_array.h"
#include "system/services/settings_service.h"

namespace {

constexpr int kDefaultNodesPerAxis = 6;
// Three nodes make two intervals on an axis, so a split in three variables gives 8 sub-cells.
constexpr int kSubdivisionNodes = 3;
constexpr int kDefaultSingularityDepth = 4;
constexpr int kEasySingularityDepth = 2;
// Multiplied by the domain's sum of widths. With a sum of 20, cells narrower than 0.1 are not
// split after a failure, or 1.225 in easy mode.
constexpr double kMinimumStepShare = 0.005;
constexpr double kEasyMinimumStepShare = 0.06125;
constexpr double kCornerTolerance = 1e-12;
// Compared with a squared distance, so it stands for 1e-7 between two points.
constexpr double kSameRootDistance2 = 1e-14;
constexpr double kSingularDeterminant = 1e-7;
constexpr int kFailedCellLimit = 1000;
// singular_cells.cpp defines the same constant for itself. Results pass between the two files, so
// both values must stay equal.
constexpr int kStop = -2;
constexpr int kCellDone = 1;
constexpr int kCellSolved = -1;

/// The weight of each variable in the easy corner test, by the host's switch, read once.
double EasyWeight() {
  static const double weight = NOXMABMathGetDebugSwitchText("MABRollback_SolverPerfo") != nullptr ? 0.06 : 0;
  return weight;
}

double LargestWidth(const NOXMABMathIntervalND& box) {
  double width = 0;
  for (int i = 0; i < box.GetDimension(); ++i) width = std::max(width, box.GetMax(i) - box.GetMin(i));
  return width;
}

/// The nodes of one axis: the minimum plus the step added again and again, and the maximum exactly at the end.
std::vector<double> AxisNodes(double min, double max, int count) {
  const double step = (max - min) / (count - 1);
  std::vector<double> nodes(count);
  nodes[0] = min;
  for (int k = 1; k < count; ++k) nodes[k] = nodes[k - 1] + step;
  // Adding the step repeatedly collects rounding errors. Pinning the last node keeps the grid
  // flush with the edge of the box.
  nodes[count - 1] = max;
  return nodes;
}

/// Walks the nodes of a grid, the last axis fastest.
class GridWalk {
 public:
  GridWalk(const NOXMABMathIntervalND& box, const int* counts) : index_(box.GetDimension(), 0) {
    for (int i = 0; i < box.GetDimension(); ++i) nodes_.push_back(AxisNodes(box.GetMin(i), box.GetMax(i), counts[i]));
  }
  /// False after the last node.
  bool Next() {
    // Counts like an odometer: with 3 nodes on each of two axes, (0,2) is followed by (1,0). After
    // the last node all indices are back at zero.
    for (int i = static_cast<int>(index_.size()) - 1; i >= 0; --i) {
      if (++index_[i] < static_cast<int>(nodes_[i].size())) return true;
      index_[i] = 0;
    }
    return false;
  }
  void Point(double* x) const {
    for (std::size_t i = 0; i < index_.size(); ++i) x[i] = nodes_[i][index_[i]];
  }
  /// The cell between this node and the next on every axis.
  void Cell(NOXMABMathIntervalND& cell) const {
    // Reads the node after the current one on each axis, so the walk must not stand on the last
    // node of any axis.
    for (std::size_t i = 0; i < index_.size(); ++i) {
      cell.SetMin(static_cast<int>(i), nodes_[i][index_[i]]);
      cell.SetMax(static_cast<int>(i), nodes_[i][index_[i] + 1]);
    }
  }

 private:
  std::vector<std::vector<double>> nodes_;
  std::vector<int> index_;
};

}  // namespace

// `search_` keeps plain pointers to `domain` and `results`, so both must stay alive during the
// run. Finding no root still counts as success.
SolverStatus NOXMABMathSystem::Solve(const NOXMABMathIntervalND& domain, NOXMABMathSetOfPointsND& results,
                                     const NOXMABMathAttrList* options) {
  // Returns before `results` is cleared, so an empty domain leaves the caller's old points in
  // place.
  if (domain.IsEmpty()) return SolverStatus::kEmptyDomain;
  Require(results.GetDimension() == dimension_);
  search_.domain = &domain;
  search_.results = &results;
  results.RemoveAll();
  search_.cornerCount = 1 << dimension_;
  search_.jacobian.emplace(dimension_);
  search_.minimumStep = kMinimumStepShare * domain.GetSumOfWidths();
  search_.singularityDepth = kDefaultSingularityDepth;
  // Must be cleared before the options are read, because `SetEasyMode` does nothing when the flag
  // is already set.
  search_.easyMode = false;
  std::vector<int> counts(dimension_, kDefaultNodesPerAxis);
  if (options != nullptr) {
    if (options->Find("NoSingularityTreatment", 1) != nullptr) search_.singularityDepth = 0;
    // Comes after the other option and overrides its depth: with both given, the singularity depth
    // is 2, not 0.
    if (options->Find("EasySolver", 1) != nullptr) SetEasyMode();
    if (const auto* sampling = dynamic_cast<const NOXMABMathAttrPointerValue*>(options->Find("SamplingPoints", 1))) {
      const int* given = static_cast<const int*>(sampling->GetValue());
      Require(given != nullptr);
      // Reads one int for each variable, so the caller's array must be at least that long.
      counts.assign(given, given + dimension_);
    }
  }
  // `AxisNodes` divides by the count less one, and a single node would span no cell.
  for (int count : counts) Require(count >= 2);
  const int result = Search(domain, counts.data());
  search_.jacobian.reset();
  results.InitIteration();
  // After a stop, at most the first point is kept.
  if (result != kStop) return SolverStatus::kSuccess;
  while (results.GetNumberOfPoints() > 1) results.RemovePoint(results.GetNumberOfPoints() - 1);
  return SolverStatus::kStopped;
}

int NOXMABMathSystem::Search(const NOXMABMathIntervalND& domain, const int* counts) {
  const int n = dimension_;
  SearchState& s = search_;
  s.cornerValues.assign(s.cornerCount, 0.0);
  // Room for every equation's gradient at every corner: 3 * 3 * 8 = 72 doubles for three
  // variables.
  s.cornerGradients.assign(static_cast<std::size_t>(n) * n * s.cornerCount, 0.0);
  s.lowerDerivatives.assign(n * n, 0.0);
  s.upperDerivatives.assign(n * n, 0.0);
  s.cornerCounts.assign(n, 2);
  s.depth = 0;
  s.failedCells = 0;
  const int result = SearchBox(domain, counts, nullptr);
  s.cornerValues = {};
  s.cornerGradients = {};
  return result;
}

// Samples the first equation once over the whole grid, since neighbouring cells share nodes. A
// null mask searches every cell; otherwise only cells whose entry is 1.
int NOXMABMathSystem::SearchBox(const NOXMABMathIntervalND& box, const int* counts, const unsigned char* mask) {
  const int n = dimension_;
  ++search_.depth;
  int nodeCount = 1;
  for (int i = 0; i < n; ++i) nodeCount *= counts[i];
  const bool withGradients = HasGradients();
  // Local to this level, because the searches nested in `SolveCell` overwrite the shared corner
  // buffers.
  std::vector<double> values(nodeCount), gradients(withGradients ? static_cast<std::size_t>(nodeCount) * n : 0);
  if (withGradients) {
    SampleValuesAndGradients(0, box, counts, values.data(), gradients.data());
  } else {
    SampleValues(0, box, counts, values.data());
  }
  // Cells are the boxes above the nodes that are not last on any axis.
  GridWalk nodes(box, counts);
  NOXMABMathIntervalND cell(box);
  std::vector<int> index(n, 0);
  int cellNumber = 0;
  do {
    int node = 0;
    bool isCell = true;
    // Turns the index into a position in `values`. With 3 nodes on each of two axes, (1,2) gives 1
    // * 3 + 2 = 5, and is no cell because 2 is the last node.
    for (int i = 0; i < n; ++i) node = node * counts[i] + index[i], isCell = isCell && index[i] + 1 < counts[i];
    if (isCell) {
      if (mask == nullptr || mask[cellNumber] == 1) {
        nodes.Cell(cell);
        GatherCornerValues(counts, values.data() + node, withGradients ? gradients.data() + node * n : nullptr,
                           search_.cornerValues.data(), CornerGradients(0));
        if (SolveCell(cell) == kStop) return kStop;
      }
      // Counts masked cells too, or the mask entries would no longer line up.
      ++cellNumber;
    }
    // Must advance in the same order as `nodes.Next()`, as both describe the same node.
    for (int i = n - 1; i >= 0; --i) {
      if (++index[i] < counts[i]) break;
      index[i] = 0;
    }
  } while (nodes.Next());
  --search_.depth;
  return 0;
}

void NOXMABMathSystem::SampleValues(int equation, const NOXMABMathIntervalND& box, const int* counts, double* values) {
  GridWalk walk(box, counts);
  std::vector<double> x(dimension_);
  do {
    walk.Point(x.data());
    *values++ = EvalValue(equation, x.data());
  } while (walk.Next());
}

void NOXMABMathSystem::SampleValuesAndGradients(int equation, const NOXMABMathIntervalND& box, const int* counts,
                                                double* values, double* gradients) {
  GridWalk walk(box, counts);
  std::vector<double> x(dimension_);
  do {
    walk.Point(x.data());
    EvalValueAndGradient(equation, x.data(), *values++, gradients);
    gradients += dimension_;
  } while (walk.Next());
}

// `nodeValues` points at the cell's lowest node. The highest bit of a corner number belongs to
// axis 0: with 6 nodes on each of two axes the strides are 6 and 1, so corner 2 (binary 10) is at
// offset 6. `CornerPoint` and `TreatSingularity` rely on the same numbering.
void NOXMABMathSystem::GatherCornerValues(const int* counts, const double* nodeValues, const double* nodeGradients,
                                          double* values, double* gradients) const {
  const int n = dimension_;
  SmallArray<int, 8> stride(n);
  stride[n - 1] = 1;
  for (int i = n - 2; i >= 0; --i) stride[i] = stride[i + 1] * counts[i + 1];
  for (int c = 0; c < (1 << n); ++c) {
    int offset = 0;
    for (int i = 0; i < n; ++i) {
      if ((c >> (n - 1 - i)) & 1) offset += stride[i];
    }
    values[c] = nodeValues[offset];
    if (nodeGradients != nullptr) std::copy_n(nodeGradients + offset * n, n, gradients + c * n);
  }
}

namespace {

using CellCorners = NOXMABMathSystem::CellCorners;

// Compares all corners with the side of the first. With a closeness of 0.015, the values 0.01,
// 0.2, 0.014 and 0.3 give `kTwoNearZero`; with closeness 0 they give `kNoRoot`.
CellCorners ClassifyCorners(const double* values, int count, double closeness) {
  // A first corner on zero may be a root that no other cell holds, at the lowest corner of the domain.
  if (std::abs(values[0]) <= kCornerTolerance) return CellCorners::kSignChange;
  const bool positive = values[0] >= -kCornerTolerance;
  const auto isAcross = [&](double v) { return positive ? v <= kCornerTolerance : v >= -kCornerTolerance; };
  const auto isClose = [&](double v) { return positive ? v <= closeness : v >= -closeness; };
  int close = isClose(values[0]) ? 1 : 0;
  for (int c = 1; c < count; ++c) {
    if (isAcross(values[c])) return CellCorners::kSignChange;
    if (isClose(values[c])) ++close;
  }
  return close >= 2 ? CellCorners::kTwoNearZero : CellCorners::kNoRoot;
}

}  // namespace

bool NOXMABMathSystem::MayContainRoot(const double* values) const {
  return ClassifyCorners(values, search_.cornerCount, 0) != CellCorners::kNoRoot;
}

NOXMABMathSystem::CellCorners NOXMABMathSystem::ClassifyCell(double closeness) const {
  return ClassifyCorners(search_.cornerValues.data(), search_.cornerCount, closeness);
}

// Reads `search_.domain`, so that must be set first. It can also be called in the middle of a
// search and then holds for the rest of it. Weights that are already set are kept.
void NOXMABMathSystem::SetEasyMode() {
  if (search_.easyMode) return;
  search_.singularityDepth = kEasySingularityDepth;
  search_.minimumStep = kEasyMinimumStepShare * search_.domain->GetSumOfWidths();
  search_.easyMode = true;
  if (weights_.empty()) weights_.assign(dimension_, EasyWeight());
}

int NOXMABMathSystem::SolveCell(const NOXMABMathIntervalND& cell) {
  int result = 0;
  // The order matters: the sign test leaves behind the corner gradients of all equations, from
  // which the Jacobian test builds its bounds.
  if (SettleBySigns(cell, result) || SettleSingularJacobian(cell, result)) return result;
  return SolveFromCentre(cell);
}

// True when the cell needs no further work, with the outcome in `result`. The value buffer holds
// one equation at a time, while gradients have a block for each equation.
bool NOXMABMathSystem::SettleBySigns(const NOXMABMathIntervalND& cell, int& result) {
  SearchState& s = search_;
  double closeness = 0;
  for (int i = 0; s.easyMode && i < static_cast<int>(weights_.size()); ++i)
    closeness += weights_[i] * std::pow(cell.GetMax(i) - cell.GetMin(i), 2);
  // The first equation's corner values are gathered already; the others are sampled only for cells that get here.
  for (int i = 0; i < dimension_; ++i) {
    double* values = s.cornerValues.data();
    double* gradients = CornerGradients(i);
    if (i > 0 && HasGradients()) {
      SampleValuesAndGradients(i, cell, s.cornerCounts.data(), values, gradients);
    } else if (i > 0) {
      SampleValues(i, cell, s.cornerCounts.data(), values);
    }
    if (s.easyMode) {
      const CellCorners kind = ClassifyCell(closeness);
      // One equation without a root is enough to drop the cell.
      if (kind == CellCorners::kNoRoot) return result = kCellDone, true;
      // From the singularity depth on, a cell with corners near zero is not dropped here but goes
      // on to the next equation.
      if (kind == CellCorners::kTwoNearZero && s.depth < s.singularityDepth) {
        SampleValuesAndGradients(i, cell, s.cornerCounts.data(), values, gradients);
        return result = TreatSingularity(i, cell, values, gradients), true;
      }
    } else if (!MayContainRoot(values)) {
      result = s.depth >= s.singularityDepth ? kCellDone : TreatSingularity(i, cell, values, gradients);
      return true;
    }
  }
  return false;
}

bool NOXMABMathSystem::SettleSingularJacobian(const NOXMABMathIntervalND& cell, int& result) {
  SearchState& s = search_;
  const int n = dimension_;
  if (!HasGradients()) return false;
  for (int i = 0; i < n; ++i)
    GradientBounds(CornerGradients(i), s.lowerDerivatives.data() + i * n, s.upperDerivatives.data() + i * n);
  // `IsCellSingular` is false unless there are three variables, so other systems go straight on to
  // Newton.
  if (!IsCellSingular(s.lowerDerivatives.data(), s.upperDerivatives.data())) return false;
  // Split down to the last level of the treatment, and look there for the points where the Jacobian is singular.
  if (s.depth != s.singularityDepth - 1) return result = SplitIntoThree(cell), true;
  result = SolveSingularCell(cell);
  if (s.results->GetNumberOfPoints() > 500) result = kStop;
  // Zero means that nothing was settled, and `SolveCell` then tries Newton from the centre.
  return result != 0;
}

int NOXMABMathSystem::SolveFromCentre(const NOXMABMathIntervalND& cell) {
  SearchState& s = search_;
  Require(s.jacobian.has_value());
  std::vector<double> x(dimension_);
  cell.GetCenter(x.data());
  bool singular = false;
  // Lends the gradient buffer to Newton as two arrays of `dimension_` doubles, so the corner
  // gradients must not be relied on afterwards.
  const bool converged =
      NewtonFromPoint(cell, x.data(), CornerGradients(0), CornerGradients(0) + dimension_, &*s.jacobian, &singular);
  if (!singular) {
    std::vector<double> at = x;
    // Without convergence the Jacobian is judged at the centre of the cell, not where Newton
    // ended; the stop test below still uses Newton's point.
    if (!converged) cell.GetCenter(at.data());
    singular = IsSingularAt(at.data());
  }
  if (singular && s.domain->Contains(x.data()) && StopAtSingularRoot(x.data())) return kStop;
  if (converged) {
    StoreRoot(x.data());
    return kCellSolved;
  }
  if (IsCellHandled(cell)) return kCellSolved;
  return SubdivideFailedCell(cell, singular);
}

int NOXMABMathSystem::SubdivideFailedCell(const NOXMABMathIntervalND& cell, bool singular) {
  SearchState& s = search_;
  // Failures in the first grid count only when the singularity depth is 0.
  if (s.depth > 1 || s.depth > s.singularityDepth) {
    ++s.failedCells;
    // From the 1001st counted failure on, a singular cell is given up, and any other switches the
    // search to easy mode, replacing weights set earlier.
    if (s.failedCells > kFailedCellLimit) {
      if (singular) return kCellDone;
      SetEasyMode();
      weights_.assign(dimension_, EasyWeight());
    }
  }
  // Easy mode never splits a failed cell. Otherwise, with a minimum step of 0.1, halving a cell of
  // width 2 ends at 0.0625.
  if (s.easyMode || s.minimumStep > LargestWidth(cell)) return kCellDone;
  // The thirds of a failed cell get signs and Newton only, and their failures count.
  const int savedDepth = s.depth;
  // `SearchBox` adds one more level, which puts the sub-cells past the depth where `SettleBySigns`
  // calls `TreatSingularity`.
  s.depth = s.singularityDepth;
  const int result = SplitIntoThree(cell);
  s.depth = savedDepth;
  return result == kStop ? kStop : kCellDone;
}

int NOXMABMathSystem::SplitIntoThree(const NOXMABMathIntervalND& cell) {
  const std::vector<int> counts(dimension_, kSubdivisionNodes);
  return SearchBox(cell, counts.data(), nullptr);
}

// Does for a single cell what `SearchBox` does for a grid: fills in the first equation's corners.
// The extra level bounds how often `TreatSingularity` can split again.
int NOXMABMathSystem::SolveSubCell(const NOXMABMathIntervalND& cell) {
  ++search_.depth;
  SampleValuesAndGradients(0, cell, search_.cornerCounts.data(), search_.cornerValues.data(), CornerGradients(0));
  const int result = SolveCell(cell);
  --search_.depth;
  return result;
}

bool NOXMABMathSystem::IsSingularAt(const double* x) {
  const int n = dimension_;
  std::vector<double> values(n);
  NOXMABMathNxNFullMatrix& jacobian = *search_.jacobian;
  EvaluateWithDerivatives(x, values.data(), &jacobian);
  // The limit grows with the size of the entries: for three variables and a norm of 3 it is 1e-7 *
  // 2^3 = 8e-7.
  return std::abs(jacobian.DeterminantOfCopy()) < kSingularDeterminant * std::pow(1 + jacobian.Norm() / n, n);
}

// Neighbouring cells can find the same root. Of two points that are not distinct, the one with the
// smaller residual is kept. True only when a point was added.
bool NOXMABMathSystem::StoreRoot(const double* x) {
  NOXMABMathSetOfPointsND& results = *search_.results;
  const int n = dimension_;
  std::vector<double> stored(n), values(n);
  const auto residual = [&](const double* point) {
    double r = 0;
    Evaluate(point, values.data());
    // Called for the residual it writes to `r`; its verdict is ignored.
    IsConverged(point, values.data(), r, nullptr);
    return r;
  };
  for (int k = 0; k < results.GetNumberOfPoints(); ++k) {
    results.GetPoint(k, stored.data());
    if (IsDistinctPoint(x, stored.data())) continue;
    if (residual(stored.data()) > residual(x)) results.SetPoint(k, x);
    results.InitIteration();
    return false;
  }
  results.AddPoint(x);
  results.InitIteration();
  return true;
}

bool NOXMABMathSystem::IsDistinctPoint(const double* a, const double* b) const {
  double distance2 = 0;
  for (int i = 0; i < dimension_; ++i) distance2 += (a[i] - b[i]) * (a[i] - b[i]);
  // Points 5e-8 apart have a squared distance of 2.5e-15 and count as the same root.
  return dimension_ >= 1 && distance2 >= kSameRootDistance2;
}
