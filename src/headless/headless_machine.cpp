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
    : engine(panel, editor, clock, std::move(settings)) {
  clock.SetTickHandler([this](TimerId id) { engine.OnTimer(id); });
}

void HeadlessMachine::Restart() {
  panel = MemoryPanel();
  editor = MemoryEditor();
  clock = VirtualClock();
  clock.SetTickHandler([this](TimerId id) { engine.OnTimer(id); });
  engine.Restart();
}

void HeadlessMachine::StartUp() {
  engine.StartUp();
}

void HeadlessMachine::RB_PClick() {
  engine.SelectProgramMode();
}

void HeadlessMachine::RB_DClick() {
  engine.SelectDirectMode();
}

bool HeadlessMachine::EnterLine(std::string_view line) {
  if (!panel.entry_enabled) return false;
  panel.entry_text = line.substr(0, kEntryMaxLength);
  panel.entry_selected = false;
  engine.E_DirektmodeKeyDown(13);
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
  return FireUntil(limit_ms, [this] { return engine.Ready(); });
}

bool HeadlessMachine::RunUntilEntryReady(std::int64_t limit_ms) {
  return FireUntil(limit_ms, [this] { return engine.Ready() && panel.entry_enabled; });
}

bool HeadlessMachine::RunProgram(std::int64_t limit_ms) {
  engine.B_StartClick();
  return FireUntil(limit_ms, [this] { return !clock.Active(TimerId::Timer2); });
}

}  // namespace zx
