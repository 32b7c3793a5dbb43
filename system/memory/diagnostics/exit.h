#pragma once

// The memory layer's exit routine runs once the host has ended its run and the process is exiting, in either order.
// A host that never announces the end of its run keeps the pools to the last.

/// How many functions of each sort can be registered; also the answer when there is no more room.
inline constexpr int kMaxExitRegistrations = 20;

/// A leak code that no later check overrules.
inline constexpr int kOverridingLeakCode = 84;

/// `check` answers 0, or a code for the leak that it found. Answers the index of the registration.
int NOXMABVYXRegisterLeakCheck(int (*check)());
/// Exit functions run before the leak checks. Answers the index of the registration.
int NOXMABVYXRegisterExitFunction(void (*function)());

/// Answers `status`, so that it can wrap the result of `main`.
int NOXMABVYXEndOfRun(int status);
void NOXMABVYXAtProcessExit();
