/*
 * Compares the regions' own answers about points with brute-force tests on dense polygons drawn
 * along the same loops. One test scatters random points over the parameter plane and the view; the
 * other puts points beside the places where an outline turns back in y. Parameters are judged by
 * even-odd, the view by winding number, since a region may cover a view point more than once. The
 * polygons only approximate the curves, so points too close to an outline are skipped, and counts
 * of the points tested keep a run that skipped nearly everything from passing.
 */
#include <gtest/gtest.h>

#include <random>

#include "hlr/motor/classify/view_record.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

// The chords between these samples leave the true curve slightly, and the margins in the tests
// must stay wider than that gap.
constexpr int kStepsPerStretch = 200;

using Polygon = std::vector<NOXMABMath2DPoint>;

/// Even-odd over all the polygons.
bool IsInside(const std::vector<Polygon>& polygons, const NOXMABMath2DPoint& point) {
  bool inside = false;
  for (const Polygon& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const NOXMABMath2DPoint& a = polygon[i];
      const NOXMABMath2DPoint& b = polygon[(i + 1) % polygon.size()];
      // The first condition counts a shared corner once and rules out level sides, which would
      // divide by zero. From (0, 0) to (4, 2), a point at (1, 1) meets the side at x = 2, to its
      // right, and flips.
      if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x)) {
        inside = !inside;
      }
    }
  }
  return inside;
}

/// How often the polygons wind about the point, whichever way round.
int Winding(const std::vector<Polygon>& polygons, const NOXMABMath2DPoint& point) {
  int winding = 0;
  for (const Polygon& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const NOXMABMath2DPoint& a = polygon[i];
      const NOXMABMath2DPoint& b = polygon[(i + 1) % polygon.size()];
      const double side = Cross(b - a, point - a);
      // Upward sides with the point on their left add one and downward sides with it on their
      // right take one away. A hole running against its outer loop thus cancels it to 0, while a
      // fold running the same way adds up to 2.
      if (a.y <= point.y && b.y > point.y && side > 0) ++winding;
      if (a.y > point.y && b.y <= point.y && side < 0) --winding;
    }
  }
  // Loops seen from behind run the other way and give a negative count for the same cover.
  return std::abs(winding);
}

double DistanceToOutline(const std::vector<Polygon>& polygons, const NOXMABMath2DPoint& point) {
  // With no polygons this value is returned, so no point would count as close to an outline.
  double nearest = 1e300;
  for (const Polygon& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const NOXMABMath2DPoint& a = polygon[i];
      const NOXMABMath2DVector along = polygon[(i + 1) % polygon.size()] - a;
      const double square = along.SquareNorm();
      // Clamping keeps the foot on the segment, and a segment of no length is measured from its
      // one point.
      const double ratio = square > 0 ? std::clamp(Dot(point - a, along) / square, 0.0, 1.0) : 0;
      nearest = std::min(nearest, point.DistanceTo(a + ratio * along));
    }
  }
  return nearest;
}

/// The region's loops, walked densely along their curves, in the parameter plane or in the view.
template <class Place>
std::vector<Polygon> DenseLoops(const NOXcSface& region, Place place) {
  std::vector<Polygon> polygons;
  for (const NOXcSloop& loop : region.Loops()) {
    Polygon& polygon = polygons.emplace_back();
    for (const NOXcCosedge& cosedge : loop.Cosedges()) {
      // Stops short of the end, which the next cosedge adds as its own start. Polygons are
      // therefore not closed explicitly, and the functions above wrap round to the first point.
      for (int i = 0; i < kStepsPerStretch; ++i) {
        // The factor 1.0 keeps this from being an integer division, which would give 0 at every
        // step.
        const NOXMABCrvParam param(1.0 * i / kStepsPerStretch, cosedge.StartParam(), cosedge.EndParam());
        polygon.push_back(place(cosedge, param));
      }
    }
  }
  return polygons;
}

struct Scene {
  const char* name;
  const char* model;
  NOXMABHLRCamera camera;
};

const Scene kScenes[] = {
    {"drilled flange", "flange", Parallel({150, -220, 160})},
    {"sphere", "sphere", Parallel({150, -220, 160})},
    {"sphere in perspective", "sphere", Perspective({60, -90, 50})},
    {"cylinder", "cylinder", Parallel({150, -220, 90}, {0, 0, 35})},
    {"cone", "cone", Perspective({90, -120, 40}, {0, 0, 35})},
    {"cone from below in perspective", "cone", Perspective({-70, 100, -60}, {0, 0, 35})},
    {"cone from above", "cone", Parallel({-150, -90, 200}, {0, 0, 35})},
    // Both rulings on one half, which keeps the whole of the apex.
    {"cone from below", "cone", Parallel({6.35, -102.09, -154.93})},
    {"bowl", "bowl", Parallel({150, -220, 160})},
    {"torus", "torus", Parallel({150, -220, 100})},
    // Some regions fold over their own outline.
    {"torus seen low", "torus", Parallel({-352.59, 72.03, 35.24})},
};

TEST(PointLocationTest, RegionsHoldWhatTheirLoopsEnclose) {
  // A fixed seed repeats the same points from run to run, so a failure can be reproduced.
  std::mt19937 engine(3);
  // The engine gives 32 bits, so dividing by 2^32 yields a number from 0 up to but not including
  // 1.
  const auto number = [&] { return engine() / 4294967296.0; };
  for (const Scene& row : kScenes) {
    SCOPED_TRACE(row.name);
    WalkedScene scene(row.model);
    const ProjectedScene projected(scene, row.camera);
    const NOXcView& view = projected.View();
    int tested = 0;
    for (const NOXcHface& face : projected.Model().Faces()) {
      for (const NOXcSface& region : face.Regions()) {
        const std::vector<Polygon> inParams = DenseLoops(region, [](const NOXcCosedge& cosedge, const auto& param) {
          return cosedge.GetSurfaceParam(param).GetParams();
        });
        // One hundredth of the box's diagonal scales the margin to each region, whatever the range
        // of its parameters.
        const double margin = 0.01 * std::hypot(region.paramBox.GetUMax() - region.paramBox.GetUMin(),
                                                region.paramBox.GetVMax() - region.paramBox.GetVMin());
        for (int i = 0; i < 200; ++i) {
          // Ratios from -0.1 to 1.1 reach a tenth beyond the box on each side, so points outside
          // it are tried as well.
          const NOXMABSurParam uv(number() * 1.2 - 0.1, number() * 1.2 - 0.1, region.paramBox);
          if (DistanceToOutline(inParams, uv.GetParams()) < margin) continue;
          ++tested;
          EXPECT_EQ(region.ClassifyPoint(uv) == Containment::kInside, IsInside(inParams, uv.GetParams()))
              << "at " << uv.GetParamU() << ' ' << uv.GetParamV();
        }

        // A region whose facing is 0 is checked in its parameters only.
        if (region.facing == 0) continue;
        const std::vector<Polygon> inView = DenseLoops(region, [&](const NOXcCosedge& cosedge, const auto& param) {
          return Flat(view.Project(cosedge.stretch->PointAt(param)));
        });
        for (int i = 0; i < 200; ++i) {
          ViewRecord point;
          // The point is drawn from a cube and need not lie on the face, as the expected count
          // depends only on where it falls in the view.
          point.point = NOXMABMathPoint(120 * number() - 60, 120 * number() - 60, 120 * number() - 50);
          point.inView = view.Project(point.point);
          if (DistanceToOutline(inView, Flat(point.inView)) < 0.1) continue;
          ++tested;
          // Where a region folds over its own outline it covers a point twice.
          EXPECT_EQ(region.PointPosition(point, Tol()).layers, Winding(inView, Flat(point.inView)))
              << "at " << point.inView.x << ' ' << point.inView.y;
        }
      }
    }
    // Guards each scene against passing with nearly all its points skipped.
    EXPECT_GT(tested, 1000);
  }
}

/// Where an outline turns back in the view, the arc of a piece bulges past both its ends by up to the sag: a point
/// just inside the bulge lies beyond the level of the piece's ends, yet inside the region.
TEST(PointLocationTest, RegionsHoldPointsJustInsideWhereTheirOutlinesTurn) {
  constexpr double kInset = 0.01;
  int tested = 0;
  for (const Scene& row : kScenes) {
    SCOPED_TRACE(row.name);
    WalkedScene scene(row.model);
    const ProjectedScene projected(scene, row.camera);
    const NOXcView& view = projected.View();
    for (const NOXcHface& face : projected.Model().Faces()) {
      for (const NOXcSface& region : face.Regions()) {
        if (region.facing == 0) continue;
        const std::vector<Polygon> inView = DenseLoops(region, [&](const NOXcCosedge& cosedge, const auto& param) {
          return Flat(view.Project(cosedge.stretch->PointAt(param)));
        });
        for (const Polygon& polygon : inView) {
          for (std::size_t i = 0; i < polygon.size(); ++i) {
            // Adding the size before taking 1 away keeps the unsigned index from wrapping below
            // zero at i = 0.
            const NOXMABMath2DPoint& before = polygon[(i + polygon.size() - 1) % polygon.size()];
            const NOXMABMath2DPoint& turn = polygon[i];
            const NOXMABMath2DPoint& after = polygon[(i + 1) % polygon.size()];
            // Keeps only points where y changes direction: heights 1, 3, 2 give 2 · -1 < 0. A
            // level step gives 0 and is passed over.
            if ((turn.y - before.y) * (after.y - turn.y) >= 0) continue;
            // Either side may be the inner one, so both are tried and the winding number says what
            // to expect.
            for (const double side : {-kInset, kInset}) {
              ViewRecord point;
              point.inView = NOXMABMathPoint(turn.x, turn.y + side, 0);
              // At a narrow turn the shifted point can still lie almost on a neighbouring chord,
              // where the polygon is too coarse to judge.
              if (DistanceToOutline(inView, Flat(point.inView)) < 0.5 * kInset) continue;
              ++tested;
              EXPECT_EQ(region.PointPosition(point, Tol()).layers, Winding(inView, Flat(point.inView)))
                  << "at " << point.inView.x << ' ' << point.inView.y;
            }
          }
        }
      }
    }
  }
  // Counted over all scenes together, since a single one may have few turns.
  EXPECT_GT(tested, 50);
}

}  // namespace
