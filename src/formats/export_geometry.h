// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the SVG and G-code writers share: the strokes of a recorded drawing
// as polylines of pixels, clipping to a rectangle, numbers without locale.

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine/tool_path.h"

namespace zx {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Why a drawing whose record overflowed cannot be exported.
std::string TooLongToExport(bool german);

// The part of segment ab inside [left, right] x [top, bottom], if any.
bool ClipSegment(Point& a, Point& b, double left, double top, double right, double bottom);

// The pixels that a stroke entry (line, arc or dot) passes through, in order.
std::vector<Pixel> StrokePixels(const PathEntry& entry);

// Whether a line, arc or dot entry leaves a mark: a thin pen that never
// leaves its pixel paints nothing.
bool StrokePaints(const PathEntry& entry);

// "12.5", "-3", "0.125": fixed with at most `decimals` places, no locale.
std::string Number(double value, int decimals = 3);

// #rrggbb of a colour value (red in the lowest byte).
std::string HexColor(Color color);

}  // namespace zx
