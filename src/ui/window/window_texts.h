// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own texts in both languages: the captions and hints of its
// controls, and what its menus, dialogs and boxes say. The machine's texts
// (messages, mode captions, the LEDs) are the core's.

#include <QString>
#include <span>

class QWidget;

namespace zx::ui {

struct TextPair {
  const char16_t* german;
  const char16_t* english;
};

inline QString InLanguage(const TextPair& texts, bool german) {
  return QString::fromUtf16(german ? texts.german : texts.english);
}

// Where a control shows its text.
enum class TextRole {
  Caption,  // a button's or a label's text
  Title,    // a frame's title
  Hint,     // the tooltip
};

struct ControlText {
  const char* control;  // the control's object name
  TextRole role;
  TextPair texts;
};

// Every caption and hint of the window's controls; a text alike in both
// languages is listed too, so this is where all of them are found.
std::span<const ControlText> ControlTexts();

// Sets each text of ControlTexts() on the named child of `window`.
void ShowControlTexts(QWidget* window, bool german);

enum class WindowText {
  HelpCaption,       // B_Hilfe while the help is hidden
  HelpShownCaption,  // and while it is shown
  HelpNotFound,
  Unsaved,      // the name of a program neither opened nor saved
  DrawingName,  // the drawing's file name while the program has none
  SaveDrawingMenu,
  CopyDrawingMenu,
  PrintDrawingMenu,
  SaveDrawingTitle,
  PngFilter,
  DrawingNotSaved,  // %1: the path
  ExportSvgMenu,
  ExportGcodeMenu,
  ExportSvgTitle,
  ExportGcodeTitle,
  SvgFilter,
  GcodeFilter,
  GcodeDialogTitle,
  GcodeProfileLabel,
  GcodeServo,
  GcodeZ,
  GcodeLaser,
  GcodeScaleLabel,
  GcodeFeedLabel,
  GcodeHatch,
  GcodeSpacingLabel,
  GcodeSpacingPen,  // the spacing 0: the pen's width
  GcodePerColor,
  PrinterNotStarted,
  PrintModuleMissing,  // %1: where it was looked for, or why it did not load
  LeaveTitle,
  LeaveQuestion,
  CannotOpen,       // %1: the path
  CannotCreate,     // %1: the path
  LinesShownCut,    // %1: the number of characters shown of a line
  TooManyLines,     // %1: the path, %2: the number of lines the window opens
  ContinueCaption,  // B_Start while a run is paused
  ContinueHint,
  StepMenu,  // the editor's menu
  PauseMenu,
  BreakpointMenu,
  RunToCursorMenu,
  VariablesMenu,  // also the variables window's title
  NothingSet,     // the variables window with nothing to show
  LoopRow,        // %1: the line of the loop, %2: the passes left
  CallRow,        // %1: the calling line's text, %2: its number
  Count
};

QString Text(WindowText text, bool german);

// The caption of a control as ControlTexts() gives it.
QString ControlTextOf(const char* control, bool german);

}  // namespace zx::ui
