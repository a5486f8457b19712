// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/machine/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "core/machine/numeric.h"
#include "core/machine/tool_path.h"

namespace zx {

namespace {

// Positions reach +-2^52, so products of two deltas need more than 64 bits.
__extension__ typedef __int128 Wide;

// Floor of a / b for b > 0.
template <typename Int>
Int FloorDiv(Int a, Int b) {
  Int q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// Points within this of the origin keep every product of the wide-line maths
// below 2^53, so 64-bit integers do; farther ones take 128 bits.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 24;

// num / den as a double for a numerator that grows by `step` from row to row,
// without a division per row: the quotient and remainder are carried along.
// The value keeps the fraction exact where the quotient is small. Int is
// Wide, or std::int64_t where the numerators are known to fit.
template <typename Int>
class RowRatio {
 public:
  RowRatio(Int num, std::int64_t den, std::int64_t step) {
    // (-num) / (-den) rounds exactly as num / den, so the denominator can be positive.
    if (den < 0) {
      num = -num;
      den = -den;
      step = -step;
    }
    den_ = den;
    q_ = FloorDiv<Int>(num, den);
    r_ = static_cast<std::int64_t>(num - q_ * den);
    step_q_ = FloorDiv<std::int64_t>(step, den);
    step_r_ = step - step_q_ * den;
  }
  // The truncated quotient plus the remainder's fraction.
  double Value() const {
    Int q = q_;
    std::int64_t r = r_;
    if (r != 0 && q < 0) {
      ++q;
      r -= den_;
    }
    double whole;
    if constexpr (std::is_same_v<Int, std::int64_t>) {
      whole = static_cast<double>(q);
    } else {
      const bool small = q >= std::numeric_limits<std::int64_t>::min() &&
                         q <= std::numeric_limits<std::int64_t>::max();
      whole = small ? static_cast<double>(static_cast<std::int64_t>(q)) : static_cast<double>(q);
    }
    return whole + static_cast<double>(r) / static_cast<double>(den_);
  }
  void Next() {
    q_ += step_q_;
    r_ += step_r_;
    if (r_ >= den_) {
      r_ -= den_;
      ++q_;
    }
  }

 private:
  Int q_ = 0;           // floor of num / den
  std::int64_t r_ = 0;  // in [0, den)
  std::int64_t den_ = 1;
  std::int64_t step_q_ = 0, step_r_ = 0;
};

Pixel ClampToLimit(Pixel p) {
  return {std::clamp(p.x, -kPixelLimit, kPixelLimit), std::clamp(p.y, -kPixelLimit, kPixelLimit)};
}

// First i in [lo, hi) with pred(i), or hi; pred must be false then true along the range.
template <typename Pred>
std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
  while (lo < hi) {
    std::int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

struct Span {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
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

constexpr double kInf = std::numeric_limits<double>::infinity();
const Span kEverything{-kInf, kInf};
const Span kNothing{};

// Row y of a disc of radius r around c.
Span DiscRow(Pixel c, double r, std::int64_t y) {
  double dy = static_cast<double>(y - c.y);
  if (std::fabs(dy) > r) return kNothing;
  double half = std::sqrt(r * r - dy * dy);
  double cx = static_cast<double>(c.x);
  return {cx - half, cx + half};
}

// Rows of the band of points within r of segment ab whose projection falls
// inside the segment, from row `y` on, one row after the other. Exact integer
// maths up to the final division keeps the band in place even when a or b
// lies 2^52 pixels away; the quotients are carried from row to row. Int as
// for RowRatio: the results are the same, 64 bits only spare the divisions.
template <typename Int>
class BandRows {
 public:
  BandRows(Pixel a, Pixel b, double r, std::int64_t y)
      : dx_(b.x - a.x),
        dy_(b.y - a.y),
        r_(r),
        ry_(Int{y} - a.y),
        len2_(Int{dx_} * dx_ + Int{dy_} * dy_),
        // Perpendicular distance: |(x - ax) * dy - ry * dx| <= r * length.
        centre_(ry_ * dx_ + Int{a.x} * dy_, dy_ == 0 ? 1 : dy_, dx_),
        // Projection: 0 <= (x - ax) * dx + ry * dy <= dx^2 + dy^2.
        near_(Int{a.x} * dx_ - ry_ * dy_, dx_ == 0 ? 1 : dx_, -dy_),
        far_(Int{a.x} * dx_ + len2_ - ry_ * dy_, dx_ == 0 ? 1 : dx_, -dy_) {
    if (dy_ != 0)
      half_ = r * std::hypot(static_cast<double>(dx_), static_cast<double>(dy_)) /
              std::fabs(static_cast<double>(dy_));
  }

  Span Row() const {
    if (dx_ == 0 && dy_ == 0) return kNothing;
    Span band;
    if (dy_ == 0) {
      if (std::fabs(static_cast<double>(ry_)) > r_) return kNothing;
      band = kEverything;
    } else {
      const double centre = centre_.Value();
      band = {centre - half_, centre + half_};
    }
    if (dx_ == 0) {
      const Int along = ry_ * dy_;
      if (along < 0 || along > len2_) return kNothing;
    } else {
      const double p = near_.Value(), q = far_.Value();
      band.Cut({std::min(p, q), std::max(p, q)});
    }
    return band;
  }

  void Next() {
    ++ry_;
    centre_.Next();
    near_.Next();
    far_.Next();
  }

 private:
  std::int64_t dx_, dy_;
  double r_;
  double half_ = 0;
  Int ry_;
  Int len2_;
  RowRatio<Int> centre_, near_, far_;
};

// Stamps cover lines of at most this extent along each axis and pens of at
// most this width, starting within kStampNear of the sheet's origin. A pixel
// centre then lies either on the capsule's rim or at least 1e-6 pixels off
// it, while the rows above err by less than 1e-10 and allow 1e-9: the exact
// test below picks the pixels they pick.
constexpr int kStampExtent = 16;
constexpr int kStampWidth = 64;
constexpr std::int64_t kStampNear = std::int64_t{1} << 14;
// Rows of fewer pixels are written whole: fewer stores than comparing them
// with the run known in the pen colour, which stays true.
constexpr int kShortRun = 8;
constexpr std::size_t kStampSlots = (2 * kStampExtent + 1) * (2 * kStampExtent + 1);

// Whether the pixel centre (px, py) lies within w / 2 of the segment from
// (0, 0) to (dx, dy), in exact integer arithmetic: in one of the end discs,
// or beside the segment within its length.
bool InCapsule(std::int64_t px, std::int64_t py, std::int64_t dx, std::int64_t dy, std::int64_t w) {
  const std::int64_t w2 = w * w;
  if (4 * (px * px + py * py) <= w2) return true;
  const std::int64_t qx = px - dx, qy = py - dy;
  if (4 * (qx * qx + qy * qy) <= w2) return true;
  const std::int64_t len2 = dx * dx + dy * dy;
  if (len2 == 0) return false;
  const std::int64_t along = px * dx + py * dy;
  if (along < 0 || along > len2) return false;
  const std::int64_t across = px * dy - py * dx;
  return 4 * across * across <= w2 * len2;
}

}  // namespace

Sheet::Sheet(Raster::Memory memory)
    : pixels_(static_cast<std::size_t>(kWidth) * kHeight, memory), inked_(kHeight) {}

void Sheet::SetPen(Color color, int width) {
  if (color != pen_color_) ForgetInkedRuns();
  pen_color_ = color;
  pen_width_ = width < 0 ? 1 : width;
}

void Sheet::LineTo(Pixel p) {
  if (sole_color_) [[unlikely]]
    EndSoleColor();
  Pixel a = ClampToLimit(pen_);
  Pixel b = ClampToLimit(p);
  if (pen_width_ <= 1) {
    // The map's test once per line, not per pixel.
    if (KeepsLineMap()) {
      ThinLine<true>(a, b);
    } else {
      ThinLine<false>(a, b);
    }
  } else {
    WideLine(a, b);
  }
  pen_ = p;
}

// Step i of the major axis paints minor = m0 + floor(i * dm / steps + 1/2): the
// exact line rounded with ties towards +infinity in sheet coordinates, so a
// line and its reverse pick the same pixels.
template <bool kMapped>
void Sheet::ThinLine(Pixel a, Pixel b) {
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major0 = x_major ? a.x : a.y;
  const std::int64_t minor0 = x_major ? a.y : a.x;
  const std::int64_t dmajor = x_major ? dx : dy;
  const std::int64_t dminor = x_major ? dy : dx;
  const std::int64_t major_size = x_major ? kWidth : kHeight;
  const std::int64_t minor_size = x_major ? kHeight : kWidth;
  const std::int64_t steps = std::llabs(dmajor);  // the end point, step `steps`, is left out
  const std::int64_t dir = dmajor > 0 ? 1 : -1;
  const Wide two_steps = Wide{2} * steps;

  // Steps [lo, hi) whose major coordinate lies on the sheet.
  std::int64_t lo = 0, hi = steps;
  if (dir > 0) {
    lo = std::max(lo, -major0);
    hi = std::min(hi, major_size - major0);
  } else {
    lo = std::max(lo, major0 - (major_size - 1));
    hi = std::min(hi, major0 + 1);
  }
  if (lo >= hi) return;

  // The minor offset is monotonic in the step, so two binary searches find the
  // steps whose minor coordinate is on the sheet too.
  auto numerator = [&](std::int64_t i) { return Wide{2} * i * dminor + steps; };
  auto offset = [&](std::int64_t i) { return FloorDiv(numerator(i), two_steps); };
  const Wide below = -Wide{minor0};               // offset of minor coordinate 0
  const Wide beyond = minor_size - Wide{minor0};  // offset of minor coordinate minor_size
  if (dminor >= 0) {
    lo = FirstTrue(lo, hi, [&](std::int64_t i) { return offset(i) >= below; });
    hi = FirstTrue(lo, hi, [&](std::int64_t i) { return offset(i) >= beyond; });
  } else {
    lo = FirstTrue(lo, hi, [&](std::int64_t i) { return offset(i) < beyond; });
    hi = FirstTrue(lo, hi, [&](std::int64_t i) { return offset(i) < below; });
  }
  if (lo >= hi) return;

  // Walk the clipped steps with a Bresenham remainder in [0, 2 * steps).
  const Wide num = numerator(lo);
  const Wide q0 = FloorDiv(num, two_steps);
  int minor = static_cast<int>(minor0 + q0);
  std::int64_t rem = static_cast<std::int64_t>(num - q0 * two_steps);
  const std::int64_t two = static_cast<std::int64_t>(two_steps);
  const std::int64_t inc = 2 * dminor;
  int major = static_cast<int>(major0 + dir * lo);
  const int first_major = major, first_minor = minor;
  for (std::int64_t i = lo; i < hi; ++i) {
    if (x_major) {
      Plot<kMapped>(major, minor);
    } else {
      Plot<kMapped>(minor, major);
    }
    if (i + 1 == hi) break;
    major += static_cast<int>(dir);
    rem += inc;
    if (rem >= two) {
      rem -= two;
      ++minor;
    } else if (rem < 0) {
      rem += two;
      --minor;
    }
  }
  // Both coordinates are monotonic, so the first and last pixels span the change.
  const int min_major = std::min(first_major, major), max_major = std::max(first_major, major);
  const int min_minor = std::min(first_minor, minor), max_minor = std::max(first_minor, minor);
  if (x_major) {
    MarkChanged(min_major, min_minor, max_major + 1, max_minor + 1);
  } else {
    MarkChanged(min_minor, min_major, max_minor + 1, max_major + 1);
  }
}

// Every pixel whose centre lies within width / 2 of segment ab. The capsule is
// convex, so each row holds one run: the hull of the rows of the two end discs
// and of the band between them. Only sheet rows are visited.
void Sheet::WideLine(Pixel a, Pixel b) {
  const Stroke& last = last_wide_;
  if (last.generation == generation_ && last.width == pen_width_ &&
      ((a == last.a && b == last.b) || (a == b && (a == last.a || a == last.b)))) {
    // Its pixels are all in the pen colour already (a disc at an end lies
    // within the line), and the window repaints no less than before.
    MarkChanged(last.painted.left, last.painted.top, last.painted.right, last.painted.bottom);
    return;
  }
  last_wide_ = {a, b, pen_width_, generation_, Rect{}};
  if (const Stamp* stamp = StampOf(a, b)) {
    PaintStamp(*stamp, a);
    return;
  }
  const double r = pen_width_ / 2.0;
  const std::int64_t reach = pen_width_ / 2;  // whole pixels within r along one axis
  const std::int64_t top = std::max<std::int64_t>(0, std::min(a.y, b.y) - reach);
  const std::int64_t bottom = std::min<std::int64_t>(kHeight - 1, std::max(a.y, b.y) + reach);
  if (top > bottom) return;
  if (std::min(a.x, b.x) - reach > kWidth - 1 || std::max(a.x, b.x) + reach < 0) return;
  // Lets centres that sit exactly on the rim through despite rounding.
  constexpr double kSlack = 1e-9;
  int left = kWidth, right = -1, first_row = kHeight, last_row = -1;
  auto paint = [&](auto band) {
    for (std::int64_t y = top; y <= bottom; ++y, band.Next()) {
      Span run = DiscRow(a, r, y);
      run.Hull(DiscRow(b, r, y));
      run.Hull(band.Row());
      if (run.Empty()) continue;
      const double from = std::max(0.0, std::ceil(run.lo - kSlack));
      const double to = std::min(kWidth - 1.0, std::floor(run.hi + kSlack));
      if (from > to) continue;
      const int x0 = static_cast<int>(from), x1 = static_cast<int>(to);
      const int row = static_cast<int>(y);
      PaintRun(row, x0, x1);
      left = std::min(left, x0);
      right = std::max(right, x1);
      first_row = std::min(first_row, row);
      last_row = row;
    }
  };
  auto narrow = [](Pixel p) {
    return std::llabs(p.x) < kNarrowLimit && std::llabs(p.y) < kNarrowLimit;
  };
  if (narrow(a) && narrow(b)) {
    paint(BandRows<std::int64_t>(a, b, r, top));
  } else {
    paint(BandRows<Wide>(a, b, r, top));
  }
  if (last_row < 0) return;
  MarkChanged(left, first_row, right + 1, last_row + 1);
  last_wide_.painted = {left, first_row, right + 1, last_row + 1};
}

const Sheet::Stamp* Sheet::StampOf(Pixel a, Pixel b) {
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  if (pen_width_ > kStampWidth || std::llabs(dx) > kStampExtent || std::llabs(dy) > kStampExtent ||
      std::llabs(a.x) > kStampNear || std::llabs(a.y) > kStampNear)
    return nullptr;
  if (stamps_.width != pen_width_) {
    stamps_.width = pen_width_;
    stamps_.by_extent.assign(kStampSlots, Stamp{});
    stamps_.rows.clear();
  }
  Stamp& stamp = stamps_.by_extent[static_cast<std::size_t>(
      (dy + kStampExtent) * (2 * kStampExtent + 1) + dx + kStampExtent)];
  if (stamp.end != 0) return &stamp;
  // Each row's run lies within the box around both ends; convexity makes it
  // the pixels between the first and the last one inside. The disc around
  // (0, 0) gives every stamp rows.
  stamp.first = static_cast<std::uint32_t>(stamps_.rows.size());
  const std::int64_t reach = pen_width_ / 2;
  std::int64_t left = kStampWidth, right = -kStampWidth;
  for (std::int64_t y = std::min<std::int64_t>(0, dy) - reach;
       y <= std::max<std::int64_t>(0, dy) + reach; ++y) {
    std::int64_t lo = std::min<std::int64_t>(0, dx) - reach;
    std::int64_t hi = std::max<std::int64_t>(0, dx) + reach;
    while (lo <= hi && !InCapsule(lo, y, dx, dy, pen_width_)) ++lo;
    while (hi > lo && !InCapsule(hi, y, dx, dy, pen_width_)) --hi;
    if (lo > hi) continue;
    stamps_.rows.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(lo),
                            static_cast<std::int16_t>(hi)});
    left = std::min(left, lo);
    right = std::max(right, hi);
  }
  stamp.end = static_cast<std::uint32_t>(stamps_.rows.size());
  stamp.left = static_cast<std::int16_t>(left);
  stamp.right = static_cast<std::int16_t>(right);
  return &stamp;
}

// The stamp's rows moved to a, clipped to the sheet as the rows of WideLine are.
void Sheet::PaintStamp(const Stamp& stamp, Pixel a) {
  const StampRow* rows = stamps_.rows.data() + stamp.first;
  const StampRow* end = stamps_.rows.data() + stamp.end;
  const std::int64_t top = a.y + rows->y, bottom = a.y + end[-1].y;
  const std::int64_t left = a.x + stamp.left, right = a.x + stamp.right;
  if (left >= 0 && right < kWidth && top >= 0 && bottom < kHeight) {
    // Wholly on the sheet, as a pen stepping along an arc mostly is. Short
    // rows are written here, as PaintRun would write them.
    const int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
    const Color c = pen_color_;
    Color* const at = pixels_.data() + static_cast<std::ptrdiff_t>(y) * kWidth + x;
    if (KeepsLineMap()) {
      for (const StampRow* s = rows; s != end; ++s) PaintRun(y + s->y, x + s->x0, x + s->x1);
    } else {
      for (const StampRow* s = rows; s != end; ++s) {
        if (s->x1 - s->x0 >= kShortRun) {
          PaintRun(y + s->y, x + s->x0, x + s->x1);
          continue;
        }
        Color* p = at + static_cast<std::ptrdiff_t>(s->y) * kWidth;
        for (int i = s->x0; i <= s->x1; ++i) p[i] = c;
      }
    }
    last_wide_.painted = {static_cast<int>(left), static_cast<int>(top),
                          static_cast<int>(right) + 1, static_cast<int>(bottom) + 1};
  } else {
    int painted_left = kWidth, painted_right = -1, first_row = kHeight, last_row = -1;
    for (const StampRow* s = rows; s != end; ++s) {
      const std::int64_t y = a.y + s->y;
      if (y < 0 || y >= kHeight) continue;
      const int x0 = static_cast<int>(std::max<std::int64_t>(0, a.x + s->x0));
      const int x1 = static_cast<int>(std::min<std::int64_t>(kWidth - 1, a.x + s->x1));
      if (x0 > x1) continue;
      const int row = static_cast<int>(y);
      PaintRun(row, x0, x1);
      painted_left = std::min(painted_left, x0);
      painted_right = std::max(painted_right, x1);
      first_row = std::min(first_row, row);
      last_row = row;
    }
    if (last_row < 0) return;
    last_wide_.painted = {painted_left, first_row, painted_right + 1, last_row + 1};
  }
  const Rect& p = last_wide_.painted;
  MarkChanged(p.left, p.top, p.right, p.bottom);
}

// A wide pen moving in small steps covers nearly the same runs again and
// again; only the part outside the run already known in the pen colour is written.
void Sheet::PaintRun(int row, int x0, int x1) {
  const std::ptrdiff_t row_start = static_cast<std::ptrdiff_t>(row) * kWidth;
  if (x1 - x0 < kShortRun) {
    Color* p = pixels_.data() + row_start;
    const Color c = pen_color_;
    for (int x = x0; x <= x1; ++x) p[x] = c;
    if (KeepsLineMap()) {
      std::int32_t* m = line_map_.data() + row_start;
      const std::int32_t line = painting_line_;
      for (int x = x0; x <= x1; ++x) m[x] = line;
    }
    return;
  }
  Run& inked = inked_[static_cast<std::size_t>(row)];
  // x0..x1 - 1, and the line map where kept. A run known in the pen colour
  // was painted by this line already, since a new line forgets the runs.
  auto paint = [&](int from, int to) {
    std::fill(pixels_.data() + row_start + from, pixels_.data() + row_start + to, pen_color_);
    if (KeepsLineMap())
      std::fill(line_map_.data() + row_start + from, line_map_.data() + row_start + to,
                painting_line_);
  };
  if (inked.generation != generation_ || x1 < inked.from - 1 || x0 > inked.to + 1) {
    paint(x0, x1 + 1);
    inked = {x0, x1, generation_};
    return;
  }
  if (x0 < inked.from) paint(x0, inked.from);
  if (x1 > inked.to) paint(inked.to + 1, x1 + 1);
  inked = {std::min(x0, inked.from), std::max(x1, inked.to), generation_};
}

void Sheet::ForgetInkedRuns() {
  ++generation_;
}

void Sheet::Fill() {
  ForgetInkedRuns();
  sole_color_ = brush_;
  fill_written_ = false;
  if (KeepsLineMap()) std::fill(line_map_.begin(), line_map_.end(), painting_line_);
  MarkChanged(0, 0, kWidth, kHeight);
}

void Sheet::WriteFill() const {
  // One row painted, then copied down: block copies keep this fast in
  // instrumented builds too, where the sheet is filled before every input.
  Color* const pixels = pixels_.data();
  std::fill(pixels, pixels + kWidth, *sole_color_);
  for (std::size_t row = 1; row < static_cast<std::size_t>(kHeight); ++row)
    std::memcpy(pixels + row * kWidth, pixels, kWidth * sizeof(Color));
  fill_written_ = true;
}

std::optional<Color> Sheet::PixelAt(std::int64_t x, std::int64_t y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return std::nullopt;
  if (sole_color_) return sole_color_;
  return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

void Sheet::KeepLineMap() {
  if (KeepsLineMap()) return;
  line_map_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  // Runs in the pen colour from before were painted by no line the map knows.
  ForgetInkedRuns();
}

void Sheet::DropLineMap() {
  line_map_ = {};
}

std::optional<std::int32_t> Sheet::LineAt(std::int64_t x, std::int64_t y) const {
  if (!KeepsLineMap() || x < 0 || x >= kWidth || y < 0 || y >= kHeight) return std::nullopt;
  const std::int32_t line =
      line_map_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  if (line == 0) return std::nullopt;
  return line;
}

Rect Sheet::TakeChangedRect() {
  return std::exchange(changed_, Rect{});
}

void Sheet::MarkChanged(int left, int top, int right, int bottom) {
  Rect add{std::max(left, 0), std::max(top, 0), std::min(right, kWidth), std::min(bottom, kHeight)};
  if (add.Empty()) return;
  if (changed_.Empty()) {
    changed_ = add;
    return;
  }
  changed_.left = std::min(changed_.left, add.left);
  changed_.top = std::min(changed_.top, add.top);
  changed_.right = std::max(changed_.right, add.right);
  changed_.bottom = std::max(changed_.bottom, add.bottom);
}

}  // namespace zx
