// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole machine without a window: the session with an in-memory panel and
// editor and a virtual clock.

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/session/session.h"
#include "headless/memory_editor.h"
#include "headless/memory_panel.h"
#include "headless/virtual_clock.h"

namespace zx {

class HeadlessMachine {
 public:
  explicit HeadlessMachine(Settings settings = {});
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  // Back to a newly created machine (not yet started up), keeping the
  // sheet's memory and `interrupt`.
  void Restart();
  // The window's events, forwarded to the session as the window forwards them.
  void StartUp();  // the window is first shown
  void RB_PClick();
  void RB_DClick();
  // Types `line` into the direct-mode entry and presses Enter, as in the
  // window: a disabled entry takes no key (false, nothing runs), and a line
  // longer than the entry holds is cut to kEntryMaxLength characters.
  bool EnterLine(std::string_view line);

  // Types `text` into the program editor over its selection, as the keys
  // would: the first ends a run in progress or paused, then the text lands
  // and the breakpoints move with their lines.
  void TypeInEditor(std::string_view text);

  // Fires due ticks until the machine is ready again or `limit_ms` of virtual
  // time have passed; true when it is ready.
  bool RunUntilReady(std::int64_t limit_ms);
  // As RunUntilReady, and until the entry takes keys again: what a user
  // waits for before typing the next direct-mode line.
  bool RunUntilEntryReady(std::int64_t limit_ms);
  // Presses Start and fires ticks until the run ends or pauses (the clock
  // stops) or `limit_ms` have passed; true when it ended or paused.
  bool RunProgram(std::int64_t limit_ms);
  // The same for a run already started, or going on from a pause.
  bool RunOn(std::int64_t limit_ms);

  MemoryPanel panel;
  MemoryEditor editor;
  VirtualClock clock;
  Session session;
  // Asked before every tick that the loops above fire; when it answers true
  // they give up as at their limit. A bound of real time, for instance.
  std::function<bool()> interrupt;

 private:
  template <class Done>
  bool FireUntil(std::int64_t limit_ms, Done done);
};

}  // namespace zx
