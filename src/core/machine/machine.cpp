// The machine's settings, reset, heading, bounds warning and the shared
// first and last steps of every motion.

#include <cmath>
#include <cstdlib>

#include "core/engine.h"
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

void Engine::ResetMachine() {
  state_.X = 0;
  state_.Y = 0;
  SetHeading(90);
  SwitchToolOff();
  PaintBackground(32, 80, 150);
  SetToolColor(240, 240, 0);
  SetToolWidth(3);
  SetCycleTime(100);
  state_.RotationSense = 1;
  UpdateStatusDisplay();
  panel_.SetErrorListColor(kWhite);
  timers_.Stop(TimerId::StraightMoveStep);
  timers_.Stop(TimerId::ArcStep);
  SetSpeed(kDefaultStepMs);
  state_.Ready = true;
  LoadKeywordLists();
}

void Engine::SetToolWidth(std::int32_t width) {
  if (width < 0) width = 1;
  if (width > 850) width = 850;
  sheet_.SetPen(sheet_.PenColor(), width);
}

void Engine::SetToolColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
  sheet_.SetPen(ColorValue(red, green, blue), sheet_.PenWidth());
  panel_.SetToolSwatch(sheet_.PenColor());
}

void Engine::PaintBackground(std::int32_t red, std::int32_t green, std::int32_t blue) {
  if (red >= 0) {
    sheet_.SetBrush(ColorValue(red, green, blue));
    panel_.SetBackgroundSwatch(sheet_.BrushColor());
  }
  sheet_.Fill();
}

void Engine::FillArea(std::int32_t x, std::int32_t y) {
  const Color background = sheet_.BrushColor();
  sheet_.SetBrush(sheet_.PenColor());
  if (std::optional<Color> target = sheet_.PixelAt(x, y))
    if (*target != sheet_.PenColor()) sheet_.FloodFill(x, y, *target);
  sheet_.SetBrush(background);
}

void Engine::SetCycleTime(std::int32_t value) {
  if (value <= 0) value = 100;
  if (value > 2000) value = 2000;
  timers_.SetInterval(TimerId::ProgramClock, 10 * value);
}

void Engine::SetSpeed(std::int32_t value) {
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

void Engine::SetHeading(double heading) {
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

void Engine::CheckSheetBounds() {
  const bool outside = state_.X < -0.5 || state_.X > 850.5 || state_.Y < -0.5 || state_.Y > 600.5;
  panel_.SetErrorListColor(outside ? kRed : kWhite);
}

void Engine::BeginMotion() {
  panel_.SetEntryEnabled(false);
  state_.Ready = false;
  state_.OriginX = state_.X;
  state_.OriginY = state_.Y;
}

void Engine::EndMotion() {
  if (direct_mode_) {
    panel_.SetEntryEnabled(true);
    panel_.FocusEntry();
  }
  state_.Ready = true;
}

}  // namespace zx
