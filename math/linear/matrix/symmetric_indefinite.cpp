/*
 * Solves and inverts symmetric matrices that need not be positive definite. The factor's
 * constructor copies the packed triangle and runs the whole elimination, so IsFactored has to be
 * asked before a solve. A solve then makes three sweeps, through L, the inverted blocks of D and
 * the transpose of L, on a vector in pivot order; order_ leads into that order and back. The
 * matrix methods wrap this: they check the storage, build a local factor and answer kSingular when
 * it failed.
 */
#include "math/linear/matrix/symmetric_indefinite.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "math/linear/matrix/symmetric_matrix.h"
#include "math/linear/matrix/symmetric_pivot.h"

namespace {

int PackedIndex(int i, int j) { return NOXMABMathNxNFullSymMatrix::PackedIndex(i, j); }

bool IsActive(UnknownFlags flags, int i) { return flags == nullptr || flags[i] != 0; }

}  // namespace

PackedIndefiniteFactor::PackedIndefiniteFactor(int dimension, const double* packed)
    : n_(dimension), a_(packed, packed + dimension * (dimension + 1) / 2), order_(dimension), blockStart_(dimension) {
  for (int i = 0; i < n_; ++i) order_[i] = i;
  factored_ = Factor();
}

double& PackedIndefiniteFactor::At(int i, int j) { return a_[PackedIndex(i, j)]; }
double PackedIndefiniteFactor::At(int i, int j) const { return a_[PackedIndex(i, j)]; }

void PackedIndefiniteFactor::SwapUnknowns(std::vector<double>& a, std::vector<int>& order, int i, int j) {
  if (i == j) return;
  if (i > j) std::swap(i, j);
  const int n = static_cast<int>(order.size());
  std::swap(order[i], order[j]);
  const auto at = [&](int r, int c) -> double& { return a[PackedIndex(r, c)]; };
  // In the factorisation these include the multipliers of finished columns, which have to move
  // with their rows.
  for (int c = 0; c < i; ++c) std::swap(at(i, c), at(j, c));
  // Between the two positions, unknown i has its entries in column i but unknown j has them in row
  // j. Entry (j, i) stays where it is.
  for (int m = i + 1; m < j; ++m) std::swap(at(m, i), at(j, m));
  std::swap(at(i, i), at(j, j));
  for (int m = j + 1; m < n; ++m) std::swap(at(m, i), at(m, j));
}

bool PackedIndefiniteFactor::Factor() {
  const auto lower = [this](int i, int j) { return At(i, j); };
  const auto entry = [this](int i, int j) -> double& { return At(i, j); };
  const auto allRows = [this](int) { return n_; };
  EliminationWork work(n_);
  for (int k = 0; k < n_;) {
    // For the rows (0, 1), (1, 0) both diagonal entries are too small beside the 1, so the two
    // unknowns form one block and k moves on by 2.
    const SymmetricPivot pivot = ChooseSymmetricPivot(k, lower, allRows);
    SwapUnknowns(a_, order_, pivot.twoByTwo ? k + 1 : k, pivot.exchange);
    if (!pivot.twoByTwo) {
      if (!EliminateWithOnePivot(k, n_, entry, work)) return false;
      k += 1;
    } else {
      if (!EliminateWithTwoByTwoPivot(k, n_, entry, work)) return false;
      blockStart_[k] = 1;
      k += 2;
    }
  }
  return true;
}

void PackedIndefiniteFactor::Forward(std::vector<double>& y, int from) const {
  for (int i = from; i < n_ - 1; ++i) {
    // In a block of two, (i + 1, i) belongs to the inverted block and is not a multiplier, so the
    // sweep starts one row lower.
    for (int m = blockStart_[i] != 0 ? i + 2 : i + 1; m < n_; ++m) y[m] -= y[i] * At(m, i);
  }
}

void PackedIndefiniteFactor::Diagonal(std::vector<double>& y, int from) const {
  MultiplyByInversePivots(y, from, blockStart_, [this](int i, int j) { return At(i, j); });
}

void PackedIndefiniteFactor::Backward(std::vector<double>& y, int to) const {
  for (int i = n_ - 1; i > to; --i) {
    for (int m = i > 0 && blockStart_[i - 1] != 0 ? i - 2 : i - 1; m >= to; --m) y[m] -= y[i] * At(i, m);
  }
}

void PackedIndefiniteFactor::Solve(double* b, int sideCount) const {
  std::vector<double> y(n_);
  for (int c = 0; c < sideCount; ++c) {
    for (int i = 0; i < n_; ++i) y[i] = b[order_[i] * sideCount + c];
    Forward(y, 0);
    Diagonal(y, 0);
    Backward(y, 0);
    for (int i = 0; i < n_; ++i) b[order_[i] * sideCount + c] = y[i];
  }
}

void PackedIndefiniteFactor::Invert(double* inverse) const {
  std::vector<double> out(a_.size());
  std::vector<double> y(n_);
  for (int j = 0; j < n_; ++j) {
    std::fill(y.begin(), y.end(), 0.0);
    y[j] = 1;
    Forward(y, j);
    // If j is the second row of a block, it is treated here as a block of one. That loses only y[j
    // - 1], which lies above the diagonal and is not stored.
    Diagonal(y, j);
    Backward(y, j);
    for (int m = j; m < n_; ++m) out[PackedIndex(m, j)] = y[m];
  }
  // Back to the order of A.
  std::vector<int> order = order_;
  // Each exchange brings one unknown to its own position: the order 2, 0, 1 becomes 1, 0, 2 and
  // then 0, 1, 2.
  for (int i = 0; i < n_ - 1; ++i) {
    while (order[i] != i) SwapUnknowns(out, order, i, order[i]);
  }
  std::copy(out.begin(), out.end(), inverse);
}

SolverStatus NOXMABMathNxNFullSymMatrix::Solve(const double* rightSides, double* solutions, int sideCount) const {
  std::copy_n(rightSides, GetDimension() * sideCount, solutions);
  return SolveInPlace(solutions, sideCount);
}

SolverStatus NOXMABMathNxNFullSymMatrix::SolveInPlace(double* rightSides, int sideCount) const {
  RequirePackedStorage();
  const PackedIndefiniteFactor factor(GetDimension(), packed_.data());
  if (!factor.IsFactored()) return SolverStatus::kSingular;
  factor.Solve(rightSides, sideCount);
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathNxNFullSymMatrix::SolveOnSubset(double* rightSides, UnknownFlags flags, int sideCount) const {
  RequirePackedStorage();
  const int n = GetDimension();
  std::vector<int> active;
  for (int i = 0; i < n; ++i) {
    if (IsActive(flags, i)) active.push_back(i);
  }
  if (n < 1 || active.empty()) return SolverStatus::kSuccess;
  const int m = static_cast<int>(active.size());
  std::vector<double> gathered;
  for (int r = 0; r < m; ++r) {
    for (int c = 0; c <= r; ++c) gathered.push_back(Packed(active[r], active[c]));
  }
  const PackedIndefiniteFactor factor(m, gathered.data());
  if (!factor.IsFactored()) return SolverStatus::kSingular;
  std::vector<double> column(n), reduced(m);
  for (int c = 0; c < sideCount; ++c) {
    for (int i = 0; i < n; ++i) column[i] = rightSides[i * sideCount + c];
    // With rows (2, 1), (1, 3), unknown 1 fixed at 1 and a right side of 5, this leaves 5 - 1 = 4,
    // and the solve gives 2.
    EliminateFixedUnknowns(column.data(), flags);
    for (int r = 0; r < m; ++r) reduced[r] = column[active[r]];
    factor.Solve(reduced.data(), 1);
    for (int r = 0; r < m; ++r) rightSides[active[r] * sideCount + c] = reduced[r];
  }
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathNxNFullSymMatrix::Invert() {
  RequirePackedStorage();
  const PackedIndefiniteFactor factor(GetDimension(), packed_.data());
  if (!factor.IsFactored()) return SolverStatus::kSingular;
  // The factor holds its own copy, so the inverse can overwrite the array it was built from.
  factor.Invert(packed_.data());
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathNxNFullSymMatrix::GetInverse(NOXMABMathNxNFullSymMatrix& target) const {
  target.AssignSymmetric(*this);
  return target.Invert();
}
