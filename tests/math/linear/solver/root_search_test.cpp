#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "math/linear/point_set/point_set.h"
#include "math/linear/solver/equation_system.h"
#include "math/linear/solver/solver_options.h"
#include "tests/support/geometry_checks.h"

namespace {

using Values = std::vector<double>;
using Equations = std::function<void(const double*, double*)>;

/// A system of given equations, which can stop at singular roots.
struct TestSystem : NOXMABMathSystem {
  TestSystem(int dimension, Equations equations) : NOXMABMathSystem(dimension), equations(std::move(equations)) {}

  void Evaluate(const double* x, double* values) override {
    ++evaluations;
    equations(x, values);
  }
  void EvaluateSingularSystem(const double* x, double* values, NOXMABMathNxNFullMatrix* jacobian) override {
    ++singularSystemEvaluations;
    NOXMABMathSystem::EvaluateSingularSystem(x, values, jacobian);
  }
  bool StopAtSingularRoot(const double* x) override {
    singularPoints.emplace_back(x, x + GetDimension());
    return stopAtSingularRoots;
  }

  /// The roots found in `bounds`, sorted.
  std::vector<Values> Roots(const Values& bounds, const NOXMABMathAttrList* options = nullptr) {
    NOXMABMathSetOfPointsND results(GetDimension(), 0);
    status = Solve(NOXMABMathIntervalND(GetDimension(), bounds.data()), results, options);
    std::vector<Values> roots;
    for (int i = 0; i < results.GetNumberOfPoints(); ++i) {
      Values root(GetDimension());
      results.GetPoint(i, root.data());
      roots.push_back(root);
    }
    std::sort(roots.begin(), roots.end());
    return roots;
  }

  Equations equations;
  bool stopAtSingularRoots = false;
  std::vector<Values> singularPoints;
  SolverStatus status = SolverStatus::kSuccess;
  int evaluations = 0;
  int singularSystemEvaluations = 0;
};

TestSystem OneUnknown(std::function<double(double)> f) {
  return TestSystem(1, [f = std::move(f)](const double* x, double* values) { values[0] = f(x[0]); });
}

TEST(SolverOptions, KeepUniqueNamesOnce) {
  NOXMABMathAttrDoubleValue first("EasySolver", 1, true), second("EasySolver", 2, true);
  int counts[] = {4, 4};
  NOXMABMathAttrPointerValue sampling("SamplingPoints", counts, false), again("SamplingPoints", nullptr, false);
  NOXMABMathAttrList list;
  EXPECT_EQ(list.Find("EasySolver", 1), nullptr);
  list.Add(&first);
  list.Add(&second);
  list.Add(nullptr);
  list.Add(&sampling);
  list.Add(&again);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.Find("EasySolver", 1), &second);
  EXPECT_EQ(list.Find("SamplingPoints", 1), &sampling);
  EXPECT_EQ(list.Find("SamplingPoints", 2), &again);
  EXPECT_EQ(list.Find("SamplingPoints", 3), nullptr);
  EXPECT_EQ(list.Find("SamplingPoints", 0), nullptr);
  NOXMABMathAttrList copy = list;
  copy.RemoveAll();
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(RootSearch, FindsEveryRootOfAPeriodicSystemOnce) {
  TestSystem sines(2, [](const double* x, double* values) {
    values[0] = std::sin(x[0]);
    values[1] = std::sin(x[1]);
  });
  const std::vector<Values> roots = sines.Roots({-1, 7, -1, 7});
  EXPECT_EQ(sines.status, SolverStatus::kSuccess);
  ASSERT_EQ(roots.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    const int row = k / 3;
    const double x = row * std::numbers::pi, y = k % 3 * std::numbers::pi;
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(),
                            [&](const Values& root) { return std::hypot(root[0] - x, root[1] - y) < 1e-9; }),
              1);
  }
}

TEST(RootSearch, FindsTangentialRootsOnlyWithTheSingularityTreatment) {
  TestSystem dip = OneUnknown([](double x) { return (x - 0.5) * (x - 0.5) - 1e-4; });
  const std::vector<Values> roots = dip.Roots({0, 1});
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_NEAR(roots[0][0], 0.49, 1e-10);
  EXPECT_NEAR(roots[1][0], 0.51, 1e-10);

  NOXMABMathAttrDoubleValue plain("NoSingularityTreatment", 0, true);
  NOXMABMathAttrList options(&plain);
  EXPECT_TRUE(dip.Roots({0, 1}, &options).empty());

  // A tangent that meets the axis only above zero rules an edge out without evaluating anything.
  TestSystem above = OneUnknown([](double x) { return (x - 0.5) * (x - 0.5) + 0.01; });
  EXPECT_TRUE(above.Roots({0, 1}).empty());
}

/// A root on the lowest corner of the domain, on its highest, on a node that two cells share, and between nodes.
TEST(RootSearch, KeepsARootOnTheLowestCorner) {
  for (const auto& [f, bounds, root] :
       {std::tuple{std::function<double(double)>([](double x) { return x; }), Values{0, 1}, 0.0},
        {[](double x) { return x - 1; }, Values{0, 1}, 1.0},
        {[](double x) { return x - 0.4; }, Values{0, 1}, 0.4},
        {[](double x) { return x - 0.3; }, Values{0, 1}, 0.3}}) {
    TestSystem system = OneUnknown(f);
    const std::vector<Values> roots = system.Roots(bounds);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NEAR(roots[0][0], root, 1e-12);
  }
}

TEST(RootSearch, ReadsItsOptions) {
  TestSystem cubic = OneUnknown([](double x) { return (x - 0.1) * (x - 0.35) * (x - 0.8); });
  int three[] = {3};
  NOXMABMathAttrPointerValue sampling("SamplingPoints", three, false);
  NOXMABMathAttrDoubleValue easy("EasySolver", 0, true);
  NOXMABMathAttrList options;
  options.Add(&sampling);
  const std::vector<Values> coarse = cubic.Roots({0, 1}, &options);
  EXPECT_EQ(coarse.size(), 3u);
  options.Add(&easy);
  cubic.Roots({0, 1}, &options);
  EXPECT_TRUE(cubic.IsEasyMode());
  cubic.Roots({0, 1});
  EXPECT_FALSE(cubic.IsEasyMode());

  int one[] = {1};
  NOXMABMathAttrPointerValue tooFew("SamplingPoints", one, false);
  NOXMABMathAttrList badOptions(&tooFew);
  EXPECT_RAISES_INTERNAL_ERROR(cubic.Roots({0, 1}, &badOptions));

  NOXMABMathSetOfPointsND results(1, 0);
  const double point[] = {5};
  results.AddPoint(point);
  const double empty[] = {1, 0};
  EXPECT_EQ(cubic.Solve(NOXMABMathIntervalND(1, empty), results, nullptr), SolverStatus::kEmptyDomain);
  EXPECT_EQ(results.GetNumberOfPoints(), 1);
  NOXMABMathSetOfPointsND wrong(2, 0);
  EXPECT_RAISES_INTERNAL_ERROR(cubic.Solve(NOXMABMathIntervalND(1, Values{0, 1}.data()), wrong, nullptr));
}

TEST(RootSearch, StopsAtASingularRootWhenAsked) {
  // A triple root, where the derivative vanishes.
  TestSystem system = OneUnknown([](double x) { return (x - 0.3) * (x - 0.3) * (x - 0.3); });
  EXPECT_EQ(system.Roots({0, 1}).size(), 1u);
  EXPECT_EQ(system.status, SolverStatus::kSuccess);
  EXPECT_FALSE(system.singularPoints.empty());
  system.stopAtSingularRoots = true;
  EXPECT_TRUE(system.Roots({0, 1}).empty());
  EXPECT_EQ(system.status, SolverStatus::kStopped);
}

TEST(RootSearch, FindsSingularRootsOfThreeUnknowns) {
  // The third equation touches zero along a plane, where the Jacobian is singular.
  TestSystem touching(3, [](const double* x, double* values) {
    values[0] = x[0] - 0.25 + 0.1 * x[2];
    values[1] = x[1] + 0.3 - 0.2 * x[0];
    values[2] = (x[2] - 0.3) * (x[2] - 0.3);
  });
  const std::vector<Values> roots = touching.Roots({-1, 1, -1, 1, -1, 1});
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_NEAR(roots[0][2], 0.3, 1e-5);
  EXPECT_NEAR(roots[0][0], 0.25 - 0.03, 1e-5);
  // Cells where the Jacobian may be singular are analysed for three unknowns only.
  EXPECT_GT(touching.singularSystemEvaluations, 0);
  TestSystem flat(2, [](const double* x, double* values) {
    values[0] = x[0] - 0.25;
    values[1] = (x[1] - 0.3) * (x[1] - 0.3);
  });
  EXPECT_EQ(flat.Roots({-1, 1, -1, 1}).size(), 1u);
  EXPECT_EQ(flat.singularSystemEvaluations, 0);

  NOXMABMathAttrDoubleValue plain("NoSingularityTreatment", 0, true);
  NOXMABMathAttrList options(&plain);
  EXPECT_TRUE(touching.Roots({-1, 1, -1, 1, -1, 1}, &options).empty());
}

TEST(RootSearch, NewtonRunsOnTheSingularPointSystem) {
  // F = (x - y, x y - z, z) has det J = x + y, which vanishes with the first two only at 0.
  TestSystem saddle(3, [](const double* x, double* values) {
    values[0] = x[0] - x[1];
    values[1] = x[0] * x[1] - x[2];
    values[2] = x[2];
  });
  const double bounds[] = {-2, 2, -2, 2, -2, 2};
  const NOXMABMathIntervalND domain(3, bounds);
  double x[] = {0.3, 0.2, 0.1}, values[3], previous[3];
  NOXMABMathNxNFullMatrix jacobian(3);
  bool singular = true;
  ASSERT_TRUE(saddle.DampedNewton(domain, x, values, previous, &jacobian, 1, &singular));
  EXPECT_FALSE(singular);
  for (double coordinate : x) EXPECT_NEAR(coordinate, 0, 1e-10);
  EXPECT_RAISES_INTERNAL_ERROR(saddle.DampedNewton(domain, x, values, previous, &jacobian, 2, &singular));
  EXPECT_RAISES_INTERNAL_ERROR(saddle.DampedNewton(domain, x, values, previous, nullptr, 0, &singular));
}

}  // namespace
