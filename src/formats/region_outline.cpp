// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/region_outline.h"

#include <algorithm>
#include <cstddef>

namespace zx {

namespace {

// Directions of travel along the grid: right, down, left, up (y grows downward).
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

class Mask {
 public:
  explicit Mask(std::span<const FillRun> runs) {
    if (runs.empty()) return;
    left_ = top_ = INT32_MAX;
    std::int32_t right = INT32_MIN, bottom = INT32_MIN;
    for (const FillRun& r : runs) {
      left_ = std::min(left_, r.x0);
      right = std::max(right, r.x1);
      top_ = std::min(top_, r.y);
      bottom = std::max(bottom, r.y);
    }
    width_ = right - left_ + 1;
    height_ = bottom - top_ + 1;
    inside_.assign(static_cast<std::size_t>(width_) * height_, 0);
    for (const FillRun& r : runs)
      std::fill_n(inside_.begin() + Index(r.x0, r.y), r.x1 - r.x0 + 1, 1);
    // One flag per unit edge: horizontal ones at (x, y)-(x+1, y), vertical ones at (x, y)-(x, y+1).
    used_h_.assign(static_cast<std::size_t>(width_ + 1) * (height_ + 1), 0);
    used_v_ = used_h_;
  }

  bool In(std::int32_t x, std::int32_t y) const {
    x -= left_;
    y -= top_;
    return x >= 0 && y >= 0 && x < width_ && y < height_ &&
           inside_[static_cast<std::size_t>(y) * width_ + x];
  }
  // Whether the unit edge leaving corner (x, y) in direction d has the region on its right.
  bool Boundary(std::int32_t x, std::int32_t y, int d) const {
    switch (d) {
      case 0:
        return In(x, y) && !In(x, y - 1);
      case 1:
        return In(x - 1, y) && !In(x, y);
      case 2:
        return In(x - 1, y - 1) && !In(x - 1, y);
      default:
        return In(x, y - 1) && !In(x - 1, y - 1);
    }
  }
  unsigned char& Used(std::int32_t x, std::int32_t y, int d) {
    // An edge is stored by its corner of smaller coordinates.
    if (d == 2) --x;
    if (d == 3) --y;
    const std::size_t i =
        static_cast<std::size_t>(y - top_) * (width_ + 1) + static_cast<std::size_t>(x - left_);
    return d % 2 == 0 ? used_h_[i] : used_v_[i];
  }
  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y - top_) * width_ + static_cast<std::size_t>(x - left_);
  }

  std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::vector<unsigned char> inside_, used_h_, used_v_;
};

}  // namespace

std::vector<std::vector<GridPoint>> TraceOutline(std::span<const FillRun> runs) {
  std::vector<std::vector<GridPoint>> loops;
  Mask mask(runs);
  // Every loop has a top edge (direction right); each unused one starts a loop.
  for (std::int32_t y = mask.Top(); y < mask.Top() + mask.Height(); ++y) {
    for (std::int32_t x = mask.Left(); x < mask.Left() + mask.Width(); ++x) {
      if (!mask.Boundary(x, y, 0) || mask.Used(x, y, 0)) continue;
      std::vector<GridPoint> loop;
      std::int32_t cx = x, cy = y;
      int d = 0;
      for (;;) {
        mask.Used(cx, cy, d) = 1;
        cx += kDx[d];
        cy += kDy[d];
        // Turning right first keeps pixels that touch only at a corner apart,
        // as the 4-connected fill keeps them.
        int next = -1;
        for (int turn : {1, 0, 3}) {
          const int nd = (d + turn) % 4;
          if (mask.Boundary(cx, cy, nd) && !mask.Used(cx, cy, nd)) {
            next = nd;
            break;
          }
        }
        if (next != d) loop.push_back({cx, cy});
        if (next < 0) break;
        d = next;
      }
      // The walk ends where it began, on the corner it pushed last.
      if (!loop.empty() && loop.back() == GridPoint{x, y}) {
        loop.pop_back();
        loop.insert(loop.begin(), GridPoint{x, y});
      }
      loops.push_back(std::move(loop));
    }
  }
  return loops;
}

}  // namespace zx
