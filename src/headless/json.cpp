// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zx {

std::string JsonString(std::string_view win1252) {
  std::string out = "\"";
  for (char c : Win1252ToUtf8(win1252)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  return ShortestDouble(value);
}

std::string ShortestDouble(double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;  // 32 characters hold every double
  return std::string(buffer, end);
#else
  return ShortestDoubleFallback(value);
#endif
}

namespace {

// A finite, non-negative double as decimal significant digits (no leading or
// trailing zeros but for 0 itself) and the exponent of the first digit.
struct Decimal {
  std::uint64_t digits = 0;
  int count = 1;  // how many digits
  int exponent = 0;
};

std::string DigitText(const Decimal& d) {
  std::string text = std::to_string(d.digits);
  if (static_cast<int>(text.size()) < d.count)
    text.insert(0, static_cast<std::size_t>(d.count) - text.size(), '0');
  return text;
}

bool ReadsBackAs(const Decimal& d, double value) {
  const std::string digits = DigitText(d);
  const std::string text = digits + "e" + std::to_string(d.exponent - (d.count - 1));
  return std::strtod(text.c_str(), nullptr) == value;
}

// The correctly rounded `count` digits of `value` (> 0), as printf makes them.
Decimal Rounded(double value, int count) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
  Decimal d;
  d.count = count;
  const char* c = buffer;
  for (; *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') d.digits = d.digits * 10 + static_cast<std::uint64_t>(*c - '0');
  d.exponent = std::atoi(c + 1);
  return d;
}

// `d` with its last digit one up or down, kept at d.count digits.
Decimal Neighbour(Decimal d, int step) {
  std::uint64_t power = 1;
  for (int i = 1; i < d.count; ++i) power *= 10;
  if (step > 0) {
    if (++d.digits == power * 10) {
      d.digits = power;
      ++d.exponent;
    }
  } else if (d.digits == power) {
    d.digits = power * 10 - 1;
    --d.exponent;
  } else {
    --d.digits;
  }
  return d;
}

// The fewest digits that read back as `value` (> 0); of several, the nearest.
Decimal Shortest(double value) {
  for (int count = 1; count < 17; ++count) {
    const Decimal nearest = Rounded(value, count);
    if (ReadsBackAs(nearest, value)) return nearest;
    // Just above a power of two the interval that reads back is narrower
    // below the value than above it: the rounded digits may miss it where
    // their neighbour does not.
    for (const int step : {1, -1}) {
      const Decimal other = Neighbour(nearest, step);
      if (ReadsBackAs(other, value)) return other;
    }
  }
  return Rounded(value, 17);  // 17 digits always read back
}

}  // namespace

std::string ShortestDoubleFallback(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  value = std::fabs(value);
  if (value == 0) return sign + "0";
  Decimal d = Shortest(value);
  while (d.count > 1 && d.digits % 10 == 0) {
    d.digits /= 10;
    --d.count;
  }
  const std::string digits = DigitText(d);
  const int e = d.exponent;

  // Scientific as printf's %e: at least two exponent digits.
  std::string scientific = digits.substr(0, 1);
  if (d.count > 1) scientific.append(".").append(digits, 1);
  const int magnitude = e < 0 ? -e : e;
  scientific += e < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);

  // Fixed: an integer of more digits than the shortest is the exact value,
  // as printf's %.0f writes it.
  std::string fixed;
  if (e >= d.count - 1) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    fixed = buffer;
  } else if (e >= 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(e) + 1) + "." +
            digits.substr(static_cast<std::size_t>(e) + 1);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  }
  // The shorter; fixed when they are alike.
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace zx
