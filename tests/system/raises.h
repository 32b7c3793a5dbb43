/*
 * Turns a statement into a check that TrapErrors yields kInternalError.
 */
#pragma once

#include <gtest/gtest.h>

#include "system/core/internal_error.h"

#define EXPECT_INTERNAL_ERROR(statement) EXPECT_EQ(TrapErrors([&] { statement; }), kInternalError)
