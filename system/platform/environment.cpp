/*
 * Reads environment variables and parses decimal text, where null counts as 0.
 */
#include "system/platform/environment.h"

#include <cstdlib>

const char* ReadEnvironment(const char* name) { return secure_getenv(name); }

std::int64_t ParseDecimal(const char* text) {
  if (text == nullptr) return 0;
  return std::strtol(text, nullptr, 10);
}
