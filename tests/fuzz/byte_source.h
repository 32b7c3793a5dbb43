#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

/// Reads choices and numbers off the front of a fuzzer's input. Once the input is spent, every answer is 0.
/// The order of reads is the meaning of an input: never read twice in one expression whose order C++ leaves open.
class ByteSource {
 public:
  explicit ByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const std::uint8_t byte = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return byte;
  }

  /// One of `count` choices.
  unsigned Choice(unsigned count) { return Byte() % count; }

  /// Any double at all, NaN and infinities included.
  double AnyDouble() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  /// A number in [low, high].
  double Between(double low, double high) {
    const unsigned high8 = Byte();
    const unsigned low8 = Byte();
    return low + (high - low) * (high8 * 256 + low8) / 65535.0;
  }

  /// The rest of the input, as text.
  std::string_view Rest() {
    const std::string_view rest(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    bytes_ = {};
    return rest;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};
