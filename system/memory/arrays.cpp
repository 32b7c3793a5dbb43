/*
 * Offers typed arrays on top of the array pools, where a mode tells the pool the element layout.
 * Plain pointer arrays come from the caller's pool or else the temp array pool; the rest come from
 * the pool behind `NOXMABVYXGetGeomArrayPool`. Only counted arrays carry their length, so for the
 * others the caller must repeat the exact count on each resize or release.
 */
#include "system/memory/arrays.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "system/memory/pool/array_pool.h"
#include "system/memory/pool/named_pool.h"

namespace {

using Mode = NOXMABVYXArrayPool::Mode;

NOXMABVYXArrayPool& ArrayPoolOf(NOXMABVYXemoryPOOL* pool) {
  return pool != nullptr ? pool->GetArrayPool() : NOXMABVYXGetTempArrayPool();
}

template <class Element>
Element* New(NOXMABVYXArrayPool& arrays, Mode mode, std::size_t count) {
  return static_cast<Element*>(arrays.Allocate(mode, count));
}

// The old array is released even when the new one is null, so after a change of count the old
// pointer must not be used again. Added elements are not filled. Shorts behind pointers are not
// carried over, so such arrays must not be resized here.
template <class Element>
Element* Resize(NOXMABVYXArrayPool& arrays, Mode mode, Element* array, std::size_t oldCount, std::size_t newCount) {
  if (oldCount == newCount) return array;
  auto* resized = New<Element>(arrays, mode, newCount);
  if (resized != nullptr && array != nullptr) {
    const std::size_t kept = std::min(oldCount, newCount);
    std::memcpy(resized, array, kept * sizeof(Element));
    // The bytes start behind the last pointer, so their place depends on the count. With 8-byte
    // pointers, growing from 4 to 8 moves 4 bytes from offset 32 to offset 64.
    if (mode == Mode::kPointersAndBytes) std::memcpy(resized + newCount, array + oldCount, kept);
  }
  arrays.Free(mode, oldCount, array);
  return resized;
}

// For 5 elements this is the header plus 40 bytes. Allocation and release must both use it, so
// that the pool is told the same size twice.
std::size_t CountedArrayBytes(std::uint32_t count) { return sizeof(CountedArray) + count * kWordBytes; }

}  // namespace

void** NOXMABVYXNewPointerArray(std::size_t count, NOXMABVYXemoryPOOL* pool) {
  return New<void*>(ArrayPoolOf(pool), Mode::kPointers, count);
}

void** NOXMABVYXResizePointerArray(void** array, std::size_t oldCount, std::size_t newCount, NOXMABVYXemoryPOOL* pool) {
  return Resize(ArrayPoolOf(pool), Mode::kPointers, array, oldCount, newCount);
}

void NOXMABVYXDeletePointerArray(void* array, std::size_t count, NOXMABVYXemoryPOOL* pool) {
  // After the tear-down the call is ignored, even when a pool is given, and no pool is looked up.
  if (!memorySettings.Has(MemoryFlag::kTornDown)) ArrayPoolOf(pool).Free(Mode::kPointers, count, array);
}

char* NOXMABVYXNewByteArray(std::size_t count) { return New<char>(NOXMABVYXGetGeomArrayPool(), Mode::kBytes, count); }

char* NOXMABVYXResizeByteArray(char* array, std::size_t oldCount, std::size_t newCount) {
  return Resize(NOXMABVYXGetGeomArrayPool(), Mode::kBytes, array, oldCount, newCount);
}

void NOXMABVYXDeleteByteArray(void* array, std::size_t count) {
  // Reads the directory instead of asking for the pool, so without that pool the release does
  // nothing.
  if (poolDirectory.geomArrays != nullptr) poolDirectory.geomArrays->Free(Mode::kBytes, count, array);
}

// These arrays must not go to `NOXMABVYXDeletePointerArray` with a null pool, which would hand
// them to the temp array pool.
void** NOXMABVYXNewGeomPointerArray(std::size_t count) {
  return New<void*>(NOXMABVYXGetGeomArrayPool(), Mode::kPointers, count);
}

void** NOXMABVYXResizeGeomPointerArray(void** array, std::size_t oldCount, std::size_t newCount) {
  return Resize(NOXMABVYXGetGeomArrayPool(), Mode::kPointers, array, oldCount, newCount);
}

std::int32_t* NOXMABVYXNewIntArray(std::size_t count) {
  return New<std::int32_t>(NOXMABVYXGetGeomArrayPool(), Mode::kIntegers, count);
}

// The counts are elements, not bytes; the copy multiplies by the element size itself.
std::int32_t* NOXMABVYXResizeIntArray(std::int32_t* array, std::size_t oldCount, std::size_t newCount) {
  return Resize(NOXMABVYXGetGeomArrayPool(), Mode::kIntegers, array, oldCount, newCount);
}

double* NOXMABVYXNewRealArray(std::size_t count) {
  return New<double>(NOXMABVYXGetGeomArrayPool(), Mode::kReals, count);
}

double* NOXMABVYXResizeRealArray(double* array, std::size_t oldCount, std::size_t newCount) {
  return Resize(NOXMABVYXGetGeomArrayPool(), Mode::kReals, array, oldCount, newCount);
}

void** NOXMABVYXNewPointerShortArray(std::size_t count, std::int16_t*& shorts) {
  void** pointers = New<void*>(NOXMABVYXGetGeomArrayPool(), Mode::kPointersAndShorts, count);
  // Both parts share one block: with 8-byte pointers and a count of 3, `shorts` starts at byte 24.
  // It must not be released on its own.
  shorts = reinterpret_cast<std::int16_t*>(pointers + count);
  return pointers;
}

void** NOXMABVYXNewPointerByteArray(std::size_t count) {
  return New<void*>(NOXMABVYXGetGeomArrayPool(), Mode::kPointersAndBytes, count);
}

void** NOXMABVYXResizePointerByteArray(void** array, std::size_t oldCount, std::size_t newCount) {
  return Resize(NOXMABVYXGetGeomArrayPool(), Mode::kPointersAndBytes, array, oldCount, newCount);
}

// The release computes the size from the stored count, so that must stay as it is set here.
CountedArray* NOXMABVYXNewCountedArray(std::uint32_t count) {
  return new (NOXMABVYXNewByteArray(CountedArrayBytes(count))) CountedArray{count};
}

void NOXMABVYXDeleteCountedArray(CountedArray*& array) {
  // The caller's pointer is cleared first, so a second call through it does nothing, as with null.
  if (CountedArray* doomed = std::exchange(array, nullptr)) {
    NOXMABVYXDeleteByteArray(doomed, CountedArrayBytes(doomed->count));
  }
}
