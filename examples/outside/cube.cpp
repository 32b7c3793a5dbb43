// cube: draws a unit cube from an oblique view and checks what it sees. Three faces face the eye, so nine edges are
// visible and the three at the far corner are hidden; a cube has no silhouettes besides its edges.

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "PublicInterfaces/tavik_api.h"
#include "host/geometry/analytic_surfaces.h"
#include "host/services/api_frame.h"
#include "host/topology/builder.h"

namespace {

using Corner = std::array<int, 3>;

/// The faces of [0, 1]^3: each outward normal, and the corners in the order that keeps the face on the left.
struct CubeFace {
  NOXvector normal;
  std::array<Corner, 4> corners;
};
const CubeFace kFaces[] = {
    {{0, 0, -1}, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}},
    {{0, 0, 1}, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}},
    {{0, -1, 0}, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}},
    {{0, 1, 0}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}},
    {{-1, 0, 0}, {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}}},
    {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}},
};

NOXposition PositionOf(const Corner& corner) { return {double(corner[0]), double(corner[1]), double(corner[2])}; }

BODY* MakeCube() {
  BodyBuilder builder;
  std::map<Corner, VERTEX*> vertices;
  std::map<std::pair<Corner, Corner>, EDGE*> edges;
  const auto vertexAt = [&](const Corner& corner) {
    VERTEX*& vertex = vertices[corner];
    if (!vertex) vertex = builder.add_vertex(PositionOf(corner));
    return vertex;
  };
  // Each edge is made by the first face that uses it; the second runs against it.
  const auto useOf = [&](const Corner& from, const Corner& to) -> EdgeUse {
    if (EDGE* edge = edges[{to, from}]) return {edge, Sense::kReversed};
    EDGE* const edge = builder.add_line(vertexAt(from), vertexAt(to));
    edges[{from, to}] = edge;
    return {edge, Sense::kForward};
  };
  for (const CubeFace& face : kFaces) {
    const NOXposition root = PositionOf(face.corners[0]);
    builder.add_face(std::make_shared<plane>(root, NOXunit_vector(face.normal), PositionOf(face.corners[1]) - root));
    std::vector<EdgeUse> uses;
    for (int i = 0; i < 4; ++i) uses.push_back(useOf(face.corners[i], face.corners[(i + 1) % 4]));
    builder.add_loop(uses);
  }
  return builder.body();
}

double PolylineLength(const TAVIK_EDGE& line) {
  const float* const points = line.GetTabPoint();
  double length = 0;
  for (int i = 1; i < line.GetNPoints(); ++i) {
    const float* const a = points + 3 * (i - 1);
    length += std::hypot(double(a[3]) - a[0], double(a[4]) - a[1], double(a[5]) - a[2]);
  }
  return length;
}

int Run() {
  BODY* cube = nullptr;
  if (!InApiFrame([&] { cube = MakeCube(); }).ok()) {
    std::puts("cannot make the cube");
    return 1;
  }
  ENTITY_LIST results;
  const outcome computed =
      api_tavik_compute(ENTITY_LIST{cube}, /*token=*/0, NOXposition(10, -20, 30), NOXposition(0.5, 0.5, 0.5),
                        /*perspective=*/0, results);
  if (!computed.ok()) {
    std::printf("the computation failed: %s\n", find_err_mess(computed.error_number()));
    return 1;
  }
  double visible = 0, hidden = 0;
  bool allNameTheirEdge = true;
  for (ENTITY* entity : results) {
    auto* const line = static_cast<TAVIK_EDGE*>(entity);
    const TavikSegVis visibility = line->GetSegment()->visibility();
    (visibility == TavikSegVis::kVisible ? visible : hidden) += PolylineLength(*line);
    allNameTheirEdge = allNameTheirEdge && line->GetEdge() && line->GetBody() == cube;
    line->lose();
  }
  std::printf("%d results: %.6f of visible lines, %.6f of hidden ones\n", results.count(), visible, hidden);
  const bool right = std::abs(visible - 9) < 1e-5 && std::abs(hidden - 3) < 1e-5 && allNameTheirEdge;
  if (!right) std::puts("expected 9 of visible lines and 3 of hidden ones, each on an edge of the cube");
  return right ? 0 : 1;
}

}  // namespace

int main() {
  if (!api_initialize_hidden_line_removal().ok()) {
    std::puts("cannot start the library");
    return 1;
  }
  const int status = Run();
  api_terminate_hidden_line_removal();
  return status;
}
