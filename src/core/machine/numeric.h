// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounding and conversions shared by the machine and the language.

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace zx {

// Round half to even, the one rounding rule of the machine (2.5 -> 2, 3.5 -> 4).
inline double RoundHalfEven(double v) {
  // Below 2^52 the sum with 2^52 keeps no fraction: the addition rounds it
  // away by the floating-point unit's own rule, half to even. Larger values,
  // infinities and NaN are their own rounding.
  constexpr double kTwo52 = 4503599627370496.0;
  const double a = std::fabs(v);
  if (!(a < kTwo52)) return v;
  return std::copysign((a + kTwo52) - kTwo52, v);
}

inline double Radians(double degrees) {
  return degrees / 180 * std::numbers::pi;
}

// Rounded and saturated to a signed 32-bit value; NaN counts as 0.
inline std::int32_t RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  double r = RoundHalfEven(v);
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

// Pixel coordinates are kept within +-2^52, where doubles still hold every
// integer, so a position far off the sheet never overflows the raster maths.
inline constexpr std::int64_t kPixelLimit = std::int64_t{1} << 52;

inline std::int64_t RoundToPixel(double v) {
  // Below 2^52 (NaN is not) the rounding as in RoundHalfEven, never beyond the limit.
  constexpr double kTwo52 = 4503599627370496.0;
  const double a = std::fabs(v);
  if (a < kTwo52) return static_cast<std::int64_t>(std::copysign((a + kTwo52) - kTwo52, v));
  if (std::isnan(v)) return 0;
  double r = RoundHalfEven(v);
  if (r <= -static_cast<double>(kPixelLimit)) return -kPixelLimit;
  if (r >= static_cast<double>(kPixelLimit)) return kPixelLimit;
  return static_cast<std::int64_t>(r);
}

// Two's complement wrap-around without signed overflow.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace zx
