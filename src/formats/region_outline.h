// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline of a filled pixel region: closed loops along the pixels'
// edges, the region on the right of each (so outer rims run clockwise on the
// screen and holes the other way), which any fill rule fills as the region.

#include <cstdint>
#include <span>
#include <vector>

#include "core/machine/tool_path.h"

namespace zx {

struct GridPoint {
  std::int32_t x = 0, y = 0;  // a pixel corner: pixel (x, y) spans x..x+1, y..y+1
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// Each loop is its corners, without the repeated first one; straight runs
// of edges are one side.
std::vector<std::vector<GridPoint>> TraceOutline(std::span<const FillRun> runs);

}  // namespace zx
