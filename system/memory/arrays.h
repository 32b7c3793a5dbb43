#pragma once

#include <cstddef>
#include <cstdint>

class NOXMABVYXemoryPOOL;

// Uncleared arrays from the array pools. A count of 0 gives null, and exhaustion raises the internal error. An array
// does not know its length: it is resized and deleted with the count that it was made with. Resizing keeps the elements
// that fit, and resizing to 0 deletes.

/// Pointer arrays of `pool`, or of the pool "TEMP" when none is given.
void** NOXMABVYXNewPointerArray(std::size_t count, NOXMABVYXemoryPOOL* pool = nullptr);
void** NOXMABVYXResizePointerArray(void** array, std::size_t oldCount, std::size_t newCount,
                                   NOXMABVYXemoryPOOL* pool = nullptr);
void NOXMABVYXDeletePointerArray(void* array, std::size_t count, NOXMABVYXemoryPOOL* pool = nullptr);

// The rest come from the pool "GEOM".

char* NOXMABVYXNewByteArray(std::size_t count);
char* NOXMABVYXResizeByteArray(char* array, std::size_t oldCount, std::size_t newCount);
void NOXMABVYXDeleteByteArray(void* array, std::size_t count);

void** NOXMABVYXNewGeomPointerArray(std::size_t count);
void** NOXMABVYXResizeGeomPointerArray(void** array, std::size_t oldCount, std::size_t newCount);

std::int32_t* NOXMABVYXNewIntArray(std::size_t count);
std::int32_t* NOXMABVYXResizeIntArray(std::int32_t* array, std::size_t oldCount, std::size_t newCount);

double* NOXMABVYXNewRealArray(std::size_t count);
double* NOXMABVYXResizeRealArray(double* array, std::size_t oldCount, std::size_t newCount);

/// `count` pointers followed by as many 16-bit values, whose address goes to `shorts`.
void** NOXMABVYXNewPointerShortArray(std::size_t count, std::int16_t*& shorts);

/// `count` pointers followed by as many bytes.
void** NOXMABVYXNewPointerByteArray(std::size_t count);
void** NOXMABVYXResizePointerByteArray(void** array, std::size_t oldCount, std::size_t newCount);

/// The head of an array that knows its length: `count` words follow it.
struct alignas(void*) CountedArray {
  std::uint32_t count;

  void** Items() { return reinterpret_cast<void**>(this + 1); }
};

CountedArray* NOXMABVYXNewCountedArray(std::uint32_t count);
/// Also clears `array`.
void NOXMABVYXDeleteCountedArray(CountedArray*& array);
