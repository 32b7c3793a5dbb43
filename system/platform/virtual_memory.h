#pragma once

#include <cstddef>

/// The unit in which address space is best asked for.
inline constexpr std::size_t kAllocationGranularity = 65536;

/// Fresh read-write pages straight from the operating system, or null.
void* MapVirtualMemory(std::size_t bytes);
/// False when `start` did not come from `MapVirtualMemory`.
bool UnmapVirtualMemory(void* start);
