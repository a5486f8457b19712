// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the machine shows, in German and English: its messages, the
// mode captions and the words of its displays. The window's own captions and
// hints are the window's (ui/window/window_texts.h).

#include <string>
#include <string_view>

namespace zx {

enum class MachineText {
  FaultyInput,      // the message box of a faulty direct-mode line
  ProgramEnded,     // Led_B when the program clock passes the last line
  ProgramStopped,   // Led_B after Stop
  RepeatTooDeep,    // a "wh" beyond 100 open loops
  LoopEndTooEarly,  // a "---" with no loop open
  CallTooDeep,      // a "pr" beyond 100 open calls
  ReturnTooEarly,   // a "+++" with no call open
  ProgramMode,      // the mode's name in Led_B, as the mode button says it
  DirectMode,
  ToolOn,  // Led_W
  ToolOff,
  HeadingLetter,  // the letter before the heading in Led_R
  Author,         // Led_B after "autor"
  // After the text of a v_ reference that is no number, in the general error
  // report; the runtime's own words, alike in both languages.
  NotAnInteger,
  Count
};

// The text in the interface language; Windows-1252 bytes, blanks included.
std::string_view MachineTextIn(MachineText text, bool german);

// Led_B after a change of mode or language: the mode's name, "-mode" and 12 blanks.
std::string ModeCaption(bool german, bool direct_mode);

}  // namespace zx
