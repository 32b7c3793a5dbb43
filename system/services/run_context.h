#pragma once

#include <cstddef>

// The run-time context describes a test run of the host. It is inactive unless one has been described.

/// Brings the memory layer up, if it is not yet.
void NOXMABVYXMemoryInit();

/// The command or path of the run; null when the context is inactive or disabled.
const char* NOXMABVYXGetRunText();
/// True when the context is disabled, or active without a text.
bool NOXMABVYXIsRunTextMissing();

/// Copies as much of the run's copy text as fits, on request followed by "/" and the test name, and terminates it.
/// Answers whether there is a run text.
bool NOXMABVYXCopyRunText(std::size_t bufferSize, bool withTestName, char* buffer, std::size_t& length);

/// The component of the run text in front of "FunctionTests", or null.
const char* NOXMABVYXGetFrameworkName();
/// The directory "LOG" beside that component, with a final separator; null unless it can be read.
const char* NOXMABVYXGetLogDirectory();

void NOXMABVYXFreeRunTexts();
