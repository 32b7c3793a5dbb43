/*
 * Checks that option values which would make a computation endless are refused, and that a body
 * without content is harmless. Each pair of sag and tolerance goes through the one call, and each
 * refused pair also goes straight to the computer, so both ways must refuse it and leave the saved
 * text of the body unchanged. The second test compares drawings with and without an empty body.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PublicInterfaces/hlr_computer.h"
#include "PublicInterfaces/tavik_messages.h"
#include "host/services/api_frame.h"
#include "tests/binding/api/results.h"
#include "tests/support/gallery.h"
#include "tests/support/saved_text.h"

namespace {

/// What the computer's own road answers for the sag and the tolerance, with the spring added and seen obliquely.
outcome ComputeStepByStep(BODY* spring, double sag, double tolerance) {
  const auto computer = HLRComputer::createComputerTOLM();
  computer->AddBody(spring);
  const double eye[] = {kObliqueView.eye.x(), kObliqueView.eye.y(), kObliqueView.eye.z()};
  const double target[] = {0, 0, 0};
  computer->SetViewParameters(eye, target, 0);
  // Only the computation runs inside the frame, which turns a raised error into an outcome whose
  // number can be compared.
  return InApiFrame([&] { computer->Compute(0, sag, tolerance); });
}

TEST(HostileInput, OptionsWithWhichNoComputationEndsAreRefusedBeforeItStarts) {
  // The first two rows are the options of the compute inputs that the fuzzing kept: a sag of 0 with a tolerance of
  // 10 ran 104 s on the spring, and one of 0 with 0 formed counts of grid points from NaN.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Besides zero, negative and non-finite values, the rows close in on a limit: at a sag of 1e-3 a
  // tolerance of 1, a thousand times as much, is served and 1.001 is refused. A tolerance below
  // the sag is served too.
  const struct {
    double sag, resolution;
    bool served;
  } kOptions[] = {
      {0, 10, false},     {0, 0, false},        {-0.1, 0.1, false},      {0.1, -0.1, false},
      {kNaN, 0.1, false}, {0.1, kNaN, false},   {kInfinity, 0.1, false}, {0.1, kInfinity, false},
      {1e-6, 10, false},  {1e-3, 1.001, false}, {1e-3, 1, true},         {0.1, 1e-3, true},
  };
  BODY* const spring = LoadBody("spring");
  const ENTITY_LIST bodies = {spring};
  const std::string before = SavedText(bodies);
  for (const auto& [sag, resolution, served] : kOptions) {
    SCOPED_TRACE(testing::Message() << "sag " << sag << ", resolution " << resolution);
    tavik_options options;
    // Without self-calibration the computation takes the two values as given.
    options.set_self_calibrate(0);
    options.set_sag_resolution(sag);
    options.set_resolution(resolution);
    ENTITY_LIST results;
    const outcome result = TryCompute(bodies, kObliqueView, results, 0, &options);
    if (served) {
      EXPECT_TRUE(result.ok());
      EXPECT_FALSE(results.empty());
      continue;
    }
    EXPECT_EQ(result.error_number(), tavik_error_number(TavikMessage::kGeneralFailure));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(SavedText(bodies), before);
    EXPECT_EQ(ComputeStepByStep(spring, sag, resolution).error_number(),
              tavik_error_number(TavikMessage::kGeneralFailure));
    EXPECT_EQ(SavedText(bodies), before);
  }
}

TEST(HostileInput, AnEmptyBodyAddsNothing) {
  const Model beside = ReadModelFile(HostileModelPath("empty_body_beside_a_box"));
  const Model alone = LoadModel("box");
  for (const View& view : {kObliqueView, kPerspectiveView}) {
    const ENTITY_LIST withEmpty = Compute(beside.body_list(), view);
    const ENTITY_LIST without = Compute(alone.body_list(), view);
    // Guards the comparisons below, which two empty drawings would pass.
    EXPECT_FALSE(without.empty());
    EXPECT_EQ(StretchesOf(withEmpty), StretchesOf(without));
    // The model holds the empty body first and the box second. A null placement leaves each where
    // it is.
    qiv_body_occurrence empty(beside.bodies[0].body, {nullptr}), box(beside.bodies[1].body, {nullptr});
    EXPECT_EQ(StretchesOf(Compute(VOID_LIST{&empty, &box}, view)), StretchesOf(without));
    // An empty body alone is no error: the call succeeds with no results, both when it calibrates
    // itself and when the tolerances are given.
    EXPECT_TRUE(Compute(ENTITY_LIST{beside.bodies[0].body}, view).empty());
    tavik_options given;
    given.set_self_calibrate(0);
    EXPECT_TRUE(Compute(ENTITY_LIST{beside.bodies[0].body}, view, 0, &given).empty());
  }
}

}  // namespace
