#pragma once

#include <cinttypes>
#include <cstdint>

/// An address as a number, to be written as "0x%" PRIxPTR: the "%p" conversion adds a "0x" of its own, and writes a
/// null address as a word.
inline std::uintptr_t AddressBits(const void* address) { return reinterpret_cast<std::uintptr_t>(address); }
