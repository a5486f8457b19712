// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the session asks of the face around it. The Qt face implements these
// over real widgets and timers, the headless face in memory with a virtual clock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine/sheet.h"

namespace zx {

// The text displays and indicator letters below the sheet.
enum class Display { Led_X, Led_Y, Led_R, Led_W, Led_B, Led_L, L_Speed, L_DS, L_Profi };
inline constexpr int kDisplayCount = 9;

// What the status displays show (Led_X, Led_Y, Led_R, Led_W and the letters
// L_Speed, L_DS, L_Profi), before it is turned into their texts.
struct StatusValues {
  double X = 0;
  double Y = 0;
  double Heading = 0;
  std::int32_t RotationSense = 1;
  bool ToolOn = false;
  bool HighSpeed = false;
  bool ProfessionalMode = false;
  bool GermanUi = true;
};

enum class Button { B_Start, B_Stop };

// Why a reported line is faulty, or a hint about a silent mistake in a line
// that is not reported. Windows-1252 texts in the interface language.
struct LineNote {
  std::int32_t line = 0;  // the number the report lists (CurrentLine)
  bool hint = false;      // a hint never comes with a report
  std::string reason;
  std::string suggestion;  // empty where none can be told
};

// The most characters E_Direktmode holds, in both faces: the desktop field's
// own default. Longer pasted text is cut to it.
inline constexpr int kEntryMaxLength = 32767;

// The four timers of the machine, by what they drive; the faces' names for
// them (Timer1 to Timer4) are kept as aliases.
enum class TimerId {
  StraightMoveStep,  // Timer1: one step of a straight move
  ProgramClock,      // Timer2: hands the next program line over when the machine is ready
  ArcStep,           // Timer3: the steps of an arc
  WaitCountdown,     // Timer4: counts a wait down every 100 ms
  Timer1 = StraightMoveStep,
  Timer2 = ProgramClock,
  Timer3 = ArcStep,
  Timer4 = WaitCountdown,
};
inline constexpr int kTimerCount = 4;

class Panel {
 public:
  virtual ~Panel() = default;
  virtual void SetDisplayText(Display display, std::string_view text) = 0;
  // Sets the texts of the status displays from `values`, one after the other
  // (StatusText). A panel may keep the values and make the texts when read.
  virtual void ShowStatus(const StatusValues& values);
  // Led_B shows the program line `text` followed by 20 blanks, Led_L its
  // `number` (RunningLineNumber); the program clock's display of every line.
  virtual void ShowRunningLine(std::string_view text, std::int32_t number);
  virtual void SetErrorListColor(Color color) = 0;    // background of LB_Fehler
  virtual void SetToolSwatch(Color color) = 0;        // L_WF
  virtual void SetBackgroundSwatch(Color color) = 0;  // L_HF
  virtual void SetEntryEnabled(bool enabled) = 0;     // E_Direktmode
  virtual void FocusEntry() = 0;
  virtual std::string EntryText() const = 0;
  virtual void SelectEntryText() = 0;
  // The face shows the mode the session is in: its mode buttons (RB_P,
  // RB_D), and which of the entry and the program editor takes input and
  // holds the focus. The session decides; the face only shows.
  virtual void ShowMode(bool direct_mode) = 0;
  // The face shows its own captions in the interface language.
  virtual void ShowLanguage(bool german) = 0;
  virtual void SetButtonEnabled(Button button, bool enabled) = 0;
  virtual bool ButtonEnabled(Button button) const = 0;
  // Comes just before the report it explains (the entry of LB_Fehler or the
  // message box), or alone for a hint. A face may show it or not.
  virtual void ExplainLine(const LineNote& note) { static_cast<void>(note); }
  virtual void AppendError(const std::string& entry) = 0;  // LB_Fehler
  virtual void ClearErrors() = 0;
  virtual std::optional<std::string> SelectedErrorEntry() const = 0;
  // A run paused before a line, or went on or ended from a pause: the face
  // shows it without covering a display (the window: Start reads "Weiter").
  virtual void ShowPaused(bool /*paused*/) {}
  // A modal box with an OK button under the application title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The general error report: the same, with an error icon.
  virtual void ShowErrorReport(const std::string& text) = 0;
};

// The program text, lines separated by a two-character line break.
class ProgramEditor {
 public:
  virtual ~ProgramEditor() = default;
  virtual int LineCount() const = 0;
  virtual std::string Line(int index) const = 0;  // empty outside the text
  // The same text, in the editor's own storage or else in `buffer`; valid
  // until the next change of the text or of `buffer`.
  virtual std::string_view LineView(int index, std::string& buffer) const {
    buffer = Line(index);
    return buffer;
  }
  virtual void ReplaceLine(int index, const std::string& text) = 0;
  virtual void PlaceCaret(int position) = 0;
  virtual void Select(int position, int length) = 0;
  virtual void SetSelectionBold(bool bold) = 0;
  virtual void SetSelectionColor(Color color) = 0;
  virtual int CaretColumn() const = 0;
  virtual void Focus() = 0;
  // Where line `index` begins. Editors that index their lines answer faster.
  virtual int LineStart(int index) const {
    long long start = 0;
    for (int i = 0; i < index; ++i) start += static_cast<long long>(Line(i).size()) + 2;
    return start > 2147483647 ? 2147483647 : static_cast<int>(start);
  }
  // The program clock takes line `index` to run: the editor takes the
  // focus, and the line is written back as `text`, which is the line as it
  // stands trimmed (and may lie in the editor's own storage), after `indent`
  // blanks and selected up to the caret. Answers the selection's start and
  // length. Editors may do it in one step.
  struct Span {
    int start = 0;
    int length = 0;
  };
  virtual Span TakeRunningLine(int index, std::size_t indent, std::string_view text) {
    Focus();
    return WriteRunningLine(index, indent, text);
  }
  // The selection of the line run last gets the marks of how it ran.
  virtual void MarkRanLine(bool bold, Color color) {
    SetSelectionBold(bold);
    SetSelectionColor(color);
  }
  // A number that changes whenever the text does, so that what was read
  // from a line may be kept while it stays; 0 where the editor does not know.
  // Read before every program line, so it is a field, not a call.
  std::uint64_t TextVersion() const { return text_version_; }
  // The first line from the top that contains `text`, read as it stands now,
  // or -1. Editors that know which lines hold "+ " answer the search for a
  // procedure's label from those lines alone.
  virtual int FindLine(std::string_view text) const {
    std::string buffer;
    for (int i = 0, count = LineCount(); i < count; ++i)
      if (LineView(i, buffer).find(text) != std::string_view::npos) return i;
    return -1;
  }

 protected:
  // TakeRunningLine's writing back and selecting, as any editor can do it.
  Span WriteRunningLine(int index, std::size_t indent, std::string_view text) {
    std::string line(indent, ' ');
    line.append(text);
    ReplaceLine(index, line);
    const int length = CaretColumn();
    // The selection follows the line number, so a text rewritten during the
    // run (translation, an unindented procedure above) never shifts the marks.
    const int start = LineStart(index);
    Select(start, length);
    return {start, length};
  }
  // Editors that know when their text changes give each text a new number.
  void SetTextVersion(std::uint64_t version) { text_version_ = version; }

 private:
  std::uint64_t text_version_ = 0;
};

// Ticks arrive as calls of the session's OnTimer. As with a
// desktop timer, changing the interval of a running timer restarts it.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual void Start(TimerId id) = 0;
  virtual void Stop(TimerId id) = 0;
  virtual bool Active(TimerId id) const = 0;
  virtual void SetInterval(TimerId id, int ms) = 0;
  virtual int Interval(TimerId id) const = 0;
};

}  // namespace zx
