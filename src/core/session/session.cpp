// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/session.h"

namespace zx {

Session::Session(Panel& panel, ProgramEditor& editor, Timers& timers, Settings settings)
    : panel_(panel),
      editor_(editor),
      timers_(timers),
      settings_(std::move(settings)),
      machine_(timers, *this) {
  // The code is compared with the lowered argument, so it is kept lowered too.
  settings_.AccessCode = ToLowerAscii(settings_.AccessCode);
}

void Session::Restart() {
  machine_.Restart();
  ready_ = true;
  status_ = {};
  position_ = {};
  variables_.fill(0);
  german_ui_ = true;
  direct_mode_ = false;
  professional_mode_ = false;
  hints_ = false;
  english_keywords_ = {};
  german_keywords_ = {};
  lines_run_ = 0;
  loop_stack_.Clear();
  call_stack_.Clear();
  wait_counter_ = 0;
  run_ = RunState::kIdle;
  pause_when_ready_ = false;
  lines_until_pause_ = -1;
  run_to_line_ = 0;
  pass_breakpoint_ = false;
  in_line_ = false;
  in_handler_ = false;
  breakpoints_.clear();
  variable_changed_at_.fill(-1);
  decoded_at_.clear();
  shown_ = {};
}

void Session::ResetMachine() {
  machine_.Reset();
  SetCycleTime(100);
  UpdateStatusDisplay();
  panel_.SetErrorListColor(kWhite);
  shown_.list_color = kWhite;
  ready_ = true;
  LoadKeywordLists();
}

void Session::SetCycleTime(std::int32_t value) {
  if (value <= 0) value = 100;
  if (value > 2000) value = 2000;
  timers_.SetInterval(TimerId::ProgramClock, 10 * value);
}

void Session::ToolColorChanged(Color color) {
  panel_.SetToolSwatch(color);
}

void Session::BackgroundColorChanged(Color color) {
  panel_.SetBackgroundSwatch(color);
}

void Session::SheetBoundsChecked(bool outside) {
  const Color color = outside ? kRed : kWhite;
  if (shown_.list_color == color) return;
  shown_.list_color = color;
  panel_.SetErrorListColor(color);
}

void Session::ShowEntryEnabled(bool enabled) {
  if (shown_.entry_enabled == enabled) return;
  shown_.entry_enabled = enabled;
  panel_.SetEntryEnabled(enabled);
}

void Session::PoseChanged() {
  // A line refreshes them once its handler is done; nothing is shown between.
  if (!in_handler_) UpdateStatusDisplay();
}

void Session::MotionBegan() {
  ShowEntryEnabled(false);
  ready_ = false;
}

void Session::MotionDoneAtOnce(bool outside, bool straight) {
  // What the single calls do, in their order, without the calls.
  ShowEntryEnabled(false);
  SheetBoundsChecked(outside);
  if (straight) PoseChanged();
  MotionEnded();
}

void Session::MotionEnded() {
  // Direct mode takes the next line once the motion is done.
  if (direct_mode_) {
    ShowEntryEnabled(true);
    panel_.FocusEntry();
  }
  ready_ = true;
  PauseIfDue();
}

}  // namespace zx
