#include "system/platform/virtual_memory.h"

#include <sys/mman.h>

#include <mutex>
#include <unordered_map>

namespace {

constinit std::mutex mappingsMutex;

/// Never destroyed, because static objects may still release memory.
std::unordered_map<void*, std::size_t>& MappingSizes() {
  static auto* const sizes = new std::unordered_map<void*, std::size_t>;
  return *sizes;
}

}  // namespace

void* MapVirtualMemory(std::size_t bytes) {
  void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const std::lock_guard lock(mappingsMutex);
  MappingSizes()[start] = bytes;
  return start;
}

bool UnmapVirtualMemory(void* start) {
  const std::lock_guard lock(mappingsMutex);
  const auto mapping = MappingSizes().extract(start);
  return !mapping.empty() && munmap(start, mapping.mapped()) == 0;
}
