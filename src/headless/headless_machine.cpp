// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/headless_machine.h"

#include <limits>

namespace zx {

namespace {

// now + ms without overflow, however large the limit asked for.
std::int64_t LimitFrom(std::int64_t now, std::int64_t ms) {
  const std::int64_t most = std::numeric_limits<std::int64_t>::max();
  return ms > most - now ? most : now + ms;
}

}  // namespace

HeadlessMachine::HeadlessMachine(Settings settings)
    : session(panel, editor, clock, std::move(settings)) {
  clock.SetTickHandler([this](TimerId id) { session.OnTimer(id); });
}

void HeadlessMachine::Restart() {
  panel = MemoryPanel();
  editor = MemoryEditor();
  clock = VirtualClock();
  clock.SetTickHandler([this](TimerId id) { session.OnTimer(id); });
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

bool HeadlessMachine::FireUntil(std::int64_t limit_ms, const std::function<bool()>& done) {
  const std::int64_t limit = LimitFrom(clock.Now(), limit_ms);
  while (!done()) {
    if (interrupt && interrupt()) return false;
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
  return FireUntil(limit_ms, [this] { return !clock.Active(TimerId::Timer2); });
}

}  // namespace zx
