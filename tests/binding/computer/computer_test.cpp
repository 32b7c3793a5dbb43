/*
 * Checks that the hidden-line computer, driven step by step, yields the same lines as one call to
 * the whole computation, and that tolerance and sag follow the size of the bodies. Walk flattens a
 * result browser into visibility and polyline pairs, LinesOfOneCall builds the same shape from the
 * drawn edges, and ExpectSameLines compares the two by position. Bodies are added first, then the
 * view is set, then Compute runs inside an API frame.
 */
#include <gmock/gmock.h>

#include "PublicInterfaces/hlr_computer.h"
#include "binding/computer/kernel_computer.h"
#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "host/topology/queries.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"

namespace {

using Points = std::vector<float>;
/// Whether it is visible, and its polyline.
using Line = std::pair<bool, Points>;

void SetView(HLRComputer& computer, const View& view) {
  const double eye[] = {view.eye.x(), view.eye.y(), view.eye.z()};
  const double target[] = {view.target.x(), view.target.y(), view.target.z()};
  computer.SetViewParameters(eye, target, view.perspective);
}

std::vector<Line> Walk(HLRResultBrowser& browser) {
  std::vector<Line> lines;
  browser.SelectAll();
  do {
    do {
      int count = 0;
      const float* const points = browser.GetFloatPointsOfCurrentCurveDiscretized(&count);
      // In a do-while, continue still evaluates GoToNextPart, so a skipped part moves the walk on.
      // The first part is read before any step, which is why a browser without results has to be
      // caught here by its count of 0.
      if (count == 0 || (browser.isCurrentHLREdgeHidden() && !browser.IsReflect())) continue;
      lines.emplace_back(browser.GetVisibility() == HLRResultBrowser::Visibility::kVisible,
                         Points(points, points + 3 * count));
    } while (browser.GoToNextPart());
  } while (browser.GoToNextEdge());
  return lines;
}

std::vector<Line> LinesOfOneCall(const char* part, const View& view) {
  std::vector<Line> lines;
  for (const TAVIK_EDGE* edge : AsEdges(Compute(LoadModel(part).body_list(), view))) {
    const float* points = nullptr;
    long count = 0;
    draw_tavik_silhouette(edge, points, count);
    lines.emplace_back(edge->GetSegment()->visibility() == TavikSegVis::kVisible, Points(points, points + 3 * count));
  }
  return lines;
}

void ExpectSameLines(const std::vector<Line>& lines, const std::vector<Line>& expected) {
  // The assertion leaves this helper on a size mismatch, so the indexing below cannot run past the
  // shorter list.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].first, expected[i].first);
    EXPECT_THAT(lines[i].second, testing::Pointwise(testing::FloatNear(1e-3), expected[i].second));
  }
}

TEST(Computer, StepByStepGivesWhatTheOneCallGives) {
  for (const char* part : {"three_boxes", "pipe_tee"}) {
    SCOPED_TRACE(part);
    const auto computer = HLRComputer::createComputerTOLM();
    int bodyNumber = 0;
    for (ENTITY* body : LoadModel(part).body_list()) EXPECT_EQ(computer->AddBody(body), ++bodyNumber);
    // Both views run on one computer without adding the bodies again, so lines left over from the
    // first view would break the size check of the second.
    for (const View& view : {kObliqueView, kPerspectiveView}) {
      const std::vector<Line> expected = LinesOfOneCall(part, view);
      SetView(*computer, view);
      check_outcome(InApiFrame([&] { computer->Compute(1, 0, 0); }));
      ExpectSameLines(Walk(*computer->GetResultBase()), expected);
    }
  }
}

TEST(Computer, TheWalkIsEmptyWithoutResultsAndAFailureIsNoHarm) {
  const auto computer = HLRComputer::createComputerTOLM();
  const auto compute = [&](const View& view) {
    SetView(*computer, view);
    return InApiFrame([&] { computer->Compute(1, 0, 0); }).ok();
  };
  EXPECT_TRUE(Walk(*computer->GetResultBase()).empty());
  EXPECT_TRUE(compute(kObliqueView));
  EXPECT_EQ(computer->GetTolerance(), 0);
  EXPECT_TRUE(Walk(*computer->GetResultBase()).empty());

  // This fails after the cylinder was split, which the frame undoes.
  computer->AddBody(LoadBody("cylinder"));
  // Eye and target coincide, which leaves no view direction.
  EXPECT_FALSE(compute({{1, 2, 3}, {1, 2, 3}}));
  EXPECT_TRUE(Walk(*computer->GetResultBase()).empty());

  // The same computer with the same body must now succeed, and match a computation that never saw
  // the failure.
  ASSERT_TRUE(compute(kObliqueView));
  ExpectSameLines(Walk(*computer->GetResultBase()), LinesOfOneCall("cylinder", kObliqueView));
}

BODY* BoxOfSize(double size) {
  // The factor comes from the x extent of the box before the transform is set. With an extent of
  // 80, a size of 8 gives a factor of 0.1.
  BODY* const box = LoadBody("box");
  box->set_transform(new TRANSFORM(scale_transf(size / get_body_box(box).x_range().length())));
  return box;
}

// Below 20 units the sag is a two-hundredth of the model's size, and below 10 the tolerance a millionth, so that a
// model in metres is drawn as finely as in millimetres.
TEST(Computer, CalibratesBySizeAndByTheThinnestSolid) {
  // A size of 1.1 expects a sag of 1.1 / 200 = 5.5e-3, while 0.9 expects 1e-4. In the last row a
  // solid of 0.02 beside one of 1e5 lowers the tolerance from 0.01 to 1e-4.
  const struct {
    std::vector<double> sizes;
    double tolerance;
    double sag;
  } kCases[] = {
      {{0.005}, 5e-9, 2.5e-5}, {{0.9}, 9e-7, 1e-4},      {{1.1}, 1.1e-6, 5.5e-3}, {{8}, 8e-6, 0.04},
      {{12}, 1e-5, 0.06},      {{99}, 1e-5, 0.1},        {{101}, 1e-4, 0.1},      {{2e3}, 1e-3, 0.1},
      {{1e5}, 0.01, 0.1},      {{1e5, 0.02}, 1e-4, 0.1},
  };
  for (const auto& [sizes, expectedTolerance, expectedSag] : kCases) {
    SCOPED_TRACE(testing::PrintToString(sizes));
    MABHLRComputerTOLM computer;
    for (const double size : sizes) computer.AddBody(static_cast<ENTITY*>(BoxOfSize(size)));
    computer.BuildEntities();
    double tolerance = 0, sag = 0;
    computer.SelfCalibrate(tolerance, sag);
    EXPECT_NEAR(tolerance, expectedTolerance, 1e-12 * expectedTolerance);
    EXPECT_NEAR(sag, expectedSag, 1e-12 * expectedSag);
  }
}

}  // namespace
