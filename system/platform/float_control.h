#pragma once

#include <cstdint>

/// The calling thread's floating-point modes as one control word. The processor has no precision or infinity control
/// for the arithmetic that the engine uses: those fields read 0 and cannot be set.
namespace float_control {

// A set bit masks the exception.
inline constexpr std::uint32_t kInexact = 0x1;
inline constexpr std::uint32_t kUnderflow = 0x2;
inline constexpr std::uint32_t kOverflow = 0x4;
inline constexpr std::uint32_t kZeroDivide = 0x8;
inline constexpr std::uint32_t kInvalid = 0x10;
inline constexpr std::uint32_t kDenormal = 0x80000;

inline constexpr std::uint32_t kRoundingField = 0x300;
inline constexpr std::uint32_t kRoundDown = 0x100;
inline constexpr std::uint32_t kRoundUp = 0x200;
inline constexpr std::uint32_t kRoundToZero = 0x300;

inline constexpr std::uint32_t kPrecisionField = 0x30000;
inline constexpr std::uint32_t kPrecision53 = 0x10000;
inline constexpr std::uint32_t kPrecision24 = 0x20000;

inline constexpr std::uint32_t kAffineInfinity = 0x40000;

inline constexpr std::uint32_t kDenormalField = 0x3000000;
inline constexpr std::uint32_t kFlushDenormals = 0x1000000;

std::uint32_t Read();
/// Changes the bits of `mask` to those of `value`.
void Write(std::uint32_t value, std::uint32_t mask);

}  // namespace float_control
