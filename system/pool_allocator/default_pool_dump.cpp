/*
 * Adds up the sizes, holes and occupation of a pool's sub-pools and prints them as a list, a
 * single line or a block of lines. `Dump` makes one walk along the chain, which begins at the pool
 * itself, printing the list lines as it goes. It then derives the totals and passes them to one of
 * the two summary forms. The caller's record is filled whether or not there is a stream.
 */
#include <algorithm>
#include <cstdio>

#include "system/core/address_bits.h"
#include "system/pool_allocator/default_pool.h"

namespace {

/// A sub-pool's status: the flags up to `kNoGrowth`.
constexpr std::uint32_t kSubPoolStatus = 2 * kNoGrowth - 1;
/// The flags that a report spells out.
constexpr std::uint32_t kNamedFlags = kVolatile | kFlushable | kSingleSize | kConstantSubPoolSize;

// Headers count as occupied, so a sub-pool without allocated blocks still shows a little: 1,024
// bytes with 960 free give 6.25. The size test avoids a division by zero.
double Occupation(const NOXMABSubPool& subPool) {
  return subPool.size != 0 ? static_cast<double>(subPool.size - subPool.free) * 100.0 / subPool.size : 0.0;
}

// The status mask works out to 0x3FF, which keeps the search flags such as `kGuidedSearch` out of
// the line.
void ListSubPool(std::FILE* stream, const NOXMABSubPool& subPool) {
  std::fprintf(stream,
               "  subPool=0x%" PRIxPTR
               " ; sts=0x%-x ; size=%-u  ; free=%-u ; occupation=%2.1f %s ; blocks=%-u ; holes=%-u(%-u)\n",
               AddressBits(&subPool), subPool.flags & kSubPoolStatus, static_cast<unsigned>(subPool.size),
               static_cast<unsigned>(subPool.free), Occupation(subPool), "%", subPool.blocks, subPool.holes,
               subPool.largestHole);
}

// The occupations come separately from `record` because the record holds them cut to whole
// numbers, while this form prints one decimal.
void WriteBlock(std::FILE* stream, const void* pool, std::uint32_t flags, const NOXMABPoolStatistics& record,
                std::uint64_t managed, double smallestOccupation, double largestOccupation, double occupation) {
  std::fprintf(stream, "\n[MEMORY POOL 0x%" PRIxPTR "]\n", AddressBits(pool));
  std::fprintf(stream, "Flags                 = 0x%x", flags);
  // `kNoGrowth` can be set in `flags` but has no name here; alone it shows as 0x200 without
  // brackets.
  if ((flags & kNamedFlags) != 0) {
    std::fprintf(stream, "  (");
    if ((flags & kVolatile) != 0) std::fprintf(stream, " VOLATILE");
    if ((flags & kFlushable) != 0) std::fprintf(stream, " FLUSHABLE");
    if ((flags & kSingleSize) != 0) std::fprintf(stream, " SINGLE_SIZE");
    if ((flags & kConstantSubPoolSize) != 0) std::fprintf(stream, " CONSTANT_SUBPOOL_SIZE");
    std::fprintf(stream, " )");
  }
  std::fprintf(stream, "\n");
  const auto u = [](std::uint64_t value) { return static_cast<unsigned>(value); };
  std::fprintf(stream, "Total size            = %-u \n", u(record.totalBytes));
  std::fprintf(stream, "Manage size           = %-u \n", u(managed));
  std::fprintf(stream, "Free  size            = %-u \n", u(record.freeBytes));
  // Leaves out the pool object and sub-pool headers, which the percentage below counts as
  // occupied. With two sub-pools, 65,536 bytes in total and 60,000 free, this is 65,536 - 184 -
  // 60,000 = 5,352, while the percentage comes from 5,536 and prints 8.4.
  std::fprintf(stream, "Occupied size         = %-u \n", u(record.totalBytes - managed - record.freeBytes));
  std::fprintf(stream, "Percentage occupation = %2.1f%c\n", occupation, '%');
  std::fprintf(stream, "Nb of sub pools       = %-d \n", static_cast<int>(record.subPoolCount));
  std::fprintf(stream, "Max free size in a sp = %-u\n", u(record.largestFree));
  std::fprintf(stream, "Min free size in a sp = %-u\n", u(record.smallestFree));
  std::fprintf(stream, "Min sp percentage occ = %2.1f%c\n", smallestOccupation, '%');
  std::fprintf(stream, "Max sp percentage occ = %2.1f%c\n", largestOccupation, '%');
}

}  // namespace

// The two flag bits combine: 0 prints the block of lines, 1 the list and then the block, 2 the
// single line, 3 the list and then the single line.
void NOXMABDefaultMemoryPool::Dump(std::FILE* stream, NOXMABPoolStatistics* record, std::uint32_t dumpFlags) {
  constexpr std::uint32_t kList = 1, kOneLine = 2;
  // Held until the record is copied, so that all figures describe one moment. Printing happens
  // under it too, so a slow stream delays other users of a locked pool.
  LockIfShared();
  NOXMABPoolStatistics figures{};
  figures.flags = flags & kReportedFlags;
  // A minimum that started at the record's zero would stay there, so it starts at the first
  // sub-pool's own value.
  figures.smallestFree = free;
  double smallestOccupation = 100.0, largestOccupation = 0.0;
  if (stream != nullptr && (dumpFlags & kList) != 0) {
    std::fprintf(stream, "\n[MEMORY POOL 0x%" PRIxPTR " / SUBPOOL LIST]\n", AddressBits(this));
  }
  for (const NOXMABSubPool* subPool = this; subPool != nullptr; subPool = subPool->next) {
    ++figures.subPoolCount;
    figures.totalBytes += subPool->size;
    figures.freeBytes += subPool->free;
    figures.largestFree = std::max(figures.largestFree, subPool->free);
    figures.smallestFree = std::min(figures.smallestFree, subPool->free);
    smallestOccupation = std::min(smallestOccupation, Occupation(*subPool));
    largestOccupation = std::max(largestOccupation, Occupation(*subPool));
    figures.holes += subPool->holes;
    figures.blocks += subPool->blocks;
    figures.largestHole = std::max<std::uint64_t>(figures.largestHole, subPool->largestHole);
    // Block sizes are multiples of 8, so 1 cannot be a real hole. One such sub-pool marks the
    // whole pool, since the maximum above says nothing about that sub-pool.
    if (subPool->largestHole == 1) figures.holeUnknown = -1;
    if (stream != nullptr && (dumpFlags & kList) != 0) ListSubPool(stream, *subPool);
  }
  const double occupation =
      figures.totalBytes != 0 ? static_cast<double>(figures.totalBytes - figures.freeBytes) * 100.0 / figures.totalBytes
                              : 0.0;
  // The casts drop the fraction, so 99.9 is recorded as 99.
  figures.smallestOccupation = static_cast<std::uint32_t>(smallestOccupation);
  figures.largestOccupation = static_cast<std::uint32_t>(largestOccupation);
  figures.occupation = static_cast<std::uint32_t>(occupation);
  // The pool object serves as the first sub-pool's header, so three sub-pools give 2 x 64 + 120 =
  // 248. The walk counts the pool itself, so the subtraction cannot go below zero.
  const std::uint64_t managed = (figures.subPoolCount - 1) * kHeaderBytes + kObjectBytes;
  if (stream != nullptr && (dumpFlags & kOneLine) != 0) {
    std::fprintf(stream,
                 "POOL:0x%" PRIxPTR
                 " fg=%08x sz=%d(%7.3f) fre=%d occ=%d pct=%2.1f mng=%-d  nbb=%-u nbh=%-u "
                 "subpool_info=(nb=%-d maxf=%-u minf=%-u  maxo=%2.1f, mino=%2.1f maxhole=%-u%c)\n",
                 AddressBits(this), figures.flags, static_cast<int>(figures.totalBytes),
                 static_cast<double>(figures.totalBytes) / 1024 / 1024, static_cast<int>(figures.freeBytes),
                 static_cast<int>(figures.totalBytes - managed - figures.freeBytes), occupation,
                 static_cast<int>(managed), static_cast<unsigned>(figures.blocks), static_cast<unsigned>(figures.holes),
                 static_cast<int>(figures.subPoolCount), static_cast<unsigned>(figures.largestFree),
                 static_cast<unsigned>(figures.smallestFree), largestOccupation, smallestOccupation,
                 static_cast<unsigned>(figures.largestHole), figures.holeUnknown != 0 ? ' ' : '?');
  } else if (stream != nullptr) {
    WriteBlock(stream, this, figures.flags, figures, managed, smallestOccupation, largestOccupation, occupation);
  }
  if (record != nullptr) *record = figures;
  UnlockIfShared();
}
