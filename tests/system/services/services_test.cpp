/*
 * Checks process-wide services through their free functions and static methods: debug switches,
 * instrumentation, run context, exit callbacks, feature mask and floating-point control. The state
 * behind them outlives a single call, so the tests either put it back before they end or run
 * inside InOwnProcess. Several results depend on the order of calls, such as which callback was
 * set first or whether a request was already applied.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "system/platform/float_control.h"
#include "system/services/exit_callbacks.h"
#include "system/services/feature_mask.h"
#include "system/services/floating_point_report.h"
#include "system/services/run_context.h"
#include "tests/system/fake_services.h"
#include "tests/system/own_process.h"

namespace {

TEST(Services, SwitchesAndInstrumentationNeedASettingsService) {
  EXPECT_EQ(NOXMABMathGetDebugSwitchValue("Depth"), 0);
  EXPECT_FALSE(NOXMABMathHasDebugSwitch("Zero"));
  // No settings object exists yet, so this instance must not become the one that GetInstance
  // returns. The same construction inside the scope below succeeds because settings is alive
  // there.
  const FakeInstrumentation refused;
  EXPECT_EQ(NOXMABMathODT::GetInstance(), nullptr);
  {
    const FakeSettings settings({{"Depth", "3"}, {"Zero", "0"}});
    EXPECT_EQ(NOXMABMathGetDebugSwitchValue("Depth"), 3);
    EXPECT_TRUE(NOXMABMathHasDebugSwitch("Zero"));
    const FakeInstrumentation installed;
    EXPECT_EQ(NOXMABMathODT::GetInstance(), &installed);
  }
  EXPECT_EQ(NOXMABMathODT::GetInstance(), nullptr);
}

TEST(RunContext, FindsTheFrameworkAndItsLogDirectory) {
  // The process id in the path keeps test processes that run at the same time out of each other's
  // directories.
  const std::string root = testing::TempDir() + "run" + std::to_string(getpid());
  const std::string run = root + "/Drafting/FunctionTests/case";
  std::filesystem::create_directories(root + "/LOG");
  SetRunContext({.active = true, .runText = run.c_str()});
  // The framework is the path component just before FunctionTests, and the log directory lies
  // beside it: root/Drafting/FunctionTests gives "Drafting" and root/LOG/.
  EXPECT_STREQ(NOXMABVYXGetFrameworkName(), "Drafting");
  EXPECT_STREQ(NOXMABVYXGetLogDirectory(), (root + "/LOG/").c_str());
  std::filesystem::remove_all(root);

  // A component of 64 characters is already too long for a framework name.
  const std::string tooLong = "/a/" + std::string(64, 'x') + "/FunctionTests";
  // The other paths fail because nothing precedes FunctionTests or because it is absent. The empty
  // description comes last, so the context no longer refers to run or tooLong when those strings
  // are destroyed.
  for (const RunDescription& nameless : {RunDescription{true, true, run.c_str()},
                                         {true, false, tooLong.c_str()},
                                         {true, false, "FunctionTests"},
                                         {true, false, "/a/b"},
                                         {}}) {
    SetRunContext(nameless);
    EXPECT_EQ(NOXMABVYXGetFrameworkName(), nullptr);
    EXPECT_EQ(NOXMABVYXGetLogDirectory(), nullptr);
  }
}

TEST(RunContext, CopiesWhatFits) {
  char buffer[8] = "stale";
  std::size_t length = 99;
  // With no run described, the copy fails but still overwrites the old contents with an empty
  // string.
  EXPECT_FALSE(NOXMABVYXCopyRunText(sizeof buffer, false, buffer, length));
  EXPECT_STREQ(buffer, "");

  SetRunContext({.active = true, .runText = "run", .copyText = "copy"});
  NOXMABMathODT::SetTestName("name");
  EXPECT_TRUE(NOXMABVYXCopyRunText(sizeof buffer, true, buffer, length));
  // The full text would be "copy/name", nine characters. A buffer of eight keeps seven and the
  // terminator, and the cut still counts as success, with the length reporting what was stored.
  EXPECT_STREQ(buffer, "copy/na");
  EXPECT_EQ(length, 7U);
  NOXMABMathODT::SetTestName(nullptr);
  SetRunContext({});
}

TEST(ExitCallbacks, RunByReasonUntilTheFinalOne) {
  InOwnProcess([] {
    // Being static, the string can be used by the callbacks without a capture.
    static std::string calls;
    NOXMABVYXExitCallbacks::Set(4, [](std::uint32_t) { calls += 'd'; });
    NOXMABVYXExitCallbacks::Set(3, [](std::uint32_t) { calls += 'i'; });
    NOXMABVYXExitCallbacks::Set(1, [](std::uint32_t) { calls += 'a'; });
    NOXMABVYXExitCallbacks::Set(1, [](std::uint32_t) { calls += '!'; });
    NOXMABVYXExitCallbacks::Set(5, [](std::uint32_t) { calls += '!'; });
    for (const std::uint32_t reason : {7, 2, 1, 1, 2}) NOXMABVYXExitCallbacks::Run(reason);
    // No '!' may appear: the second callback set for 1 must not replace the first, and the one set
    // for 5 must not run.
    EXPECT_EQ(calls, "adiad");
  });
}

TEST(FeatureMask, CountsChangesAndRepeats) {
  InOwnProcess([] {
    // These two must test true before the first call of Set.
    EXPECT_TRUE(NOXMABVYXFeatureMask::Test(1) && NOXMABVYXFeatureMask::Test(70));
    for (const unsigned feature : {40, 40, 1, 70}) NOXMABVYXFeatureMask::Set(feature);
    EXPECT_TRUE(NOXMABVYXFeatureMask::Test(40) && !NOXMABVYXFeatureMask::Test(8));
    std::uint32_t size = 0;
    std::uint32_t changes = 0;
    std::uint32_t redundant = 0;
    EXPECT_EQ(NOXMABVYXFeatureMask::GetCounts(size, changes, redundant), 2U);
    EXPECT_EQ(changes, 2U);
  });
}

TEST(FloatingPoint, ARequestChangesTheArithmeticAndIsReportedOnce) {
  EXPECT_EQ(float_control::Read(), 0x8001FU);
  SetFloatingPointRequest(float_control::kRoundUp, float_control::kRoundingField, "up");
  testing::internal::CaptureStdout();
  NOXMABVYXApplyFPRequest();
  NOXMABVYXApplyFPRequest();
  // The volatile operands force the addition to happen at run time, under the rounding mode just
  // applied. Rounding to nearest would give exactly 1, while rounding up gives the next double
  // above it.
  const volatile double tiny = 1e-30;
  const volatile double sum = 1 + tiny;
  // Rounding is put back before the checks, so that they and later tests do not run with upward
  // rounding.
  float_control::Write(0, float_control::kRoundingField);
  NOXMABVYXResetFPRequest();

  EXPECT_GT(+sum, 1.0);
  const std::string banner(74, '*');
  // Apply ran twice, yet the captured text holds a single report.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n" + banner +
                "\nFloating Point Settings asked : MABVYXFPControl=up\n\nFloating Point Settings set :\n\n"
                "   Precision : 64 bits\n   Rounding  : Up\n   Infinity  : Projective\n"
                "   Interrupt : Invalid Denormal ZeroDivide Overflow Underflow Inexact\n   Denormal  : Save\n" +
                banner + "\n\n");
}

}  // namespace
