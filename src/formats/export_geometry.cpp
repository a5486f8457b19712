// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/export_geometry.h"

#include <charconv>
#include <cmath>

namespace zx {

// Turns recorded strokes into point lists, clips segments to a rectangle and formats numbers and
// colours as text for the writers. StrokePixels and StrokePaints both branch on the entry's kind,
// and the rest are independent helpers without shared state. ClipSegment edits its two points in
// place, so callers hand it copies if they still need the originals.
std::string TooLongToExport(bool german) {
  return german ? "Die Zeichnung ist zu lang für den Export (mehr als 4000000 Einträge)"
                : "the drawing is too long to export (more than 4000000 entries)";
}

// On false both points are untouched, since they are written only after all four edge tests pass.
// A segment that merely touches an edge passes with both ends equal.
bool ClipSegment(Point& a, Point& b, double left, double top, double right, double bottom) {
  // Liang-Barsky: the parameter range of ab inside each pair of edges.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // For p < 0 the segment enters across this edge and t can raise t0, otherwise it leaves and t
  // can lower t1. With left = 0, going from x = -10 to x = 10 gives p = -20, q = -10, so t0 = 0.5
  // and a moves to x = 0.
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
    return true;
  };
  if (!edge(-dx, a.x - left) || !edge(dx, right - a.x) || !edge(-dy, a.y - top) ||
      !edge(dy, bottom - a.y))
    return false;
  const Point start = a;
  // An end that needs no cut keeps its exact value, which lets callers compare consecutive
  // segments with ==.
  if (t1 < 1) b = {start.x + t1 * dx, start.y + t1 * dy};
  if (t0 > 0) a = {start.x + t0 * dx, start.y + t0 * dy};
  return true;
}

std::vector<Pixel> StrokePixels(const PathEntry& entry) {
  if (entry.kind == PathEntry::Kind::kArc) return ArcPixels(entry.arc);
  return {entry.straight.from, entry.straight.to};
}

// Fills give false here, so callers have to decide about them separately.
bool StrokePaints(const PathEntry& e) {
  using Kind = PathEntry::Kind;
  if (e.kind == Kind::kArc) return e.width > 1 || e.arc.rx != 0 || e.arc.ry != 0;
  if (e.kind == Kind::kLine || e.kind == Kind::kDot)
    return e.width > 1 || !(e.straight.from == e.straight.to);
  return false;
}

std::string Number(double value, int decimals) {
  char buffer[64];
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // never "-0"
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // Only digits after a point may be trimmed: "12.500" becomes "12.5" and "3.000" becomes "3",
  // while "100" written with 0 decimals keeps its zeros.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string HexColor(Color color) {
  constexpr char kDigits[] = "0123456789abcdef";
  const auto c = static_cast<std::uint32_t>(color);
  std::string text = "#";
  // Lowest byte first, so 0x0000FF gives "#ff0000". Bits above the third byte are ignored.
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (c >> shift) & 0xFF;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace zx
