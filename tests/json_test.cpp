// SPDX-License-Identifier: GPL-3.0-or-later
// The report's numbers: the snprintf fallback writes what std::to_chars
// writes, where the standard library has both.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "headless/json.h"

namespace zx {
namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::string ToChars(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Where the text changes shape: fixed against scientific at both ends, ties
// of length, integers beyond the shortest digits, powers of two (whose
// rounding interval is narrower below), the limits of double.
const double kCases[] = {
    0.0,
    -0.0,
    1,
    -1,
    0.1,
    0.3,
    1.0 / 3,
    2.0 / 3,
    850.5,
    -1234.5678,
    100,
    1e15,
    1e16,
    1e17,
    123456789012345680000.0,
    1.2345678901234568e21,
    1e21,
    1e22,
    1e23,
    9007199254740993.0,
    0.001,
    0.0001,
    0.00012,
    1e-5,
    1.5e-5,
    1.2345e-7,
    5e-324,
    2.2250738585072014e-308,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::ldexp(1.0, 60),
    std::ldexp(1.0, 70),
    std::ldexp(1.0, -40),
    std::ldexp(1.0, 1000),
    std::ldexp(1.0, -1000),
    9.5367431640625e-07,
    299792458,
    6.02214076e23,
    -90.00000000000001,
    359.99999999999994,
};

TEST(ShortestDouble, FallbackWritesWhatToCharsWrites) {
  for (const double value : kCases)
    EXPECT_EQ(ShortestDoubleFallback(value), ToChars(value)) << ToChars(value);
}

// Doubles of every exponent, from their bits, and doubles the machine makes:
// sheet positions after sines and cosines.
TEST(ShortestDouble, FallbackAgreesOnManyDoubles) {
  std::mt19937_64 random(17);
  int disagreements = 0;
  for (int i = 0; i < 50'000 && disagreements < 10; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    const std::string expected = ToChars(value);
    if (ShortestDoubleFallback(value) != expected) {
      ++disagreements;
      ADD_FAILURE() << expected << " written as " << ShortestDoubleFallback(value);
    }
  }
  for (int degrees = 0; degrees < 3600 && disagreements < 10; ++degrees) {
    const double value = 425 + 300 * std::sin(degrees / 10.0 / 180 * 3.141592653589793);
    if (ShortestDoubleFallback(value) != ToChars(value)) {
      ++disagreements;
      ADD_FAILURE() << ToChars(value) << " written as " << ShortestDoubleFallback(value);
    }
  }
}
#endif

TEST(ShortestDouble, ReadsBackAsTheSameDouble) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 20'000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    for (const std::string& text : {ShortestDouble(value), ShortestDoubleFallback(value)})
      ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(std::nan("")), "null");
}

}  // namespace
}  // namespace zx
