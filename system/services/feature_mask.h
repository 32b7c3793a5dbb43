#pragma once

#include <cstdint>

/// A place for a breakpoint: called whenever a feature is switched on. Answers 0.
int NOXMABVYXFeatureProbe();

/// The process's numbered features. Feature 1 is on from the start, and so is everything from 64 up.
class NOXMABVYXFeatureMask {
 public:
  static bool Test(unsigned feature);
  /// Always answers true.
  static bool Set(unsigned feature);
  /// How many requests changed the mask and how many did not; answers the latter.
  static std::uint32_t GetCounts(std::uint32_t& size, std::uint32_t& changes, std::uint32_t& redundant);
};
