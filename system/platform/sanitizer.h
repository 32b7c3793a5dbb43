#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIK_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIK_ADDRESS_SANITIZER
#endif
#endif

// Under AddressSanitizer, touching poisoned memory stops the program. In other builds poisoning costs nothing.
#ifdef TAVIK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>

inline constexpr bool kAddressSanitizer = true;
inline void Poison(void* start, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(start, bytes); }
inline void Unpoison(void* start, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(start, bytes); }
#else
inline constexpr bool kAddressSanitizer = false;
inline void Poison(void*, std::size_t) {}
inline void Unpoison(void*, std::size_t) {}
#endif
