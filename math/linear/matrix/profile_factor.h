#pragma once

#include <cstdint>
#include <vector>

class EliminationWork;

/// P A P^T = L D L^T of a symmetric matrix in a profile storage: row i keeps its columns f_i to i, ending with the
/// diagonal, and the first columns do not decrease. The exchanges of unknowns widen rows (fill-in) within a fixed
/// capacity. The factor has the form of the packed one: inverses of the blocks of D, and L below them.
class ProfileIndefiniteFactor {
 public:
  enum class Outcome { kFactored, kSingular, kOutOfRoom };

  /// The profile of a band of `bandWidth` diagonals, with room for `capacity` values.
  static ProfileIndefiniteFactor OfBand(int dimension, int bandWidth, const double* bandValues, int capacity);
  /// `diagonal[i]` is where (i, i) lies in `values`.
  ProfileIndefiniteFactor(std::vector<int> diagonal, std::vector<double> values, int capacity);

  Outcome Factorize();
  /// B := A^-1 B for n x k right-hand sides, after a successful factorisation.
  void Solve(double* b, int sideCount) const;
  /// How many values the profile holds.
  int GetStoredCount() const { return diagonal_.empty() ? 0 : diagonal_.back() + 1; }

 private:
  int Dimension() const { return static_cast<int>(diagonal_.size()); }
  int Length(int i) const { return diagonal_[i] - (i == 0 ? -1 : diagonal_[i - 1]); }
  int FirstColumn(int i) const { return i - Length(i) + 1; }
  double& At(int i, int j) { return values_[diagonal_[i] - (i - j)]; }
  double At(int i, int j) const { return values_[diagonal_[i] - (i - j)]; }
  /// The end of the rows below `column` that keep it.
  int RowsReaching(int column) const;
  /// Exchanges unknowns i <= j, first widening the rows that the exchange reaches, and those below i that keep
  /// column i, to column i - `widen`. False, the values unchanged, when they would outgrow the capacity.
  bool Interchange(int i, int j, int widen);
  void Widen(const std::vector<int>& extension);
  bool EliminateOne(int k, EliminationWork& work);
  bool EliminateTwo(int k, EliminationWork& work);
  /// The j of the multipliers L(i, j) in row i, from the last down to the first.
  int LastMultiplier(int i) const { return blockStart_[i - 1] != 0 ? i - 2 : i - 1; }

  std::vector<int> diagonal_;
  std::vector<double> values_;
  int capacity_;
  std::vector<int> order_;
  std::vector<std::uint32_t> blockStart_;
  /// Scratch of the exchanges, made once: the room added in front of each row, and the rows' new diagonals.
  std::vector<int> extension_;
  std::vector<int> widened_;
};
