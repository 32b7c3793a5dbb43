#include <algorithm>
#include <cmath>
#include <vector>

#include "math/linear/interval/interval.h"
#include "math/linear/point_set/point_set.h"
#include "math/linear/solver/equation_system.h"
#include "math/linear/solver/newton_iteration.h"

// Two kinds of roots escape the corner signs and Newton from the centre: an extremum of one equation that touches or
// crosses zero between the corners, and a root where the Jacobian is singular. The first is looked for along the edges
// and at the corners of a cell, which is split at the point found; the second by Newton on a system whose roots are
// the points where the Jacobian is singular.

namespace {

constexpr double kSideTolerance = 1e-12;
constexpr int kExtremumIterations = 5;
constexpr double kFlatCurvature = 1e-7;
constexpr double kSingularityBound = 1e-12;
constexpr double kDifferenceStep = 2e-6;
constexpr double kSingularResidual = 1e-24;
constexpr int kSingularIterations = 10;
constexpr int kStop = -2;

/// The equations whose roots are the singular points of a system, for the Newton loop.
class SingularPointEquations {
 public:
  explicit SingularPointEquations(NOXMABMathSystem& system,
                                  void (NOXMABMathSystem::*evaluate)(const double*, double*, NOXMABMathNxNFullMatrix*))
      : system_(system), evaluate_(evaluate) {}

  void EvaluateWithDerivatives(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian) {
    (system_.*evaluate_)(x, values, jacobian);
  }
  bool IsConverged(const double*, const double* values, double& residual, const NOXMABMathNxNFullMatrix*) const {
    residual = 0;
    for (int i = 0; i < system_.GetDimension(); ++i) residual += values[i] * values[i];
    return residual < kSingularResidual;
  }

 private:
  NOXMABMathSystem& system_;
  void (NOXMABMathSystem::*evaluate_)(const double*, double*, NOXMABMathNxNFullMatrix*);
};

/// The box with one axis cut down to [min, at] or [at, max].
NOXMABMathIntervalND Half(const NOXMABMathIntervalND& cell, int axis, double at, bool lower) {
  NOXMABMathIntervalND half(cell);
  (lower ? half.SetMax(axis, at) : half.SetMin(axis, at));
  return half;
}

}  // namespace

void NOXMABMathSystem::CornerPoint(const NOXMABMathIntervalND& cell, int corner, double* point) const {
  for (int j = 0; j < dimension_; ++j)
    point[j] = (corner >> (dimension_ - 1 - j)) & 1 ? cell.GetMax(j) : cell.GetMin(j);
}

int NOXMABMathSystem::TreatSingularity(int equation, const NOXMABMathIntervalND& cell, const double* values,
                                       const double* gradients) {
  const int n = dimension_;
  const int corners = search_.cornerCount;
  int sign = 1;
  if (values[0] < -kSideTolerance) {
    sign = -1;
  } else if (!(values[0] > kSideTolerance)) {
    double sum = 0;
    for (int c = 0; c < corners; ++c) sum += values[c];
    sign = sum < 0 ? -1 : 1;
  }
  // A positive equation may dip below zero at a minimum, a negative one rise above it at a maximum.
  for (int c = 0; c + 1 < corners; ++c) {
    int mask = 0, extrema = 0;
    for (int k = 0; k < n; ++k) {
      const int bit = 1 << (n - 1 - k);
      if (c & bit) continue;
      const double g0 = gradients[c * n + k], g1 = gradients[(c + bit) * n + k];
      if (!(sign > 0 ? g0 < 0 && 0 < g1 : g0 > 0 && 0 > g1)) continue;
      const int result = SplitAtEdgeExtremum(equation, cell, c, k, sign, values[c], g0, values[c + bit], g1);
      if (result != 0) return result;
      mask |= bit;
      ++extrema;
    }
    if (extrema >= 2 && SplitAtCornerExtremum(equation, cell, c, mask, sign)) return 1;
  }
  return 0;
}

int NOXMABMathSystem::SplitAtEdgeExtremum(int equation, const NOXMABMathIntervalND& cell, int corner, int variable,
                                          int sign, double f0, double g0, double f1, double g1) {
  double a = cell.GetMin(variable), b = cell.GetMax(variable);
  // Where the tangents at the ends meet: if even that is on the equation's side, the extremum cannot reach zero.
  double at = (a * g0 + (f1 - f0) - b * g1) / (g0 - g1);
  if (sign * ((at - a) * g0 + f0) > 0) return 0;
  std::vector<double> p(dimension_);
  CornerPoint(cell, corner, p.data());
  bool useSecant = true, found = false;
  for (int iteration = 0; iteration < kExtremumIterations && !found; ++iteration) {
    if (useSecant) at = (a * g1 - b * g0) / (g1 - g0);
    p[variable] = at;
    if (sign * EvalValue(equation, p.data()) <= 0) {
      found = true;
      break;
    }
    const double d1 = EvalDerivative(equation, variable, p.data());
    const double d2 = EvalSecondDerivative(equation, variable, variable, p.data());
    // The bracket keeps the change of sign of the derivative.
    if (d1 * g0 > 0) {
      a = at, g0 = d1;
    } else {
      b = at, g1 = d1;
    }
    useSecant = true;
    if (std::abs(d2) > kFlatCurvature) {
      at -= d1 / d2;
      if (a < at && at < b) useSecant = false;
    }
  }
  if (!found) return 0;
  for (bool lower : {true, false}) {
    // The depth is restored after each half, a stopped one too.
    if (SolveSubCell(Half(cell, variable, at, lower)) == kStop) return kStop;
  }
  return 1;
}

bool NOXMABMathSystem::SplitAtCornerExtremum(int equation, const NOXMABMathIntervalND& cell, int corner, int mask,
                                             int sign) {
  std::vector<int> variables;
  for (int k = 0; k < dimension_; ++k) {
    if (mask & (1 << (dimension_ - 1 - k))) variables.push_back(k);
  }
  const int count = static_cast<int>(variables.size());
  std::vector<double> p(dimension_), step(count);
  CornerPoint(cell, corner, p.data());
  bool found = false;
  for (int iteration = 0; iteration < kExtremumIterations && !found; ++iteration) {
    // Newton on the gradient in the selected variables.
    NOXMABMathNxNFullMatrix hessian(count);
    for (int a = 0; a < count; ++a) {
      step[a] = EvalDerivative(equation, variables[a], p.data());
      for (int b = 0; b <= a; ++b) {
        const double h = EvalSecondDerivative(equation, variables[a], variables[b], p.data());
        hessian.SetCoefficient(a, b, h);
        hessian.SetCoefficient(b, a, h);
      }
    }
    if (hessian.Solve(step.data(), 1) != SolverStatus::kSuccess) return false;
    for (int a = 0; a < count; ++a) p[variables[a]] -= step[a];
    if (!cell.Contains(p.data())) return false;
    found = sign * EvalValue(equation, p.data()) <= 0;
  }
  if (!found) return false;
  // Sub-cell q takes, along the a-th selected variable, the part below p when bit a of q is set.
  for (int q = 0; q < (1 << count); ++q) {
    NOXMABMathIntervalND part(cell);
    for (int a = 0; a < count; ++a) part = Half(part, variables[a], p[variables[a]], ((q >> a) & 1) != 0);
    SolveSubCell(part);
  }
  return true;
}

void NOXMABMathSystem::GradientBounds(const double* gradients, double* lower, double* upper) const {
  for (int j = 0; j < dimension_; ++j) {
    lower[j] = upper[j] = gradients[j];
    for (int c = 1; c < search_.cornerCount; ++c) {
      lower[j] = std::min(lower[j], gradients[c * dimension_ + j]);
      upper[j] = std::max(upper[j], gradients[c * dimension_ + j]);
    }
  }
}

bool NOXMABMathSystem::IsCellSingular(const double* lower, const double* upper) const {
  if (dimension_ != 3) return false;
  const auto m = [&](int i, int j) { return NOXMABMathInterval(lower[i * 3 + j], upper[i * 3 + j]); };
  const NOXMABMathInterval determinant = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                                         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                                         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return determinant.Distance(0) <= kSingularityBound;
}

void NOXMABMathSystem::EvaluateSingularSystem(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian) {
  Require(jacobian != nullptr);
  const int n = dimension_;
  Evaluate(x, values);
  EvaluateDerivatives(x, jacobian);
  values[n - 1] = jacobian->DeterminantOfCopy();
  // The gradient of det J by central differences.
  std::vector<double> shifted(x, x + n);
  NOXMABMathNxNFullMatrix local(n);
  for (int j = 0; j < n; ++j) {
    shifted[j] = x[j] + kDifferenceStep;
    EvaluateDerivatives(shifted.data(), &local);
    const double ahead = local.DeterminantOfCopy();
    shifted[j] = x[j] - kDifferenceStep;
    EvaluateDerivatives(shifted.data(), &local);
    const double behind = local.DeterminantOfCopy();
    shifted[j] = x[j];
    jacobian->SetCoefficient(n - 1, j, (ahead - behind) / (2 * kDifferenceStep));
  }
}

bool NOXMABMathSystem::DampedNewton(const NOXMABMathIntervalND& domain, double* x, double* values, double* previous,
                                    NOXMABMathNxNFullMatrix* jacobian, int mode, bool* singular) {
  Require(jacobian != nullptr && singular != nullptr && (mode == 0 || mode == 1));
  *singular = false;
  const NewtonWorkspace work{x, values, previous, jacobian, GetRollback()};
  if (mode == 0) {
    NewtonIteration iteration(*this, *this, domain, work);
    const bool converged = iteration.Run();
    *singular = iteration.StoppedAtSingularJacobian();
    return converged;
  }
  SingularPointEquations equations(*this, &NOXMABMathSystem::EvaluateSingularSystem);
  NewtonIteration iteration(equations, *this, domain, work);
  const bool converged = iteration.Run(kSingularIterations);
  *singular = iteration.StoppedAtSingularJacobian();
  return converged;
}

int NOXMABMathSystem::SolveSingularCell(const NOXMABMathIntervalND& cell) {
  const int n = dimension_;
  double width = 0;
  for (int i = 0; i < n; ++i) width = std::max(width, cell.GetMax(i) - cell.GetMin(i));
  if (width < search_.minimumStep) return IsCellHandled(cell) ? 1 : 0;
  Require(search_.jacobian.has_value());
  std::vector<double> x(n), values(n), previous(n);
  cell.GetCenter(x.data());
  bool singular = false;
  const bool converged = DampedNewton(cell, x.data(), values.data(), previous.data(), &*search_.jacobian, 1, &singular);
  if (singular && cell.Contains(x.data()) && StopAtSingularRoot(x.data())) return kStop;
  if (!converged) return 0;
  double residual = 0;
  Evaluate(x.data(), values.data());
  if (IsConverged(x.data(), values.data(), residual, nullptr)) {
    StoreRoot(x.data());
  } else {
    // A singular point that is no root: the halves across it are searched again.
    constexpr int kSplitAxis = 2;
    const std::vector<int> counts(n, 3);
    for (bool lower : {true, false}) SearchBox(Half(cell, kSplitAxis, x[kSplitAxis], lower), counts.data(), nullptr);
  }
  return 1;
}
