#include "examples/draw/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr int kDigits = 9;

// Numbers from 1e-4 up to 1e8 are written without an exponent, with their first digit at a power of ten from -4 to 7
// (the rounding may carry it to 8).
constexpr double kLeastUsual = 1e-4;
constexpr double kBeyondUsual = 1e8;
constexpr int kLeastExponent = -4;
constexpr int kGreatestExponent = 8;

/// 10^n for n from 0 to 12, all exact as doubles.
constexpr std::array<double, 13> kPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr double kLeastDigits = 1e8;   // 10^(kDigits - 1)
constexpr double kBeyondDigits = 1e9;  // 10^kDigits
constexpr std::uint32_t kCarriedDigits = 1'000'000'000;

/// A scaled number of nine digits before the point is below 1e9 < 2^30, so the one rounding of the multiplication that
/// scales it moves it by less than 2^30 * 2^-53 ~ 1.2e-7. Farther than this from a tie, the scaled number rounds to the
/// same digits as the exact one.
constexpr double kNearTie = 1e-6;

/// "00", "01", ... "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// A magnitude rounded to nine significant digits: `digits` from 1e8 to 1e9 - 1, worth digits * 10^(exponent - 8).
struct Rounded {
  std::uint32_t digits = 0;
  int exponent = 0;
};

/// The magnitude scaled so that its first digit stands at 10^8, for the exponent of that digit.
double Scaled(double magnitude, int exponent) { return magnitude * kPowersOfTen[kDigits - 1 - exponent]; }

/// The magnitude's nine digits, found cheaply in floating point. None beyond the usual numbers or near a tie, where
/// that is not sure to round as printf does; printf rounds the exact value to nearest, a tie to even.
std::optional<Rounded> RoundUsual(double magnitude) {
  if (!(magnitude >= kLeastUsual && magnitude < kBeyondUsual)) return std::nullopt;
  int exponent = kGreatestExponent - 1;
  while (exponent > kLeastExponent && Scaled(magnitude, exponent) < kLeastDigits) --exponent;
  const double scaled = Scaled(magnitude, exponent);
  if (scaled < kLeastDigits || scaled >= kBeyondDigits) return std::nullopt;

  const auto whole = static_cast<std::uint32_t>(scaled);
  const double fraction = scaled - whole;  // Exact.
  if (std::abs(fraction - 0.5) < kNearTie) return std::nullopt;
  const std::uint32_t digits = whole + (fraction > 0.5 ? 1 : 0);
  if (digits == kCarriedDigits) return Rounded{kCarriedDigits / 10, exponent + 1};
  return Rounded{digits, exponent};
}

/// The digits with the point where the exponent puts it, without trailing zeros after the point, for example
/// "0.000123456789" or "12345.6789", from `out` onwards. Returns the end of what it wrote.
char* WriteFixed(const Rounded& rounded, char* out) {
  std::array<char, kDigits> digits;
  std::uint32_t rest = rounded.digits;
  for (int at = kDigits - 2; at > 0; at -= 2, rest /= 100) std::copy_n(&kDigitPairs[2 * (rest % 100)], 2, &digits[at]);
  digits[0] = static_cast<char>('0' + rest);
  const int whole = std::max(rounded.exponent + 1, 0);
  int ending = kDigits;
  while (ending > whole && digits[ending - 1] == '0') --ending;

  if (whole == 0) {
    out = std::fill_n(std::copy_n("0.", 2, out), -rounded.exponent - 1, '0');
    return std::copy(digits.begin(), digits.begin() + ending, out);
  }
  out = std::copy(digits.begin(), digits.begin() + whole, out);
  if (ending == whole) return out;
  *out++ = '.';
  return std::copy(digits.begin() + whole, digits.begin() + ending, out);
}

}  // namespace

void AppendNumber(std::string& text, double number) {
  std::array<char, 32> letters;  // "%.9g" needs at most 16: "-1.23456789e-308"
  char* end = letters.data();
  if (const std::optional<Rounded> rounded = RoundUsual(std::abs(number))) {
    if (std::signbit(number)) *end++ = '-';
    end = WriteFixed(*rounded, end);
  } else {
    end =
        std::to_chars(letters.data(), letters.data() + letters.size(), number, std::chars_format::general, kDigits).ptr;
  }
  text.append(letters.data(), static_cast<std::size_t>(end - letters.data()));
}
