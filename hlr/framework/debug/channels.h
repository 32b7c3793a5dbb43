#pragma once

#include <array>
#include <iosfwd>
#include <memory>

enum class DebugTopic {
  kGeneral,
  kGeometry,
  kTopology,
  kModel,
  kPerformance,
  kProjection,
  kSilhouette,
  kSubModel,
  kHiddenPoints,
  kHiddenLines,
  kResult,
  kCpu,
};

/// Where messages on one topic go, and how many: the higher the level, the more.
struct NOXMABHLRDebugChannel {
  NOXMABHLRDebugChannel();

  std::ostream* stream;
  int level = -1;
};

/// The engine's debug output. Nothing here changes the result of a computation.
class NOXMABHLRDebugChannels {
 public:
  /// The process's channels, initialised on first use.
  static NOXMABHLRDebugChannels& Instance();

  NOXMABHLRDebugChannels();
  ~NOXMABHLRDebugChannels();

  /// Reads the levels from their switches if the environment has "QIVDevelopmentStage", else takes their defaults.
  void ReadLevels();
  bool IsEnabled() const { return isEnabled_; }

  NOXMABHLRDebugChannel& operator[](DebugTopic topic) { return channels_[static_cast<int>(topic)]; }
  /// Sets the level of the general channel and of the motor's four.
  void SetMotorLevels(int level);
  void ResetMotorLevels() { SetMotorLevels(isEnabled_ ? 1 : 0); }

  /// The debug file while one is open, else the standard output.
  std::ostream& GetOutputStream() const;
  std::ostream& GetErrorStream() const;
  /// The motor's channels go to the file too. False, with no file open, when it cannot be created.
  bool OpenDebugFile(const char* path);
  void CloseDebugFile();

  bool IsDialogOn() const { return isDialogOn_; }
  void SetDialog(bool isOn) { isDialogOn_ = isOn; }

  /// The only entity, and the only two edges, to report on. 0 stands for no filter.
  int entityFilter = 0;
  std::array<int, 2> edgeFilters = {};

  // These answer whether the filter lets `id` through, and remember the answer.
  bool FilterEntity(int id);
  bool FilterEdge(int id);
  bool GetFilterResult() const { return filterResult_; }

 private:
  void SendMotorChannelsTo(std::ostream& stream);

  std::array<NOXMABHLRDebugChannel, static_cast<int>(DebugTopic::kCpu) + 1> channels_;
  std::unique_ptr<std::ostream> file_;
  bool isEnabled_ = false;
  bool isDialogOn_ = false;
  bool filterResult_ = false;
};

/// Reads the levels of the process's channels again, and answers whether debugging is enabled.
bool NOXMABHLRDebugInit();

// These write into ten buffers in turn, so a text lasts for the next nine calls.
const char* NOXMABHLRDebugFormatDouble(double value);
const char* NOXMABHLRDebugFormatInt(int value);
