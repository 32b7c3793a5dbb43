#pragma once

#include <cmath>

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
