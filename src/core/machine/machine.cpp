// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's settings, reset, heading, bounds warning and the shared
// first and last steps of every motion.

#include "core/machine/machine.h"

#include <cmath>
#include <cstdlib>

#include "core/machine/numeric.h"

namespace zx {

namespace {

// Components are combined without masking; unsigned maths keeps any input defined.
Color ColorValue(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return static_cast<Color>(static_cast<std::uint32_t>(red) +
                            256u * static_cast<std::uint32_t>(green) +
                            65536u * static_cast<std::uint32_t>(blue));
}

}  // namespace

void Machine::Restart() {
  // A newly created sheet: black, white brush, pen of width 1 at (0, 0), no line map.
  sheet_.DropLineMap();
  sheet_.SetPaintingLine(0);
  sheet_.SetBrush(0);
  sheet_.Fill();
  sheet_.SetBrush(kWhite);
  sheet_.SetPen(0, 1);
  sheet_.MoveTo({});
  sheet_.TakeChangedRect();
  state_ = {};
  motion_ = {};
  motion_entry_ = -1;
  if (path_) path_->Clear(0);
}

void Machine::RecordPath(ToolPath* path) {
  path_ = path;
  motion_entry_ = -1;
  if (path_) path_->Clear(sheet_.BrushColor());
}

PathEntry Machine::NewEntry(PathEntry::Kind kind) const {
  PathEntry entry;
  entry.kind = kind;
  entry.line = source_line_;
  entry.color = sheet_.PenColor();
  entry.width = sheet_.PenWidth();
  return entry;
}

void Machine::Reset() {
  state_.X = 0;
  state_.Y = 0;
  SetHeading(90);
  SwitchToolOff();
  PaintBackground(32, 80, 150);
  SetToolColor(240, 240, 0);
  SetToolWidth(3);
  state_.RotationSense = 1;
  StopStepping();
  SetSpeed(kDefaultStepMs);
}

void Machine::SetToolWidth(std::int32_t width) {
  if (width < 0) width = 1;
  if (width > 850) width = 850;
  sheet_.SetPen(sheet_.PenColor(), width);
}

void Machine::SetToolColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
  sheet_.SetPen(ColorValue(red, green, blue), sheet_.PenWidth());
  events_.ToolColorChanged(sheet_.PenColor());
}

void Machine::PaintBackground(std::int32_t red, std::int32_t green, std::int32_t blue) {
  if (red >= 0) {
    sheet_.SetBrush(ColorValue(red, green, blue));
    events_.BackgroundColorChanged(sheet_.BrushColor());
  }
  sheet_.Fill();
  if (path_) {
    path_->Clear(sheet_.BrushColor());
    motion_entry_ = -1;
  }
}

void Machine::FillArea(std::int32_t x, std::int32_t y) {
  const Color background = sheet_.BrushColor();
  sheet_.SetBrush(sheet_.PenColor());
  if (std::optional<Color> target = sheet_.PixelAt(x, y)) {
    if (*target != sheet_.PenColor()) {
      if (path_) {
        std::vector<FillRun> runs;
        sheet_.FloodFill(x, y, *target, &runs);
        PathEntry entry = NewEntry(PathEntry::Kind::kFill);
        entry.straight.from = {x, y};
        path_->AddFill(entry, runs);
      } else {
        sheet_.FloodFill(x, y, *target);
      }
    }
  }
  sheet_.SetBrush(background);
}

void Machine::SetSpeed(std::int32_t value) {
  // |INT32_MIN| does not fit; it is clamped to 50 like every large value.
  const std::int32_t step = value < -50 || value > 50 ? 50 : std::abs(value);
  if (step == 0) {
    state_.HighSpeed = true;
    return;
  }
  timers_.SetInterval(TimerId::StraightMoveStep, step);
  timers_.SetInterval(TimerId::ArcStep, step);
  state_.HighSpeed = false;
}

void Machine::SetOtherHeading(double heading) {
  // Far-off and non-finite angles are folded with fmod instead of looping;
  // ordinary angles get exactly the repeated subtraction's result.
  if (!std::isfinite(heading)) heading = 0;
  if (heading > 360) {
    if (heading > 1e6) heading = std::fmod(heading, 360.0) + 360.0;
    while (heading > 360) heading -= 360;
  } else {
    if (heading < -1e6) heading = std::fmod(heading, 360.0);
    while (heading < 0) heading += 360;
  }
  state_.Heading = heading + 0.0;  // never -0
}

void Machine::DrawDot() {
  if (!state_.ToolOn) return;
  // From just above and left of the point, so a whole-numbered position
  // gives a line of no length: a round dot when wide, nothing when thin.
  const Pixel from{RoundToPixel(state_.X - 0.01), RoundToPixel(state_.Y - 0.01)};
  const Pixel to{RoundToPixel(state_.X), RoundToPixel(state_.Y)};
  sheet_.MoveTo(from);
  sheet_.LineTo(to);
  if (path_) {
    PathEntry entry = NewEntry(PathEntry::Kind::kDot);
    entry.straight = {from, to};
    path_->Add(entry);
  }
}

void Machine::StopStepping() {
  timers_.Stop(TimerId::StraightMoveStep);
  timers_.Stop(TimerId::ArcStep);
  if (motion_entry_ >= 0) {
    // A motion cut short: the record keeps what the sheet shows.
    PathEntry& entry = path_->At(static_cast<std::size_t>(motion_entry_));
    if (entry.kind == PathEntry::Kind::kArc) {
      entry.arc.steps = static_cast<std::int32_t>(std::int64_t{motion_.ArcAngle} - entry.arc.start);
    } else {
      entry.straight.to = {RoundToPixel(state_.X), RoundToPixel(state_.Y)};
    }
    motion_entry_ = -1;
  }
}

void Machine::EndMotion() {
  motion_entry_ = -1;
  events_.MotionEnded();
}

}  // namespace zx
