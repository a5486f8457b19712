#include "machine/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace zx {
namespace {

constexpr Color kPaper = kWhite;
constexpr Color kInk = kRed;
constexpr Color kBlue = 255 * 65536;

using PixelSet = std::set<std::pair<int, int>>;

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
    const std::vector<Color> before = s.Pixels();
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
void ReferenceFill(std::vector<Color>& px, int x, int y, Color target, Color brush) {
  auto at = [&](int px_x, int px_y) -> Color& { return px[px_y * Sheet::kWidth + px_x]; };
  if (at(x, y) != target) return;
  std::deque<std::pair<int, int>> queue{{x, y}};
  at(x, y) = brush;
  while (!queue.empty()) {
    auto [qx, qy] = queue.front();
    queue.pop_front();
    const std::pair<int, int> next[] = {{qx - 1, qy}, {qx + 1, qy}, {qx, qy - 1}, {qx, qy + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= Sheet::kWidth || ny >= Sheet::kHeight) continue;
      if (at(nx, ny) != target) continue;
      at(nx, ny) = brush;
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
  std::vector<Color> expected = s.Pixels();
  const std::pair<int, int> seeds[] = {{1, 1}, {425, 300}, {849, 599}, {100, 500}, {700, 50}};
  for (auto [x, y] : seeds) {
    ReferenceFill(expected, x, y, kPaper, kBlue);
    s.FloodFill(x, y, kPaper);
    ASSERT_EQ(s.Pixels(), expected) << "after seed " << x << "," << y;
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
    const std::vector<Color> before = s.Pixels();
    s.SetBrush(c.brush);
    s.FloodFill(c.x, c.y, kPaper);
    EXPECT_EQ(s.Pixels(), before);
    EXPECT_TRUE(s.TakeChangedRect().Empty());
  }
}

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
    const std::vector<Color> before = s.Pixels();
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
