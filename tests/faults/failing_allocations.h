#pragma once

#include <cstdint>

/// This test program replaces the global `operator new`, so that a test can make one allocation fail. Both the
/// throwing and the non-throwing forms count; a failure is `std::bad_alloc` or a null block, as the form has it.

/// Counts allocations from zero, and makes allocation number `at` fail (1 for the next one), once. 0 plants nothing.
void FailAllocation(std::int64_t at);

/// The allocations counted since the last `FailAllocation`.
std::int64_t CountedAllocations();
