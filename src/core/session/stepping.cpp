// SPDX-License-Identifier: GPL-3.0-or-later
// Single steps, pauses, breakpoints and the variables panel's snapshot.

#include <algorithm>
#include <limits>

#include "core/session/program_clock.h"

namespace zx {

namespace {

// Decides where a run stops between two lines and how it goes on. Requests only leave a mark: a
// pending pause, a count of lines or a target line. EnterPause carries the pause out and uses up
// all three; Continue leads back to running, and Step and RunToLine build on it. The breakpoints
// stay ascending and without duplicates, as the binary searches need.
constexpr std::int32_t kMaxLine = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t Session::NextLine() const {
  // Stays at the limit, since adding 1 there would overflow.
  return position_.CurrentLine == kMaxLine ? kMaxLine : position_.CurrentLine + 1;
}

void Session::BeginRun() {
  run_ = RunState::kRunning;
  pause_when_ready_ = false;
  lines_until_pause_ = -1;
  run_to_line_ = 0;
  pass_breakpoint_ = false;
  // The count of lines run is never negative, so -1 marks no variable as changed.
  variable_changed_at_.fill(-1);
}

void Session::LeaveRun() {
  // Read before run_ is overwritten, so that the panel hears of the end of a pause only if there
  // was one.
  const bool was_paused = run_ == RunState::kPaused;
  run_ = RunState::kIdle;
  pause_when_ready_ = false;
  lines_until_pause_ = -1;
  run_to_line_ = 0;
  pass_breakpoint_ = false;
  if (was_paused) panel_.ShowPaused(false);
}

bool Session::StopsAtNextLine() const {
  const std::int32_t next = NextLine();
  return next == run_to_line_ || HasBreakpoint(next);
}

void Session::CountLineToPause() {
  if (run_ != RunState::kRunning) return;
  // With a count of 2, the first line leaves 1 and the second reaches 0, which becomes a pending
  // pause.
  if (lines_until_pause_ > 0 && --lines_until_pause_ == 0) {
    lines_until_pause_ = -1;
    pause_when_ready_ = true;
  }
  PauseIfDue();
}

void Session::PauseNowIfReady() {
  // While a line is still being evaluated the request stays pending; LineDone clears in_line_ and
  // tries again.
  if (pause_when_ready_ && ready_ && !in_line_ && run_ == RunState::kRunning) EnterPause();
}

bool Session::EndsProgram(std::int32_t line) {
  // The count is tested first, so no line past the end is read. The editor counts lines from 0,
  // the session from 1.
  return line > editor_.LineCount() || Trim(editor_.LineView(line - 1, line_buffer_)).empty();
}

void Session::EnterPause() {
  pause_when_ready_ = false;
  lines_until_pause_ = -1;
  run_to_line_ = 0;
  const std::int32_t next = NextLine();
  if (EndsProgram(next)) {
    // Nothing left to pause before: the clock's own end of the program.
    RunNextLine();
    return;
  }
  timers_.Stop(TimerId::ProgramClock);
  run_ = RunState::kPaused;
  const int index = next - 1;
  panel_.ShowRunningLine(Trim(editor_.LineView(index, line_buffer_)), next);
  editor_.Focus();
  // The selection covers the whole line, including the blanks trimmed from the display.
  editor_.Select(editor_.LineStart(index),
                 static_cast<int>(editor_.LineView(index, line_buffer_).size()));
  panel_.SetButtonEnabled(Button::B_Start, true);
  panel_.SetButtonEnabled(Button::B_Stop, true);
  panel_.ShowPaused(true);
}

void Session::Pause() {
  if (run_ != RunState::kRunning) return;
  pause_when_ready_ = true;
  PauseIfDue();
}

void Session::Continue() {
  if (run_ != RunState::kPaused) return;
  run_ = RunState::kRunning;
  // Without this the clock would stop again at the breakpoint it paused on. LineDone clears it, so
  // the same line pauses the run when next reached.
  pass_breakpoint_ = true;
  panel_.SetButtonEnabled(Button::B_Start, false);
  panel_.SetButtonEnabled(Button::B_Stop, true);
  panel_.ShowPaused(false);
  timers_.Start(TimerId::ProgramClock);
}

void Session::Step() {
  if (direct_mode_) return;
  switch (run_) {
    case RunState::kRunning:
      Pause();
      return;
    case RunState::kIdle:
      B_StartClick();
      break;
    case RunState::kPaused:
      Continue();
      break;
  }
  // The line runs now rather than one clock interval later; a machine still
  // busy (a countdown left from an earlier run) lets the clock run it.
  pass_breakpoint_ = true;
  // Set after the start, because BeginRun resets the count to -1.
  lines_until_pause_ = 1;
  if (ready_) TickProgramClock<Panel, ProgramEditor>();
}

// The count belongs to the current run: BeginRun and EnterPause both discard it.
void Session::PauseAfter(std::int64_t lines) {
  if (lines > 0) {
    lines_until_pause_ = lines;
    return;
  }
  Pause();
}

void Session::RunToLine(std::int32_t line) {
  if (direct_mode_) return;
  if (run_ == RunState::kIdle) B_StartClick();
  Continue();
  // Set last, because BeginRun clears the target. If the run is paused at this very line, the line
  // runs first and the pause comes when it is reached again.
  run_to_line_ = line;
}

bool Session::HasBreakpoint(std::int32_t line) const {
  return std::binary_search(breakpoints_.begin(), breakpoints_.end(), line);
}

void Session::ToggleBreakpoint(std::int32_t line) {
  if (line < 1) return;
  // One search serves both cases: it finds the line itself or the place where inserting it keeps
  // the order.
  const auto at = std::lower_bound(breakpoints_.begin(), breakpoints_.end(), line);
  if (at != breakpoints_.end() && *at == line) {
    breakpoints_.erase(at);
  } else {
    breakpoints_.insert(at, line);
  }
}

void Session::SetBreakpoints(std::vector<std::int32_t> lines) {
  std::erase_if(lines, [](std::int32_t line) { return line < 1; });
  // Sorting comes first because unique drops only neighbouring duplicates.
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  breakpoints_ = std::move(lines);
}

void Session::LinesInserted(std::int32_t at, std::int32_t count) {
  if (count <= 0) return;
  for (std::int32_t& line : breakpoints_)
    if (line >= at) line = line > kMaxLine - count ? kMaxLine : line + count;
  // Lines pushed against the limit may meet there.
  breakpoints_.erase(std::unique(breakpoints_.begin(), breakpoints_.end()), breakpoints_.end());
}

void Session::LinesRemoved(std::int32_t at, std::int32_t count) {
  if (count <= 0) return;
  const std::int64_t end = std::int64_t{at} + count;  // the first line kept below
  std::erase_if(breakpoints_, [&](std::int32_t line) { return line >= at && line < end; });
  for (std::int32_t& line : breakpoints_)
    if (line >= end) line -= count;
}

void Session::TextEdited(std::int32_t line, std::int32_t column, std::int32_t removed_breaks,
                         std::int32_t added_breaks) {
  const std::int32_t below = line == kMaxLine ? kMaxLine : line + 1;
  LinesRemoved(below, removed_breaks);
  LinesInserted(column == 0 ? line : below, added_breaks);
}

WatchSnapshot Session::Watch() const {
  WatchSnapshot watch;
  for (std::size_t i = 0; i < variables_.size(); ++i) {
    // ExecuteDecoded raises lines_run_ before a line's handler runs, so equal numbers mean the
    // latest line set the variable.
    const bool changed = variable_changed_at_[i] == lines_run_;
    if (variables_[i] != 0 || changed)
      watch.variables.push_back({static_cast<int>(i) + 1, variables_[i], changed});
  }
  for (std::int32_t i = 0; i < loop_stack_.Depth(); ++i)
    watch.loops.push_back({loop_stack_.At(i).Line, loop_stack_.At(i).Remaining});
  for (std::int32_t i = 0; i < call_stack_.Depth(); ++i) {
    const std::int32_t line = call_stack_.At(i).Line;
    watch.calls.push_back({line, std::string(Trim(editor_.Line(line - 1)))});
  }
  return watch;
}

}  // namespace zx
