#pragma once

#include <string>
#include <string_view>

#include "host/math/vector.h"

/// The words of a model's text, one after the other. Whatever is not as asked throws a `ModelFileError` with its line.
class WordReader {
 public:
  explicit WordReader(std::string_view text) : rest_(text) {}

  /// The next word, without taking it. Empty at the end.
  std::string_view Peek();
  std::string_view Word();
  /// Takes the next word if it is this one.
  bool Accept(std::string_view word);

  /// A finite number.
  double Real();
  int Integer(int least, int most);
  /// The number of the items that follow, which is refused when the rest of the text cannot hold as many words.
  int Count(int least, std::size_t wordsPerItem);
  NOXvector Vector();
  NOXposition Point() { return NOXposition(Vector()); }
  /// A vector that is not zero.
  NOXvector Direction();

  /// The line of the word taken last.
  int line() const { return line_; }
  [[noreturn]] void Fail(const std::string& problem) const { FailAt(line_, problem); }
  [[noreturn]] static void FailAt(int line, const std::string& problem);
  [[noreturn]] void FailUnknown(std::string_view word) const;

 private:
  std::string_view rest_;
  int line_ = 1;
  int lineOfRest_ = 1;
};
