/*
 * Holds the description of a test run and derives two names from its run text. The framework name
 * is found first, and the log directory is then built from it. Both searches run on first request
 * and keep their result, even a failed one, until a new description is set.
 */
#include "system/services/run_context.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "system/configuration.h"
#include "system/core/bounded_text.h"
#include "system/platform/system_info.h"
#include "system/services/instrumentation_service.h"

namespace {

// Where in the run text a name may start.
constexpr std::size_t kMinOffset = 3;
constexpr std::size_t kTestsOffsetLimit = 1024;
constexpr std::size_t kFrameworkOffsetLimit = 244;

/// A text that is searched for once; it stays empty when the search fails.
template <std::size_t kSize>
struct FoundOnce {
  const char* Get(std::string (*search)()) {
    if (!searched) {
      const std::string found = search();
      // A result that does not fit with its terminator is dropped whole, since a shortened name or
      // path would be wrong. For 64 characters of space the longest name is 63.
      if (found.size() < kSize) CopyBounded(found, text);
      searched = true;
    }
    return text[0] != '\0' ? text : nullptr;
  }

  bool searched = false;
  char text[kSize] = {};
};

constinit struct RunContext {
  bool active = false;
  bool disabled = false;
  char* runText = nullptr;
  char* copyText = nullptr;
  FoundOnce<64> frameworkName;
  FoundOnce<256> logDirectory;
} context;

std::string_view ViewOf(const char* text) { return text != nullptr ? text : ""; }

char* Duplicate(const char* text) { return text != nullptr ? strdup(text) : nullptr; }

std::string SearchFrameworkName() {
  const std::string_view run = ViewOf(NOXMABVYXGetRunText());
  const std::size_t tests = run.find("FunctionTests");
  // The lower limit guarantees a character before the match, and the upper one also rejects
  // `npos`.
  if (tests < kMinOffset || tests >= kTestsOffsetLimit) return {};
  const std::string_view parent = run.substr(0, tests - 1);
  // The character before "FunctionTests" serves as the separator, so either kind of slash works.
  // In "/a/fw/FunctionTests" the match is at 6, the parent is "/a/fw", its last slash is at 2, and
  // the name is "fw".
  const std::size_t separator = parent.rfind(run[tests - 1]);
  return separator != std::string_view::npos ? std::string(parent.substr(separator + 1)) : std::string();
}

std::string SearchLogDirectory() {
  const char* framework = NOXMABVYXGetFrameworkName();
  if (framework == nullptr) return {};
  const std::string_view run = ViewOf(context.runText);
  const std::size_t start = run.find(framework);
  if (start < kMinOffset || start >= kFrameworkOffsetLimit) return {};
  const std::string directory = std::string(run.substr(0, start)) + "LOG";
  // With "/a/fw/FunctionTests", "fw" starts at 3, so "/a/LOG" is tested and "/a/LOG/" is returned.
  return IsReadablePath(directory.c_str()) ? directory + run[start - 1] : std::string();
}

}  // namespace

void SetRunContext(const RunDescription& run) {
  // The old texts are freed before the new ones are copied, so `run` must not point to them. The
  // assignment below also empties both search results.
  NOXMABVYXFreeRunTexts();
  context = {run.active, run.disabled, Duplicate(run.runText), Duplicate(run.copyText), {}, {}};
}

void NOXMABVYXMemoryInit() { NOXMABVYXInitializeMemory(); }

const char* NOXMABVYXGetRunText() {
  NOXMABVYXMemoryInit();
  return context.active && !context.disabled ? context.runText : nullptr;
}

bool NOXMABVYXIsRunTextMissing() {
  NOXMABVYXMemoryInit();
  return context.disabled || (context.active && context.runText == nullptr);
}

bool NOXMABVYXCopyRunText(std::size_t bufferSize, bool withTestName, char* buffer, std::size_t& length) {
  std::string text(ViewOf(context.copyText));
  const char* testName = withTestName ? NOXMABMathODT::GetTestName() : nullptr;
  if (testName != nullptr) text.append("/").append(testName);
  // `length` is what was copied, or 0 without a buffer. The answer does not depend on it.
  length = buffer != nullptr ? CopyBounded(text, {buffer, bufferSize}) : 0;
  return NOXMABVYXGetRunText() != nullptr;
}

const char* NOXMABVYXGetFrameworkName() { return context.frameworkName.Get(SearchFrameworkName); }

const char* NOXMABVYXGetLogDirectory() { return context.logDirectory.Get(SearchLogDirectory); }

void NOXMABVYXFreeRunTexts() {
  std::free(context.runText);
  std::free(context.copyText);
  // Cleared so that a second call frees nothing twice. Names already found stay available.
  context.runText = context.copyText = nullptr;
}
