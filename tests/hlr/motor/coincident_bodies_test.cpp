// Bodies that touch along a whole surface of revolution: a pin in a bore of its own radius, plugs in countersinks of
// their own angles, a ball in a cup of its own sphere. The rim of the outer body lies on the inner one's face and meets
// the silhouettes of both tangentially in the view, where no crossing is found; the count must still change there.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "tests/hlr/motor/drawn_view.h"
#include "tests/hlr/motor/known_shapes.h"
#include "tests/hlr/motor/projected_scene.h"

namespace {

struct CoincidentScene {
  const char* name;
  KnownScene shapes;
  NOXMABMathPoint target;
};

/// Of radius 6, from z = 0 to 12.
KnownShape Ball() { return Turned({{0, 0, 1}, {0, 12}}); }
/// Holding `Ball` up to its equator.
KnownShape Cup() { return Turned({{0, -3}, {9, -3}, {9, 6}, {6, 6, 1}, {0, 0}}); }
/// Holding `Ball` up to z = 3, half its radius below its equator.
KnownShape ShallowCup() { return Turned({{0, -3}, {9, -3}, {9, 3}, {std::sqrt(27.0), 3, 1}, {0, 0}}); }

std::vector<CoincidentScene> CoincidentScenes() {
  const NOXtransf mirror = reflect_transf({1, 0, 0});
  return {
      {"a pin in a bore",
       {Turned({{4, 0}, {12, 0}, {12, 6}, {4, 6}}), Turned({{0, -4}, {4, -4}, {4, 10}, {0, 10}})},
       {0, 0, 3}},
      {"a plug in a countersink",
       {Turned({{3, -4}, {12, -4}, {12, 6}, {6, 6}, {3, 0}}), Turned({{0, 0}, {3, 0}, {7, 8}, {0, 8}})},
       {0, 0, 2}},
      {"a plug in a steep countersink",
       {Turned({{2, -4}, {12, -4}, {12, 6}, {8, 6}, {2, 0}}), Turned({{0, 0}, {2, 0}, {9, 7}, {0, 7}})},
       {0, 0, 2}},
      {"a ball in a cup", {Cup(), Ball()}, {0, 0, 5}},
      {"a ball in a mirrored cup", {Cup().Placed(mirror), Ball().Placed(mirror)}, {0, 0, 5}},
      // The rim below the ball's equator, where the ball's outline crosses it.
      {"a ball in a shallow cup", {ShallowCup(), Ball()}, {0, 0, 5}},
      {"a ball in a mirrored shallow cup", {ShallowCup().Placed(mirror), Ball().Placed(mirror)}, {0, 0, 5}},
  };
}

const NOXMABMathPoint kEyes[] = {{61, -23, 37}, {-40, -52, 19}, {13, 70, -28}, {55, 31, 8}};

/// Where the rays that judge a drawing pass close by a face or a rim that is not the line's own.
const NOXMABMathPoint kGlancingEyes[] = {
    // Within two degrees of the plane across the axis: the inner body's silhouette runs just beneath the outer one's
    // flat face there, which hides it at a glancing angle.
    {-74, -9, 4},
    // Looking down into the cups, where the ball's silhouette meets the rim; its traced points lie a hair inside the
    // ball, and must be judged as if on it.
    {-22, 32, 69}};

struct KnownWrongRow {
  std::string_view scene;
  int eye;  ///< In `kEyes`.
  bool perspective;
};

/// Rows whose walks fall back to sampling, or whose drawing is wrong; each must leave the list once it is right.
constexpr std::array<KnownWrongRow, 2> kKnownWrongRows{{
    // Drawn right by sampling. The cup's rim and its meridian each reach the rim's vertex, 0.02 from where the ball's
    // outline crosses them, in one segment of at most two pieces; their walks close, but the vertex lies by the
    // outline, where such a short walk is always checked by sampling.
    {"a ball in a shallow cup", 2, true},
    {"a ball in a mirrored shallow cup", 2, true},
}};

bool IsKnownWrong(std::string_view scene, int eye, bool perspective) {
  return std::ranges::any_of(kKnownWrongRows, [&](const KnownWrongRow& row) {
    return row.scene == scene && row.eye == eye && row.perspective == perspective;
  });
}

TEST(CoincidentBodies, ChangeVisibilityWhereARimMeetsTheirSilhouettes) {
  for (const CoincidentScene& scene : CoincidentScenes()) {
    for (int eyeIndex = 0; eyeIndex < static_cast<int>(std::size(kEyes)); ++eyeIndex) {
      const NOXMABMathPoint& eye = kEyes[eyeIndex];
      for (const bool perspective : {false, true}) {
        SCOPED_TRACE(::testing::Message() << scene.name << " from " << eye.x << ' ' << eye.y << ' ' << eye.z
                                          << (perspective ? " in perspective" : ""));
        WalkedScene walked;
        AddShapes(walked, scene.shapes);
        const DrawnView view = Draw(walked, perspective ? Perspective(eye, scene.target) : Parallel(eye, scene.target));
        const bool isRight = view.fallbacks == 0 && TotalLength(FindWrongSpans(view, scene.shapes)) < 0.1;
        EXPECT_EQ(isRight, !IsKnownWrong(scene.name, eyeIndex, perspective))
            << view.fallbacks << " walks fell back to sampling; take a row that is now right off the list";
      }
    }
  }
}

// From these the walks may fall back to sampling; the drawing must still be the one the rays tell.
TEST(CoincidentBodies, AreDrawnAsTheRaysTellFromGlancingEyes) {
  for (const CoincidentScene& scene : CoincidentScenes()) {
    for (const NOXMABMathPoint& eye : kGlancingEyes) {
      for (const bool perspective : {false, true}) {
        SCOPED_TRACE(::testing::Message() << scene.name << " from " << eye.x << ' ' << eye.y << ' ' << eye.z
                                          << (perspective ? " in perspective" : ""));
        WalkedScene walked;
        AddShapes(walked, scene.shapes);
        const DrawnView view = Draw(walked, perspective ? Perspective(eye, scene.target) : Parallel(eye, scene.target));
        EXPECT_LT(TotalLength(FindWrongSpans(view, scene.shapes)), 0.1);
      }
    }
  }
}

}  // namespace
