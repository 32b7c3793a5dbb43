/*
 * Turns the words of the command line into an Arguments, eating a span from its front until it is
 * empty or help is asked for. A bad word ends the parse with an exception, so a caller never sees
 * a half-filled result.
 */
#include "examples/draw/arguments.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void Refuse(const std::string& reason) { throw std::runtime_error(reason + " (see --help)"); }

NOXposition ParsePosition(const std::string& text) {
  std::istringstream in(text);
  double x = 0, y = 0, z = 0;
  char firstComma = 0, secondComma = 0;
  in >> x >> firstComma >> y >> secondComma >> z;
  // Reading z must run into the end of the text, which refuses any tail: "1,2,3" passes, "1,2,3;"
  // and "1,2,3 " do not.
  if (in.fail() || !in.eof() || firstComma != ',' || secondComma != ',') Refuse("'" + text + "' is not a point X,Y,Z");
  return {x, y, z};
}

/// Takes the first word off the list, and the second too if that is its value.
void ParseNext(std::span<const char* const>& words, Arguments& arguments) {
  // Needs a word to be left: the loop in ParseArguments sees to the first, `value` to the second.
  const auto take = [&words] { return std::string(std::exchange(words, words.subspan(1)).front()); };
  const std::string word = take();
  const auto value = [&] {
    // The next word is taken whatever it looks like, so "--eye -1,2,3" works.
    if (words.empty()) Refuse(word + " needs a value");
    return take();
  };
  if (word == "--eye") {
    arguments.eye = ParsePosition(value());
  } else if (word == "--target") {
    arguments.target = ParsePosition(value());
  } else if (word == "--perspective") {
    arguments.perspective = true;
  } else if (word == "-o") {
    arguments.outputPath = value();
  } else if (word == "--help") {
    arguments.help = true;
  } else if (word.starts_with('-') || !arguments.modelPath.empty()) {
    Refuse("unexpected argument '" + word + "'");
  } else {
    arguments.modelPath = word;
  }
}

}  // namespace

Arguments ParseArguments(std::span<const char* const> words) {
  Arguments arguments;
  while (!words.empty() && !arguments.help) ParseNext(words, arguments);
  // Help needs neither a model nor a picture, so it returns before both checks.
  if (arguments.help) return arguments;
  if (arguments.modelPath.empty()) Refuse("no model is named");
  if (arguments.outputPath.empty()) Refuse("no picture is named with -o");
  return arguments;
}
