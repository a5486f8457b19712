// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of the steps of moves and arcs.

#include <cstdint>

namespace zx {

struct SineCosine {
  double sin = 0, cos = 1;
};

// std::sin and std::cos of Radians(degrees), the very same doubles, mostly
// without computing them again.
SineCosine SinCosOfDegrees(std::int32_t degrees);

}  // namespace zx
