/*
 * Solves symmetric band systems that need not be positive definite, and inverts band matrices. The
 * solvers first try a profile factor with limited room and turn to the full symmetric matrix when
 * that room runs out. Right sides are stored unknown by unknown, with the sideCount values of one
 * unknown next to each other.
 */
#include <algorithm>
#include <vector>

#include "math/linear/matrix/band_matrix.h"
#include "math/linear/matrix/profile_factor.h"

namespace {

bool IsActive(UnknownFlags flags, int i) { return flags == nullptr || flags[i] != 0; }

/// The factor's room: twice the band, but never more than the packed storage.
int ProfileCapacity(int dimension, int storedCount) {
  return std::min(2 * storedCount, dimension * (dimension + 1) / 2);
}

}  // namespace

SolverStatus NOXMABMathNxNBandSymMatrix::Solve(const double* rightSides, double* solutions, int sideCount) const {
  std::copy_n(rightSides, GetDimension() * sideCount, solutions);
  return SolveInPlace(solutions, sideCount);
}

SolverStatus NOXMABMathNxNBandSymMatrix::SolveInPlace(double* rightSides, int sideCount) const {
  const int n = GetDimension();
  ProfileIndefiniteFactor factor =
      ProfileIndefiniteFactor::OfBand(n, bandWidth_, band_.data(), ProfileCapacity(n, GetStorageCount()));
  switch (factor.Factorize()) {
    case ProfileIndefiniteFactor::Outcome::kFactored:
      // The right sides are first touched here, so a singular matrix leaves them as they were and
      // the full solver below receives the original values.
      factor.Solve(rightSides, sideCount);
      return SolverStatus::kSuccess;
    case ProfileIndefiniteFactor::Outcome::kSingular:
      return SolverStatus::kSingular;
    case ProfileIndefiniteFactor::Outcome::kOutOfRoom:
      break;
  }
  return NOXMABMathNxNFullSymMatrix(*this).SolveInPlace(rightSides, sideCount);
}

SolverStatus NOXMABMathNxNBandSymMatrix::SolveOnSubset(double* rightSides, UnknownFlags flags, int sideCount) const {
  const int n = GetDimension();
  std::vector<int> active;
  for (int i = 0; i < n; ++i) {
    if (IsActive(flags, i)) active.push_back(i);
  }
  if (n < 1 || active.empty()) return SolverStatus::kSuccess;
  // The band rows of the active unknowns, without the fixed columns.
  std::vector<int> diagonal;
  std::vector<double> values;
  for (int i : active) {
    // Dropping fixed columns keeps the remaining ones consecutive in the numbering of the active
    // unknowns, so each row is still one unbroken run that ends on its diagonal. With band width 2
    // and unknown 1 of 4 fixed, the rows hold 1, 1 and 2 values and `diagonal` is {0, 1, 3}.
    for (int c = FirstColumn(i); c <= i; ++c) {
      if (IsActive(flags, c)) values.push_back(Band(i, c));
    }
    diagonal.push_back(static_cast<int>(values.size()) - 1);
  }
  ProfileIndefiniteFactor factor(std::move(diagonal), std::move(values), ProfileCapacity(n, GetStorageCount()));
  switch (factor.Factorize()) {
    case ProfileIndefiniteFactor::Outcome::kFactored:
      break;
    case ProfileIndefiniteFactor::Outcome::kSingular:
      return SolverStatus::kSingular;
    case ProfileIndefiniteFactor::Outcome::kOutOfRoom:
      return NOXMABMathNxNFullSymMatrix(*this).SolveOnSubset(rightSides, flags, sideCount);
  }
  // This must wait until the factor exists, since the full solver above takes the right sides
  // unreduced. The entries of fixed unknowns hold their known values and stay unchanged.
  EliminateFixedUnknowns(rightSides, flags, sideCount);
  const int m = static_cast<int>(active.size());
  std::vector<double> reduced(m);
  for (int c = 0; c < sideCount; ++c) {
    for (int r = 0; r < m; ++r) reduced[r] = rightSides[active[r] * sideCount + c];
    factor.Solve(reduced.data(), 1);
    for (int r = 0; r < m; ++r) rightSides[active[r] * sideCount + c] = reduced[r];
  }
  return SolverStatus::kSuccess;
}

SolverStatus NOXMABMathNxNBandSymMatrix::GetInverse(NOXMABMathNxNFullSymMatrix& target) const {
  // The inverse of a band matrix is in general full, hence the full target. It is overwritten even
  // when Invert then reports a failure.
  target.AssignSymmetric(*this);
  return target.Invert();
}
