#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIK_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIK_ADDRESS_SANITIZER
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define TAVIK_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVIK_THREAD_SANITIZER
#endif
#endif

#ifdef TAVIK_THREAD_SANITIZER
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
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

/// The allocators of these sanitizers stop the program on a request that they cannot serve, where malloc answers null,
/// and they need far more address space than the program uses.
inline constexpr bool kSanitizerAllocator = kAddressSanitizer || kThreadSanitizer;
