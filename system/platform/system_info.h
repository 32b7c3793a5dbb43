#pragma once

#include <cstddef>

/// At least 1.
int ProcessorCount();
/// The bytes of address space that the process uses; 0 when the system does not tell.
std::size_t UsedVirtualMemory();
/// The usable size of a block from `malloc`.
std::size_t MallocBlockSize(void* block);
bool IsReadablePath(const char* path);
