#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "hlr/motor/silhouette/steps.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

// A wall of quadratic spline over u, straight in v (its height): x = 100 u, z = 100 v, and y = 0 but for a ripple
// y = 10 (N3(u) - N4(u)) v, where N3 and N4 are the basis functions over the knots 0.2 to 0.38 and 0.26 to 0.44.
// Seen from above, the wall shows only where it ripples, and its outline there is the line x = 32, y = 0, where the
// two basis functions are equal.
constexpr std::array kKnots = {0.0, 0.0, 0.0, 0.2, 0.26, 0.32, 0.38, 0.44, 1.0, 1.0, 1.0};
constexpr double kRippleLow = 0.2;  ///< Of u, where the ripple begins.
constexpr double kRippleHigh = 0.44;
constexpr double kOutline = 0.32;
constexpr double kHeight = 100;
constexpr double kLength = 100;
constexpr double kRipple = 10;

std::string RippledWall() {
  constexpr int kRows = static_cast<int>(kKnots.size()) - 3;
  const double ripple[kRows] = {0, 0, 0, 1, -1, 0, 0, 0};
  // Each row stands at the mean of its inner knots, so that x follows u exactly.
  const auto rowX = [](int i) { return kLength * (kKnots[i + 1] + kKnots[i + 2]) / 2; };
  std::ostringstream text;
  text.precision(17);
  text << "body sheet vertex 1 0 0 0 vertex 2 " << kLength << " 0 0 vertex 3 " << kLength << " 0 " << kHeight
       << " vertex 4 0 0 " << kHeight << " edge 1 1 2 line 0 " << kLength << " 0 0 0 1 0 0"
       << " edge 2 2 3 line 0 " << kHeight << ' ' << kLength << " 0 0 0 0 1"
       << " edge 3 4 3 spline 2 " << kRows;
  for (const double knot : kKnots) text << ' ' << knot;
  for (int i = 0; i < kRows; ++i) text << ' ' << rowX(i) << ' ' << kRipple * ripple[i] << ' ' << kHeight << " 1";
  text << " edge 4 1 4 line 0 " << kHeight << " 0 0 0 0 0 1 face forward spline 2 1 " << kRows << " 2\n";
  for (const double knot : kKnots) text << ' ' << knot;
  text << "\n0 0 1 1\n";
  for (int i = 0; i < kRows; ++i) {
    text << rowX(i) << " 0 0 1 " << rowX(i) << ' ' << kRipple * ripple[i] << ' ' << kHeight << " 1\n";
  }
  text << " loop 1 2 -3 -4";
  return text.str();
}

class NarrowedGrid : public testing::TestWithParam<NOXMABHLRCamera> {};

/// From an eye in the plane of the wall, only the ripple is seen: the grid's first nodes off the silhouette form one
/// column. The grid then closes in on the ripple, four times as dense, and cuts the face along the band's sides.
TEST_P(NarrowedGrid, ClosesInOnTheOnlyBandThatIsSeen) {
  // Cuts meet the boundary where the search along its edges stops, within ten of the run's tolerances.
  constexpr double kOnBoundary = 10 * kTestSettings.tolerance;
  WalkedScene scene;
  scene.Add(ParseModel(RippledWall()).bodies.front().body);
  const BuiltModel built(scene, GetParam());
  NOXcHface& wall = *TheModel().Faces().Find([](const NOXcHface& face) { return face.HasSurface(); });
  const NOXMABSurLimits whole = wall.firstRegion->paramBox;
  const auto first = SetIsolineGrid(wall, whole);
  ASSERT_TRUE(first);

  FaceSilhouettes found(wall);
  IsolineGrid grid;
  ASSERT_TRUE(grid.EvaluateGrid(found));
  EXPECT_EQ(grid.State(), GridState::kNarrowed);
  for (const int axis : {0, 1}) EXPECT_EQ(grid.Counts()[axis], std::min(128, 4 * (*first)[axis]));

  // The band's sides are found by steps along the diagonal of the box, one step outside the ripple.
  const double step = (whole.GetHigh().GetParamU() - whole.GetLow().GetParamU()) / (10 * (*first)[0] - 1);
  const double low = grid.Box().GetLow().GetParamU();
  const double high = grid.Box().GetHigh().GetParamU();
  EXPECT_LE(low, kRippleLow);
  EXPECT_GT(low, kRippleLow - 2 * step);
  EXPECT_GE(high, kRippleHigh);
  EXPECT_LT(high, kRippleHigh + 2 * step);
  EXPECT_EQ(grid.Box().GetLow().GetParamV(), whole.GetLow().GetParamV());
  EXPECT_EQ(grid.Box().GetHigh().GetParamV(), whole.GetHigh().GetParamV());

  // One cut along each side, from the foot of the wall to its top, anchored where it splits them.
  std::vector<double> cuts;
  for (const NOXcSilhSurface& chain : found.Chains()) {
    ASSERT_EQ(chain.Points().Count(), 2);
    const NOXcSnode& foot = chain.first->point.z < chain.first->next->point.z ? *chain.first : *chain.first->next;
    const NOXcSnode& top = &foot == chain.first ? *chain.first->next : *chain.first;
    EXPECT_NEAR(foot.point.z, 0, kOnBoundary);
    EXPECT_NEAR(top.point.z, kHeight, kOnBoundary);
    EXPECT_NEAR(top.point.x, foot.point.x, kOnBoundary);
    for (const NOXcSnode* end : {&foot, &top}) {
      ASSERT_TRUE(end->Node() && end->crossing->loop);
      EXPECT_LT(end->Node()->point.DistanceTo(end->point), kOnBoundary);
    }
    cuts.push_back(foot.point.x / kLength);
  }
  EXPECT_THAT(cuts, testing::UnorderedElementsAre(testing::DoubleNear(low, kOnBoundary / kLength),
                                                  testing::DoubleNear(high, kOnBoundary / kLength)));
}

/// The rest of the stage leaves the cut face with sound loops.
TEST_P(NarrowedGrid, LeavesSoundLoops) {
  WalkedScene scene;
  scene.Add(ParseModel(RippledWall()).bodies.front().body);
  const ProjectedScene projected(scene, GetParam());
  EXPECT_THAT(LinkFaults(projected.Model()), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Silhouettes, NarrowedGrid,
                         testing::Values(Parallel({50, 0, 500}, {50, 0, 50}), Perspective({60, 0, 300}, {50, 0, 50})));

}  // namespace
