/*
 * Shared by the tests of the computation: two standard views, short forms of the call and ways to
 * read its results. TryCompute hands the outcome to the test, while Compute expects success and
 * returns the list. AsEdges, PointOf and StretchesOf then turn that list into typed edges, points
 * and comparable values.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "PublicInterfaces/tavik_api.h"
#include "examples/draw/view.h"

inline constexpr View kObliqueView{{210, -130, 170}, {0, 0, 0}, false};
// The target lies off the origin, so a computation that ignored it would draw something else.
inline constexpr View kPerspectiveView{{-150, -220, 90}, {3, 2, 1}, true};

/// `scene` is a list of bodies or of occurrences.
template <class List>
outcome TryCompute(const List& scene, const View& view, ENTITY_LIST& results, int token = 0,
                   tavik_options* options = nullptr) {
  return api_tavik_compute(scene, token, view.eye, view.target, view.perspective, results, options);
}

template <class List>
ENTITY_LIST Compute(const List& scene, const View& view, int token = 0, tavik_options* options = nullptr) {
  ENTITY_LIST results;
  const outcome result = TryCompute(scene, view, results, token, options);
  // Not an ASSERT, which cannot be used in a function that returns a value; after a failure the
  // test goes on with the list as it stands.
  EXPECT_TRUE(result.ok()) << find_err_ident(result.error_number());
  return results;
}

// Keeps the order of the list, so an index means the same entry in both.
inline std::vector<TAVIK_EDGE*> AsEdges(const ENTITY_LIST& results) {
  std::vector<TAVIK_EDGE*> edges;
  for (ENTITY* result : results) edges.push_back(entity_cast<TAVIK_EDGE>(result));
  return edges;
}

inline NOXposition PointOf(const TAVIK_EDGE& edge, int index) {
  // The coordinates lie in one flat row: the point with index 2 has the values 6, 7 and 8.
  return {edge.GetVal(3 * index), edge.GetVal(3 * index + 1), edge.GetVal(3 * index + 2)};
}

/// What a result says, apart from the entities that it names.
struct Stretch {
  double start;
  double end;
  TavikSegSta state;
  TavikSegVis visibility;

  // Compares the parameters exactly, without a tolerance, so it suits only results that should
  // repeat to the last bit.
  bool operator==(const Stretch&) const = default;
};

inline std::vector<Stretch> StretchesOf(const ENTITY_LIST& results) {
  std::vector<Stretch> stretches;
  for (const TAVIK_EDGE* edge : AsEdges(results)) {
    const TAVIK_SEGMENT& segment = *edge->GetSegment();
    stretches.push_back({segment.start_pt(), segment.end_pt(), segment.state(), segment.visibility()});
  }
  return stretches;
}
