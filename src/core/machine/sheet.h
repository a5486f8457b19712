// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sheet: the machine's own raster of colour values, the only record of the drawing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/machine/raster.h"

namespace zx {

struct FillRun;

inline constexpr Color kRed = 255;
inline constexpr Color kWhite = 16777215;

struct Pixel {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Half-open rectangle [left, right) x [top, bottom) of sheet pixels.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Sheet {
 public:
  static constexpr int kWidth = 851;
  static constexpr int kHeight = 601;

  explicit Sheet(Raster::Memory memory = Raster::Memory::kHugePage);

  // The tool pen that LineTo draws with, and the brush of Fill and FloodFill.
  void SetPen(Color color, int width);
  void SetBrush(Color color) { brush_ = color; }
  Color PenColor() const { return pen_color_; }
  int PenWidth() const { return pen_width_; }
  Color BrushColor() const { return brush_; }

  Pixel PenPosition() const { return pen_; }
  void MoveTo(Pixel p) { pen_ = p; }
  // Draws from the pen position to p, then moves the pen there. Width 0 or 1:
  // one pixel wide, 8-connected, without the pixel at p. Wider: round ends
  // covering both end points. Clipped to the sheet before rasterising.
  void LineTo(Pixel p);

  // Every pixel in the brush colour. The raster is written only when it is
  // next drawn on or read as a whole: a sheet that is filled and then only
  // shown leaves its memory untouched.
  void Fill();
  // The colour of every pixel while nothing was drawn since the last Fill
  // (or since the sheet was made, black); none once something was.
  std::optional<Color> SoleColor() const { return sole_color_; }
  // The colour at (x, y), none outside the sheet.
  std::optional<Color> PixelAt(std::int64_t x, std::int64_t y) const;
  // Paints in the brush colour every pixel of colour `target` 4-connected to
  // (x, y); nothing when (x, y) is outside or not of that colour.
  // With `runs`, every run it paints is appended there as well.
  void FloodFill(std::int64_t x, std::int64_t y, Color target,
                 std::vector<FillRun>* runs = nullptr);

  // The line map: beside each pixel, the program line that painted it last.
  // It costs nothing until kept; from then on every painting writes it too.
  void KeepLineMap();
  void DropLineMap();
  bool KeepsLineMap() const { return !line_map_.empty(); }
  // The line that paints from now on; 0 for none.
  void SetPaintingLine(std::int32_t line) {
    // A run known in the pen colour was painted by an earlier line.
    if (line != painting_line_ && KeepsLineMap()) ForgetInkedRuns();
    painting_line_ = line;
  }
  // The line that painted (x, y) last; none outside the sheet, where no line
  // painted, or without the map.
  std::optional<std::int32_t> LineAt(std::int64_t x, std::int64_t y) const;

  // Row-major colour values, kWidth * kHeight.
  const Raster& Pixels() const {
    if (!fill_written_) WriteFill();
    return pixels_;
  }
  // The rectangle changed since the last call, then forgets it.
  Rect TakeChangedRect();

 private:
  template <bool kMapped>
  void Plot(int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    pixels_[i] = pen_color_;
    if constexpr (kMapped) line_map_[i] = painting_line_;
  }
  void MarkChanged(int left, int top, int right, int bottom);
  // Writes the sole colour into the raster where it is not there yet.
  void WriteFill() const;
  // Called before pixels are painted: the sheet is no longer of one colour.
  void EndSoleColor() {
    if (!fill_written_) WriteFill();
    sole_color_.reset();
  }
  template <bool kMapped>
  void ThinLine(Pixel a, Pixel b);
  void WideLine(Pixel a, Pixel b);
  // The rows of short wide lines, relative to their start, by their extent
  // (dx, dy): a pen stepping along an arc draws few shapes over and over.
  struct StampRow {
    std::int16_t y, x0, x1;  // row y holds x0..x1, inclusive
  };
  struct Stamp {
    std::uint32_t first = 0, end = 0;  // its rows in Stamps::rows; end 0 while not made
    std::int16_t left = 0, right = 0;  // the least x0 and the greatest x1 of its rows
  };
  struct Stamps {
    int width = 0;  // the pen width they hold; 0 before the first
    std::vector<Stamp> by_extent;
    std::vector<StampRow> rows;
  };
  // The stamp of ab when ab is short and near the sheet, made on first use;
  // none otherwise.
  const Stamp* StampOf(Pixel a, Pixel b);
  void PaintStamp(const Stamp& stamp, Pixel a);
  // Paints x0..x1 of a row in the pen colour, and the line map where kept.
  void PaintRun(int row, int x0, int x1);
  // Called whenever pixels may have left the pen colour.
  void ForgetInkedRuns();

  // Pixels from..to of a row, inclusive, known in the pen colour while
  // `generation` is the sheet's.
  struct Run {
    int from = 0, to = -1;
    std::uint64_t generation = 0;
  };

  // Written by WriteFill when first read, so mutable.
  mutable Raster pixels_;
  // A fresh raster is zero, black, as the sheet starts.
  std::optional<Color> sole_color_ = 0;
  mutable bool fill_written_ = true;  // false while pixels_ lacks the last Fill
  Pixel pen_;
  Color pen_color_ = 0;
  int pen_width_ = 1;
  Color brush_ = kWhite;
  Rect changed_;
  // Per row, a run of pixels known to be in the pen colour (left by wide lines).
  std::vector<Run> inked_;
  std::uint64_t generation_ = 1;  // a new one forgets every run
  // The last wide line and the rectangle it painted: a line that repeats it,
  // or stands at one of its ends, paints nothing new.
  struct Stroke {
    Pixel a, b;
    int width = 0;
    std::uint64_t generation = 0;
    Rect painted;
  };
  Stroke last_wide_;
  Stamps stamps_;
  std::vector<std::int32_t> line_map_;  // row-major as the pixels; empty unless kept
  std::int32_t painting_line_ = 0;
};

}  // namespace zx
