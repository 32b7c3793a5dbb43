#pragma once

#include <cstdint>

/// The empty base of the collections. None of them owns what its items point to.
class NOXMABCollecRoot {};

using PointerHashFunction = std::uint32_t (*)(void* item);

/// The smallest number from `count` up that has no prime below 20 as a proper divisor.
constexpr std::uint32_t NextHashSize(std::uint32_t count) {
  constexpr std::uint32_t kSmallPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19};
  for (;; ++count) {
    bool divisible = false;
    for (const std::uint32_t prime : kSmallPrimes) divisible = divisible || (prime < count && count % prime == 0);
    if (!divisible) return count;
  }
}
