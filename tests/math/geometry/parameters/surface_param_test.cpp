/*
 * Checks surface parameters, their limits and sets of them. A parameter holds a local value and
 * patch index for u and for v, with a reference that converts them to global values. The first
 * tests compare with plain arithmetic in global coordinates, once on six unequal patches and once
 * on a single one. The limits tests cover growth, tolerances and the choice of reference, and the
 * last test follows stored entries through copying, resizing and compacting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "math/geometry/boxes/box_2d.h"
#include "math/geometry/parameters/surface_limits.h"
#include "math/geometry/parameters/surface_param_set.h"
#include "tests/math/geometry/parameters/piecewise_references.h"
#include "tests/support/geometry_checks.h"

namespace {

const SixPatches kSurface;
const NOXMABSurParamRefMonoPatch kOnePatch;
// The patches are 1 and 4 wide in u and 2, 0.5 and 8 in v, so these binary fractions convert
// exactly and can be compared without a tolerance.
constexpr NOXMABMath2DPoint kGlobals[] = {{0.25, -1}, {0.75, 0.25}, {2, 0.125}, {4.5, 6.5}, {0.5, 2.5}};

NOXMABSurLimits Box(double umin, double vmin, double umax, double vmax) {
  return {NOXMABMath2DPoint(umin, vmin), NOXMABMath2DPoint(umax, vmax), &kSurface, false};
}

void ExpectGlobalArithmetic(const NOXMABMath2DPoint& a, const NOXMABMath2DPoint& b,
                            const NOXMABSurParamReference* surface) {
  const NOXMABSurParam from(a, surface);
  const NOXMABSurParam to(b, surface);
  EXPECT_EQ(to.Difference(from), b - a);
  EXPECT_EQ(to.Distance(from), b.DistanceTo(a));
  EXPECT_EQ(from.Translate(b - a), to);
  NOXMABSurParam moved = from;
  moved.Offset(b - a);
  EXPECT_EQ(moved, to);
  for (const auto& [tu, tv] : {NOXMABMath2DPoint(0, 1), {1, 0.25}, {0.5, 0}, {2, -0.5}}) {
    moved = from;
    // The start is also the target. The two ratios act separately on u and v, and 2 and -0.5 go
    // beyond the ends.
    moved.Interpolate(tu, tv, moved, to);
    EXPECT_EQ(moved, NOXMABSurParam(a.x + tu * (b.x - a.x), a.y + tv * (b.y - a.y), surface));
  }
}

TEST(SurfaceParam, AgreesWithArithmeticOnGlobalValues) {
  const NOXMABSurParam p(2, 0.125, &kSurface);
  // Arguments run index, value, index, value: 2 is (2 - 1) / 4 = 0.25 on the second patch in u,
  // and 0.125 is 0.25 of the second patch in v.
  EXPECT_EQ(p, NOXMABSurParam(2, 0.25, 2, 0.25, p));
  for (const auto& a : kGlobals) {
    for (const auto& b : kGlobals) {
      ExpectGlobalArithmetic(a, b, &kSurface);
      ExpectGlobalArithmetic(a, b, &kOnePatch);
    }
  }
}

TEST(SurfaceParam, NeedsARealReference) {
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABSurParam().GetParamV());
  // Even a setter needs the reference, since the global value has to be turned into a local one.
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABSurParam().SetParamU(0));
  EXPECT_RAISES_INTERNAL_ERROR(NOXMABSurParam(0, 0, nullptr));
}

TEST(SurfaceLimits, GrowAroundParametersAndGiveBackTheirCorners) {
  NOXMABSurLimits limits;
  EXPECT_RAISES_INTERNAL_ERROR(limits.GetLow());
  EXPECT_TRUE(limits.GetBox2D().IsEmpty());
  for (const auto& global : kGlobals) limits.Extend({global, &kSurface});
  EXPECT_EQ(limits, Box(0.25, -1, 4.5, 6.5));
  EXPECT_EQ(limits.GetLow(), NOXMABSurParam(1, 0.25, 1, 0.5, &kSurface));
  EXPECT_EQ(limits.GetHigh(), limits.GetHighParam());
  EXPECT_EQ(limits.GetBox2D().GetHigh(), NOXMABMath2DPoint(4.5, 6.5));
  // Ratios within the limits give the parameter: half of 0.25..4.5 is 2.375, and 1 is the upper
  // end in v.
  EXPECT_EQ(NOXMABSurParam(0.5, 1, limits).GetParams(), NOXMABMath2DPoint(2.375, 6.5));
  // The corners are crossed, so u and v have to be sorted independently.
  EXPECT_EQ(NOXMABSurLimits({4.5, -1, &kSurface}, {0.25, 6.5, &kSurface}, true), limits);
}

TEST(SurfaceLimits, AreClosedAndWidenedByTolerances) {
  const NOXMABSurLimits unit = Box(0, 0, 1, 1);
  EXPECT_TRUE(unit.Contains({1, 0, &kSurface}));
  EXPECT_FALSE(unit.ContainsWithTolerance({0.5, 1.15, &kSurface}, 0.1));
  EXPECT_TRUE(unit.ContainsLimitsWithTolerance(Box(-0.05, 0, 1, 1.05), 0.1));
  EXPECT_FALSE(unit.ContainsLimits(Box(0, 0, 1, 1.05)));
  // The gap of 0.15 is wider than the tolerance and still counts, because both boxes are in effect
  // widened by 0.1. A gap of 0.25 is beyond their sum.
  EXPECT_TRUE(unit.IntersectsWithTolerance(Box(1.15, 0, 2, 1), 0.1));
  EXPECT_FALSE(unit.IntersectsWithTolerance(Box(0, -2, 1, -0.25), 0.1));
  // Only u is compared, so the distant v range does not matter. A difference of 1e-12 is still the
  // same, 1.1e-12 is not.
  EXPECT_TRUE(unit.IsSameU(Box(1e-12, 5, 1, 6)));
  EXPECT_FALSE(unit.IsSameV(Box(0, 1.1e-12, 1, 1)));

  NOXMABSurLimits common;
  common.Intersection(unit, Box(1, 0.5, 2, 3));
  // Boxes that share just an edge have a common box of zero width, which is not empty.
  EXPECT_EQ(common, Box(1, 0.5, 1, 1));
  // The result is also an operand. Overlap in u does not help when the v ranges are apart.
  common.Intersection(common, Box(0, 2, 2, 3));
  EXPECT_TRUE(common.IsEmpty());
}

TEST(SurfaceLimits, TakeTheOtherReferenceInAUnionOnlyWhenOneIsEmpty) {
  NOXMABSurLimits other;
  other.Set(-1, 0.5, 0.5, 3, &kOnePatch);
  NOXMABSurLimits limits;
  limits.Union(Box(0, 0, 1, 1));
  // Both operands hold values here, so the left one keeps its reference while its box grows.
  limits.Union(other);
  EXPECT_EQ(limits, Box(-1, 0, 1, 3));
  EXPECT_EQ(limits.GetReference(), &kSurface);
  other.SetEmpty();
  limits.Union(other);
  // The box still compares equal to one on kSurface although its reference has changed, so
  // equality does not depend on the reference.
  EXPECT_EQ(limits, Box(-1, 0, 1, 3));
  EXPECT_EQ(limits.GetReference(), &kOnePatch);
}

TEST(SurfaceParamSet, KeepsItsEntriesThroughCopyingAndGrowth) {
  const auto original = std::make_unique<NOXMABSetOfSurParams>(&kSurface, 100);
  original->Resize(2);
  original->Set(0, {kGlobals[0], &kSurface});
  original->Set(1, {kGlobals[3], &kSurface});

  NOXMABSetOfSurParams copy = *original;
  // A copy allocates for its two entries, not for the hundred reserved in the original.
  EXPECT_EQ(copy.GetCapacity(), 2);
  const NOXMABSetOfSurParams& same = copy;
  // This is a self-assignment, which must not release the entries before reading them.
  copy = same;
  NOXMABSetOfSurParams roomy(&kOnePatch, 50);
  // Assignment replaces the reference and the larger capacity along with the entries.
  roomy = copy;
  EXPECT_EQ(roomy.GetCapacity(), 2);
  EXPECT_EQ(roomy.GetReference(), &kSurface);
  EXPECT_EQ(roomy.Get(1), copy.Get(1));
  // Growing past the capacity must carry the first two entries over, as the final comparison
  // checks.
  copy.Resize(100);
  copy.Set(99, copy.Get(0));
  copy.Resize(2);
  copy.Compact();
  EXPECT_EQ(copy.GetCapacity(), 2);

  std::span<const NOXMABLocalParam> u, v;
  copy.GetArrays(u, v);
  // Needs two values per entry, since u and v are written alternately.
  std::vector<double> globals(4);
  copy.GetReference()->GetGlobalArray(u, v, globals);
  EXPECT_EQ(globals, (std::vector{0.25, -1.0, 4.5, 6.5}));
}

}  // namespace
