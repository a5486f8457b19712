#include "machine/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "machine/numeric.h"

namespace zx {

namespace {

// Positions reach +-2^52, so products of two deltas need more than 64 bits.
__extension__ typedef __int128 Wide;

// Floor of a / b for b > 0.
Wide FloorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// num / den as a double, keeping the fraction exact where the quotient is small.
double Ratio(Wide num, std::int64_t den) {
  Wide q = num / den;
  Wide r = num - q * den;
  return static_cast<double>(q) + static_cast<double>(r) / static_cast<double>(den);
}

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

// Row y of the band of points within r of segment ab whose projection falls
// inside the segment. Exact integer maths up to the final division keeps the
// band in place even when a or b lies 2^52 pixels away.
Span BandRow(Pixel a, Pixel b, double r, std::int64_t y) {
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return kNothing;
  const Wide ry = y - a.y;
  Span band;
  // Perpendicular distance: |(x - ax) * dy - ry * dx| <= r * length.
  if (dy == 0) {
    if (std::fabs(static_cast<double>(ry)) > r) return kNothing;
    band = kEverything;
  } else {
    double centre = Ratio(ry * dx + Wide{a.x} * dy, dy);
    double half = r * std::hypot(static_cast<double>(dx), static_cast<double>(dy)) /
                  std::fabs(static_cast<double>(dy));
    band = {centre - half, centre + half};
  }
  // Projection: 0 <= (x - ax) * dx + ry * dy <= dx^2 + dy^2.
  const Wide len2 = Wide{dx} * dx + Wide{dy} * dy;
  const Wide along = ry * dy;
  if (dx == 0) {
    if (along < 0 || along > len2) return kNothing;
  } else {
    double p = Ratio(Wide{a.x} * dx - along, dx);
    double q = Ratio(Wide{a.x} * dx + len2 - along, dx);
    band.Cut({std::min(p, q), std::max(p, q)});
  }
  return band;
}

}  // namespace

Sheet::Sheet() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void Sheet::SetPen(Color color, int width) {
  pen_color_ = color;
  pen_width_ = width < 0 ? 1 : width;
}

void Sheet::LineTo(Pixel p) {
  Pixel a = ClampToLimit(pen_);
  Pixel b = ClampToLimit(p);
  if (pen_width_ <= 1) {
    ThinLine(a, b);
  } else {
    WideLine(a, b);
  }
  pen_ = p;
}

// Step i of the major axis paints minor = m0 + floor(i * dm / steps + 1/2): the
// exact line rounded with ties towards +infinity in sheet coordinates, so a
// line and its reverse pick the same pixels.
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
      Plot(major, minor);
    } else {
      Plot(minor, major);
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
  const double r = pen_width_ / 2.0;
  const std::int64_t reach = pen_width_ / 2;  // whole pixels within r along one axis
  const std::int64_t top = std::max<std::int64_t>(0, std::min(a.y, b.y) - reach);
  const std::int64_t bottom = std::min<std::int64_t>(kHeight - 1, std::max(a.y, b.y) + reach);
  if (std::min(a.x, b.x) - reach > kWidth - 1 || std::max(a.x, b.x) + reach < 0) return;
  // Lets centres that sit exactly on the rim through despite rounding.
  constexpr double kSlack = 1e-9;
  int left = kWidth, right = -1, first_row = kHeight, last_row = -1;
  for (std::int64_t y = top; y <= bottom; ++y) {
    Span run = DiscRow(a, r, y);
    run.Hull(DiscRow(b, r, y));
    run.Hull(BandRow(a, b, r, y));
    if (run.Empty()) continue;
    const double from = std::max(0.0, std::ceil(run.lo - kSlack));
    const double to = std::min(kWidth - 1.0, std::floor(run.hi + kSlack));
    if (from > to) continue;
    const int x0 = static_cast<int>(from), x1 = static_cast<int>(to);
    const int row = static_cast<int>(y);
    auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(row) * kWidth;
    std::fill(start + x0, start + x1 + 1, pen_color_);
    left = std::min(left, x0);
    right = std::max(right, x1);
    first_row = std::min(first_row, row);
    last_row = row;
  }
  if (last_row >= 0) MarkChanged(left, first_row, right + 1, last_row + 1);
}

void Sheet::Fill() {
  std::fill(pixels_.begin(), pixels_.end(), brush_);
  MarkChanged(0, 0, kWidth, kHeight);
}

std::optional<Color> Sheet::PixelAt(std::int64_t x, std::int64_t y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return std::nullopt;
  return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

// Scanline fill: each popped seed grows into a maximal run of `target`, which is
// painted; the rows above and below get one seed per run of `target` they hold.
void Sheet::FloodFill(std::int64_t x, std::int64_t y, Color target) {
  if (brush_ == target) return;  // painted pixels would still match: never ends
  if (PixelAt(x, y) != target) return;
  auto at = [this](int px, int py) -> Color& {
    return pixels_[static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)];
  };
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  std::vector<std::pair<int, int>> seeds{{static_cast<int>(x), static_cast<int>(y)}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (at(sx, sy) != target) continue;
    int l = sx, r = sx;
    while (l > 0 && at(l - 1, sy) == target) --l;
    while (r < kWidth - 1 && at(r + 1, sy) == target) ++r;
    for (int i = l; i <= r; ++i) at(i, sy) = brush_;
    left = std::min(left, l);
    right = std::max(right, r);
    top = std::min(top, sy);
    bottom = std::max(bottom, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      for (int i = l; i <= r; ++i) {
        if (at(i, ny) != target) continue;
        seeds.emplace_back(i, ny);
        while (i < r && at(i + 1, ny) == target) ++i;
      }
    }
  }
  MarkChanged(left, top, right + 1, bottom + 1);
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
