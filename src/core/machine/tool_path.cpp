// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/machine/tool_path.h"

#include <cmath>
#include <cstdlib>

#include "core/machine/numeric.h"

namespace zx {

void ToolPath::Clear(Color background) {
  entries_.clear();
  runs_.clear();
  // A long drawing erased leaves its memory for the next one instead of
  // giving it back and asking again.
  background_ = background;
  // Only a clear ends the overflow state.
  overflowed_ = false;
}

// Entries and runs share one limit, and a total exactly at it still fits.
bool ToolPath::Full(std::size_t more) const {
  return entries_.size() + runs_.size() + more > max_entries_;
}

// After one refusal everything later is refused too, even a smaller entry that would fit, so the
// record stays an unbroken beginning of the drawing.
std::ptrdiff_t ToolPath::Add(const PathEntry& entry) {
  if (overflowed_ || Full(1)) {
    overflowed_ = true;
    return -1;
  }
  entries_.push_back(entry);
  return static_cast<std::ptrdiff_t>(entries_.size() - 1);
}

// Stored whole or not at all: a fill of 3 runs needs room for 4.
void ToolPath::AddFill(PathEntry entry, const std::vector<FillRun>& runs) {
  if (overflowed_ || Full(1 + runs.size())) {
    overflowed_ = true;
    return;
  }
  entry.kind = PathEntry::Kind::kFill;
  // Taken before the runs are appended: with 10 stored and 3 new, the entry covers [10, 13).
  entry.first_run = static_cast<std::uint32_t>(runs_.size());
  entry.run_count = static_cast<std::uint32_t>(runs.size());
  runs_.insert(runs_.end(), runs.begin(), runs.end());
  entries_.push_back(entry);
}

// Both ends are included, so steps of -90 give 91 points.
std::vector<Pixel> ArcPixels(const PathEntry::Arc& arc) {
  std::vector<Pixel> points;
  const std::int32_t count = arc.steps < 0 ? -arc.steps : arc.steps;
  const std::int32_t sense = arc.steps < 0 ? -1 : 1;
  points.reserve(static_cast<std::size_t>(count) + 1);
  for (std::int32_t i = 0; i <= count; ++i) {
    // Each angle is computed from the start, so no error builds up, and the sum is 64-bit so that
    // it cannot overflow.
    const double a = Radians(static_cast<double>(std::int64_t{arc.start} + i * sense));
    points.push_back(
        {RoundToPixel(arc.cx + std::sin(a) * arc.rx), RoundToPixel(arc.cy - std::cos(a) * arc.ry)});
  }
  return points;
}

}  // namespace zx
