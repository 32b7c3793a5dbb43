#pragma once

#include <cstdint>
#include <vector>

/// P A P^T = L D L^T of a symmetric matrix in packed storage, factored on a copy. D has blocks of 1 and 2 unknowns;
/// their places hold the inverses of the blocks, and below them L, whose unit diagonal is not kept.
class PackedIndefiniteFactor {
 public:
  PackedIndefiniteFactor(int dimension, const double* packed);

  /// False when a block is exactly singular.
  bool IsFactored() const { return factored_; }
  /// B := A^-1 B, for n x k right-hand sides.
  void Solve(double* b, int sideCount) const;
  /// The packed A^-1, in the order of A.
  void Invert(double* inverse) const;

  /// Exchanges unknowns i and j of a packed matrix and their entries in `order`.
  static void SwapUnknowns(std::vector<double>& a, std::vector<int>& order, int i, int j);

 private:
  bool Factor();
  double& At(int i, int j);
  double At(int i, int j) const;
  /// The sweeps of the solve, from unknown `from` on, or back down to unknown `to`.
  void Forward(std::vector<double>& y, int from) const;
  void Diagonal(std::vector<double>& y, int from) const;
  void Backward(std::vector<double>& y, int to) const;

  int n_;
  std::vector<double> a_;
  /// The unknown of A at each position.
  std::vector<int> order_;
  /// 1 at the first row of a block of two.
  std::vector<std::uint32_t> blockStart_;
  bool factored_ = false;
};
