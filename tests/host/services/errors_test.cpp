/*
 * Checks the frames that turn a kernel error into a number. TrapErrors runs a function and answers
 * the number raised in it, or 0, but lets interruptions and foreign exceptions pass. The fixture
 * sets the error mark before a test and afterwards checks that the mark and the frame depth are
 * restored.
 */
#include "host/services/errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/services/messages.h"

namespace {

/// Whatever a test does, it must leave the mark and the frames as they were.
class ErrorFrameTest : public testing::Test {
 protected:
  // With 17 in hostData, a frame that merely clears the field is told apart from one that restores
  // it.
  void SetUp() override { get_error_mark() = {0, 17}; }

  void TearDown() override {
    EXPECT_EQ(get_error_mark().trapping, 0);
    EXPECT_EQ(get_error_mark().hostData, 17);
    EXPECT_EQ(error_frame_depth(), 0);
    // Put back after the checks, and the interrupt is cleared, so that a request still pending
    // cannot reach the next test.
    get_error_mark() = {};
    tolm_clear_interrupt();
  }
};

TEST_F(ErrorFrameTest, AnswersTheErrorOfItsOwnLevelOnly) {
  EXPECT_EQ(TrapErrors([] {}), 0);
  const int outer = TrapErrors([] {
    get_error_mark().hostData = 1;
    EXPECT_EQ(TrapErrors([] { sys_error(9999); }), 9999);
    EXPECT_EQ(get_error_mark().trapping, 1);
    EXPECT_EQ(error_frame_depth(), 1);
    sys_error(5);
  });
  EXPECT_EQ(outer, 5);
}

TEST_F(ErrorFrameTest, AnInterruptionPassesThroughEveryFrameUnlessThereIsAnError) {
  tolm_request_interrupt();
  // The error wins over the interruption but does not use it up: the frames below still meet the
  // same request.
  EXPECT_EQ(TrapErrors([] { sys_error(9999); }), 9999);
  try {
    TrapErrors([] {
      TrapErrors([] {});
      ADD_FAILURE() << "the inner frame swallowed the interruption";
    });
    ADD_FAILURE() << "the outer frame swallowed the interruption";
  } catch (const tolm_exception& interruption) {
    // The number is 0, as for success, so an interruption is recognised by being thrown.
    EXPECT_EQ(interruption.error_number(), 0);
  }
}

TEST_F(ErrorFrameTest, DropsItsReferenceToTheInformation) {
  auto* info = new error_info_base;
  // The test holds a reference of its own, so a count of 1 after a frame means that the frame has
  // kept none.
  info->add();
  EXPECT_EQ(TrapErrors([&] { sys_error(9999, info); }), 9999);
  EXPECT_EQ(info->use_count(), 1);
  {
    const tolm_exception kept = CatchKernelError([&] { sys_error(9999, info); });
    EXPECT_EQ(info->use_count(), 2);
  }
  EXPECT_EQ(info->use_count(), 1);
  info->remove();
}

TEST_F(ErrorFrameTest, ClosesWhenAForeignExceptionPasses) {
  EXPECT_THROW(TrapErrors([] { throw std::runtime_error("not the kernel's"); }), std::runtime_error);
}

TEST(KernelError, TellsItsTextToACallerWhoForgotTheFrame) {
  // What a program that lets the error escape prints before it ends.
  const auto escaped = [](auto raise) {
    try {
      raise();
    } catch (const std::exception& error) {
      // Copied into a string, because the text of what() need not outlive the exception.
      return std::string(error.what());
    }
    return std::string("nothing escaped");
  };
  EXPECT_EQ(escaped([] { sys_error(ApiError::kNullEntity); }), "Null entity given");
  EXPECT_EQ(escaped([] { sys_error(ApiError::kBadGeometry); }), "Invalid geometry");
}

}  // namespace
