#include "examples/draw/number_text.h"

#include <array>
#include <charconv>

void AppendNumber(std::string& text, double number) {
  // Nine significant digits keep a point of a drawing within a billionth of its size; `general` with a precision
  // writes as "%.9g" does.
  constexpr int kDigits = 9;
  std::array<char, 32> digits{};
  const auto [end, error] =
      std::to_chars(digits.data(), digits.data() + digits.size(), number, std::chars_format::general, kDigits);
  text.append(digits.data(), error == std::errc() ? end : digits.data());
}
