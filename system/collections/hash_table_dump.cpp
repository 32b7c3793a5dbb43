#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "system/collections/hash_table.h"

namespace {

constexpr const char* kRule = "\t==========\n";

double Percentage(std::uint32_t part, std::uint32_t whole) { return whole != 0 ? part * 100.0 / whole : 0.0; }

void WriteEmptyBuckets(std::ostream& out, std::uint32_t first, std::uint32_t last) {
  out << "\tEMPTY BUCKETS [" << first << ".." << last << "]\n";
}

void WriteBucket(std::ostream& out, std::uint32_t bucket, std::span<void* const> items, int& itemNumber) {
  out << "\tBUCKET[" << bucket << "] has " << items.size() << " items inside :\n";
  for (const void* item : items) {
    char address[17];
    std::snprintf(address, sizeof address, "%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(item));
    out << "\t\tITEM[" << ++itemNumber << "] == " << address << '\n';
    if (items.size() > 1) out << kRule;
  }
}

}  // namespace

void NOXMABHashTable::DumpStats(std::ostream& out) const {
  out << "( dimensionned to " << bucketCount_ << " buckets , with " << emptyBuckets_ << " unused ==> "
      << Percentage(emptyBuckets_, bucketCount_) << "% )\n";
  out << "( containing " << itemCount_ << " items , with " << GetCollisionCount() << " in collision ";
  if (itemCount_ != 0) out << "==> " << Percentage(GetCollisionCount(), itemCount_) << "% ";
  out << ")\n";
}

void NOXMABHashTable::Dump(std::ostream& out) const {
  out << "NOXMABHashTable ";
  DumpStats(out);
  std::uint32_t firstUnwritten = 1;
  int itemNumber = 0;
  for (std::uint32_t bucket = 1; bucket <= bucketCount_; ++bucket) {
    if (ItemsOf(bucket).empty()) continue;
    if (firstUnwritten < bucket) {
      WriteEmptyBuckets(out, firstUnwritten, bucket - 1);
      out << kRule;
    }
    WriteBucket(out, bucket, ItemsOf(bucket), itemNumber);
    firstUnwritten = bucket + 1;
  }
  if (firstUnwritten <= bucketCount_) WriteEmptyBuckets(out, firstUnwritten, bucketCount_);
}
