/*
 * Factors a symmetric matrix kept as a row profile into L D L^T, with blocks of one or two in D,
 * and solves with that factor. At each step Factorize chooses a pivot, brings it into place with
 * Interchange, which first gets rows more room from Widen, and then eliminates. The values, the
 * row ends, the order of unknowns and the marks of two-row blocks are all read by Solve, so it
 * needs a Factorize that returned kFactored.
 */
#include "math/linear/matrix/profile_factor.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "math/linear/matrix/symmetric_pivot.h"

ProfileIndefiniteFactor ProfileIndefiniteFactor::OfBand(int dimension, int bandWidth, const double* bandValues,
                                                        int capacity) {
  std::vector<int> diagonal(dimension);
  // The first rows hold i + 1 values each, so the diagonal of row i is at (i + 1)(i + 2) / 2 - 1;
  // later rows add bandWidth each. A bandWidth of 3 gives 0, 2, 5, 8.
  for (int i = 0; i < dimension; ++i)
    diagonal[i] = i == 0 || i < bandWidth - 1 ? i * (i + 3) / 2 : diagonal[i - 1] + bandWidth;
  const int count = dimension == 0 ? 0 : diagonal.back() + 1;
  return ProfileIndefiniteFactor(std::move(diagonal), std::vector<double>(bandValues, bandValues + count), capacity);
}

ProfileIndefiniteFactor::ProfileIndefiniteFactor(std::vector<int> diagonal, std::vector<double> values, int capacity)
    : diagonal_(std::move(diagonal)),
      values_(std::move(values)),
      capacity_(capacity),
      order_(diagonal_.size()),
      blockStart_(diagonal_.size(), 0),
      extension_(diagonal_.size()),
      widened_(diagonal_.size()) {
  std::iota(order_.begin(), order_.end(), 0);
  values_.reserve(capacity_);
}

int ProfileIndefiniteFactor::RowsReaching(int column) const {
  // The search may stop at the first row that lacks the column because first columns do not
  // decrease.
  int m = column + 1;
  while (m < Dimension() && FirstColumn(m) <= column) ++m;
  return m;
}

bool ProfileIndefiniteFactor::Interchange(int i, int j, int widen) {
  const int n = Dimension();
  std::swap(order_[i], order_[j]);
  std::vector<int>& extension = extension_;
  std::fill(extension.begin(), extension.end(), 0);
  // The rows that the exchange reaches start where row i does; those below j that keep column j reach column
  // i - widen.
  for (int m = i + 1; m <= j; ++m) extension[m] = Length(i) + (m - i) - Length(m);
  for (int m = j + 1; m < n && FirstColumn(m) <= j; ++m) extension[m] = std::max(0, m - i + 1 + widen - Length(m));
  const int added = std::accumulate(extension.begin(), extension.end(), 0);
  if (GetStoredCount() + added > capacity_) return false;
  Widen(extension);
  // Factorize also calls with i == j, when the second row of a block of two is already in place,
  // just for the widening.
  if (i == j) return true;
  // Only the lower triangle is stored, so the exchange goes in pieces: the parts left of i, the
  // stretch between i and j with (m, i) mirrored to (j, m), the diagonals, and the rows below j.
  // (j, i) maps onto itself and stays.
  for (int c = FirstColumn(i); c < i; ++c) std::swap(At(i, c), At(j, c));
  for (int m = i + 1; m < j; ++m) std::swap(At(m, i), At(j, m));
  std::swap(At(i, i), At(j, j));
  for (int m = j + 1; m < n && FirstColumn(m) <= i; ++m) std::swap(At(m, i), At(m, j));
  return true;
}

void ProfileIndefiniteFactor::Widen(const std::vector<int>& extension) {
  const int n = Dimension();
  std::vector<int>& newDiagonal = widened_;
  int shift = 0;
  for (int m = 0; m < n; ++m) {
    shift += extension[m];
    newDiagonal[m] = diagonal_[m] + shift;
  }
  values_.resize(GetStoredCount() + shift);
  // From the last row up, each moving right by the room added before it.
  for (int m = n - 1; m >= 0; --m) {
    const int length = Length(m);
    const int oldEnd = diagonal_[m] + 1, newEnd = newDiagonal[m] + 1;
    std::copy_backward(values_.begin() + (oldEnd - length), values_.begin() + oldEnd, values_.begin() + newEnd);
    // Comes after the copy, since the new zeros may cover places that the row has just left.
    std::fill(values_.begin() + (newEnd - length - extension[m]), values_.begin() + (newEnd - length), 0.0);
  }
  std::swap(diagonal_, widened_);
}

bool ProfileIndefiniteFactor::EliminateOne(int k, EliminationWork& work) {
  return EliminateWithOnePivot(
      k, RowsReaching(k), [this](int i, int j) -> double& { return At(i, j); }, work);
}

bool ProfileIndefiniteFactor::EliminateTwo(int k, EliminationWork& work) {
  if (!EliminateWithTwoByTwoPivot(
          k, RowsReaching(k), [this](int i, int j) -> double& { return At(i, j); }, work))
    return false;
  blockStart_[k] = 1;
  return true;
}

ProfileIndefiniteFactor::Outcome ProfileIndefiniteFactor::Factorize() {
  const auto lower = [this](int i, int j) { return At(i, j); };
  const auto rowsReaching = [this](int column) { return RowsReaching(column); };
  EliminationWork work(Dimension());
  for (int k = 0; k < Dimension();) {
    const SymmetricPivot pivot = ChooseSymmetricPivot(k, lower, rowsReaching);
    // Before a block of two, the rows that keep column k + 1 must keep column k too.
    const bool moved = pivot.twoByTwo        ? Interchange(k + 1, pivot.exchange, 1)
                       : pivot.exchange != k ? Interchange(k, pivot.exchange, 0)
                                             : true;
    if (!moved) return Outcome::kOutOfRoom;
    // A row that keeps column k also keeps all columns from there to its diagonal, so the
    // elimination stays within the profile and needs no more room.
    if (!(pivot.twoByTwo ? EliminateTwo(k, work) : EliminateOne(k, work))) return Outcome::kSingular;
    k += pivot.twoByTwo ? 2 : 1;
  }
  return Outcome::kFactored;
}

void ProfileIndefiniteFactor::Solve(double* b, int sideCount) const {
  const int n = Dimension();
  std::vector<double> y(n);
  for (int c = 0; c < sideCount; ++c) {
    for (int i = 0; i < n; ++i) y[i] = b[order_[i] * sideCount + c];
    for (int i = 1; i < n; ++i) {
      // Forward through L. The entry that couples the two rows of a block belongs to D, and
      // LastMultiplier skips it.
      for (int j = LastMultiplier(i); j >= FirstColumn(i); --j) y[i] -= At(i, j) * y[j];
    }
    MultiplyByInversePivots(y, 0, blockStart_, [this](int i, int j) { return At(i, j); });
    for (int i = n - 1; i >= 1; --i) {
      // Applies L^T by the rows of L: y[i] is final once the later rows have subtracted their
      // share, and is then taken from the earlier ones.
      for (int j = LastMultiplier(i); j >= FirstColumn(i); --j) y[j] -= y[i] * At(i, j);
    }
    for (int i = 0; i < n; ++i) b[order_[i] * sideCount + c] = y[i];
  }
}
