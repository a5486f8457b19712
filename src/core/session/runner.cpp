// SPDX-License-Identifier: GPL-3.0-or-later
// The program clock: start, one line per tick, end, stop, abort, wait.

#include <string>

#include "core/language/reasons.h"
#include "core/session/program_clock.h"

namespace zx {

namespace {

constexpr Color kBlack = 0;
constexpr int kWholeText = 10'000'000;

}  // namespace

void Session::OnTimer(TimerId id) {
  if (id == TimerId::ProgramClock) {
    TickProgramClock<Panel, ProgramEditor>();
    return;
  }
  Guarded([&] {
    switch (id) {
      case TimerId::StraightMoveStep:
        machine_.StepStraightMove();
        break;
      case TimerId::ProgramClock:
        break;
      case TimerId::ArcStep:
        machine_.StepArc();
        break;
      case TimerId::WaitCountdown:
        CountDownWait();
        break;
    }
  });
}

void Session::B_StartClick() {
  // The Start button goes on with a paused run ("Weiter" in the window).
  if (run_ == RunState::kPaused) {
    Continue();
    return;
  }
  BeginRun();
  panel_.SetButtonEnabled(Button::B_Stop, true);
  panel_.SetButtonEnabled(Button::B_Start, false);
  position_.CurrentLine = 0;
  ResetHighlighting();
  position_.LineOffset = 0;
  loop_stack_.Clear();
  call_stack_.Clear();
  position_.IndentEnabled = 1;
  variables_.fill(0);
  editor_.Select(0, kWholeText);
  editor_.SetSelectionBold(true);
  panel_.ClearErrors();
  timers_.Start(TimerId::ProgramClock);
}

void Session::EndProgram() {
  LeaveRun();
  timers_.Stop(TimerId::ProgramClock);
  panel_.SetDisplayText(Display::Led_B, MachineTextIn(MachineText::ProgramEnded, german_ui_));
  panel_.SetButtonEnabled(Button::B_Start, true);
  panel_.SetButtonEnabled(Button::B_Stop, false);
  ResetHighlighting();
}

void Session::HaltProgram(const std::string& message) {
  LeaveRun();
  timers_.Stop(TimerId::ProgramClock);
  machine_.StopStepping();
  ready_ = true;
  panel_.SetButtonEnabled(Button::B_Stop, false);
  // Direct mode has nothing to start: a flow-control error typed there keeps Start off.
  panel_.SetButtonEnabled(Button::B_Start, !direct_mode_);
  panel_.SetDisplayText(Display::Led_B, message);
  ResetHighlighting();
}

void Session::ResetHighlighting() {
  editor_.Select(0, kWholeText);
  editor_.SetSelectionColor(kBlack);
  editor_.PlaceCaret(position_.LineOffset);
  editor_.SetSelectionBold(false);
}

void Session::B_StopClick() {
  HaltProgram(std::string(MachineTextIn(MachineText::ProgramStopped, german_ui_)));
}

void Session::RE_ProgrammKeyPress(int /*key*/) {
  // A paused run has Start enabled, and typing ends it like a running one.
  if (run_ != RunState::kPaused && panel_.ButtonEnabled(Button::B_Start)) return;
  timers_.Stop(TimerId::WaitCountdown);
  B_StopClick();
}

void Session::StartWait(std::int32_t tenths) {
  ready_ = false;
  wait_counter_ = tenths;
  timers_.Start(TimerId::WaitCountdown);
}

void Session::CountDownWait() {
  --wait_counter_;  // at most 20,000 when it starts; never near the 32-bit limit
  panel_.SetDisplayText(Display::Led_B, std::to_string(wait_counter_));
  if (wait_counter_ <= 0) {
    timers_.Stop(TimerId::WaitCountdown);
    // A countdown left over from a stopped run must not release the machine
    // in the middle of a move or arc that began since; that one ends itself.
    if (!timers_.Active(TimerId::StraightMoveStep) && !timers_.Active(TimerId::ArcStep)) {
      ready_ = true;
      PauseIfDue();
    }
  }
}

void Session::LB_FehlerDblClick() {
  if (direct_mode_) return;
  editor_.Focus();
  const std::optional<std::string> entry = panel_.SelectedErrorEntry();
  if (!entry) return;
  const std::int32_t line = ParseNumber(*entry).value_or(0);
  if (line < 1) return;
  editor_.ReplaceLine(line - 1, editor_.Line(line - 1));
}

void Session::FlowControlStop(MachineText message) {
  HaltProgram(std::string(MachineTextIn(message, german_ui_)));
  LineNote note = ExplainFlowStop(message, german_ui_);
  note.line = position_.CurrentLine;
  panel_.ExplainLine(note);
  panel_.AppendError(std::to_string(position_.CurrentLine));
}

void Session::StartUp() {
  ResetMachine();
  SelectProgramMode();
  panel_.SetDisplayText(Display::Led_L, std::string(5, ' '));
  ShowInterfaceTexts();
}

void Session::SelectProgramMode() {
  direct_mode_ = false;
  panel_.ShowMode(false);
  shown_.entry_enabled = false;
  panel_.SetButtonEnabled(Button::B_Start, true);
  ShowInterfaceTexts();
}

void Session::SelectDirectMode() {
  LeaveRun();
  direct_mode_ = true;
  machine_.StopStepping();
  timers_.Stop(TimerId::ProgramClock);
  // A wait goes on counting down, but no longer holds the machine.
  ready_ = true;
  panel_.SetButtonEnabled(Button::B_Stop, false);
  panel_.SetButtonEnabled(Button::B_Start, false);
  panel_.ShowMode(true);
  shown_.entry_enabled = true;
  ShowInterfaceTexts();
}

void Session::SelectLanguage(bool german) {
  german_ui_ = german;
  ShowInterfaceTexts();
  UpdateStatusDisplay();
}

void Session::ShowInterfaceTexts() {
  panel_.ShowLanguage(german_ui_);
  // The face's captions are new: the pause's sign with them.
  if (run_ == RunState::kPaused) panel_.ShowPaused(true);
  panel_.SetDisplayText(Display::Led_B, ModeCaption(german_ui_, direct_mode_));
}

}  // namespace zx
