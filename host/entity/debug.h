#pragma once

#include <cstdio>
#include <string_view>

#include "host/entity/entity.h"
#include "host/math/vector.h"

/// One titled line of `ENTITY::debug_ent`. A null file gets nothing.
void debug_string(const char* title, const char* text, std::FILE* file);
void debug_int(const char* title, int value, std::FILE* file);
void debug_real(const char* title, double value, std::FILE* file);
void debug_position(const char* title, const NOXposition& value, std::FILE* file);
/// Shows the type name and the id, or "none".
void debug_pointer(const char* title, const ENTITY* entity, std::FILE* file);

/// The entity's index in the debug list of that name, or -1. With `create`, list and entry are made when missing.
int debug_lookup(std::string_view listName, const ENTITY* entity, bool create);
void clear_debug_lists() noexcept;
