// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated machine: where the tool is and how it draws, the sheet, and
// the stepping of straight moves and arcs. It knows no command, no panel and
// no editor; what its owner shows or decides about it goes out through
// MachineEvents.

#include <array>
#include <cstdint>

#include "core/machine/motion.h"
#include "core/machine/sheet.h"
#include "core/machine/tool_path.h"
#include "core/ports.h"

namespace zx {

// The tool's pose and settings.
struct MachineState {
  double X = 0;
  double Y = 0;
  double Heading = 90;  // degrees, 0 = up, clockwise, kept in 0..360
  std::int32_t RotationSense = 1;
  bool ToolOn = false;
  bool HighSpeed = false;
};

// The straight move or arc in progress.
struct Motion {
  double OriginX = 0;  // where a straight move began, or the arc's centre
  double OriginY = 0;
  double MoveLength = 0;
  std::int32_t StepIndex = 0;
  std::int32_t ArcAngle = 0;
  std::int32_t ArcTarget = 0;
  std::int32_t RadiusX = 0;
  std::int32_t RadiusY = 0;
};

inline constexpr int kDefaultStepMs = 3;

// What the machine tells its owner.
class MachineEvents {
 public:
  virtual ~MachineEvents() = default;
  virtual void ToolColorChanged(Color color) = 0;
  virtual void BackgroundColorChanged(Color color) = 0;
  // After each step: whether the tool is outside the sheet.
  virtual void SheetBoundsChecked(bool outside) = 0;
  // The tool moved or turned during a motion; the displays may follow.
  virtual void PoseChanged() = 0;
  // A move or arc begins (BeginMotion) and ends (EndMotion).
  virtual void MotionBegan() = 0;
  virtual void MotionEnded() = 0;
  // A move or arc done at once, at high speed: it began, the tool ended
  // `outside` the sheet or not, a straight move told its new pose, and it
  // ended. One call for the calls above, which a stepped motion makes step
  // by step; a run at high speed makes millions.
  virtual void MotionDoneAtOnce(bool outside, bool straight) {
    MotionBegan();
    SheetBoundsChecked(outside);
    if (straight) PoseChanged();
    MotionEnded();
  }
};

class Machine {
 public:
  // The machine steps its moves with the timers StraightMoveStep and ArcStep.
  Machine(Timers& timers, MachineEvents& events) : timers_(timers), events_(events) {}

  // Every field as newly created, without allocating the sheet again.
  void Restart();
  // The tool home, heading right, off, the colours and width of a new
  // drawing, no motion stepping, the default step interval.
  void Reset();

  void SwitchToolOn() { state_.ToolOn = true; }
  void SwitchToolOff() { state_.ToolOn = false; }
  void SetToolWidth(std::int32_t width);
  void SetToolColor(std::int32_t red, std::int32_t green, std::int32_t blue);
  // A negative red keeps the background colour and paints the sheet with it.
  void PaintBackground(std::int32_t red, std::int32_t green, std::int32_t blue);
  void FillArea(std::int32_t x, std::int32_t y);
  // The step interval in ms, or high speed for 0.
  void SetSpeed(std::int32_t value);
  void SetHeading(double heading) {
    // Most turns stay within 0..360 (NaN does not): those are kept as they are.
    if (heading >= 0 && heading <= 360) {
      state_.Heading = heading + 0.0;  // never -0
      return;
    }
    SetOtherHeading(heading);
  }
  void TurnLeft(double angle) { SetHeading(state_.Heading - angle); }
  void TurnRight(double angle) { SetHeading(state_.Heading + angle); }
  void CheckSheetBounds() { events_.SheetBoundsChecked(OutsideSheet()); }
  bool OutsideSheet() const {
    return state_.X < -0.5 || state_.X > 850.5 || state_.Y < -0.5 || state_.Y > 600.5;
  }
  // A round dot at the tool when it is on and wide; nothing when it is thin.
  void DrawDot();

  // --- Straight moves and arcs
  void MoveForward(double distance);
  void MoveBackward(double distance) { MoveForward(-distance); }
  void MoveToPoint(double x, double y);
  void StepStraightMove();  // a tick of the straight move's timer (Timer1Timer)
  void StartArc(std::int32_t radius_x, std::int32_t radius_y, std::int32_t start,
                std::int32_t target);
  void StepArc();  // a tick of the arc's timer (Timer3Timer)
  // Both stepping timers off; the motion stays where it is.
  void StopStepping();

  // Records every drawing command into `path` from now on (cleared in the
  // sheet's background), or nothing when null. Recording costs a test per
  // command, nothing per step.
  void RecordPath(ToolPath* path);
  ToolPath* RecordedPath() const { return path_; }
  // The program line (0 in direct mode) that the next drawing commands come from.
  void SetSourceLine(std::int32_t line) { source_line_ = line; }

  const MachineState& State() const { return state_; }
  MachineState& State() { return state_; }
  const Motion& CurrentMotion() const { return motion_; }
  const Sheet& GetSheet() const { return sheet_; }
  Sheet& GetSheet() { return sheet_; }
  Color ToolColor() const { return sheet_.PenColor(); }
  int ToolWidth() const { return sheet_.PenWidth(); }
  Color BackgroundColor() const { return sheet_.BrushColor(); }

 private:
  // sin and cos of the heading in radians, as std::sin and std::cos give
  // them; kept for the few headings a drawing mostly turns between. Inline
  // where moves are made (motion.cpp).
  [[gnu::always_inline]] inline SineCosine HeadingSineCosine() const;
  // HeadingSineCosine for a heading that is no whole degree of 0..360.
  SineCosine OtherHeadingSineCosine() const;
  void EndMotion();
  // The end of a motion done at once: one call tells all of it.
  void EndMotionAtOnce(bool outside, bool straight) {
    motion_entry_ = -1;
    events_.MotionDoneAtOnce(outside, straight);
  }
  // Where a motion begins; a stepped one tells its owner too.
  void BeginMotion(bool stepped) {
    if (stepped) events_.MotionBegan();
    motion_.OriginX = state_.X;
    motion_.OriginY = state_.Y;
  }
  // Inline in the moves that call it (motion.cpp): every move at high speed ends here.
  [[gnu::always_inline]] inline void FinishStraightMove();
  // SetHeading for a heading outside 0..360, or not finite.
  void SetOtherHeading(double heading);
  void FinishArc();
  // (X, Y) := the arc point at ArcAngle.
  void SetArcPoint();
  // One degree of the arc; true when it reached the target. Animated steps
  // also check the sheet's bounds, turn the heading and refresh the displays.
  bool ArcStep(bool animated);

  // The entry of a recorded motion, or none.
  void RecordStraightMove();
  void RecordArc();
  PathEntry NewEntry(PathEntry::Kind kind) const;

  Timers& timers_;
  MachineEvents& events_;
  ToolPath* path_ = nullptr;
  std::int32_t source_line_ = 0;
  std::ptrdiff_t motion_entry_ = -1;  // the recorded motion in progress
  MachineState state_;
  Motion motion_;
  Sheet sheet_;
  struct KnownSineCosine {
    bool known = false;
    std::uint64_t heading_bits = 0;
    SineCosine value;
  };
  mutable std::array<KnownSineCosine, 32> sine_cosine_{};
};

}  // namespace zx
