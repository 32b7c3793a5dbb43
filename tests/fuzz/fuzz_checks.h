#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/services/api_frame.h"
#include "host/topology/editing.h"
#include "tests/support/saved_text.h"

/// Stops the program, so that the fuzzer keeps the input, when a promise of the library is broken.
#define FUZZ_REQUIRE(condition)                                                            \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)

/// Ends the entities, and all that they own, at once.
inline void DeleteAll(const ENTITY_LIST& entities) {
  FUZZ_REQUIRE(InApiFrame([&] {
                 for (ENTITY* entity : entities) delete_entity(entity);
               }).ok());
}
