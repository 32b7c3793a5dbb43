#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "examples/model_file/model_file.h"
#include "tests/support/saved_text.h"

/// What the reader says of a model's text, or "no error". A refused text leaves no entity behind.
inline std::string ReadingError(std::string_view text) {
  const std::size_t entitiesBefore = LiveEntities();
  try {
    ParseModel(text);
  } catch (const ModelFileError& error) {
    EXPECT_EQ(LiveEntities(), entitiesBefore);
    return error.what();
  }
  return "no error";
}
