/*
 * Holds a level and a stream for each debug topic, along with the filters and the text formatting
 * that debug output uses. Levels come from a table of switches, read at construction and again on
 * `NOXMABHLRDebugInit`. Four topics form the motor's group, whose levels are set together and
 * whose streams move together between the debug file and the standard output.
 */
#include "hlr/framework/debug/channels.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "hlr/framework/debug/switches.h"

namespace {

struct LevelSwitch {
  DebugTopic topic;
  const char* name;
  int defaultLevel = 0;
};

// `ReadLevels` sets only the topics listed here; one left out would stay at level -1. The CPU
// topic alone defaults to 1, even when debugging is disabled.
constexpr LevelSwitch kLevelSwitches[] = {
    {DebugTopic::kGeneral, "MABHLRDebugGeneral"},         {DebugTopic::kGeometry, "MABHLRDebugGeometry"},
    {DebugTopic::kTopology, "MABHLRDebugTopology"},       {DebugTopic::kModel, "MABHLRDebugModel"},
    {DebugTopic::kPerformance, "MABHLRDebugPerformance"}, {DebugTopic::kProjection, "MABHLRDebugProjection"},
    {DebugTopic::kSilhouette, "MABHLRDebugSilhouette"},   {DebugTopic::kSubModel, "MABHLRDebugSubModel"},
    {DebugTopic::kHiddenPoints, "MABHLRDebugHdnPoints"},  {DebugTopic::kHiddenLines, "MABHLRDebugHdnLines"},
    {DebugTopic::kResult, "MABHLRDebugResult"},           {DebugTopic::kCpu, "MABHLRDebugCpu", 1},
};

constexpr DebugTopic kMotorTopics[] = {DebugTopic::kSilhouette, DebugTopic::kSubModel, DebugTopic::kHiddenPoints,
                                       DebugTopic::kHiddenLines};

constexpr int kFormatBufferCount = 10;
constexpr int kFormatBufferSize = 21;

char* NextFormatBuffer() {
  static char buffers[kFormatBufferCount][kFormatBufferSize];
  static int current = 0;
  // Moves on before use, so the first call gets buffer 1 and the tenth buffer 0; the eleventh
  // overwrites the first one's text.
  current = (current + 1) % kFormatBufferCount;
  return buffers[current];
}

}  // namespace

NOXMABHLRDebugChannel::NOXMABHLRDebugChannel() : stream(&std::cout) {}

NOXMABHLRDebugChannels& NOXMABHLRDebugChannels::Instance() {
  static NOXMABHLRDebugChannels channels;
  return channels;
}

NOXMABHLRDebugChannels::NOXMABHLRDebugChannels() : isDialogOn_(NOXMABHLRReadSwitchInt("MABHLRDebugDialog", 0) != 0) {
  ReadLevels();
}

// Defined here because deleting `file_` needs the complete stream type, which the header only
// declares.
NOXMABHLRDebugChannels::~NOXMABHLRDebugChannels() = default;

void NOXMABHLRDebugChannels::ReadLevels() {
  isEnabled_ = std::getenv("QIVDevelopmentStage") != nullptr;
  // Overwrites every level, including those given by `SetMotorLevels`.
  for (const auto& [topic, name, defaultLevel] : kLevelSwitches) {
    (*this)[topic].level = isEnabled_ ? NOXMABHLRReadSwitchInt(name, defaultLevel) : defaultLevel;
  }
}

void NOXMABHLRDebugChannels::SetMotorLevels(int level) {
  (*this)[DebugTopic::kGeneral].level = level;
  for (const DebugTopic topic : kMotorTopics) (*this)[topic].level = level;
}

std::ostream& NOXMABHLRDebugChannels::GetOutputStream() const { return file_ ? *file_ : std::cout; }

std::ostream& NOXMABHLRDebugChannels::GetErrorStream() const { return std::cerr; }

bool NOXMABHLRDebugChannels::OpenDebugFile(const char* path) {
  // The old file goes first, so a failed opening leaves the motor's channels on the standard
  // output.
  CloseDebugFile();
  auto file = std::make_unique<std::ofstream>(path);
  if (!file->is_open()) return false;
  file_ = std::move(file);
  SendMotorChannelsTo(*file_);
  return true;
}

void NOXMABHLRDebugChannels::CloseDebugFile() {
  // Must precede the reset, or the four channels would point to a destroyed stream. It redirects
  // them even when no file was open.
  SendMotorChannelsTo(std::cout);
  file_.reset();
}

void NOXMABHLRDebugChannels::SendMotorChannelsTo(std::ostream& stream) {
  for (const DebugTopic topic : kMotorTopics) (*this)[topic].stream = &stream;
}

bool NOXMABHLRDebugChannels::FilterEntity(int id) { return filterResult_ = entityFilter == 0 || id == entityFilter; }

bool NOXMABHLRDebugChannels::FilterEdge(int id) {
  const auto [first, second] = edgeFilters;
  // Both filters must be 0 to let everything through: with {7, 0}, edge 7 passes and edge 8 does
  // not.
  return filterResult_ = (first == 0 && second == 0) || id == first || id == second;
}

bool NOXMABHLRDebugInit() {
  NOXMABHLRDebugChannels& channels = NOXMABHLRDebugChannels::Instance();
  channels.ReadLevels();
  return channels.IsEnabled();
}

const char* NOXMABHLRDebugFormatDouble(double value) {
  char* buffer = NextFormatBuffer();
  // Six significant digits, padded to seven characters: 2.5 becomes four spaces and "2.5".
  std::snprintf(buffer, kFormatBufferSize, "%7.6g", value);
  return buffer;
}

const char* NOXMABHLRDebugFormatInt(int value) {
  char* buffer = NextFormatBuffer();
  std::snprintf(buffer, kFormatBufferSize, "%5d", value);
  return buffer;
}
