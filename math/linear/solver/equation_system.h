#pragma once

#include <optional>
#include <vector>

#include "math/linear/interval/interval_nd.h"
#include "math/linear/matrix/square_matrix.h"
#include "math/linear/solver/newton_rollback.h"
#include "math/linear/solver/solver_status.h"

class NOXMABMathAttrList;
class NOXMABMathSetOfPointsND;

/// A system F(x) = 0 of n equations in n unknowns. A subclass supplies `Evaluate`, and may replace the derivatives,
/// which are central differences, and the tests for convergence.
///
/// Points, values and gradients are arrays of n doubles. Row i of the Jacobian is the gradient of equation i.
class NOXMABMathSystem : public NOXMABVYXVirtual {
 public:
  /// What the values at the corners of a cell say of the roots inside it.
  enum class CellCorners {
    kNoRoot = 0,
    kSignChange = 1,   ///< Or the first corner lies on zero.
    kTwoNearZero = 2,  ///< One sign, but two corners within the closeness: a root may touch zero there.
  };

  explicit NOXMABMathSystem(int dimension) : dimension_(dimension) {}

  int GetDimension() const { return dimension_; }

  /// Damped Newton iteration from `x`, whose steps are kept in `domain`; true when `IsConverged` accepts the final `x`.
  /// `x` changes on failure too. After a success `values` and `jacobian` belong to the root.
  ///
  /// `values`, `previous` and `jacobian` are work space; nothing is allocated when all three are given. `singular`,
  /// unless null, tells whether the iteration stopped at a singular Jacobian, where it may still succeed.
  virtual bool NewtonFromPoint(const NOXMABMathIntervalND& domain, double* x, double* values, double* previous,
                               NOXMABMathNxNFullMatrix* jacobian, bool* singular);

  virtual void Evaluate(const double* x, double* values) = 0;
  /// Raises the internal error for a null matrix.
  virtual void EvaluateDerivatives(const double* x, NOXMABMathNxNFullMatrix* jacobian);
  virtual void EvaluateWithDerivatives(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian);

  /// Whether `values`, which are F(x), are small beside `x` and the Jacobian, which may be null. `residual` is what the
  /// iteration tries to decrease; a residual of 0 ends it.
  virtual bool IsConverged(const double* x, const double* values, double& residual,
                           const NOXMABMathNxNFullMatrix* jacobian);
  /// A looser test with fixed bounds.
  virtual bool IsNearlyConverged(const double* x, const double* values, double& residual,
                                 const NOXMABMathNxNFullMatrix* jacobian);
  /// The relative tolerance of this class's `IsConverged`.
  virtual void SetTolerance(double tolerance) { tolerance_ = tolerance; }

  /// From now on a failed iteration leaves in `x` the point where it turned back.
  virtual void EnableRollback();
  /// Why the last iteration turned back: see `NewtonRollback::ratio`. Raises the internal error before
  /// `EnableRollback`.
  virtual double GetRollbackRatio() const;

  /// One equation on its own.
  virtual double EvalValue(int equation, const double* x);
  virtual void EvalGradient(int equation, const double* x, double* gradient);
  virtual void EvalValueAndGradient(int equation, const double* x, double& value, double* gradient);
  virtual double EvalDerivative(int equation, int variable, const double* x);
  virtual double EvalSecondDerivative(int equation, int firstVariable, int secondVariable, const double* x);

  /// Every root in `domain`, each once, into `results`, which must have the dimension n: `kEmptyDomain` for an empty
  /// domain, `kStopped` when a hook stopped the search, which keeps the first root found.
  ///
  /// The first equation is sampled on a grid, 6 nodes per axis unless the option "SamplingPoints" points at n counts
  /// of at least 2. A cell whose corners give an equation one sign is left, after a look for an extremum that touches
  /// zero between them; Newton runs from the centre of every other cell, and a cell where it fails is split, down to
  /// 0.005 of the summed widths. Cells of three unknowns whose Jacobian may be singular are split and searched for the
  /// points where it is. "NoSingularityTreatment" leaves out those looks; "EasySolver" makes the search cheaper, as
  /// it does itself after 1000 failed cells.
  virtual SolverStatus Solve(const NOXMABMathIntervalND& domain, NOXMABMathSetOfPointsND& results,
                             const NOXMABMathAttrList* options);
  virtual bool IsEasyMode() const { return search_.easyMode; }
  /// The weights of the variables in the corner test of the easy search.
  void SetWeights(const double* weights) { weights_.assign(weights, weights + dimension_); }

  /// Newton in `domain` as the root search runs it: `mode` 0 on F, with 40 iterations, and 1 on the system of
  /// `EvaluateSingularSystem`, with 10. Raises the internal error for another mode and for a null matrix or flag.
  bool DampedNewton(const NOXMABMathIntervalND& domain, double* x, double* values, double* previous,
                    NOXMABMathNxNFullMatrix* jacobian, int mode, bool* singular);

 protected:
  /// Null before `EnableRollback`.
  NewtonRollback* GetRollback() { return rollback_ ? &*rollback_ : nullptr; }

  /// Hooks of the root search. Asked with a point where the Jacobian was found singular: true stops the search.
  virtual bool StopAtSingularRoot(const double* /*x*/) { return false; }
  /// Asked with a cell that Newton failed on, and with a singular cell too small to analyse: true counts it as solved.
  virtual bool IsCellHandled(const NOXMABMathIntervalND& /*cell*/) { return false; }

  /// The first n - 1 equations, with det J in place of the last, and their Jacobian: its roots are where the first
  /// equations vanish and the Jacobian is singular. Raises the internal error for a null matrix.
  virtual void EvaluateSingularSystem(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian);
  virtual void SetEasyMode();

  /// Equation `equation` at the nodes of the grid of `counts` nodes per axis over `box`, the last axis running
  /// fastest; with the gradients, n per node.
  virtual void SampleValues(int equation, const NOXMABMathIntervalND& box, const int* counts, double* values);
  virtual void SampleValuesAndGradients(int equation, const NOXMABMathIntervalND& box, const int* counts,
                                        double* values, double* gradients);
  /// The values, and gradients unless null, at the corners of the cell whose lowest node they point at. Corner c has
  /// bit n - 1 - i set when variable i is at its upper bound.
  virtual void GatherCornerValues(const int* counts, const double* nodeValues, const double* nodeGradients,
                                  double* values, double* gradients) const;
  /// Whether the corner values leave room for a root: they change sign, within 1e-12, or the first lies within 1e-12
  /// of zero, where no other cell need hold it.
  virtual bool MayContainRoot(const double* values) const;
  /// Of the current corner values.
  virtual CellCorners ClassifyCell(double closeness) const;
  /// Whether the interval determinant of the bounds of the Jacobian over a cell holds 0. Only for three unknowns.
  virtual bool IsCellSingular(const double* lower, const double* upper) const;

 private:
  struct SearchState {
    const NOXMABMathIntervalND* domain = nullptr;
    NOXMABMathSetOfPointsND* results = nullptr;
    std::optional<NOXMABMathNxNFullMatrix> jacobian;
    int cornerCount = 0;
    std::vector<double> cornerValues;
    /// Per equation, per corner, the gradient.
    std::vector<double> cornerGradients;
    std::vector<double> lowerDerivatives;
    std::vector<double> upperDerivatives;
    std::vector<int> cornerCounts;
    double minimumStep = 0;
    int singularityDepth = 0;
    int depth = 0;
    int failedCells = 0;
    bool easyMode = false;
  };

  int Search(const NOXMABMathIntervalND& domain, const int* counts);
  int SearchBox(const NOXMABMathIntervalND& box, const int* counts, const unsigned char* mask);
  /// 1 done, -1 solved, -2 stop.
  int SolveCell(const NOXMABMathIntervalND& cell);
  /// True, with the cell's result, when some equation keeps one sign on the corners.
  bool SettleBySigns(const NOXMABMathIntervalND& cell, int& result);
  /// True, with the cell's result, when the Jacobian may be singular on the cell and its analysis settled it.
  bool SettleSingularJacobian(const NOXMABMathIntervalND& cell, int& result);
  int SolveFromCentre(const NOXMABMathIntervalND& cell);
  int SubdivideFailedCell(const NOXMABMathIntervalND& cell, bool singular);
  /// Samples the first equation on the corners of `cell`, one level deeper, and solves it.
  int SolveSubCell(const NOXMABMathIntervalND& cell);
  int SplitIntoThree(const NOXMABMathIntervalND& cell);
  bool IsSingularAt(const double* x);
  bool StoreRoot(const double* x);
  bool IsDistinctPoint(const double* a, const double* b) const;
  bool HasGradients() const { return search_.depth < search_.singularityDepth && !search_.easyMode; }
  double* CornerGradients(int equation) {
    return search_.cornerGradients.data() + static_cast<std::size_t>(equation) * dimension_ * search_.cornerCount;
  }

  int TreatSingularity(int equation, const NOXMABMathIntervalND& cell, const double* values, const double* gradients);
  int SplitAtEdgeExtremum(int equation, const NOXMABMathIntervalND& cell, int corner, int variable, int sign, double f0,
                          double g0, double f1, double g1);
  bool SplitAtCornerExtremum(int equation, const NOXMABMathIntervalND& cell, int corner, int mask, int sign);
  void GradientBounds(const double* gradients, double* lower, double* upper) const;
  int SolveSingularCell(const NOXMABMathIntervalND& cell);
  void CornerPoint(const NOXMABMathIntervalND& cell, int corner, double* point) const;

  int dimension_;
  double tolerance_ = 1e-12;
  std::optional<NewtonRollback> rollback_;
  SearchState search_;
  std::vector<double> weights_;
};
