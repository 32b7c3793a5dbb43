#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

/// Runs `body` in a fresh process, for checks that need the process-wide state as it is at load, or that spoil it.
template <class Body>
void InOwnProcess(Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto runAndExit = [&] {
    body();
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int index = 0; index < result.total_part_count(); ++index) {
      const testing::TestPartResult& part = result.GetTestPartResult(index);
      std::fprintf(stderr, "line %d: %s\n", part.line_number(), part.message());
    }
    std::_Exit(result.Failed() ? EXIT_FAILURE : EXIT_SUCCESS);
  };
  EXPECT_EXIT(runAndExit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}
