#pragma once

/// Marks what `libtavik.so` exports. Everything else in the library has hidden visibility.
#define TAVIK_EXPORT __attribute__((visibility("default")))
