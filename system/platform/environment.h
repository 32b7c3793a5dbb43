#pragma once

#include <cstdint>

/// The value of an environment variable, or null. A process that runs with other rights than its user's sees none:
/// the variables name libraries to load and hosts to contact.
const char* ReadEnvironment(const char* name);

/// The decimal number at the start of `text`, or 0 when there is none.
std::int64_t ParseDecimal(const char* text);
