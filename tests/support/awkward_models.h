/*
 * Supplies a table of solids as model text, each with the exact area and volume that a computed
 * result can be compared with. The solids gather the awkward cases: rims through poles, holes in a
 * ball, a cone's apex, a seam edge and a spline with poles. Text and closed forms are written
 * separately, so a change to a dimension in one must be carried into the other.
 */
#pragma once

#include <numbers>

/// A solid, in the text of a model file, that is hard to cut open, with its area and volume in closed form.
struct AwkwardModel {
  const char* name;
  // In squared units of the text's coordinates. The rod with the blind hole adds, in multiples of
  // pi, two caps 200, the side 400, less the opening 9, plus the hole's side 2 * 3 * 5 = 30 and
  // its cone 3 * 5 = 15.
  double area;
  // The ball with radius 10 and a cap of height 4 cut off keeps (4000 - 16 * 26) * pi / 3.
  // Multiplying by pi before dividing by 3 keeps integer division from truncating.
  double volume;
  // Edges name their vertices by number, and loops name edges, with a minus for running one
  // backwards. In the cone, loop 1 2 -3 goes from vertex 1 to 2, to 3 and back to 1.
  const char* text;
};

// Half a turn in radians, used below as the plain factor pi.
inline constexpr double kHalfTurn = std::numbers::pi;

// In a solid, neighbouring faces run along their common edge in opposite directions, so a new
// entry should list such an edge once with each sign, as the cone does with its six.
inline constexpr AwkwardModel kAwkwardModels[] = {
    {"half ball whose rim passes through both poles", 3 * kHalfTurn * 100, 2000 * kHalfTurn / 3, R"(
      body solid vertex 1 10 0 0
      edge 1 1 1 ellipse 0 6.283185307179586 0 0 0  0 1 0  10 0 0  1
      face forward sphere 0 0 0  0 0 1  0.6 0.8 0  10 loop 1
      face reversed plane 0 0 0  0 1 0  1 0 0 loop -1)"},
    {"ball with a flat whose rim passes through one pole along a cut", (400 - 80 + 64) * kHalfTurn,
     (4000 - 16 * 26) * kHalfTurn / 3, R"(
      body solid vertex 1 8 4.8 3.6
      edge 1 1 1 ellipse 0 6.283185307179586 0 4.8 3.6  0 0.8 0.6  8 0 0  1
      face forward sphere 0 0 0  0 0 1  1 0 0  10 loop -1
      face forward plane 0 4.8 3.6  0 0.8 0.6  1 0 0 loop 1)"},
    {"ball with a flat that is a hole in it", (400 - 40 + 36) * kHalfTurn, (4000 - 4 * 28) * kHalfTurn / 3, R"(
      body solid vertex 1 0 8 6
      edge 1 1 1 ellipse 0 6.283185307179586 0 8 0  0 1 0  0 0 6  1
      face forward sphere 0 0 0  0 0 1  0.8 0.6 0  10 loop -1
      face forward plane 0 8 0  0 1 0  1 0 0 loop 1)"},
    {"rod with a pointed blind hole", (200 + 400 - 9 + 30 + 15) * kHalfTurn, (2000 - 9 * 5 - 9 * 4 / 3.0) * kHalfTurn,
     R"(
      body solid vertex 1 10 0 0 vertex 2 10 0 20 vertex 3 0 3 20 vertex 4 -3 0 15 vertex 5 0 0 11
      edge 1 1 1 ellipse 0 6.283185307179586 0 0 0  0 0 1  10 0 0  1
      edge 2 2 2 ellipse 0 6.283185307179586 0 0 20  0 0 1  10 0 0  1
      edge 3 3 3 ellipse 0 6.283185307179586 0 0 20  0 0 1  0 3 0  1
      edge 4 4 4 ellipse 0 6.283185307179586 0 0 15  0 0 1  -3 0 0  1
      edge 5 5 5 apex
      face reversed plane 0 0 0  0 0 1  1 0 0 loop -1
      face forward cone 0 0 0  0 0 1  10 0 0  1 0 loop 1 loop -2
      face forward plane 0 0 20  0 0 1  1 0 0 loop 2 loop -3
      face reversed cone 0 0 0  0 0 1  3 0 0  1 0 loop 3 loop -4
      face reversed cone 0 0 15  0 0 1  3 0 0  1 0.6435011087932844 loop 5 loop 4)"},
    {"three quarters of a cone", (15 + 9) * 0.75 * kHalfTurn + 12, 9 * kHalfTurn, R"(
      body solid vertex 1 0 3 0 vertex 2 3 0 0 vertex 3 0 0 4 vertex 4 0 0 0
      edge 1 1 2 ellipse 0 4.71238898038469 0 0 0  0 0 1  0 3 0  1
      edge 2 2 3 line 0 5 3 0 0  -0.6 0 0.8
      edge 3 1 3 line 0 5 0 3 0  0 -0.6 0.8
      edge 4 4 3 line 0 4 0 0 0  0 0 1
      edge 5 4 1 line 0 3 0 0 0  0 1 0
      edge 6 4 2 line 0 3 0 0 0  1 0 0
      face forward cone 0 0 0  0 0 1  3 0 0  1 -0.6435011087932844 loop 1 2 -3
      face reversed plane 0 0 0  0 0 1  1 0 0 loop -1 -5 6
      face forward plane 0 0 0  0 1 0  1 0 0 loop -2 -6 4
      face forward plane 0 0 0  1 0 0  0 1 0 loop 3 -4 5)"},
    {"spline ball with two poles and parameters that are no angles", 4 * kHalfTurn, 4 * kHalfTurn / 3, R"(
      body solid face forward spline 2 2 7 5
        0 0 0 1 1 2 2 3 3 3   0 0 0 0.5 0.5 1 1 1
        0 0 -1 1   1 0 -1 0.7071067811865476  1 0 0 1  1 0 1 0.7071067811865476  0 0 1 1
        0 0 -1 0.5  1 1.7320508075688772 -1 0.3535533905932738  1 1.7320508075688772 0 0.5
          1 1.7320508075688772 1 0.3535533905932738  0 0 1 0.5
        0 0 -1 1  -0.5 0.8660254037844386 -1 0.7071067811865476  -0.5 0.8660254037844386 0 1
          -0.5 0.8660254037844386 1 0.7071067811865476  0 0 1 1
        0 0 -1 0.5  -2 0 -1 0.3535533905932738  -2 0 0 0.5  -2 0 1 0.3535533905932738  0 0 1 0.5
        0 0 -1 1  -0.5 -0.8660254037844386 -1 0.7071067811865476  -0.5 -0.8660254037844386 0 1
          -0.5 -0.8660254037844386 1 0.7071067811865476  0 0 1 1
        0 0 -1 0.5  1 -1.7320508075688772 -1 0.3535533905932738  1 -1.7320508075688772 0 0.5
          1 -1.7320508075688772 1 0.3535533905932738  0 0 1 0.5
        0 0 -1 1   1 0 -1 0.7071067811865476  1 0 0 1  1 0 1 0.7071067811865476  0 0 1 1)"},
    {"rod whose side has a seam edge of its own", (8 + 20) * kHalfTurn, 20 * kHalfTurn, R"(
      body solid vertex 1 0 2 0 vertex 2 0 2 5
      edge 1 1 1 ellipse 0 6.283185307179586 0 0 0  0 0 1  0 2 0  1
      edge 2 2 2 ellipse 0 6.283185307179586 0 0 5  0 0 1  0 2 0  1
      edge 3 1 2 line 0 5 0 2 0  0 0 1
      face reversed plane 0 0 0  0 0 1  1 0 0 loop -1
      face forward cone 0 0 0  0 0 1  2 0 0  1 0 loop 1 3 -2 -3
      face forward plane 0 0 5  0 0 1  1 0 0 loop 2)"},
};
