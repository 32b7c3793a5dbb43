#include <algorithm>
#include <vector>

#include "math/linear/matrix/band_matrix.h"
#include "math/linear/point_set/point_set.h"

// The slopes m_i of a cubic spline through values y_i over parameters t_i make its second derivative continuous:
// m_(i-1) / h_(i-1) + 2 (1 / h_(i-1) + 1 / h_i) m_i + m_(i+1) / h_i = 3 (D_(i-1) + D_i), with h_i = t_(i+1) - t_i and
// D_i = (y_(i+1) - y_i) / h_i^2. A natural spline has no curvature at its ends; a periodic one closes smoothly.

namespace {

std::vector<double> Intervals(const double* parameters, int count) {
  std::vector<double> h(count - 1);
  for (int i = 0; i + 1 < count; ++i) {
    h[i] = parameters[i + 1] - parameters[i];
    Require(h[i] != 0);
  }
  return h;
}

/// The tridiagonal system of the natural spline.
NOXMABMathNxNBandSymMatrix NaturalSystem(const std::vector<double>& h) {
  const int n = static_cast<int>(h.size()) + 1;
  NOXMABMathNxNBandSymMatrix m(n, 2);
  for (int i = 0; i < n; ++i) {
    const double left = i > 0 ? 1 / h[i - 1] : 0, right = i + 1 < n ? 1 / h[i] : 0;
    m.SetCoefficient(i, i, 2 * (left + right));
    if (i + 1 < n) m.SetCoefficient(i, i + 1, right);
  }
  return m;
}

/// The periodic system of the unknowns 0 .. N - 1 of a closed polyline of N + 1 points.
NOXMABMathNxNFullSymMatrix PeriodicSystem(const std::vector<double>& h) {
  const int unknowns = static_cast<int>(h.size());
  NOXMABMathNxNFullSymMatrix m(unknowns);
  for (int i = 0; i < unknowns; ++i) {
    const int next = (i + 1) % unknowns;
    const double before = h[(i + unknowns - 1) % unknowns];
    m.SetCoefficient(i, i, 2 * (1 / before + 1 / h[i]));
    // With two unknowns both couplings join the same pair.
    m.SetCoefficient(i, next, m.GetCoefficient(i, next) + 1 / h[i]);
  }
  return m;
}

}  // namespace

void NOXMABMathSetOfPointsND::ComputeSplineSlopes(const double* parameters, double* slopes) const {
  const int n = GetNumberOfPoints();
  Require(n >= 2);
  const std::vector<double> h = Intervals(parameters, n);
  const auto slope = [&](int i) { return (Point(i + 1)[0] - Point(i)[0]) / (h[i] * h[i]); };
  for (int i = 0; i < n; ++i) slopes[i] = 3 * ((i > 0 ? slope(i - 1) : 0) + (i + 1 < n ? slope(i) : 0));
  NaturalSystem(h).BandCholeskySolve(slopes, nullptr, nullptr);
}

void NOXMABMathSetOfPointsND::ComputeSplineTangents(const double* parameters, double* tangents) const {
  const int n = GetNumberOfPoints();
  if (n < 2) return;
  if (dimension_ == 1) return ComputeSplineSlopes(parameters, tangents);
  const std::vector<double> h = Intervals(parameters, n);
  const auto difference = [&](int i, int k) { return (Point(i + 1)[k] - Point(i)[k]) / (h[i] * h[i]); };
  if (!IsClosed()) {
    const NOXMABMathNxNBandSymMatrix system = NaturalSystem(h);
    for (int k = 0; k < dimension_; ++k) {
      double* slopes = tangents + k * n;
      for (int i = 0; i < n; ++i)
        slopes[i] = 3 * ((i > 0 ? difference(i - 1, k) : 0) + (i + 1 < n ? difference(i, k) : 0));
      system.BandCholeskySolve(slopes, nullptr, nullptr);
    }
    return;
  }
  const int unknowns = n - 1;
  if (unknowns < 2) {
    // Two points that coincide: no direction to follow.
    std::fill_n(tangents, dimension_ * n, 0.0);
    return;
  }
  const NOXMABMathNxNFullSymMatrix system = PeriodicSystem(h);
  for (int k = 0; k < dimension_; ++k) {
    double* slopes = tangents + k * n;
    for (int i = 0; i < unknowns; ++i)
      slopes[i] = 3 * (difference((i + unknowns - 1) % unknowns, k) + difference(i, k));
    Require(system.CholeskySolve(slopes, nullptr, nullptr) == SolverStatus::kSuccess);
    slopes[n - 1] = slopes[0];
  }
}
