// Bodies that touch along a whole surface of revolution: a pin in a bore of its own radius, plugs in countersinks of
// their own angles, a ball in a cup of its own sphere. The rim of the outer body lies on the inner one's face and meets
// the silhouettes of both tangentially in the view, where no crossing is found; the count must still change there.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

std::vector<CoincidentScene> CoincidentScenes() {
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
      {"a ball in a cup",
       {Turned({{0, -3}, {9, -3}, {9, 6}, {6, 6, 1}, {0, 0}}), Turned({{0, 0, 1}, {0, 12}})},
       {0, 0, 5}},
  };
}

const NOXMABMathPoint kEyes[] = {{61, -23, 37}, {-40, -52, 19}, {13, 70, -28}, {55, 31, 8}};

struct KnownWrongRow {
  std::string_view scene;
  int eye;  ///< In `kEyes`.
  bool perspective;
};

/// Rows whose walks fall back to sampling, or whose drawing is wrong; each must leave the list once it is right.
constexpr std::array<KnownWrongRow, 0> kKnownWrongRows{};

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

}  // namespace
