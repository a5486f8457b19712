// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/headless_machine.h"

#include <limits>

#include "core/session/program_clock.h"

namespace zx {

namespace {

// now + ms without overflow, however large the limit asked for.
std::int64_t LimitFrom(std::int64_t now, std::int64_t ms) {
  const std::int64_t most = std::numeric_limits<std::int64_t>::max();
  // Comparing with the room left avoids the overflowing sum: at now = 1000, an ms of the largest
  // int64 exceeds most - 1000, so the result is most.
  return ms > most - now ? most : now + ms;
}

void TickSession(void* session, TimerId id) {
  // The program clock with this face's own panel and editor (the session's
  // ports), so its lines reach them without a virtual call.
  if (id == TimerId::ProgramClock)
    static_cast<Session*>(session)->TickProgramClock<MemoryPanel, MemoryEditor>();
  else
    static_cast<Session*>(session)->OnTimer(id);
}

}  // namespace

// The session is built on references to panel, editor and clock, so the header must declare these
// three before it.
HeadlessMachine::HeadlessMachine(Settings settings)
    : session(panel, editor, clock, std::move(settings)) {
  clock.SetTickHandler(&TickSession, &session);
}

void HeadlessMachine::Restart() {
  // Assigned in place, so the session's ports stay bound to the same objects. The handler is set
  // again because the clock's state has just been replaced.
  panel = MemoryPanel();
  editor = MemoryEditor();
  clock = VirtualClock();
  clock.SetTickHandler(&TickSession, &session);
  session.Restart();
}

void HeadlessMachine::StartUp() {
  session.StartUp();
}

void HeadlessMachine::RB_PClick() {
  session.SelectProgramMode();
}

void HeadlessMachine::RB_DClick() {
  session.SelectDirectMode();
}

bool HeadlessMachine::EnterLine(std::string_view line) {
  if (!panel.entry_enabled) return false;
  panel.entry_text = line.substr(0, kEntryMaxLength);
  panel.entry_selected = false;
  session.E_DirektmodeKeyDown(13);
  return true;
}

namespace {

// Line breaks as the editor takes them: CR LF, a lone LF or a lone CR.
int CountBreaks(std::string_view text) {
  int breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // CR LF counts once, at its LF: "a\r\nb\r" has 2 breaks.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++breaks;
  }
  return breaks;
}

}  // namespace

void HeadlessMachine::TypeInEditor(std::string_view text) {
  if (text.empty()) return;
  session.RE_ProgrammKeyPress(static_cast<unsigned char>(text.front()));
  // Read after the key press, which may end a run, and before Type, because the positions and
  // removed breaks describe the old text.
  const std::string_view whole = editor.Text();
  const auto start = static_cast<std::size_t>(editor.SelectionStart());
  const std::string_view before = whole.substr(0, start);
  const std::size_t line_start = before.rfind('\n');
  // Lines count from 1, columns from 0: in "ab\ncd" with the selection at 4, line is 2 and column
  // 4 - 2 - 1 = 1.
  const int line = CountBreaks(before) + 1;
  const int column =
      static_cast<int>(line_start == std::string_view::npos ? start : start - line_start - 1);
  const int removed =
      CountBreaks(whole.substr(start, static_cast<std::size_t>(editor.SelectionLength())));
  editor.Type(text);
  session.TextEdited(line, column, removed, CountBreaks(text));
}

template <class Done>
bool HeadlessMachine::FireUntil(std::int64_t limit_ms, Done done) {
  // Fixed once, so limit_ms bounds the whole call and not each tick.
  const std::int64_t limit = LimitFrom(clock.Now(), limit_ms);
  if (!interrupt) {
    while (!done())
      if (!clock.FireNext(limit)) return false;
    return true;
  }
  // done() is asked first: a condition already met gives true without a tick, even if interrupt
  // would answer true.
  while (!done()) {
    if (interrupt()) return false;
    if (!clock.FireNext(limit)) return false;
  }
  return true;
}

bool HeadlessMachine::RunUntilReady(std::int64_t limit_ms) {
  return FireUntil(limit_ms, [this] { return session.Ready(); });
}

bool HeadlessMachine::RunUntilEntryReady(std::int64_t limit_ms) {
  return FireUntil(limit_ms, [this] { return session.Ready() && panel.entry_enabled; });
}

bool HeadlessMachine::RunProgram(std::int64_t limit_ms) {
  session.B_StartClick();
  return RunOn(limit_ms);
}

bool HeadlessMachine::RunOn(std::int64_t limit_ms) {
  // An inactive Timer2 means ended or paused alike; if it is inactive at the start, no tick fires.
  return FireUntil(limit_ms, [this] { return !clock.Active(TimerId::Timer2); });
}

}  // namespace zx
