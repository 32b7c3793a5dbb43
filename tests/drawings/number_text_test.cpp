/*
 * Holds AppendNumber to the text that printf gives for "%.9g". A fixed list covers the awkward
 * values, and a seeded random run covers paper coordinates, many magnitudes, raw bit patterns and
 * near ties. Both compare the same two helpers, one for each way of writing.
 */
#include "examples/draw/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The longest results, such as -1.23456789e-308, take 16 characters, so the buffer has ample room.
std::string Printed(double number) {
  std::array<char, 64> text;
  std::snprintf(text.data(), text.size(), "%.9g", number);
  return text.data();
}

// Starts from a non-empty string to check that the number is added at the end: were the text
// replaced instead, 39 would come back as "9".
std::string Appended(double number) {
  std::string text = "x";
  AppendNumber(text, number);
  return text.substr(1);
}

// Edges of the numbers written without an exponent, carries into a new digit, and ties at the tenth digit (which
// printf breaks to even) just beside ones that are not.
const double kAwkward[] = {0,
                           -0.0,
                           1e-4,
                           9.99999999e-5,
                           9.999999999e-5,
                           0.000999999999999,
                           0.99999999999,
                           1,
                           -1,
                           0.5,
                           39,
                           100,
                           99999999.0,
                           99999999.5,
                           99999999.96,
                           1e8,
                           123456789.0,
                           123456785.0,
                           12345678.25,
                           12345678.75,
                           12345678.5,
                           1234567.825,
                           9.9999999995,
                           0.1,
                           -6.56220245,
                           1e-5,
                           1e15,
                           5e-324,
                           1e308,
                           -1e-300,
                           1234.5678125,
                           1234.5678375,
                           1e7 + 0.125,
                           std::nextafter(1e5, 0.0)};

TEST(NumberText, WritesAsPrintfDoes) {
  for (const double number : kAwkward) EXPECT_EQ(Appended(number), Printed(number)) << Printed(number);
  EXPECT_EQ(Appended(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(Appended(-std::numeric_limits<double>::infinity()), "-inf");
  // Spelled out because C libraries differ in whether they print a sign for a NaN.
  EXPECT_EQ(Appended(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(NumberText, WritesRandomNumbersAsPrintfDoes) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> paper(-1000, 1000);
  // Exponents, not values, are uniform, so small magnitudes come up as often as large ones.
  std::uniform_real_distribution<double> decades(-12, 12);
  // For instance, 49382713 / 4 is exactly 12345678.25, a tie that goes to the even digit:
  // 12345678.2.
  std::uniform_int_distribution<std::int64_t> whole(1, 4'000'000'000);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 200'000; ++i) {
    double anyDouble = 0;
    const std::uint64_t pattern = bits(random);
    // Copying raw bits reaches subnormals, infinities and extreme exponents that the ranges above
    // cannot.
    std::memcpy(&anyDouble, &pattern, sizeof anyDouble);
    const std::int64_t n = whole(random);
    // Quarters and eighths of ten digits put many exact ties at the tenth.
    for (const double number : {paper(random), std::pow(10.0, decades(random)), anyDouble,
                                static_cast<double>(static_cast<float>(paper(random))), n / 4.0, n / 8.0, n * 1e-9}) {
      // Infinities still go through the comparison.
      if (std::isnan(number)) continue;
      // Stops at the first mismatch, as up to 1.4 million comparisons could otherwise each report
      // one.
      ASSERT_EQ(Appended(number), Printed(number)) << Printed(number);
    }
  }
}

}  // namespace
