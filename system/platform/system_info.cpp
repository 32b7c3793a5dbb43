#include "system/platform/system_info.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

int ProcessorCount() { return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))); }

std::size_t UsedVirtualMemory() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t MallocBlockSize(void* block) { return malloc_usable_size(block); }

bool IsReadablePath(const char* path) { return access(path, R_OK) == 0; }
