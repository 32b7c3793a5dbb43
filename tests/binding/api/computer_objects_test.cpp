/*
 * Pins down the functions that work on a computer object step by step. The object keeps its
 * camera, but an added body leaves the count at 0, and computing a view succeeds without touching
 * the caller's list. A null computer makes each function that takes one fail with the same number,
 * while an empty list of bodies has its own.
 */
#include <gmock/gmock.h>

#include "PublicInterfaces/tavik_api.h"
#include "binding/computer/kernel_computer.h"
#include "tests/support/gallery.h"

namespace {

TEST(ComputerObjects, HoldAViewAndComputeNothing) {
  MABHLRComputerTOLM* computer = nullptr;
  ASSERT_TRUE(api_build_tavik_computer(computer).ok());
  ASSERT_NE(computer, nullptr);
  EXPECT_TRUE(api_add_bodies_tavik_computer(computer, {LoadBody("box")}).ok());
  EXPECT_EQ(computer->GetBodyCount(), 0);
  // The last argument is a flag: 7 gives perspective just as any other value than 0 should, and 0
  // below gives a parallel view.
  EXPECT_TRUE(api_set_view_tavik_computer(computer, {1, 2, 3}, {4, 5, 6}, 7).ok());
  const NOXMABHLRCamera& camera = computer->GetCamera();
  EXPECT_EQ(camera.kind, ProjectionKind::kPerspective);
  EXPECT_EQ(camera.eye.DistanceTo(NOXMABMathPoint(1, 2, 3)), 0);
  EXPECT_EQ(camera.target.DistanceTo(NOXMABMathPoint(4, 5, 6)), 0);
  EXPECT_TRUE(api_set_view_tavik_computer(computer, {1, 2, 3}, {4, 5, 6}, 0).ok());
  EXPECT_EQ(computer->GetCamera().kind, ProjectionKind::kParallel);

  ENTITY* const stranger = LoadBody("cone");
  // An entity that is no result starts in the list, so clearing, replacing and adding would all be
  // noticed.
  ENTITY_LIST edges = {stranger};
  EXPECT_TRUE(api_compute_view_tavik_computer(computer, edges).ok());
  EXPECT_EQ(edges.count(), 1);
  EXPECT_EQ(edges[0], stranger);
  EXPECT_TRUE(api_delete_tavik_computer(computer).ok());
}

TEST(ComputerObjects, FailForNoComputerAndForAnEmptyList) {
  const int failed = api_error_number(ApiError::kFailed);
  ENTITY_LIST edges;
  EXPECT_EQ(api_add_bodies_tavik_computer(nullptr, {LoadBody("box")}).error_number(), failed);
  EXPECT_EQ(api_set_view_tavik_computer(nullptr, {1, 2, 3}, {0, 0, 0}, 0).error_number(), failed);
  EXPECT_EQ(api_compute_view_tavik_computer(nullptr, edges).error_number(), failed);
  EXPECT_EQ(api_delete_tavik_computer(nullptr).error_number(), failed);

  MABHLRComputerTOLM* computer = nullptr;
  ASSERT_TRUE(api_build_tavik_computer(computer).ok());
  EXPECT_EQ(api_add_bodies_tavik_computer(computer, {}).error_number(), api_error_number(ApiError::kEmptyList));
  EXPECT_TRUE(api_delete_tavik_computer(computer).ok());
}

}  // namespace
