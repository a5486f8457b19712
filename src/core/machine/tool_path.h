// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing as geometry beside the raster: one entry per drawing command
// (a whole move, arc, dot or fill, not its steps) with the program line that
// made it. Exports read it; it is kept only while someone asked for it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/machine/sheet.h"

namespace zx {

// Pixels x0..x1 (inclusive) of row y that a fill painted.
struct FillRun {
  std::int32_t y = 0, x0 = 0, x1 = 0;
};

struct PathEntry {
  enum class Kind : std::uint8_t { kTravel, kLine, kArc, kDot, kFill };
  // A straight stroke or travel between two pixels; a dot at `from`; a fill's
  // seed at `from`.
  struct Straight {
    Pixel from, to;
  };
  // The points P(a) = (cx + sin a * rx, cy - cos a * ry) for the angles
  // start, start + sense, ... start + steps (steps carries the sense), each
  // rounded to a pixel as the raster does, joined by straight strokes.
  struct Arc {
    double cx, cy;
    std::int32_t rx, ry, start, steps;
  };

  Kind kind = Kind::kTravel;
  std::int32_t line = 0;  // the program line, 0 for a direct-mode line
  Color color = 0;
  std::int32_t width = 0;
  union {
    Straight straight;
    Arc arc;
  };
  // kFill: its runs in ToolPath::FillRuns(), [first_run, first_run + run_count).
  std::uint32_t first_run = 0, run_count = 0;

  PathEntry() : straight{} {}
};

class ToolPath {
 public:
  // Beyond this many entries and fill runs together the drawing is too long
  // to export; the record then stops growing instead of eating memory.
  static constexpr std::size_t kMaxEntries = 4'000'000;

  explicit ToolPath(std::size_t max_entries = kMaxEntries) : max_entries_(max_entries) {}

  // The sheet was painted over in `background`: everything drawn is gone.
  void Clear(Color background);
  // Appends an entry; returns its index, or none once the record is full.
  std::ptrdiff_t Add(const PathEntry& entry);
  // Appends a fill with the runs it painted.
  void AddFill(PathEntry entry, const std::vector<FillRun>& runs);
  PathEntry& At(std::size_t index) { return entries_[index]; }

  const std::vector<PathEntry>& Entries() const { return entries_; }
  const std::vector<FillRun>& FillRuns() const { return runs_; }
  Color Background() const { return background_; }
  // Something drawn since the last clear did not fit.
  bool Overflowed() const { return overflowed_; }

 private:
  bool Full(std::size_t more) const;

  std::size_t max_entries_;
  std::vector<PathEntry> entries_;
  std::vector<FillRun> runs_;
  Color background_ = 0;
  bool overflowed_ = false;
};

// The pixel points of an arc entry, from its start point on.
std::vector<Pixel> ArcPixels(const PathEntry::Arc& arc);

}  // namespace zx
