#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <optional>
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
  /// Asked with every cell on which Newton failed.
  bool IsCellHandled(const NOXMABMathIntervalND& cell) override {
    double width = 0;
    for (int i = 0; i < GetDimension(); ++i) width = std::max(width, cell.GetMax(i) - cell.GetMin(i));
    failedCellWidths.push_back(width);
    return false;
  }

  /// The width of every box sampled with gradients, in order.
  void SampleValuesAndGradients(int equation, const NOXMABMathIntervalND& box, const int* counts, double* values,
                                double* gradients) override {
    double width = 0;
    for (int i = 0; i < GetDimension(); ++i) width = std::max(width, box.GetMax(i) - box.GetMin(i));
    widthsSampledWithGradients.push_back(width);
    NOXMABMathSystem::SampleValuesAndGradients(equation, box, counts, values, gradients);
  }

  /// The roots found in `bounds`, sorted.
  std::vector<Values> Roots(const Values& bounds, const NOXMABMathAttrList* options = nullptr) {
    NOXMABMathSetOfPointsND results(GetDimension(), 0);
    failedCellWidths.clear();
    widthsSampledWithGradients.clear();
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
  std::vector<double> failedCellWidths;
  std::vector<double> widthsSampledWithGradients;
  SolverStatus status = SolverStatus::kSuccess;
  int evaluations = 0;
  int singularSystemEvaluations = 0;
};

/// How many of `points` lie within 1e-9 of `point`.
long CountNear(const std::vector<Values>& points, const Values& point) {
  return std::count_if(points.begin(), points.end(), [&](const Values& other) {
    double distance2 = 0;
    for (std::size_t i = 0; i < point.size(); ++i) distance2 += (other[i] - point[i]) * (other[i] - point[i]);
    return distance2 < 1e-18;
  });
}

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

/// Newton from the centre overshoots a steep step and runs away from a pole. Such a cell is searched again in halves,
/// down to 0.005 of the summed widths of the domain, and not at all in the easy search. The halves are tested by signs
/// and Newton only: of all the boxes, only the domain is sampled with gradients.
TEST(RootSearch, DividesCellsWhereNewtonFails) {
  // Newton on atan(100 t) converges only from |t| below about 0.014, and the cells of the grid are 0.2 wide.
  TestSystem steep = OneUnknown([](double x) { return std::atan(100 * (x - 0.237)); });
  const std::vector<Values> roots = steep.Roots({0, 1});
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_NEAR(roots[0][0], 0.237, 1e-12);
  EXPECT_FALSE(steep.failedCellWidths.empty());
  EXPECT_EQ(steep.widthsSampledWithGradients, std::vector<double>{1.0});

  // A pole changes the sign and is no root: every cell around it fails, down to the smallest that is divided.
  NOXMABMathAttrDoubleValue easy("EasySolver", 0, true);
  NOXMABMathAttrList easyOptions(&easy);
  constexpr double kMinimumStep = 0.005;
  for (const auto& [options, smallest, largest] :
       {std::tuple{static_cast<const NOXMABMathAttrList*>(nullptr), kMinimumStep / 2, kMinimumStep},
        {&easyOptions, 0.2 - 1e-12, 0.2 + 1e-12}}) {
    TestSystem pole = OneUnknown([](double x) { return 1 / (x - 0.4321); });
    EXPECT_TRUE(pole.Roots({0, 1}, options).empty());
    ASSERT_FALSE(pole.failedCellWidths.empty());
    const double narrowest = *std::min_element(pole.failedCellWidths.begin(), pole.failedCellWidths.end());
    EXPECT_GE(narrowest, smallest);
    EXPECT_LT(narrowest, largest);
  }
}

/// The 1001st failed cell below the top level makes the search easy: from then on no cell is divided, and no cell
/// narrower than those of the grid fails. Where the Jacobian is singular too, the search does not turn easy, and from
/// then on it divides a failed cell of the grid once, but no part of it again.
TEST(RootSearch, TurnsEasyAfterAThousandFailedCells) {
  const auto pole = [](double t) { return 1 / std::sin(t); };
  const auto step = [](double t) { return std::sin(t) < 0 ? -1.0 : 1.0; };
  enum class Later { kNothingFails, kHalvesFail };
  const struct {
    const char* name;
    std::function<double(double)> ofAngle;
    int count;
    bool turnsEasy;
    std::optional<Later> later;  ///< Nothing when fewer than 1001 cells below the top level fail.
  } kLattices[] = {
      {"few poles", pole, 6, false, std::nullopt},
      {"many poles", pole, 20, true, Later::kNothingFails},
      {"many steps", step, 20, false, Later::kHalvesFail},
  };
  for (const auto& lattice : kLattices) {
    SCOPED_TRACE(lattice.name);
    // Poles or steps at k / n on either axis, each at 0.4 of a cell of the grid, and no root. Each is divided 3 to 5
    // times.
    const int n = lattice.count;
    TestSystem system(2, [&](const double* x, double* values) {
      values[0] = lattice.ofAngle(std::numbers::pi * n * x[0]);
      values[1] = lattice.ofAngle(std::numbers::pi * n * x[1]);
    });
    std::vector<int> counts = {n, n};
    NOXMABMathAttrPointerValue sampling("SamplingPoints", counts.data(), false);
    NOXMABMathAttrList options(&sampling);
    const double low = 0.6 / n, high = (n - 0.4) / n;
    EXPECT_TRUE(system.Roots({low, high, low, high}, &options).empty());
    EXPECT_EQ(system.IsEasyMode(), lattice.turnsEasy);

    // The failed cells below the top level, in the order of their failure.
    std::vector<double> divided;
    std::copy_if(system.failedCellWidths.begin(), system.failedCellWidths.end(), std::back_inserter(divided),
                 [&](double width) { return width < 0.9 / n; });
    if (!lattice.later) {
      EXPECT_GT(divided.size(), 100u);
      EXPECT_LE(divided.size(), 1000u);
      continue;
    }
    ASSERT_GE(divided.size(), 1001u);
    const std::vector<double> later(divided.begin() + 1001, divided.end());
    if (*lattice.later == Later::kNothingFails) {
      EXPECT_TRUE(later.empty());
    } else {
      EXPECT_FALSE(later.empty());
      for (const double width : later) EXPECT_NEAR(width, 0.5 / n, 1e-12);
    }
  }
}

/// (sin N pi x, sin N pi y, (z - fold)^2 - 0.035^2) on a grid whose cells in x and y hold a root each or an extremum.
/// The grid's nodes in z are 0.2 apart, and the cells around the root nearer to 0.5 hold the fold too: the Jacobian
/// may be singular there, and Newton on the singular points leads to z = fold, which is no root. The cell is then
/// searched again on either side of it.
TestSystem RootsBesideAFold(int n, double fold = 0.59) {
  return TestSystem(3, [n, fold](const double* x, double* values) {
    values[0] = std::sin(n * std::numbers::pi * x[0]);
    values[1] = std::sin(n * std::numbers::pi * x[1]);
    values[2] = (x[2] - fold) * (x[2] - fold) - 0.035 * 0.035;
  });
}

/// The box of `RootsBesideAFold`, whose grid of 2n nodes in x and y puts each root at 0.4 of its cell.
std::vector<Values> RootsBesideAFold(TestSystem& system, int n) {
  std::vector<int> counts = {2 * n, 2 * n, 6};
  NOXMABMathAttrPointerValue sampling("SamplingPoints", counts.data(), false);
  NOXMABMathAttrList options(&sampling);
  const double low = -0.2 / n, high = (n - 0.7) / n;
  return system.Roots({low, high, low, high, 0, 1}, &options);
}

/// The root in the cell of the fold lies below the fold, where the lower part of the cell holds it, or above it.
TEST(RootSearch, SearchesAroundASingularPointThatIsNoRoot) {
  for (const int n : {1, 2}) {
    for (const double fold : {0.59, 0.41}) {
      SCOPED_TRACE(testing::Message() << n << " cells, fold at " << fold);
      TestSystem system = RootsBesideAFold(n, fold);
      const std::vector<Values> roots = RootsBesideAFold(system, n);
      EXPECT_GT(system.singularSystemEvaluations, 0);
      ASSERT_EQ(roots.size(), 2u * n * n);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          for (const double z : {fold - 0.035, fold + 0.035})
            EXPECT_EQ(CountNear(roots, {1.0 * i / n, 1.0 * j / n, z}), 1);
        }
      }
    }
  }
}

/// A search whose store holds more than 500 roots after it analysed a singular cell stops, and keeps the first root.
TEST(RootSearch, StopsAfterFiveHundredRoots) {
  TestSystem few = RootsBesideAFold(15);
  EXPECT_EQ(RootsBesideAFold(few, 15).size(), 450u);
  EXPECT_EQ(few.status, SolverStatus::kSuccess);

  TestSystem many = RootsBesideAFold(16);
  const std::vector<Values> first = RootsBesideAFold(many, 16);
  EXPECT_EQ(many.status, SolverStatus::kStopped);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(IsNear(Coordinates3D(first[0][0], first[0][1], first[0][2]), Coordinates3D(0, 0, 0.555), 1e-9));
}

/// A small circle inside one cell: the first equation is positive on every corner, and along the two edges from the
/// lowest corner it falls and rises again without reaching zero. Newton on its gradient from that corner finds the
/// centre, below zero, and the cell is searched in the four parts around it.
TEST(RootSearch, SplitsACellAtTheMinimumOfTwoVariables) {
  constexpr double kX = 0.3, kY = 0.5, kRadius = 0.05;
  TestSystem circle(2, [](const double* x, double* values) {
    values[0] = (x[0] - kX) * (x[0] - kX) + (x[1] - kY) * (x[1] - kY) - kRadius * kRadius;
    values[1] = x[1] - kY - 0.5 * (x[0] - kX);
  });
  const std::vector<Values> roots = circle.Roots({0, 1, 0, 1});
  ASSERT_EQ(roots.size(), 2u);
  // Where the line of slope 1/2 through the centre meets the circle.
  const double dx = kRadius / std::sqrt(1.25);
  for (int k = 0; k < 2; ++k) {
    const double sign = k == 0 ? -1 : 1;
    EXPECT_TRUE(
        IsNear(Coordinates2D(roots[k][0], roots[k][1]), Coordinates2D(kX + sign * dx, kY + sign * dx / 2), 1e-9));
  }
}

}  // namespace
