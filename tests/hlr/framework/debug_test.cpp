/*
 * Checks the debug channels, their filters, the message blocks and the timer. Switch texts come
 * from a fake settings service, and an environment variable decides whether they are obeyed. The
 * first test works on the channels shared through Instance(); the other channel tests build their
 * own and leave those alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "hlr/framework/debug/channels.h"
#include "hlr/framework/debug/cpu_timer.h"
#include "hlr/framework/debug/information.h"
#include "tests/hlr/framework/fakes.h"

namespace {

TEST(DebugChannels, ObeyTheirSwitchesOnlyInDevelopment) {
  // Must live through both passes, since the levels are read from it. The number at the front of
  // the text is what counts: "3 or so" gives level 3.
  const FakeSwitches switches{"MABHLRDebugSilhouette", "3 or so"};
  for (const bool isDevelopment : {true, false}) {
    isDevelopment ? setenv("QIVDevelopmentStage", "", 1) : unsetenv("QIVDevelopmentStage");
    EXPECT_EQ(NOXMABHLRDebugInit(), isDevelopment);
    NOXMABHLRDebugChannels& channels = NOXMABHLRDebugChannels::Instance();
    EXPECT_EQ(channels[DebugTopic::kSilhouette].level, isDevelopment ? 3 : 0);
    EXPECT_EQ(channels[DebugTopic::kResult].level, 0);
    EXPECT_EQ(channels[DebugTopic::kCpu].level, 1);
  }
}

TEST(DebugChannels, SendTheMotorsMessagesToAFile) {
  const std::string path = testing::TempDir() + "tavik_debug_channels.txt";
  NOXMABHLRDebugChannels channels;
  ASSERT_TRUE(channels.OpenDebugFile(path.c_str()));
  *channels[DebugTopic::kHiddenLines].stream << NOXMABHLRDebugFormatDouble(kPi) << NOXMABHLRDebugFormatInt(42);
  EXPECT_EQ(channels[DebugTopic::kGeneral].stream, &std::cout);
  // The path uses a plain file as a directory, so it cannot be opened. The channels then fall back
  // to std::cout instead of keeping the earlier file.
  EXPECT_FALSE(channels.OpenDebugFile((path + "/impossible").c_str()));
  EXPECT_EQ(channels[DebugTopic::kHiddenLines].stream, &std::cout);

  std::string text;
  std::getline(std::ifstream(path), text);
  EXPECT_EQ(text, "3.14159   42");
  std::remove(path.c_str());
}

TEST(DebugChannels, FilterNothingUntilAnIdIsSet) {
  NOXMABHLRDebugChannels channels;
  EXPECT_TRUE(channels.FilterEntity(5) && channels.FilterEdge(5));
  channels.entityFilter = 4;
  channels.edgeFilters = {0, 7};
  EXPECT_TRUE(channels.FilterEntity(4) && channels.FilterEdge(7));
  EXPECT_FALSE(channels.FilterEntity(5) || channels.FilterEdge(5));
}

TEST(DecodeInformation, PrintsItsHeadlineOrEightLines) {
  NOXMABHLRDecodeInformation information("head");
  for (int line = 1; line < 12; ++line) information.AddLine(std::to_string(line));
  std::ostringstream out;
  information.Print(out, 0);
  information.Print(out, 1);
  EXPECT_EQ(out.str(), "head\nhead\n1\n2\n3\n4\n5\n6\n7\n");
}

TEST(CpuTimer, RunsFromTheFirstStartToTheStop) {
  NOXMABHLRCpuTimer timer;
  timer.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A second start must not move the origin of a running timer, or the 20 ms slept before it would
  // be lost.
  timer.Start();
  timer.Stop();
  const std::uint32_t ticks = timer.GetTicks();
  EXPECT_GE(ticks, 20U);
  EXPECT_LT(timer.GetMilliseconds(), ticks);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(timer.GetTicks(), ticks);
  timer.Reset();
  EXPECT_EQ(timer.GetTicks(), 0U);
}

}  // namespace
