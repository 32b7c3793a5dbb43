/*
 * Collects up to eight lines of text and prints them all, or just the first when the level is
 * below 1.
 */
#include "hlr/framework/debug/information.h"

#include <ostream>

void NOXMABHLRDecodeInformation::AddLine(std::string_view text) {
  constexpr std::size_t kMaxLines = 8;
  if (lines_.size() < kMaxLines) lines_.emplace_back(text);
}

void NOXMABHLRDecodeInformation::Print(std::ostream& out, int level) const {
  for (const std::string& line : lines_) {
    out << line << '\n';
    if (level < 1) return;
  }
}
