#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/math/vector.h"

inline constexpr const char* kUsage =
    "usage: tavik-draw NAME.model [--eye X,Y,Z] [--target X,Y,Z] [--perspective] -o OUT.svg\n"
    "\n"
    "Draws a model with its hidden lines dashed.\n"
    "\n"
    "  --eye X,Y,Z     where to look from (default: an isometric view)\n"
    "  --target X,Y,Z  where to look (default: the middle of the model)\n"
    "  --perspective   a perspective view instead of a parallel one\n"
    "  -o OUT.svg      the picture to write\n"
    "  --help          this text\n";

struct Arguments {
  std::string modelPath;
  std::string outputPath;
  std::optional<NOXposition> eye;
  std::optional<NOXposition> target;
  bool perspective = false;
  bool help = false;
};

/// Takes the words after the program's name. Throws `std::runtime_error`, with one line for the user, for a bad one.
Arguments ParseArguments(std::span<const char* const> words);
