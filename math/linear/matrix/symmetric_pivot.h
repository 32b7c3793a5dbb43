#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

/// The choice of the next block of a symmetric indefinite factorisation P A P^T = L D L^T, after Bunch and Kaufman.
struct SymmetricPivot {
  /// (1 + sqrt 17) / 8, which bounds the growth of the entries.
  static constexpr double kAlpha = 0.6403882032022076;

  /// A block of 1 x 1 at k after moving unknown `exchange` to k, or of 2 x 2 at k, k + 1 after moving it to k + 1.
  bool twoByTwo;
  /// k (or k + 1 for a block of two) when nothing moves.
  int exchange;
};

/// The block at k of the partly factorised `a`, whose `a(i, j)`, j <= i, is read inside the stored profile only:
/// `rowsReaching(j)` is the end of the rows below j that store column j. The exchanged row, when there is one, is the
/// row r of the largest entry below the diagonal of column k: it is r that the test on a_rr is about.
template <class Lower, class ColumnEnd>
SymmetricPivot ChooseSymmetricPivot(int k, const Lower& a, const ColumnEnd& rowsReaching) {
  const double d = std::abs(a(k, k));
  double lambda = d;
  int r = k;
  for (int i = k + 1, end = rowsReaching(k); i < end; ++i) {
    if (std::abs(a(i, k)) > lambda) lambda = std::abs(a(i, k)), r = i;
  }
  const SymmetricPivot inPlace{false, k};
  if (SymmetricPivot::kAlpha * lambda <= d) return inPlace;
  // The largest entry off the diagonal in row and column r.
  double sigma = lambda;
  for (int j = k + 1; j < r; ++j) sigma = std::max(sigma, std::abs(a(r, j)));
  for (int i = r + 1, end = rowsReaching(r); i < end; ++i) sigma = std::max(sigma, std::abs(a(i, r)));
  if (d * sigma >= SymmetricPivot::kAlpha * lambda * lambda) return inPlace;
  if (std::abs(a(r, r)) >= SymmetricPivot::kAlpha * sigma) return {false, r};
  return {true, r};
}

/// The scratch of one factorisation of n unknowns: the column that a pivot eliminates, and the second column of a
/// 2 x 2 pivot, which is made when the first such pivot comes.
class EliminationWork {
 public:
  explicit EliminationWork(int dimension) : first_(dimension) {}

  std::vector<double>& First() { return first_; }
  std::vector<double>& Second() {
    if (second_.empty()) second_.resize(first_.size());
    return second_;
  }

 private:
  std::vector<double> first_;
  std::vector<double> second_;
};

/// Eliminates column k with the 1 x 1 pivot at k of the partly factorised `a`, whose `a(i, j)`, j <= i, is a reference
/// to the stored entry: the pivot becomes its reciprocal, the entries below it the multipliers, and the rows from
/// k + 1 below `end` lose their share. False, with nothing changed, when the pivot is zero.
template <class Entry>
bool EliminateWithOnePivot(int k, int end, const Entry& a, EliminationWork& work) {
  if (a(k, k) == 0) return false;
  const double reciprocal = 1 / a(k, k);
  a(k, k) = reciprocal;
  std::vector<double>& w = work.First();
  for (int i = k + 1; i < end; ++i) {
    w[i] = a(i, k);
    a(i, k) = w[i] * reciprocal;
    for (int j = k + 1; j <= i; ++j) a(i, j) -= a(i, k) * w[j];
  }
  return true;
}

/// Eliminates columns k and k + 1 with the 2 x 2 pivot at k, as `EliminateWithOnePivot` does with one: the block
/// becomes its inverse. False, with nothing changed, when the block is singular.
template <class Entry>
bool EliminateWithTwoByTwoPivot(int k, int end, const Entry& a, EliminationWork& work) {
  const double first = a(k, k), off = a(k + 1, k), second = a(k + 1, k + 1);
  const double determinant = first * second - off * off;
  if (determinant == 0) return false;
  const double reciprocal = 1 / determinant;
  const double e11 = second * reciprocal, e21 = -off * reciprocal, e22 = first * reciprocal;
  a(k, k) = e11;
  a(k + 1, k) = e21;
  a(k + 1, k + 1) = e22;
  std::vector<double>& w = work.First();
  std::vector<double>& v = work.Second();
  for (int i = k + 2; i < end; ++i) {
    w[i] = a(i, k);
    v[i] = a(i, k + 1);
    a(i, k) = w[i] * e11 + v[i] * e21;
    a(i, k + 1) = w[i] * e21 + v[i] * e22;
    for (int j = k + 2; j <= i; ++j) a(i, j) -= a(i, k) * w[j] + a(i, k + 1) * v[j];
  }
  return true;
}

/// Multiplies y, from unknown `from` on, by the inverse of D, whose blocks the elimination left in their place:
/// `blockStart[i]` is not 0 where a block of 2 x 2 begins, and `a(i, j)`, j <= i, reads an entry of a block.
template <class Lower>
void MultiplyByInversePivots(std::vector<double>& y, int from, const std::vector<std::uint32_t>& blockStart,
                             const Lower& a) {
  for (int i = from, n = static_cast<int>(y.size()); i < n; ++i) {
    if (blockStart[i] != 0) {
      const double y0 = y[i], y1 = y[i + 1];
      y[i] = a(i, i) * y0 + a(i + 1, i) * y1;
      y[i + 1] = a(i + 1, i) * y0 + a(i + 1, i + 1) * y1;
      ++i;
    } else {
      y[i] *= a(i, i);
    }
  }
}
