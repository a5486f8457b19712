// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The session owns a run of the machine: the mode, the interface language,
// start-up, Start and Stop, the direct-mode entry, the program clock and the
// wait's countdown, and the interpreter's state (position, stacks,
// variables). The faces forward their events here and show what it tells
// them through the ports (core/ports.h); the machine itself is core/machine.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/language/commands.h"
#include "core/language/parse.h"
#include "core/machine/machine.h"
#include "core/machine/sheet.h"
#include "core/ports.h"
#include "core/session/machine_texts.h"

namespace zx {

struct LineStatus {
  bool Recognized = false;
  bool Faulty = false;
  bool IsComment = false;
};

struct ProgramPosition {
  std::int32_t CurrentLine = 0;
  std::int32_t LineOffset = 0;
  std::int32_t IndentEnabled = 1;
};

struct LoopFrame {
  std::int32_t Line = 0;
  std::int32_t Offset = 0;
  std::int32_t Remaining = 0;
};

struct CallFrame {
  std::int32_t Line = 0;
  std::int32_t Offset = 0;
};

inline constexpr int kStackFrames = 100;

// At most 100 frames; push raises the depth and writes the frame there.
template <class Frame>
class FrameStack {
 public:
  std::int32_t Depth() const { return depth_; }
  bool Empty() const { return depth_ == 0; }
  bool Full() const { return depth_ == kStackFrames; }
  void Clear() { depth_ = 0; }
  void Push(const Frame& frame) { frames_[static_cast<std::size_t>(depth_++)] = frame; }
  void Pop() { --depth_; }
  Frame& Top() { return frames_[static_cast<std::size_t>(depth_ - 1)]; }
  // Frame `i` from the bottom, 0 <= i < Depth().
  const Frame& At(std::int32_t i) const { return frames_[static_cast<std::size_t>(i)]; }
  const Frame& Top() const { return frames_[static_cast<std::size_t>(depth_ - 1)]; }

 private:
  std::array<Frame, kStackFrames> frames_{};
  std::int32_t depth_ = 0;
};

struct Settings {
  std::string AccessCode = "kwz";  // of the professional mode
};

// The one error that leaves a handler: a variable reference whose number
// does not convert. The message is Windows-1252, as every text of the core.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
};

inline constexpr int kVariableCount = 100;

// Where a program run stands. Paused means stopped before a line: the
// program clock is off, the line about to run is selected and shown in
// Led_B and Led_L, and both Start (to go on) and Stop are enabled.
enum class RunState { kIdle, kRunning, kPaused };

// What the variables panel shows, taken at once by Session::Watch().
struct WatchSnapshot {
  struct Variable {
    int number = 0;  // v_1 is 1
    std::int32_t value = 0;
    bool changed = false;  // by the line run last
    friend bool operator==(const Variable&, const Variable&) = default;
  };
  struct Loop {
    std::int32_t line = 0;       // of its "wh"
    std::int32_t remaining = 0;  // passes left, the one under way included
    friend bool operator==(const Loop&, const Loop&) = default;
  };
  struct Call {
    std::int32_t line = 0;  // of its "pr"
    std::string text;       // that line as it stands now, trimmed (Windows-1252)
    friend bool operator==(const Call&, const Call&) = default;
  };
  // The variables that are not 0, and those the last line changed (to 0
  // as well), by number; the open loops and calls, outermost first.
  std::vector<Variable> variables;
  std::vector<Loop> loops;
  std::vector<Call> calls;
  bool Empty() const { return variables.empty() && loops.empty() && calls.empty(); }
};
inline constexpr const char* kApplicationTitle = "Zeichnix 1.0";

class Session final : private MachineEvents {
 public:
  Session(Panel& panel, ProgramEditor& editor, Timers& timers, Settings settings = {});

  // Every field back as a newly created session has it, without allocating
  // the sheet again: for running many inputs one after the other.
  void Restart();

  // --- Event handlers: the entry points of the faces. None lets an error out;
  // a ConversionError is shown as the general error report.
  void E_DirektmodeKeyDown(int key);  // Enter (13) runs the entry's text
  void OnTimer(TimerId id);
  void B_StartClick();
  void B_StopClick();
  void RE_ProgrammKeyPress(int key);  // any key that types a character
  void LB_FehlerDblClick();
  // Hints about silent mistakes go to the panel (ExplainLine) while on; they
  // never change what runs. Off in a new session.
  void SetHints(bool on) { hints_ = on; }
  // Runs one line as the handlers do, catching the conversion error.
  void RunLineGuarded(std::string_view line);

  // --- Start-up, mode and interface language: decided here, shown by the faces.
  // What the window does when it is first shown (InitializeWindow): reset,
  // program mode, the texts of the interface language.
  void StartUp();
  // RB_PClick: Start enabled, the editor takes input.
  void SelectProgramMode();
  // RB_DClick: stepping timers and clock off, Ready, Start and Stop
  // disabled, the entry takes input.
  void SelectDirectMode();
  bool DirectMode() const { return direct_mode_; }
  // CB_SpracheClick: every text in `german` or English from now on.
  void SelectLanguage(bool german);
  // The face's captions and the mode in Led_B shown again, as after opening
  // or saving a program (ApplyLanguage).
  void ShowInterfaceTexts();

  // --- The machine and what the session adds to it
  // The machine's reset, the program clock's pace, Ready, the displays and
  // the keyword lists (ResetMachine).
  void ResetMachine();
  // The program clock's interval: 10 ms times `value`, 1 to 2000.
  void SetCycleTime(std::int32_t value);
  // FacePanel: the panel's own type, where the caller knows it (program_clock.h).
  template <class FacePanel = Panel>
  void UpdateStatusDisplay() {
    const MachineState& s = machine_.State();
    static_cast<FacePanel&>(panel_).ShowStatus({s.X, s.Y, s.Heading, s.RotationSense, s.ToolOn,
                                                s.HighSpeed, professional_mode_, german_ui_});
  }
  Machine& machine() { return machine_; }
  const Machine& machine() const { return machine_; }
  // Set while no move, arc or wait holds the machine; the program clock
  // runs the next line only then.
  bool Ready() const { return ready_; }

  // --- Program runner
  // The program clock's tick (Timer2Timer): the next line, once the machine
  // is ready. OnTimer(ProgramClock) runs it as TickProgramClock<Panel,
  // ProgramEditor>(); a face whose panel and editor are of final types
  // FacePanel and FaceEditor may run it with those (program_clock.h), so that
  // the millions of lines of a run reach them without a virtual call.
  template <class FacePanel, class FaceEditor>
  void TickProgramClock();
  // The wait's countdown (Timer4Timer), every 100 ms.
  void CountDownWait();
  void HaltProgram(const std::string& message);
  void ResetHighlighting();
  void StartWait(std::int32_t tenths);

  // --- Stepping, pausing and breakpoints. Line numbers count from 1, as
  // Led_L and LB_Fehler count. A pause always falls between two lines: a
  // move, arc or wait in progress runs to its end first. Where the next line
  // would end the program, the run ends instead of pausing. Stop, the switch
  // to direct mode and a key typed into the editor end a paused run as they
  // end a running one. The panel hears of pauses through Panel::ShowPaused.
  RunState Run() const { return run_; }
  bool IsPaused() const { return run_ == RunState::kPaused; }
  // The line the program clock runs next; while paused, the one about to run.
  std::int32_t NextLine() const;
  // F6: a running program pauses before its next line.
  void Pause();
  // F5, or Start while paused: goes on at the program clock's pace, the
  // next line one interval later. Breakpoints of the line paused at are passed.
  void Continue();
  // F10. Idle in program mode: starts the program and runs its first line at
  // once; paused: runs the next line at once. Either pauses again when the
  // line has run to its end. Running: as Pause. Direct mode: nothing.
  void Step();
  // Pauses once `lines` more program lines have run to their end (0: before
  // the next line), breakpoints still pausing on the way (zeichnix-run --steps).
  void PauseAfter(std::int64_t lines);
  // Ctrl+F10: runs (starting when idle, going on when paused) and pauses
  // before `line` when the run reaches it.
  void RunToLine(std::int32_t line);
  // Breakpoints: a run pauses before such a line each time it reaches it.
  // They belong to the session, not to the program file.
  void ToggleBreakpoint(std::int32_t line);
  bool HasBreakpoint(std::int32_t line) const;
  const std::vector<std::int32_t>& Breakpoints() const { return breakpoints_; }  // ascending
  void SetBreakpoints(std::vector<std::int32_t> lines);
  // Breakpoints follow their lines: `count` lines were inserted before line
  // `at` (line `at` and those below move down), or lines at..at+count-1 were
  // removed (their breakpoints go, the lines below move up).
  void LinesInserted(std::int32_t at, std::int32_t count);
  void LinesRemoved(std::int32_t at, std::int32_t count);
  // Both from one edit of the text: at `column` of `line` a text with
  // `removed_breaks` line breaks was replaced by one with `added_breaks`. A
  // line whose beginning was removed loses its breakpoint; the edited line
  // moves down only when the edit began at its column 0.
  void TextEdited(std::int32_t line, std::int32_t column, std::int32_t removed_breaks,
                  std::int32_t added_breaks);
  // For the variables panel, after any tick.
  WatchSnapshot Watch() const;

  // --- The stroke map: which program line last painted each pixel of the
  // sheet (moves, arcs, circles, dots, fills and "hf"). Kept only once asked
  // for, as the window and zeichnix-run --line-at ask; lines typed in direct
  // mode count as no line.
  void KeepStrokeMap() { machine_.GetSheet().KeepLineMap(); }
  std::optional<std::int32_t> LineAt(std::int64_t x, std::int64_t y) const {
    return machine_.GetSheet().LineAt(x, y);
  }

  // --- Keyword translation and text commands
  void TranslateKeywords(std::string_view source_list, std::string_view target_list);
  void ProgramToUpperCase();
  void ProgramToLowerCase();
  void ShowAuthor();

  // --- Language
  // Evaluates one line completely; throws ConversionError (see the handlers).
  void ExecuteLine(std::string_view line_text);

  // --- State, read by the faces and the tests
  const MachineState& State() const { return machine_.State(); }
  const Sheet& GetSheet() const { return machine_.GetSheet(); }
  Sheet& GetSheet() { return machine_.GetSheet(); }
  Color ToolColor() const { return machine_.ToolColor(); }
  int ToolWidth() const { return machine_.ToolWidth(); }
  Color BackgroundColor() const { return machine_.BackgroundColor(); }
  const LineStatus& Status() const { return status_; }
  const ProgramPosition& Position() const { return position_; }
  std::int32_t Variable(int number) const { return variables_.at(number - 1); }
  void SetVariable(int number, std::int32_t value) { variables_.at(number - 1) = value; }
  bool GermanUi() const { return german_ui_; }
  // The language to start in, before StartUp; CB_Sprache goes through SelectLanguage.
  void SetGermanUi(bool german) { german_ui_ = german; }
  bool ProfessionalMode() const { return professional_mode_; }
  std::string_view EnglishKeywords() const { return english_keywords_; }
  std::string_view GermanKeywords() const { return german_keywords_; }
  std::int64_t LinesRun() const { return lines_run_; }
  const FrameStack<LoopFrame>& LoopStack() const { return loop_stack_; }
  const FrameStack<CallFrame>& CallStack() const { return call_stack_; }
  std::int32_t WaitCounter() const { return wait_counter_; }

 private:
  // The handlers of the command table.
  friend struct CommandHandlers;

  template <class F>
  void Guarded(F&& handler);
  // The general error report of a conversion error.
  void ReportConversionError(const ConversionError& error);
  // A line decoded once: split and lowered, its command and what its
  // argument texts stand for, so that a line run again, as in a loop, is
  // not split and converted again.
  struct DecodedLine {
    enum class Argument : std::uint8_t { kNumber, kVariable, kNoSuchVariable, kNotANumber };
    bool used = false;
    bool constant = false;                // numbers only: the arguments are set once, here
    std::uint32_t lead = 0, trimmed = 0;  // where the text is, trimmed (short lines)
    std::uint64_t generation = 0;         // changes whenever the slot is decoded anew
    std::string text;
    ParsedLine parsed;
    CommandHandler handler = nullptr;  // the command's, or null
    // How the line stands before its arguments convert and its handler runs:
    // recognized as a command or comment, faulty for a command given the
    // wrong number of arguments.
    LineStatus status;
    bool may_hint = false;  // the text alone may earn a hint
    std::array<Argument, 4> kinds{};
    std::array<std::int32_t, 4> values{};  // the number, or the variable's number
  };
  DecodedLine& Decode(std::string_view line_text);
  // Program line `index` decoded, read from the editor only when its text
  // changed since it was decoded last.
  DecodedLine& DecodeProgramLine(int index);
  // The same, or null when the line is to be read (again).
  DecodedLine* KnownProgramLine(int index, std::uint64_t version) {
    if (decoded_at_.empty() || index < 0 || version == 0) return nullptr;
    const DecodedAt& at = decoded_at_[static_cast<std::size_t>(index) % kDecodedAtSlots];
    if (at.index != index || at.version != version || at.line->generation != at.generation)
      return nullptr;
    return at.line;
  }
  // Inline: every program line comes here, and mostly runs clean.
  template <class FacePanel = Panel>
  void ExecuteDecoded(DecodedLine& line) {
    const std::int32_t line_number = position_.CurrentLine;
    ++lines_run_;
    machine_.SetSourceLine(direct_mode_ ? 0 : line_number);
    if (line.constant) {
      status_ = line.status;
    } else {
      // A conversion error leaves the line's status as a new line has it.
      status_ = {};
      ConvertArguments(line);  // may find the line faulty
      status_.Recognized = line.status.Recognized;
      status_.IsComment = line.status.IsComment;
      status_.Faulty |= line.status.Faulty;
    }
    if (line.handler) {
      // A motion done at once refreshes the displays with the rest of the line, below.
      in_handler_ = true;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{in_handler_};
      line.handler(*this, line.parsed);
    }
    UpdateStatusDisplay<FacePanel>();
    if (status_.Faulty || !status_.Recognized)
      ReportFaultyLine(line_number, line.parsed);
    else if (hints_ && line.may_hint)
      HintAt(line_number, line.parsed);
  }
  // A hint for a line that ran clean, where one applies.
  void HintAt(std::int32_t line_number, const ParsedLine& line);
  // Arg1 to Arg4 of the line from its argument texts and the variables.
  void ConvertArguments(DecodedLine& line);
  std::int32_t ConvertArgument(const DecodedLine& line, std::size_t i, const std::string& text);
  void ReportFaultyLine(std::int32_t line_number, const ParsedLine& line);
  // A run begins (Start, F10, Ctrl+F10 when idle).
  void BeginRun();
  // Runs the next program line, as a tick of the program clock does once the
  // machine is ready (steps 2 to 11 of Timer2Timer).
  template <class FacePanel = Panel, class FaceEditor = ProgramEditor>
  [[gnu::always_inline]] inline void RunNextLine();
  // Whether the clock stops before the next line rather than run it. The
  // tests that a plain run needs are inline: they stand in every tick.
  bool PauseBeforeNextLine() const {
    return pause_when_ready_ ||
           (!pass_breakpoint_ && (run_to_line_ != 0 || !breakpoints_.empty()) && StopsAtNextLine());
  }
  bool StopsAtNextLine() const;
  // The run pauses before the next line, or ends where that line ends it.
  void EnterPause();
  // A pause asked for takes effect once the machine is ready.
  void PauseIfDue() {
    if (pause_when_ready_) PauseNowIfReady();
  }
  void PauseNowIfReady();
  // After a program line: a step or a count of lines may pause the run.
  void LineDone() {
    in_line_ = false;
    pass_breakpoint_ = false;
    if (pause_when_ready_ || lines_until_pause_ > 0) CountLineToPause();
  }
  void CountLineToPause();
  void LeaveRun();
  // A line that ends the program: past the last line, or empty when trimmed.
  bool EndsProgram(std::int32_t line);
  void VariableChanged(std::size_t index) { variable_changed_at_[index] = lines_run_; }
  void EndProgram();
  // The "---"/"+++" errors and full stacks: stop the run and list the line.
  void FlowControlStop(MachineText message);
  // What the machine tells: shown on the panel, and Ready.
  void ToolColorChanged(Color color) override;
  void BackgroundColorChanged(Color color) override;
  void SheetBoundsChecked(bool outside) override;
  void PoseChanged() override;
  void MotionBegan() override;
  void MotionEnded() override;
  void MotionDoneAtOnce(bool outside, bool straight) override;
  // The entry enabled or not on the panel, told only when that changes.
  void ShowEntryEnabled(bool enabled);

  // The keyword lists of "eng" and "deu", which the reset sets.
  void LoadKeywordLists();

  Panel& panel_;
  ProgramEditor& editor_;
  Timers& timers_;
  Settings settings_;

  Machine machine_;
  bool ready_ = true;
  LineStatus status_;
  ProgramPosition position_;
  std::array<std::int32_t, kVariableCount> variables_{};
  bool german_ui_ = true;
  bool direct_mode_ = false;  // RB_D rather than RB_P
  bool professional_mode_ = false;
  bool hints_ = false;
  std::string_view english_keywords_;
  std::string_view german_keywords_;
  std::int64_t lines_run_ = 0;
  FrameStack<LoopFrame> loop_stack_;
  FrameStack<CallFrame> call_stack_;
  std::int32_t wait_counter_ = 0;
  // What the panel shows of the entry and the error list's colour, as the
  // session last told it (ShowMode enables the entry in direct mode only):
  // a run at high speed moves millions of times, and each move would tell
  // the panel the same again. None before the session first tells.
  struct Shown {
    std::optional<bool> entry_enabled;
    std::optional<Color> list_color;
  } shown_;

  RunState run_ = RunState::kIdle;
  bool pause_when_ready_ = false;
  std::int64_t lines_until_pause_ = -1;  // none asked for
  std::int32_t run_to_line_ = 0;         // none
  bool pass_breakpoint_ = false;         // of the line paused at, when going on
  bool in_line_ = false;                 // a program line is being evaluated
  bool in_handler_ = false;              // a command's handler is running
  std::vector<std::int32_t> breakpoints_;
  // LinesRun() when each variable was last set by a line; -1 for never.
  std::array<std::int64_t, kVariableCount> variable_changed_at_ = [] {
    std::array<std::int64_t, kVariableCount> never;
    never.fill(-1);
    return never;
  }();

  // Reused from line to line, so that running a line allocates nothing. No
  // command block evaluates another line, so a decoded line stays as it is
  // while its block runs.
  std::vector<DecodedLine> decoded_;  // the short lines, by a hash of their text
  DecodedLine decoded_long_;          // a longer line, decoded every time
  std::uint64_t decodes_ = 0;
  // Which decoded line a program line was, while the editor's text version stays.
  struct DecodedAt {
    std::uint64_t version = 0;  // none
    int index = 0;
    DecodedLine* line = nullptr;
    std::uint64_t generation = 0;
  };
  static constexpr std::size_t kDecodedAtSlots = 1024;
  std::vector<DecodedAt> decoded_at_;  // by line index, direct-mapped
  std::string line_buffer_;
};

template <class F>
void Session::Guarded(F&& handler) {
  try {
    handler();
  } catch (const ConversionError& error) {
    ReportConversionError(error);
  }
}

}  // namespace zx
