/*
 * Cuts a text into words and turns them into checked numbers and vectors. Peek skips space and
 * counts lines, Word takes what Peek found, and the other readers go through Word, so that an
 * error names the line of the last word taken.
 */
#include "examples/model_file/word_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "examples/model_file/model_file.h"

namespace {

// A function object rather than a function, so that the search for a word's end can inline it.
constexpr auto IsSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };

/// A bad file may hold anything, and its words end up on a terminal.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kLongest = 24;
  std::string shown(word.substr(0, kLongest));
  // Bytes above 127 are replaced whether char is signed or not: they are either below the space or
  // above the tilde.
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
  return '\'' + shown + (word.size() > kLongest ? "...'" : "'");
}

// from_chars takes no leading plus, so one is removed, but "+-5" keeps it and fails. The whole
// word must be used up: "12x" is no number.
template <class Number>
bool Parse(std::string_view word, Number& value) {
  if (word.starts_with('+') && !word.starts_with("+-")) word.remove_prefix(1);
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

}  // namespace

// Line ends are counted apart from line_, so that looking ahead does not move the line that errors
// report. A second call finds no space left to skip and changes nothing.
std::string_view WordReader::Peek() {
  for (; !rest_.empty() && IsSpace(rest_.front()); rest_.remove_prefix(1)) lineOfRest_ += rest_.front() == '\n';
  return {rest_.begin(), std::find_if(rest_.begin(), rest_.end(), IsSpace)};
}

std::string_view WordReader::Word() {
  const std::string_view word = Peek();
  if (word.empty()) Fail("the file ends too early");
  rest_.remove_prefix(word.size());
  line_ = lineOfRest_;
  return word;
}

// Word() is called for its effect, and only after a match.
bool WordReader::Accept(std::string_view word) { return Peek() == word && !Word().empty(); }

double WordReader::Real() {
  const std::string_view word = Word();
  double value = 0;
  // from_chars also reads "inf" and "nan", hence the second test.
  if (!Parse(word, value) || !std::isfinite(value)) Fail(Quoted(word) + " is not a finite number");
  return value;
}

int WordReader::Integer(int least, int most) {
  const std::string_view word = Word();
  int value = 0;
  if (!Parse(word, value)) Fail(Quoted(word) + " is not a whole number");
  if (value < least || value > most) Fail(Quoted(word) + " is out of range");
  return value;
}

int WordReader::Count(int least, std::size_t wordsPerItem) {
  constexpr std::size_t kShortestWord = 2;  // With the space before it.
  const int count = Integer(least, std::numeric_limits<int>::max());
  // With 80 characters left and 4 words to an item, at most 80 / 2 / 4 = 10 items fit. Callers can
  // therefore size their vectors by the count.
  if (static_cast<std::size_t>(count) > rest_.size() / kShortestWord / wordsPerItem) {
    Fail("the file is too short for a count of " + std::to_string(count));
  }
  return count;
}

NOXvector WordReader::Vector() { return NOXvector{Real(), Real(), Real()}; }

NOXvector WordReader::Direction() {
  const NOXvector direction = Vector();
  // The tolerance of zero refuses only an exact zero; very short vectors pass.
  if (direction.is_zero(0)) Fail("a direction is zero");
  return direction;
}

void WordReader::FailAt(int line, const std::string& problem) {
  throw ModelFileError("line " + std::to_string(line) + ": " + problem);
}

void WordReader::FailUnknown(std::string_view word) const { Fail("unexpected word " + Quoted(word)); }
