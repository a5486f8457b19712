// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/machine/sheet.h"

#include <gtest/gtest.h>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "core/machine/tool_path.h"

namespace zx {
namespace {

constexpr Color kPaper = kWhite;
constexpr Color kInk = kRed;
constexpr Color kBlue = 255 * 65536;

using PixelSet = std::set<std::pair<int, int>>;

// Copies the sheet's pixels into `into` with memcpy. Under AddressSanitizer
// a vector's copy goes through memmove, a loop over single bytes, and a new
// vector is first filled with zeros one by one; the tests below copy the
// whole sheet hundreds of times, mostly into the same vector.
void CopyPixels(const Sheet& sheet, std::vector<Color>& into) {
  const Raster& pixels = sheet.Pixels();
  into.resize(pixels.size());
  std::memcpy(into.data(), pixels.data(), pixels.size() * sizeof(Color));
}

std::vector<Color> PixelsCopy(const Sheet& sheet) {
  std::vector<Color> copy;
  CopyPixels(sheet, copy);
  return copy;
}

Sheet Blank(int pen_width = 1) {
  Sheet s;
  s.SetBrush(kPaper);
  s.Fill();
  s.TakeChangedRect();
  s.SetPen(kInk, pen_width);
  return s;
}

PixelSet Coloured(const Sheet& s, Color c = kInk) {
  PixelSet out;
  for (int y = 0; y < Sheet::kHeight; ++y)
    for (int x = 0; x < Sheet::kWidth; ++x)
      if (*s.PixelAt(x, y) == c) out.insert({x, y});
  return out;
}

PixelSet Line(Pixel a, Pixel b, int width) {
  Sheet s = Blank(width);
  s.MoveTo(a);
  s.LineTo(b);
  return Coloured(s);
}

void Polyline(Sheet& s, const std::vector<Pixel>& points) {
  s.MoveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) s.LineTo(points[i]);
}

bool Has(const PixelSet& set, Pixel p) {
  return set.count({static_cast<int>(p.x), static_cast<int>(p.y)}) > 0;
}

TEST(SheetThinLine, LeavesOutTheEndPixelInEveryDirection) {
  const std::vector<Pixel> deltas = {{9, 0},  {9, 4},  {9, 9},  {4, 9},   {0, 9},   {-4, 9},
                                     {-9, 9}, {-9, 4}, {-9, 0}, {-9, -4}, {-9, -9}, {-4, -9},
                                     {0, -9}, {4, -9}, {9, -9}, {9, -4}};
  const Pixel a{100, 100};
  for (int width : {0, 1}) {
    for (Pixel d : deltas) {
      SCOPED_TRACE(testing::Message() << "width " << width << " delta " << d.x << "," << d.y);
      const Pixel b{a.x + d.x, a.y + d.y};
      Sheet s = Blank(width);
      s.MoveTo(a);
      s.LineTo(b);
      EXPECT_EQ(s.PenPosition(), b);
      PixelSet ink = Coloured(s);
      EXPECT_EQ(ink.size(), static_cast<std::size_t>(std::max(std::abs(d.x), std::abs(d.y))));
      EXPECT_TRUE(Has(ink, a));
      EXPECT_FALSE(Has(ink, b));
      s.LineTo({b.x + 3, b.y - 5});  // the next segment paints the joint
      EXPECT_EQ(s.PixelAt(b.x, b.y), kInk);
    }
  }
}

TEST(SheetThinLine, ZeroLengthPaintsNothing) {
  for (int width : {0, 1}) {
    Sheet s = Blank(width);
    s.MoveTo({40, 50});
    s.LineTo({40, 50});
    EXPECT_TRUE(Coloured(s).empty());
    EXPECT_TRUE(s.TakeChangedRect().Empty());
  }
}

struct Segment {
  Pixel a, b;
};

// Slopes of every octant, shallow and steep, with ties between two pixels.
const std::vector<Segment> kThinSegments = {
    {{100, 100}, {104, 102}}, {{100, 100}, {700, 103}}, {{700, 103}, {100, 100}},
    {{20, 580}, {830, 15}},   {{400, 10}, {397, 590}},  {{400, 590}, {410, 10}},
    {{10, 10}, {840, 590}},   {{300, 300}, {301, 299}}, {{500, 200}, {120, 205}},
};

TEST(SheetThinLine, OnePixelPerMajorStepOnTheExactLine) {
  for (const Segment& seg : kThinSegments) {
    SCOPED_TRACE(testing::Message()
                 << seg.a.x << "," << seg.a.y << " -> " << seg.b.x << "," << seg.b.y);
    const std::int64_t dx = seg.b.x - seg.a.x, dy = seg.b.y - seg.a.y;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    PixelSet ink = Line(seg.a, seg.b, 1);
    ASSERT_EQ(ink.size(), static_cast<std::size_t>(steps));
    // Minor coordinate per major coordinate; a second pixel in one column would
    // be a duplicate key.
    std::vector<std::pair<std::int64_t, std::int64_t>> path;
    for (auto [x, y] : ink) path.push_back(x_major ? std::pair{x, y} : std::pair{y, x});
    std::sort(path.begin(), path.end());
    const std::int64_t major0 = x_major ? seg.a.x : seg.a.y, minor0 = x_major ? seg.a.y : seg.a.x;
    const double slope = x_major ? static_cast<double>(dy) / dx : static_cast<double>(dx) / dy;
    for (std::size_t i = 0; i < path.size(); ++i) {
      auto [major, minor] = path[i];
      if (i > 0) {
        EXPECT_EQ(major, path[i - 1].first + 1) << "one pixel per step";
        EXPECT_LE(std::abs(minor - path[i - 1].second), 1) << "8-connected";
      }
      EXPECT_LE(std::abs(minor - (minor0 + slope * (major - major0))), 0.5);
    }
  }
}

TEST(SheetThinLine, ReverseLinePicksTheSamePixels) {
  for (const Segment& seg : kThinSegments) {
    PixelSet forward = Line(seg.a, seg.b, 1), backward = Line(seg.b, seg.a, 1);
    forward.insert({static_cast<int>(seg.b.x), static_cast<int>(seg.b.y)});
    backward.insert({static_cast<int>(seg.a.x), static_cast<int>(seg.a.y)});
    EXPECT_EQ(forward, backward) << seg.a.x << "," << seg.a.y << " <-> " << seg.b.x << ","
                                 << seg.b.y;
  }
}

// Exact test of whether the centre of pixel p lies within width / 2 of ab.
bool InCapsule(Pixel p, Pixel a, Pixel b, int width) {
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y, ex = p.x - a.x, ey = p.y - a.y;
  const std::int64_t len2 = dx * dx + dy * dy, dot = ex * dx + ey * dy, w2 = width * width;
  if (len2 == 0 || dot <= 0) return 4 * (ex * ex + ey * ey) <= w2;
  if (dot >= len2) return 4 * ((p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y)) <= w2;
  const std::int64_t cross = ex * dy - ey * dx;
  return 4 * cross * cross <= w2 * len2;
}

TEST(SheetWideLine, PaintsExactlyThePixelCentresWithinHalfTheWidth) {
  struct Case {
    Pixel a, b;
    int width;
  };
  const std::vector<Case> cases = {
      {{100, 100}, {140, 120}, 2}, {{100, 100}, {103, 104}, 2},  {{100, 100}, {112, 105}, 2},
      {{100, 100}, {105, 112}, 2}, {{400, 300}, {335, 456}, 6},  {{100, 100}, {400, 100}, 2},
      {{60, 40}, {60, 300}, 3},    {{200, 300}, {200, 300}, 7},  {{50, 50}, {400, 55}, 10},
      {{300, 20}, {290, 500}, 5},  {{0, 0}, {850, 600}, 4},      {{10, 590}, {-20, 620}, 6},
      {{845, 5}, {880, -7}, 9},    {{500, 500}, {530, 540}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y
                                    << " width " << c.width);
    PixelSet expected;
    for (int y = 0; y < Sheet::kHeight; ++y)
      for (int x = 0; x < Sheet::kWidth; ++x)
        if (InCapsule({x, y}, c.a, c.b, c.width)) expected.insert({x, y});
    PixelSet ink = Line(c.a, c.b, c.width);
    EXPECT_EQ(ink, expected);
    for (Pixel end : {c.a, c.b}) {
      if (end.x >= 0 && end.x < Sheet::kWidth && end.y >= 0 && end.y < Sheet::kHeight) {
        EXPECT_TRUE(Has(ink, end));
      }
    }
  }
}

TEST(SheetWideLine, ZeroLengthPaintsADisc) {
  const Pixel c{300, 200};
  EXPECT_EQ(Line(c, c, 2), (PixelSet{{299, 200}, {300, 199}, {300, 200}, {300, 201}, {301, 200}}));
  PixelSet square;
  for (int y = 199; y <= 201; ++y)
    for (int x = 299; x <= 301; ++x) square.insert({x, y});
  EXPECT_EQ(Line(c, c, 3), square);
}

// The wide-line raster as it was first written, one 128-bit division after
// another for every row: the reference that the walked rows must match.
namespace reference {

__extension__ typedef __int128 Wide;

double Ratio(Wide num, std::int64_t den) {
  Wide q = num / den;
  Wide r = num - q * den;
  return static_cast<double>(q) + static_cast<double>(r) / static_cast<double>(den);
}

struct Span {
  double lo = INFINITY;
  double hi = -INFINITY;
  bool Empty() const { return lo > hi; }
  void Hull(Span o) {
    if (o.Empty()) return;
    lo = std::min(lo, o.lo);
    hi = std::max(hi, o.hi);
  }
  void Cut(Span o) {
    lo = std::max(lo, o.lo);
    hi = std::min(hi, o.hi);
  }
};

Span DiscRow(Pixel c, double r, std::int64_t y) {
  double dy = static_cast<double>(y - c.y);
  if (std::fabs(dy) > r) return {};
  double half = std::sqrt(r * r - dy * dy);
  double cx = static_cast<double>(c.x);
  return {cx - half, cx + half};
}

Span BandRow(Pixel a, Pixel b, double r, std::int64_t y) {
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return {};
  const Wide ry = y - a.y;
  Span band;
  if (dy == 0) {
    if (std::fabs(static_cast<double>(ry)) > r) return {};
    band = {-INFINITY, INFINITY};
  } else {
    double centre = Ratio(ry * dx + Wide{a.x} * dy, dy);
    double half = r * std::hypot(static_cast<double>(dx), static_cast<double>(dy)) /
                  std::fabs(static_cast<double>(dy));
    band = {centre - half, centre + half};
  }
  const Wide len2 = Wide{dx} * dx + Wide{dy} * dy;
  const Wide along = ry * dy;
  if (dx == 0) {
    if (along < 0 || along > len2) return {};
  } else {
    double p = Ratio(Wide{a.x} * dx - along, dx);
    double q = Ratio(Wide{a.x} * dx + len2 - along, dx);
    band.Cut({std::min(p, q), std::max(p, q)});
  }
  return band;
}

// With `map`, the line `line` is written beside every pixel painted.
void WideLine(std::vector<Color>& pixels, Pixel a, Pixel b, int width, Color colour,
              std::vector<std::int32_t>* map = nullptr, std::int32_t line = 0) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 52;
  a = {std::clamp(a.x, -kLimit, kLimit), std::clamp(a.y, -kLimit, kLimit)};
  b = {std::clamp(b.x, -kLimit, kLimit), std::clamp(b.y, -kLimit, kLimit)};
  const double r = width / 2.0;
  const std::int64_t reach = width / 2;
  const std::int64_t top = std::max<std::int64_t>(0, std::min(a.y, b.y) - reach);
  const std::int64_t bottom =
      std::min<std::int64_t>(Sheet::kHeight - 1, std::max(a.y, b.y) + reach);
  if (std::min(a.x, b.x) - reach > Sheet::kWidth - 1 || std::max(a.x, b.x) + reach < 0) return;
  for (std::int64_t y = top; y <= bottom; ++y) {
    Span run = DiscRow(a, r, y);
    run.Hull(DiscRow(b, r, y));
    run.Hull(BandRow(a, b, r, y));
    if (run.Empty()) continue;
    const double from = std::max(0.0, std::ceil(run.lo - 1e-9));
    const double to = std::min(Sheet::kWidth - 1.0, std::floor(run.hi + 1e-9));
    if (from > to) continue;
    // The pixels from `from` to `to` of the row, both included.
    const std::size_t first =
        static_cast<std::size_t>(y) * Sheet::kWidth + static_cast<std::size_t>(from);
    const std::size_t count = static_cast<std::size_t>(to - from) + 1;
    std::fill_n(pixels.data() + first, count, colour);
    if (map) std::fill_n(map->data() + first, count, line);
  }
}

}  // namespace reference

// Random wide lines of every kind, drawn one after the other on one sheet as
// a program draws them, among colour changes, fills and thin lines: after
// each, the sheet must hold exactly what the reference raster gives.
TEST(SheetWideLine, MatchesTheReferenceRasterOnRandomLines) {
  std::mt19937_64 random(20240612);
  auto uniform = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
  };
  auto near = [&] { return Pixel{uniform(-120, 970), uniform(-120, 720)}; };
  auto anywhere = [&] {
    const std::int64_t reach = std::int64_t{1} << uniform(10, 62);
    return Pixel{uniform(-reach, reach), uniform(-reach, reach)};
  };
  auto width = [&] {
    switch (uniform(0, 3)) {
      case 0:
        return static_cast<int>(uniform(2, 6));
      case 1:
        return static_cast<int>(uniform(7, 60));
      case 2:
        return static_cast<int>(uniform(61, 849));
      default:
        return 850;
    }
  };
  const Color colours[] = {kInk, kBlue, kPaper};

  Sheet sheet = Blank(3);
  std::vector<Color> expected = PixelsCopy(sheet);
  Color colour = kInk;
  Pixel last_a, last_b;
  int w = 3;
  for (int i = 0; i < 4000; ++i) {
    Pixel a = sheet.PenPosition(), b;
    // Arcs and repeated lines mostly keep their pen.
    if (uniform(0, 1)) w = width();
    switch (uniform(0, 8)) {
      case 0:  // anywhere near the sheet
        a = near();
        b = near();
        break;
      case 1:  // a step of an arc or a slow move
        b = {a.x + uniform(-2, 2), a.y + uniform(-2, 2)};
        break;
      case 2: {  // standing still, at either end of the last line or elsewhere
        const std::int64_t where = uniform(0, 2);
        if (where == 1) a = last_a;
        if (where == 2) a = near();
        b = a;
        break;
      }
      case 7:  // the last line again, maybe reversed
        a = last_a;
        b = last_b;
        if (uniform(0, 1)) std::swap(a, b);
        break;
      case 3:  // far off, or through the sheet from far away
        a = anywhere();
        b = anywhere();
        break;
      case 4: {  // from the sheet out to far away, or back
        a = near();
        b = anywhere();
        if (uniform(0, 1)) std::swap(a, b);
        break;
      }
      case 5: {  // through a point of the sheet in both directions, ends far off
        const Pixel c = near(), d = anywhere();
        const std::int64_t k = uniform(1, 3);
        a = {c.x - (d.x / 4) * k, c.y - (d.y / 4) * k};
        b = {c.x + d.x / 4, c.y + d.y / 4};
        break;
      }
      case 6:  // along a row or a column
        a = near();
        b = uniform(0, 1) ? Pixel{a.x + uniform(-2000, 2000), a.y}
                          : Pixel{a.x, a.y + uniform(-2000, 2000)};
        break;
      default: {  // something else paints in between
        const std::int64_t what = uniform(0, 4);
        if (what == 0) {
          sheet.SetBrush(colours[uniform(0, 2)]);
          sheet.Fill();
        } else if (what == 1) {
          sheet.SetBrush(colours[uniform(0, 2)]);
          const Pixel seed = near();
          const std::optional<Color> target = sheet.PixelAt(seed.x, seed.y);
          if (target) sheet.FloodFill(seed.x, seed.y, *target);
        } else if (what == 2) {
          sheet.SetPen(colour, 1);
          sheet.MoveTo(near());
          sheet.LineTo(near());
        } else {
          colour = colours[uniform(0, 2)];
        }
        CopyPixels(sheet, expected);
        continue;
      }
    }
    SCOPED_TRACE(testing::Message() << "line " << i << ": " << a.x << "," << a.y << " -> " << b.x
                                    << "," << b.y << " width " << w);
    sheet.SetPen(colour, w);
    sheet.MoveTo(a);
    sheet.LineTo(b);
    reference::WideLine(expected, a, b, w, colour);
    ASSERT_TRUE(sheet.Pixels() == expected);
    last_a = a;
    last_b = b;
  }
}

// Ends on either side of 2^24, where the raster's arithmetic changes from 64
// to 128 bits: lines through the sheet and lines that only graze it must give
// the reference raster's pixels on both sides.
TEST(SheetWideLine, MatchesTheReferenceRasterAroundTheWidthOf64BitMaths) {
  constexpr std::int64_t kEdge = std::int64_t{1} << 24;
  const std::int64_t ends[] = {kEdge - 1, kEdge, kEdge + 1, 3 * kEdge};
  const Pixel through[] = {{425, 300}, {0, 0}, {850, 600}, {-3, 601}};
  const int widths[] = {2, 3, 8, 51, 850};
  std::vector<Color> expected;
  for (const std::int64_t e : ends) {
    for (const Pixel c : through) {
      // Directions whose far end has a coordinate of exactly +-e, steep and flat.
      const std::vector<Segment> segments = {
          {{c.x - e, c.y}, {c.x + e, c.y + 7}},
          {{c.x + 3, c.y - e}, {c.x - 5, c.y + e}},
          {{-e, -e}, {e, e}},
          {{e, -e + 1}, {-e, e - 1}},
          {{c.x, c.y}, {c.x + e / 3, -e}},
          {{-e, c.y + 2}, {c.x, c.y}},
      };
      for (const Segment& seg : segments) {
        for (const int w : widths) {
          SCOPED_TRACE(testing::Message() << seg.a.x << "," << seg.a.y << " -> " << seg.b.x << ","
                                          << seg.b.y << " width " << w);
          Sheet sheet = Blank(w);
          CopyPixels(sheet, expected);
          sheet.MoveTo(seg.a);
          sheet.LineTo(seg.b);
          reference::WideLine(expected, seg.a, seg.b, w, kInk);
          ASSERT_TRUE(sheet.Pixels() == expected);
        }
      }
    }
  }
}

// Short lines of every pen width up to past 64 pixels, of every length up to
// past 16 pixels along an axis, in every direction, inside the sheet, across
// each of its edges and corners, and starting near and beyond 2^14 pixels
// away: each paints the reference raster's pixels and only those, with the
// line map kept or not, and with it writes its line beside exactly those.
TEST(SheetWideLine, ShortLinesOfEveryWidthMatchTheReferenceRaster) {
  std::mt19937_64 random(1741);
  auto uniform = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
  };
  constexpr std::int64_t kNear = std::int64_t{1} << 14;
  const Color colours[] = {kInk, kBlue, kPaper};
  Sheet sheet = Blank(2), unmapped = Blank(2);
  sheet.KeepLineMap();
  std::vector<Color> expected = PixelsCopy(sheet);
  std::vector<std::int32_t> map(expected.size(), 0);
  std::int32_t line = 0;
  for (int w = 2; w <= 70; ++w) {
    const std::int64_t reach = w / 2;
    std::vector<Pixel> extents = {{0, 0},  {16, 0}, {0, -16}, {16, 16},  {-16, 16},
                                  {17, 0}, {0, 17}, {-17, 5}, {16, -17}, {1, 0},
                                  {0, -1}, {1, 1},  {-1, 2},  {2, -1},   {-16, -15}};
    for (int i = 0; i < 20; ++i) extents.push_back({uniform(-17, 17), uniform(-17, 17)});
    for (const Pixel d : extents) {
      const Pixel starts[] = {
          {uniform(reach + 17, Sheet::kWidth - reach - 18),
           uniform(reach + 17, Sheet::kHeight - reach - 18)},                 // inside
          {uniform(-reach - 18, reach + 1), uniform(0, Sheet::kHeight - 1)},  // left edge
          {uniform(Sheet::kWidth - reach - 2, Sheet::kWidth + reach + 17),
           uniform(Sheet::kHeight - reach - 2, Sheet::kHeight + reach + 17)},  // bottom right
          {uniform(-reach - 18, reach + 1), uniform(-reach - 18, reach + 1)},  // top left
          {uniform(0, Sheet::kWidth - 1), uniform(-reach - 18, 1)},            // top edge
          {kNear - uniform(0, 1), uniform(0, Sheet::kHeight - 1)},             // far off
          {uniform(0, Sheet::kWidth - 1), -kNear - uniform(0, 1)},
      };
      for (const Pixel a : starts) {
        const Pixel b{a.x + d.x, a.y + d.y};
        SCOPED_TRACE(testing::Message()
                     << a.x << "," << a.y << " -> " << b.x << "," << b.y << " width " << w);
        const Color colour = colours[uniform(0, 2)];
        sheet.SetPaintingLine(++line);
        sheet.SetPen(colour, w);
        sheet.MoveTo(a);
        sheet.LineTo(b);
        unmapped.SetPen(colour, w);
        unmapped.MoveTo(a);
        unmapped.LineTo(b);
        reference::WideLine(expected, a, b, w, colour, &map, line);
        // Only rows the line may reach can differ; all of them are compared.
        const std::int64_t top =
            std::clamp<std::int64_t>(std::min(a.y, b.y) - reach - 1, 0, Sheet::kHeight - 1);
        const std::int64_t bottom =
            std::clamp<std::int64_t>(std::max(a.y, b.y) + reach + 1, 0, Sheet::kHeight - 1);
        const std::size_t from = static_cast<std::size_t>(top) * Sheet::kWidth;
        const std::size_t to = static_cast<std::size_t>(bottom + 1) * Sheet::kWidth;
        ASSERT_TRUE(std::equal(expected.begin() + from, expected.begin() + to,
                               sheet.Pixels().begin() + from));
        ASSERT_TRUE(std::equal(expected.begin() + from, expected.begin() + to,
                               unmapped.Pixels().begin() + from));
        // The line map near either end, row by row: columns further off
        // from both ends than the widest reach hold nothing of this line.
        const std::int64_t left = std::max<std::int64_t>(0, std::min(a.x, b.x) - reach - 18);
        const std::int64_t right =
            std::min<std::int64_t>(Sheet::kWidth - 1, std::max(a.x, b.x) + reach + 18);
        for (std::int64_t y = top; y <= bottom; ++y) {
          for (std::int64_t x = left; x <= right; ++x) {
            if (std::llabs(x - a.x) > reach + 18 && std::llabs(x - b.x) > reach + 18) continue;
            const std::int32_t kept = map[static_cast<std::size_t>(y * Sheet::kWidth + x)];
            const std::optional<std::int32_t> want =
                kept == 0 ? std::nullopt : std::optional<std::int32_t>(kept);
            ASSERT_EQ(sheet.LineAt(x, y), want) << "at " << x << "," << y;
          }
        }
      }
    }
  }
}

constexpr std::int64_t kFar = std::int64_t{1} << 45;

// A far line paints on the sheet what its part between two lattice points on
// the sheet paints, plus the few pixels beyond them up to the edges.
TEST(SheetClipping, FarThinLinesPaintTheirPartOnTheSheet) {
  struct Case {
    Segment far, near;
    PixelSet beyond;
  };
  const std::vector<Case> cases = {
      // Out over each edge, along the major and along the minor axis.
      {{{800, 100}, {800 - 4 * 100000000, 100 + 100000000}}, {{800, 100}, {0, 300}}, {{0, 300}}},
      {{{50, 500}, {50 + 4 * 100000000, 500 - 100000000}}, {{50, 500}, {850, 300}}, {{850, 300}}},
      {{{200, 300}, {200 + 100000000, 300 - 300000000}}, {{200, 300}, {300, 0}}, {{300, 0}}},
      {{{600, 0}, {600 - 100000000, 300000000}}, {{600, 0}, {400, 600}}, {{400, 600}}},
      {{{100, 400}, {100 + 3 * kFar, 400 - 2 * kFar}}, {{100, 400}, {700, 0}}, {{700, 0}}},
      {{{100, 200}, {100 + 3 * kFar, 200 + 2 * kFar}}, {{100, 200}, {700, 600}}, {{700, 600}}},
      {{{200, 50}, {200 - 2 * kFar, 50 + 5 * kFar}}, {{200, 50}, {0, 550}}, {{0, 550}, {0, 551}}},
      {{{300, 500}, {300 + 2000000000, 500 - 2000000000}}, {{300, 500}, {800, 0}}, {{800, 0}}},
      // In from far away over the right edge, with a tie at x = 850.
      {{{4 * 100000000, 300 - 100000000}, {0, 300}}, {{848, 88}, {0, 300}}, {{850, 88}, {849, 88}}},
      // Through the whole sheet with both ends far away.
      {{{425 - 7 * kFar, 300 - 2 * kFar}, {425 + 7 * kFar, 300 + 2 * kFar}},
       {{5, 180}, {845, 420}},
       {{0, 179},
        {1, 179},
        {2, 179},
        {3, 179},
        {4, 180},
        {845, 420},
        {846, 420},
        {847, 421},
        {848, 421},
        {849, 421},
        {850, 421}}},
      // Rises 5 over 2^52: one row across the sheet.
      {{{0, 300}, {std::int64_t{1} << 52, 305}}, {{0, 300}, {850, 300}}, {{850, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "near " << c.near.a.x << "," << c.near.a.y << " -> "
                                    << c.near.b.x << "," << c.near.b.y);
    PixelSet expected = Line(c.near.a, c.near.b, 1);
    expected.insert(c.beyond.begin(), c.beyond.end());
    EXPECT_EQ(Line(c.far.a, c.far.b, 1), expected);
  }
}

TEST(SheetClipping, FarWideLinesPaintWhatTheirPartNearTheSheetPaints) {
  // The near segments end well off the sheet, on the same line as the far ones.
  const std::vector<std::pair<Segment, Segment>> cases = {
      {{{800 - 3 * 400000, 500 - 400000}, {800, 500}}, {{-100, 200}, {800, 500}}},
      {{{400 - 1000000000, 20 + 2000000000}, {400, 20}}, {{0, 820}, {400, 20}}},
      {{{800, 100}, {800 - 4 * 100000000, 100 + 100000000}}, {{800, 100}, {-40, 310}}},
      {{{425 - 7 * kFar, 300 - 2 * kFar}, {425 + 7 * kFar, 300 + 2 * kFar}},
       {{425 - 700, 300 - 200}, {425 + 700, 300 + 200}}},
      {{{300, 500}, {300 + 2000000000, 500 - 2000000000}}, {{300, 500}, {810, -10}}},
      {{{0, 300}, {std::int64_t{1} << 52, 305}}, {{0, 300}, {900, 300}}},
  };
  for (const auto& [far, near] : cases) {
    for (int width : {3, 9}) {
      SCOPED_TRACE(testing::Message() << "near " << near.a.x << "," << near.a.y << " -> "
                                      << near.b.x << "," << near.b.y << " width " << width);
      EXPECT_EQ(Line(far.a, far.b, width), Line(near.a, near.b, width));
    }
  }
}

TEST(SheetClipping, LinesOffTheSheetChangeNothing) {
  struct Case {
    Pixel a, b;
    int width;
  };
  const std::vector<Case> cases = {
      {{-10, -10}, {-10, 700}, 1},
      {{-8, 3}, {3, -8}, 1},
      {{-8, 3}, {3, -8}, 7},  // (0, 0) lies 3.54 away
      {{-2000000000, -1}, {2000000000, -1}, 1},
      {{851, -1000000000}, {851, 1000000000}, 1},
      {{-1000, 300}, {-1000, 300}, 1999},  // (0, 300) lies 1000 away
      {{-4000000000000, 601}, {4000000000000, 9000}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y
                                    << " width " << c.width);
    Sheet s = Blank(c.width);
    const std::vector<Color> before = PixelsCopy(s);
    s.MoveTo(c.a);
    s.LineTo(c.b);
    EXPECT_EQ(s.Pixels(), before);
    EXPECT_TRUE(s.TakeChangedRect().Empty());
  }
}

TEST(SheetFloodFill, ClosedOutlinesHoldTheFill) {
  const std::vector<std::vector<Pixel>> shapes = {
      {{200, 150}, {600, 150}, {600, 450}, {200, 450}, {200, 150}},
      {{425, 80}, {645, 300}, {425, 520}, {205, 300}, {425, 80}},
      {{100, 100}, {700, 160}, {400, 550}, {100, 100}},  // shallow and steep edges
      {{50, 300}, {800, 280}, {60, 330}, {50, 300}},     // narrow wedge
  };
  for (int width : {0, 1, 2, 3, 10}) {
    for (const auto& shape : shapes) {
      SCOPED_TRACE(testing::Message()
                   << "width " << width << " from " << shape[1].x << "," << shape[1].y);
      Sheet s = Blank(width);
      Polyline(s, shape);
      s.SetBrush(kBlue);
      std::int64_t cx = 0, cy = 0;
      for (std::size_t i = 1; i < shape.size(); ++i) cx += shape[i].x, cy += shape[i].y;
      const std::int64_t n = static_cast<std::int64_t>(shape.size()) - 1;
      s.FloodFill(cx / n, cy / n, kPaper);
      EXPECT_EQ(s.PixelAt(cx / n, cy / n), kBlue);
      EXPECT_EQ(s.PixelAt(0, 0), kPaper);
      EXPECT_EQ(s.PixelAt(Sheet::kWidth - 1, Sheet::kHeight - 1), kPaper);
    }
  }
}

TEST(SheetFloodFill, LeaksThroughAOnePixelGap) {
  Sheet s = Blank(1);
  Polyline(s, {{200, 150}, {300, 150}});  // leaves out (300, 150)
  Polyline(s, {{301, 150}, {600, 150}, {600, 450}, {200, 450}, {200, 150}});
  ASSERT_EQ(s.PixelAt(300, 150), kPaper);
  s.SetBrush(kBlue);
  s.FloodFill(400, 300, kPaper);
  EXPECT_EQ(s.PixelAt(0, 0), kBlue);
  EXPECT_EQ(s.PixelAt(300, 150), kBlue);
}

// Breadth-first 4-connected fill, the plain definition to compare against.
// With `painted`, every pixel it paints is marked there.
void ReferenceFill(std::vector<Color>& px, int x, int y, Color target, Color brush,
                   std::vector<bool>* painted = nullptr) {
  auto at = [&](int px_x, int px_y) -> Color& { return px[px_y * Sheet::kWidth + px_x]; };
  auto paint = [&](int px_x, int px_y) {
    at(px_x, px_y) = brush;
    if (painted) (*painted)[px_y * Sheet::kWidth + px_x] = true;
  };
  if (at(x, y) != target) return;
  std::deque<std::pair<int, int>> queue{{x, y}};
  paint(x, y);
  while (!queue.empty()) {
    auto [qx, qy] = queue.front();
    queue.pop_front();
    const std::pair<int, int> next[] = {{qx - 1, qy}, {qx + 1, qy}, {qx, qy - 1}, {qx, qy + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= Sheet::kWidth || ny >= Sheet::kHeight) continue;
      if (at(nx, ny) != target) continue;
      paint(nx, ny);
      queue.push_back({nx, ny});
    }
  }
}

TEST(SheetFloodFill, MatchesBreadthFirstFillOnAMaze) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> x_of(-20, Sheet::kWidth + 20), y_of(-20, Sheet::kHeight + 20);
  Sheet s = Blank(1);
  for (int i = 0; i < 80; ++i) {
    s.SetPen(kInk, i % 10 == 0 ? 4 : 1);
    s.MoveTo({x_of(rng), y_of(rng)});
    s.LineTo({x_of(rng), y_of(rng)});
  }
  s.SetBrush(kBlue);
  std::vector<Color> expected = PixelsCopy(s);
  const std::pair<int, int> seeds[] = {{1, 1}, {425, 300}, {849, 599}, {100, 500}, {700, 50}};
  for (auto [x, y] : seeds) {
    ReferenceFill(expected, x, y, kPaper, kBlue);
    s.FloodFill(x, y, kPaper);
    ASSERT_EQ(s.Pixels(), expected) << "after seed " << x << "," << y;
  }
}

// Shapes that make a span fill go up and down again, around holes, through
// diagonal gaps that 4-connection must not cross, and over the whole sheet:
// the fill paints exactly what the breadth-first fill paints.
TEST(SheetFloodFill, MatchesBreadthFirstFillOnShapes) {
  struct Shape {
    const char* name;
    void (*draw)(Sheet&);
    std::pair<int, int> seed;
  };
  const std::vector<Shape> shapes = {
      {"the whole blank sheet", [](Sheet&) {}, {425, 300}},
      {"the whole sheet from a corner", [](Sheet&) {}, {850, 600}},
      {"a frame with holes",
       [](Sheet& sh) {
         Polyline(sh, {{100, 100}, {700, 100}, {700, 500}, {100, 500}, {100, 100}});
         for (int i = 0; i < 12; ++i) {
           const int x = 130 + 45 * i, y = 130 + 27 * i;
           Polyline(sh, {{x, y}, {x + 20, y}, {x + 20, y + 30}, {x, y + 30}, {x, y}});
         }
       },
       {101, 101}},
      {"a comb open at the bottom",
       [](Sheet& sh) {
         Polyline(sh, {{50, 550}, {50, 50}, {800, 50}, {800, 550}});
         for (int x = 60; x < 800; x += 10) Polyline(sh, {{x, 50}, {x, 540 - x % 300}});
       },
       {55, 540}},
      {"a spiral",
       [](Sheet& sh) {
         std::vector<Pixel> points;
         for (int i = 0; i < 40; ++i) {
           const int d = 8 * i;
           points.push_back(i % 4 == 0   ? Pixel{425 - d, 300 - d}
                            : i % 4 == 1 ? Pixel{425 + d, 300 - d}
                            : i % 4 == 2 ? Pixel{425 + d, 300 + d}
                                         : Pixel{425 - d, 300 + d});
         }
         Polyline(sh, points);
       },
       {426, 301}},
      {"a checkerboard, touching only at corners",
       [](Sheet& sh) {
         for (int y = 200; y < 260; ++y)
           for (int x = 300 + y % 2; x < 380; x += 2) Polyline(sh, {{x, y}, {x + 1, y}});
       },
       {301, 200}},
      {"the last row and column",
       [](Sheet& sh) {
         Polyline(sh, {{0, 599}, {849, 599}, {849, 0}});
       },
       {850, 0}},
      {"one pixel shut in",
       [](Sheet& sh) {
         Polyline(sh, {{9, 10}, {10, 9}, {11, 10}, {10, 11}, {9, 10}});
       },
       {10, 10}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Sheet s = Blank(1);
    shape.draw(s);
    s.SetBrush(kBlue);
    std::vector<Color> expected = PixelsCopy(s);
    const auto [x, y] = shape.seed;
    const Color target = *s.PixelAt(x, y);
    ReferenceFill(expected, x, y, target, kBlue);
    s.FloodFill(x, y, target);
    ASSERT_TRUE(s.Pixels() == expected);
  }
}

// Seeded random sheets with walls of several colours and widths, filled from
// random seeds again and again: the fill paints what the breadth-first fill
// paints, writes its line beside exactly those pixels, and reports them as
// the maximal runs of each row, each once.
TEST(SheetFloodFill, MatchesBreadthFirstFillOnRandomWallsWithLineMapAndRuns) {
  std::mt19937 random(4242);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const Color colours[] = {kPaper, kInk, kBlue, 0};
  std::vector<Color> expected;
  for (int sheet_no = 0; sheet_no < 5; ++sheet_no) {
    SCOPED_TRACE(testing::Message() << "sheet " << sheet_no);
    Sheet s = Blank(1);
    s.KeepLineMap();
    std::int32_t line = 1;
    s.SetPaintingLine(line);
    const int walls = uniform(5, 120);
    for (int i = 0; i < walls; ++i) {
      s.SetPen(colours[uniform(1, 3)], uniform(0, 1) ? 1 : uniform(2, 6));
      if (uniform(0, 3) == 0) {  // a box
        const int x = uniform(-20, 840), y = uniform(-20, 590);
        const int w = uniform(2, 200), h = uniform(2, 150);
        Polyline(s, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
      } else {
        s.MoveTo({uniform(-30, 880), uniform(-30, 630)});
        s.LineTo({uniform(-30, 880), uniform(-30, 630)});
      }
    }
    // The lines beside each pixel, kept along as the fills should write them.
    std::vector<std::optional<std::int32_t>> lines(s.Pixels().size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      lines[i] = s.LineAt(static_cast<std::int64_t>(i % Sheet::kWidth),
                          static_cast<std::int64_t>(i / Sheet::kWidth));
    for (int fill = 0; fill < 4; ++fill) {
      const int x = uniform(0, Sheet::kWidth - 1), y = uniform(0, Sheet::kHeight - 1);
      const Color target = *s.PixelAt(x, y);
      Color brush = colours[uniform(0, 3)];
      if (brush == target) brush = target ^ 0x010203;
      SCOPED_TRACE(testing::Message() << "fill " << fill << " from " << x << "," << y);
      CopyPixels(s, expected);
      std::vector<bool> painted(expected.size(), false);
      ReferenceFill(expected, x, y, target, brush, &painted);
      s.SetPaintingLine(++line);
      s.SetBrush(brush);
      std::vector<FillRun> runs;
      s.FloodFill(x, y, target, &runs);
      ASSERT_TRUE(s.Pixels() == expected);
      std::vector<std::tuple<int, int, int>> expected_runs, got_runs;
      for (int row = 0; row < Sheet::kHeight; ++row) {
        for (int col = 0; col < Sheet::kWidth; ++col) {
          const std::size_t i = static_cast<std::size_t>(row) * Sheet::kWidth + col;
          if (painted[i]) lines[i] = line;
          ASSERT_EQ(s.LineAt(col, row), lines[i]) << "at " << col << "," << row;
          if (painted[i] && (col == 0 || !painted[i - 1])) {
            int end = col;
            while (end + 1 < Sheet::kWidth && painted[i + (end + 1 - col)]) ++end;
            expected_runs.emplace_back(row, col, end);
          }
        }
      }
      for (const FillRun& r : runs) got_runs.emplace_back(r.y, r.x0, r.x1);
      std::sort(got_runs.begin(), got_runs.end());
      EXPECT_EQ(got_runs, expected_runs);
    }
  }
}

TEST(SheetFloodFill, DoesNothingOffTheSheetOrOffTheTarget) {
  struct Case {
    std::int64_t x, y;
    Color brush;
  };
  const std::vector<Case> cases = {
      {-1, 10, kBlue},
      {Sheet::kWidth, 10, kBlue},
      {10, -1, kBlue},
      {10, Sheet::kHeight, kBlue},
      {std::int64_t{1} << 50, 0, kBlue},
      {100, 100, kBlue},  // an ink pixel
      {10, 10, kPaper},   // brush equals target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Sheet s = Blank(1);
    Polyline(s, {{100, 100}, {200, 100}});
    s.TakeChangedRect();
    const std::vector<Color> before = PixelsCopy(s);
    s.SetBrush(c.brush);
    s.FloodFill(c.x, c.y, kPaper);
    EXPECT_EQ(s.Pixels(), before);
    EXPECT_TRUE(s.TakeChangedRect().Empty());
  }
}

// The sheet in a huge-page mapping and the same in plain memory: one drawing
// of every kind of stroke gives the same pixels in both, and a copy of either
// keeps them.
TEST(SheetRaster, PlainMemoryDrawsAsTheMapping) {
  struct Step {
    const char* what;
    void (*apply)(Sheet&);
  };
  const std::vector<Step> steps = {
      {"fresh", [](Sheet&) {}},
      {"background",
       [](Sheet& sh) {
         sh.SetBrush(kPaper);
         sh.Fill();
       }},
      {"thin lines",
       [](Sheet& sh) {
         Polyline(sh, {{-5, 3}, {850, 600}, {0, 600}, {425, 0}});
       }},
      {"wide lines and a disc",
       [](Sheet& sh) {
         sh.SetPen(kBlue, 17);
         Polyline(sh, {{100, 100}, {700, 120}, {700, 500}, {700, 500}});
       }},
      {"a flood fill with holes",
       [](Sheet& sh) {
         sh.SetBrush(kInk);
         sh.FloodFill(400, 300, kPaper);
       }},
      {"the last row and column",
       [](Sheet& sh) {
         sh.SetPen(kInk, 5);
         Polyline(sh, {{850, 0}, {850, 600}, {0, 600}});
       }},
  };
  Sheet mapped(Raster::Memory::kHugePage), plain(Raster::Memory::kPlain);
  EXPECT_FALSE(plain.Pixels().Mapped());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.apply(mapped);
    step.apply(plain);
    ASSERT_EQ(mapped.Pixels().size(), std::size_t{Sheet::kWidth} * Sheet::kHeight);
    ASSERT_TRUE(mapped.Pixels() == plain.Pixels());
    const Sheet copy = mapped;
    EXPECT_TRUE(copy.Pixels() == plain.Pixels());
    EXPECT_EQ(copy.Pixels().Mapped(), mapped.Pixels().Mapped());
    Sheet assigned(Raster::Memory::kPlain);
    assigned = mapped;
    EXPECT_TRUE(assigned.Pixels() == mapped.Pixels());
  }
}

// A fill is written into the raster only when the sheet is drawn on or read
// whole; until then the sheet is of its one colour wherever it is looked at,
// a copy included, and what is drawn next lies on that colour.
TEST(SheetFill, IsOneColourUntilDrawnOnWhereverItIsRead) {
  const auto all = [](const Sheet& sh, Color c) {
    return std::all_of(sh.Pixels().begin(), sh.Pixels().end(), [c](Color v) { return v == c; });
  };
  EXPECT_EQ(Sheet().SoleColor(), Color{0});
  EXPECT_TRUE(all(Sheet(), 0));

  Sheet s;
  s.SetBrush(kBlue);
  s.Fill();
  s.SetBrush(kPaper);
  s.Fill();
  EXPECT_EQ(s.SoleColor(), kPaper);
  EXPECT_EQ(s.PixelAt(0, 0), kPaper);
  EXPECT_EQ(s.PixelAt(850, 600), kPaper);

  // A copy made before the fill was written draws on the fill too.
  Sheet copy = s;
  copy.SetPen(kInk, 1);
  Polyline(copy, {{10, 10}, {20, 10}});
  EXPECT_EQ(copy.SoleColor(), std::nullopt);
  EXPECT_EQ(Coloured(copy), Line({10, 10}, {20, 10}, 1));
  EXPECT_EQ(Coloured(copy, kPaper).size(), std::size_t{Sheet::kWidth} * Sheet::kHeight - 10);
  EXPECT_EQ(s.SoleColor(), kPaper);
  EXPECT_TRUE(all(s, kPaper));
  EXPECT_EQ(s.SoleColor(), kPaper);  // reading the sheet draws nothing

  // A fill of another colour than the target's changes nothing; of the
  // sheet's colour it reaches every pixel.
  s.SetBrush(kInk);
  s.FloodFill(400, 300, kBlue);
  EXPECT_EQ(s.SoleColor(), kPaper);
  s.FloodFill(400, 300, kPaper);
  EXPECT_EQ(s.SoleColor(), std::nullopt);
  EXPECT_TRUE(all(s, kInk));

  // Over a drawing, a fill is one colour again, with nothing of the drawing left.
  s.SetPen(kBlue, 9);
  Polyline(s, {{100, 100}, {700, 500}});
  s.SetBrush(kPaper);
  s.Fill();
  EXPECT_EQ(s.SoleColor(), kPaper);
  EXPECT_EQ(s.PixelAt(400, 300), kPaper);
  s.SetPen(kInk, 1);
  Polyline(s, {{600, 20}, {600, 30}});
  EXPECT_EQ(Coloured(s), Line({600, 20}, {600, 30}, 1));
  EXPECT_TRUE(Coloured(s, kBlue).empty());
}

#if defined(__linux__)
// The point of the above: a sheet filled and not drawn on leaves its mapped
// raster untouched, so it costs no memory until the first stroke.
TEST(SheetFill, LeavesTheMappedRasterUntouchedUntilTheFirstStroke) {
  Sheet s(Raster::Memory::kHugePage);
  const Color* data = s.Pixels().data();  // a fresh sheet has nothing to write
  ASSERT_TRUE(s.Pixels().Mapped());
  const long page = sysconf(_SC_PAGESIZE);
  const std::size_t bytes = s.Pixels().size() * sizeof(Color);
  std::vector<unsigned char> resident((bytes + page - 1) / page);
  const auto resident_pages = [&] {
    EXPECT_EQ(mincore(const_cast<Color*>(data), bytes, resident.data()), 0);
    return std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
  };
  s.SetBrush(kPaper);
  s.Fill();
  EXPECT_EQ(s.PixelAt(5, 5), kPaper);
  EXPECT_EQ(resident_pages(), 0);
  s.SetPen(kInk, 1);
  Polyline(s, {{0, 0}, {850, 600}});
  EXPECT_GT(resident_pages(), 0);
}
#endif

TEST(SheetPixelAt, NothingOutsideTheSheet) {
  Sheet s = Blank();
  EXPECT_EQ(s.PixelAt(0, 0), kPaper);
  EXPECT_EQ(s.PixelAt(Sheet::kWidth - 1, Sheet::kHeight - 1), kPaper);
  const std::pair<std::int64_t, std::int64_t> outside[] = {
      {-1, 0}, {0, -1}, {Sheet::kWidth, 0}, {0, Sheet::kHeight}, {std::int64_t{1} << 40, 3}};
  for (auto [x, y] : outside) EXPECT_EQ(s.PixelAt(x, y), std::nullopt) << x << "," << y;
}

// The bounding rectangle of the pixels that differ between two rasters.
Rect Difference(const std::vector<Color>& a, const std::vector<Color>& b) {
  Rect r{Sheet::kWidth, Sheet::kHeight, 0, 0};
  for (int y = 0; y < Sheet::kHeight; ++y)
    for (int x = 0; x < Sheet::kWidth; ++x)
      if (a[y * Sheet::kWidth + x] != b[y * Sheet::kWidth + x])
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
             std::max(r.bottom, y + 1)};
  return r.Empty() ? Rect{} : r;
}

TEST(SheetChangedRect, BoundsEachChangeThenResets) {
  Sheet s = Blank();
  EXPECT_TRUE(Sheet().TakeChangedRect().Empty());

  struct Step {
    const char* what;
    void (*apply)(Sheet&);
  };
  const std::vector<Step> steps = {
      {"thin line",
       [](Sheet& sh) {
         Polyline(sh, {{10, 20}, {30, 20}});
       }},
      {"steep thin line",
       [](Sheet& sh) {
         Polyline(sh, {{500, 590}, {480, 7}});
       }},
      {"box",
       [](Sheet& sh) {
         Polyline(sh, {{100, 100}, {160, 100}, {160, 140}, {100, 140}, {100, 100}});
       }},
      {"flood fill",
       [](Sheet& sh) {
         sh.SetBrush(kBlue);
         sh.FloodFill(120, 120, kPaper);
       }},
      {"wide line over a corner", [](Sheet& sh) {
         sh.SetPen(kBlue, 9);
         Polyline(sh, {{-30, 620}, {5, 590}});
       }}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::vector<Color> before = PixelsCopy(s);
    step.apply(s);
    EXPECT_EQ(s.TakeChangedRect(), Difference(before, s.Pixels()));
    EXPECT_TRUE(s.TakeChangedRect().Empty());
  }

  // The end pixel is left out of the rectangle too; changes accumulate until taken.
  s.SetPen(kInk, 1);
  Polyline(s, {{10, 300}, {30, 300}});
  EXPECT_EQ(s.TakeChangedRect(), (Rect{10, 300, 30, 301}));
  Polyline(s, {{10, 300}, {30, 300}});
  Polyline(s, {{700, 400}, {700, 410}});
  EXPECT_EQ(s.TakeChangedRect(), (Rect{10, 300, 701, 410}));
  s.Fill();
  EXPECT_EQ(s.TakeChangedRect(), (Rect{0, 0, Sheet::kWidth, Sheet::kHeight}));
}

}  // namespace
}  // namespace zx
