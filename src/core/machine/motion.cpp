// SPDX-License-Identifier: GPL-3.0-or-later
// Straight moves and arcs: stepped by their timers (Timer1 and Timer3), or
// done at once in high-speed mode.

#include "core/machine/motion.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "core/machine/machine.h"
#include "core/machine/numeric.h"

namespace zx {

namespace {

constexpr std::int32_t kMaxSteps = std::numeric_limits<std::int32_t>::max();

Pixel PixelOf(double x, double y) {
  return {RoundToPixel(x), RoundToPixel(y)};
}

// Steps of a straight move. Only a MoveForward below half a pixel would round
// to 0; it still takes its one step instead of dividing by zero.
double StepCount(double length) {
  const double n = RoundHalfEven(std::fabs(length));
  return n < 1 ? 1 : n;
}

// Steps per Timer3 tick. A negative radius draws the same circle mirrored, so
// it takes the pace of its absolute value; a radius of 0 never moves the tool
// and finishes its turn in one tick. For every other radius this is the
// rounded 60 / r plus one.
int ArcStepsPerTick(std::int32_t radius_x, std::int32_t radius_y) {
  const double r = std::fabs(radius_x / 2.0 + radius_y / 2.0);
  if (r == 0) return 360;
  return static_cast<int>(RoundHalfEven(60 / r)) + 1;  // r >= 0.5: at most 121
}

// Arcs step through the same whole degrees circle after circle, and moves
// mostly go at whole headings, so the values are remembered. Each is kept
// bitwise inverted: a fresh table's zeros read as all ones, a NaN no sine or
// cosine of a degree gives, so as unknown. Threads that meet store the same bits.
constexpr std::int32_t kFirstDegree = -1024, kDegreeCount = 2048;
std::atomic<std::uint64_t> known_degrees[kDegreeCount][2];

SineCosine ComputeSinCos(double degrees) {
  const double a = Radians(degrees);
  return {std::sin(a), std::cos(a)};
}

[[gnu::noinline]] SineCosine LearnDegree(std::int32_t degrees) {
  const SineCosine v = ComputeSinCos(degrees);
  const std::int64_t i = std::int64_t{degrees} - kFirstDegree;
  if (i >= 0 && i < kDegreeCount) {
    known_degrees[i][0].store(~std::bit_cast<std::uint64_t>(v.sin), std::memory_order_relaxed);
    known_degrees[i][1].store(~std::bit_cast<std::uint64_t>(v.cos), std::memory_order_relaxed);
  }
  return v;
}

inline SineCosine KnownDegree(std::int32_t degrees) {
  const std::int64_t i = std::int64_t{degrees} - kFirstDegree;
  if (i < 0 || i >= kDegreeCount) return LearnDegree(degrees);
  const std::uint64_t s = ~known_degrees[i][0].load(std::memory_order_relaxed);
  const std::uint64_t c = ~known_degrees[i][1].load(std::memory_order_relaxed);
  if (s == ~std::uint64_t{0} || c == ~std::uint64_t{0}) return LearnDegree(degrees);
  return {std::bit_cast<double>(s), std::bit_cast<double>(c)};
}

// The whole headings, 0 to 360 degrees, made together at the first move:
// most moves go at one of them, and then read it without a test.
using HeadingTable = std::array<SineCosine, 361>;
[[gnu::noinline]] HeadingTable MakeWholeHeadings() {
  HeadingTable values;
  for (std::int32_t degrees = 0; degrees <= 360; ++degrees)
    values[static_cast<std::size_t>(degrees)] = ComputeSinCos(degrees);
  return values;
}
inline const HeadingTable& WholeHeadings() {
  static const HeadingTable table = MakeWholeHeadings();
  return table;
}

}  // namespace

SineCosine SinCosOfDegrees(std::int32_t degrees) {
  return KnownDegree(degrees);
}

SineCosine Machine::HeadingSineCosine() const {
  // A whole degree from 0 to 360 is the table's: as bits, 0 <= heading <= 360
  // leaves out -0 (whose sine is -0) and NaN.
  const double heading = state_.Heading;
  if (std::bit_cast<std::uint64_t>(heading) <= std::bit_cast<std::uint64_t>(360.0)) {
    const auto degrees = static_cast<std::int32_t>(heading);
    if (degrees == heading) return WholeHeadings()[static_cast<std::size_t>(degrees)];
  }
  return OtherHeadingSineCosine();
}

SineCosine Machine::OtherHeadingSineCosine() const {
  const double heading = state_.Heading;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(heading);
  KnownSineCosine& slot = sine_cosine_[(bits * 0x9E3779B97F4A7C15u) >> 59];
  if (!slot.known || slot.heading_bits != bits) {
    // The same argument to the same functions: the very values computed each time before.
    slot = {true, bits, ComputeSinCos(heading)};
  }
  return slot.value;
}

void Machine::RecordStraightMove() {
  // Where the last step lands, computed as the steps compute it.
  const double heading = Radians(state_.Heading);
  PathEntry entry = NewEntry(state_.ToolOn ? PathEntry::Kind::kLine : PathEntry::Kind::kTravel);
  entry.straight.from = PixelOf(state_.X, state_.Y);
  entry.straight.to = PixelOf(motion_.OriginX + std::sin(heading) * motion_.MoveLength,
                              motion_.OriginY - std::cos(heading) * motion_.MoveLength);
  motion_entry_ = path_->Add(entry);
}

void Machine::RecordArc() {
  // The arc's length in steps, as the end test finds it.
  const std::int32_t sense = state_.RotationSense;
  std::int32_t steps = 1;
  while (steps < 360 &&
         (std::int64_t{motion_.ArcAngle} + sense * steps - motion_.ArcTarget) % 360 != 0)
    ++steps;
  PathEntry entry;
  if (state_.ToolOn) {
    entry = NewEntry(PathEntry::Kind::kArc);
    entry.arc = {motion_.OriginX, motion_.OriginY,  motion_.RadiusX,
                 motion_.RadiusY, motion_.ArcAngle, sense * steps};
  } else {
    entry = NewEntry(PathEntry::Kind::kTravel);
    const double end = Radians(static_cast<double>(std::int64_t{motion_.ArcAngle} + sense * steps));
    entry.straight.from = PixelOf(motion_.OriginX, motion_.OriginY);
    entry.straight.to = PixelOf(motion_.OriginX + std::sin(end) * motion_.RadiusX,
                                motion_.OriginY - std::cos(end) * motion_.RadiusY);
  }
  motion_entry_ = path_->Add(entry);
}

void Machine::MoveForward(double distance) {
  if (distance == 0) return;
  BeginMotion(!state_.HighSpeed);
  sheet_.MoveTo(PixelOf(state_.X, state_.Y));
  motion_.StepIndex = 0;
  motion_.MoveLength = distance;
  if (path_) RecordStraightMove();
  if (state_.HighSpeed) {
    FinishStraightMove();
  } else {
    timers_.Start(TimerId::StraightMoveStep);
  }
}

void Machine::MoveToPoint(double x, double y) {
  const double dx = x - state_.X;
  const double dy = y - state_.Y;
  motion_.MoveLength = std::sqrt(dx * dx + dy * dy);
  if (RoundHalfEven(motion_.MoveLength) == 0) return;
  BeginMotion(!state_.HighSpeed);
  sheet_.MoveTo(PixelOf(state_.X, state_.Y));
  motion_.StepIndex = 0;
  // The quotient can pass 1 by a rounding error when dy is tiny against dx.
  const double sine = std::clamp(dx / motion_.MoveLength, -1.0, 1.0);
  const double a = std::asin(sine) / std::numbers::pi * 180;
  SetHeading(dy > 0 ? 180 - a : a);
  if (path_) RecordStraightMove();
  if (state_.HighSpeed) {
    FinishStraightMove();
  } else {
    timers_.Start(TimerId::StraightMoveStep);
  }
}

void Machine::StepStraightMove() {
  // StepIndex is 32 bits; a move of more steps (2^31 - 1 ticks, weeks at the
  // fastest pace) takes its last step when the count is full.
  if (motion_.StepIndex < kMaxSteps) ++motion_.StepIndex;
  const double n = StepCount(motion_.MoveLength);
  const bool last = motion_.StepIndex >= n || motion_.StepIndex == kMaxSteps;
  const double done = last ? n : motion_.StepIndex;
  const double heading = Radians(state_.Heading);
  state_.X = motion_.OriginX + std::sin(heading) * motion_.MoveLength * done / n;
  state_.Y = motion_.OriginY - std::cos(heading) * motion_.MoveLength * done / n;
  CheckSheetBounds();
  events_.PoseChanged();
  if (state_.ToolOn) sheet_.LineTo(PixelOf(state_.X, state_.Y));
  if (last) {
    timers_.Stop(TimerId::StraightMoveStep);
    EndMotion();
  }
}

void Machine::FinishStraightMove() {
  const SineCosine heading = HeadingSineCosine();
  state_.X = motion_.OriginX + heading.sin * motion_.MoveLength;
  state_.Y = motion_.OriginY - heading.cos * motion_.MoveLength;
  if (state_.ToolOn) sheet_.LineTo(PixelOf(state_.X, state_.Y));
  EndMotionAtOnce(OutsideSheet(), true);
}

void Machine::SetArcPoint() {
  const SineCosine angle = SinCosOfDegrees(motion_.ArcAngle);
  state_.X = motion_.OriginX + angle.sin * motion_.RadiusX;
  state_.Y = motion_.OriginY - angle.cos * motion_.RadiusY;
}

void Machine::StartArc(std::int32_t radius_x, std::int32_t radius_y, std::int32_t start,
                       std::int32_t target) {
  BeginMotion(!state_.HighSpeed);
  motion_.ArcAngle = start;
  motion_.ArcTarget = target;
  motion_.RadiusX = radius_x;
  motion_.RadiusY = radius_y;
  SetArcPoint();
  sheet_.MoveTo(PixelOf(state_.X, state_.Y));
  if (path_) RecordArc();
  if (state_.HighSpeed) {
    FinishArc();
  } else {
    timers_.Start(TimerId::ArcStep);
  }
}

bool Machine::ArcStep(bool animated) {
  std::int64_t angle = std::int64_t{motion_.ArcAngle} + state_.RotationSense;
  // At the end of the 32-bit range a whole turn back keeps the same point.
  if (angle > kMaxSteps) angle -= 360;
  if (angle < std::numeric_limits<std::int32_t>::min()) angle += 360;
  motion_.ArcAngle = static_cast<std::int32_t>(angle);
  SetArcPoint();
  if (animated) {
    CheckSheetBounds();
    SetHeading(state_.RotationSense * 90.0 + motion_.ArcAngle);
    events_.PoseChanged();
  }
  if (state_.ToolOn) sheet_.LineTo(PixelOf(state_.X, state_.Y));
  return (std::int64_t{motion_.ArcAngle} - motion_.ArcTarget) % 360 == 0;
}

void Machine::StepArc() {
  const int steps = ArcStepsPerTick(motion_.RadiusX, motion_.RadiusY);
  for (int i = 0; i < steps; ++i) {
    if (!ArcStep(true)) continue;
    SetHeading(state_.RotationSense * 90.0 + motion_.ArcTarget);
    timers_.Stop(TimerId::ArcStep);
    EndMotion();
    return;
  }
}

void Machine::FinishArc() {
  // The end test is met within one turn, since RotationSense is +1 or -1.
  for (int i = 0; i < 360 && !ArcStep(false); ++i) {
  }
  // Only where the arc ends counts: nothing shows the steps between.
  const bool outside = OutsideSheet();
  SetHeading(state_.RotationSense * 90.0 + motion_.ArcTarget);
  EndMotionAtOnce(outside, false);
}

}  // namespace zx
