/*
 * Keeps 64 feature switches as bits of one word and counts the requests to set them; no bit is
 * ever cleared.
 */
#include "system/services/feature_mask.h"

namespace {

constexpr unsigned kFeatureCount = 64;
constexpr std::uint32_t kReportedSize = 56;

constinit struct {
  std::uint64_t mask = 0b10;
  // Starts at 1 for the bit already set, so it equals the number of set bits.
  std::uint32_t changes = 1;
  std::uint32_t redundant = 0;
} features;

}  // namespace

int NOXMABVYXFeatureProbe() { return 0; }

bool NOXMABVYXFeatureMask::Test(unsigned feature) {
  // The range test comes first because shifting by 64 or more is undefined.
  return feature >= kFeatureCount || (features.mask >> feature & 1) != 0;
}

bool NOXMABVYXFeatureMask::Set(unsigned feature) {
  NOXMABVYXFeatureProbe();
  if (feature >= kFeatureCount) return true;
  ++(Test(feature) ? features.redundant : features.changes);
  features.mask |= std::uint64_t{1} << feature;
  return true;
}

std::uint32_t NOXMABVYXFeatureMask::GetCounts(std::uint32_t& size, std::uint32_t& changes, std::uint32_t& redundant) {
  size = kReportedSize;
  changes = features.changes;
  redundant = features.redundant;
  return redundant;
}
