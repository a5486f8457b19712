// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program clock's tick: the next program line, written once for every
// face. Session::OnTimer runs it through the ports themselves; a face whose
// panel and editor are of final types runs it with those types, so that a
// run's millions of lines reach them without a virtual call.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "core/session/session.h"

namespace zx {

template <class FacePanel, class FaceEditor>
void Session::TickProgramClock() {
  static_assert(std::is_base_of_v<Panel, FacePanel> &&
                std::is_base_of_v<ProgramEditor, FaceEditor>);
  // As Guarded does it, written out so that the line is run in place.
  try {
    if (!ready_) return;
    if (run_ == RunState::kRunning && PauseBeforeNextLine()) {
      EnterPause();
      return;
    }
    RunNextLine<FacePanel, FaceEditor>();
  } catch (const ConversionError& error) {
    ReportConversionError(error);
  }
}

template <class FacePanel, class FaceEditor>
void Session::RunNextLine() {
  // The session's own ports, as the face knows them.
  FacePanel& panel = static_cast<FacePanel&>(panel_);
  FaceEditor& editor = static_cast<FaceEditor&>(editor_);
  constexpr Color kGreen = 128 * 256;  // (0, 128, 0)

  position_.CurrentLine =
      position_.CurrentLine == INT32_MAX ? INT32_MAX : position_.CurrentLine + 1;
  const int index = position_.CurrentLine - 1;
  // A line decoded before, whose text has not changed since, is not read again.
  const std::uint64_t version = editor.TextVersion();
  DecodedLine* known = KnownProgramLine(index, version);
  const std::string_view text =
      known
          ? std::string_view(known->text.data() + known->lead, known->trimmed)
          : Trim(position_.CurrentLine > editor.LineCount() ? std::string_view()
                                                            : editor.LineView(index, line_buffer_));
  if (text.empty()) {
    EndProgram();
    return;
  }
  panel.ShowRunningLine(text, position_.CurrentLine);

  const std::size_t indent =
      static_cast<std::size_t>(2 * loop_stack_.Depth() * position_.IndentEnabled);
  const ProgramEditor::Span selected = editor.TakeRunningLine(index, indent, text);
  position_.LineOffset = selected.start + selected.length + 2;

  machine_.GetSheet().SetPaintingLine(position_.CurrentLine);
  in_line_ = true;
  try {
    // Read again only when taking it changed the text (its indent).
    ExecuteDecoded<FacePanel>(known && editor.TextVersion() == version ? *known
                                                                       : DecodeProgramLine(index));
  } catch (...) {
    // The conversion error ends the tick, but the line has run: a step stops after it.
    LineDone();
    throw;
  }
  editor.MarkRanLine(status_.IsComment, status_.Faulty || !status_.Recognized ? kRed : kGreen);
  LineDone();
}

}  // namespace zx
