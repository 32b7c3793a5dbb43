#pragma once

#include <cstddef>
#include <span>
#include <string_view>

/// Copies as much of `text` as fits in front of a terminator, and answers the number of characters copied.
inline std::size_t CopyBounded(std::string_view text, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  const std::size_t length = text.copy(buffer.data(), buffer.size() - 1);
  buffer[length] = '\0';
  return length;
}
