/*
 * Translates between the control word and the processor's MXCSR register through one table that
 * serves both directions.
 */
#include "system/platform/float_control.h"

#include <xmmintrin.h>

namespace float_control {
namespace {

struct BitPair {
  std::uint32_t control;
  std::uint32_t mxcsr;
};

// Round-to-zero needs no row: in both words it is the round-down and round-up bits together.
constexpr BitPair kBitPairs[] = {
    {kInvalid, _MM_MASK_INVALID},   {kDenormal, _MM_MASK_DENORM},     {kZeroDivide, _MM_MASK_DIV_ZERO},
    {kOverflow, _MM_MASK_OVERFLOW}, {kUnderflow, _MM_MASK_UNDERFLOW}, {kInexact, _MM_MASK_INEXACT},
    {kRoundDown, _MM_ROUND_DOWN},   {kRoundUp, _MM_ROUND_UP},         {kFlushDenormals, _MM_FLUSH_ZERO_ON},
};

}  // namespace

std::uint32_t Read() {
  const std::uint32_t state = _mm_getcsr();
  std::uint32_t word = 0;
  for (const auto& [control, mxcsr] : kBitPairs) {
    if ((state & mxcsr) != 0) word |= control;
  }
  return word;
}

void Write(std::uint32_t value, std::uint32_t mask) {
  std::uint32_t state = _mm_getcsr();
  for (const auto& [control, mxcsr] : kBitPairs) {
    // Write(0x100, 0x300) sets the round-down bit and clears the round-up bit; modes outside the
    // mask stay as they are.
    if ((mask & control) != 0) state = (value & control) != 0 ? state | mxcsr : state & ~mxcsr;
  }
  _mm_setcsr(state);
}

}  // namespace float_control
