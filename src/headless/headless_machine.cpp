#include "headless_machine.h"

namespace zx {

HeadlessMachine::HeadlessMachine(Settings settings)
    : engine(panel, editor, clock, std::move(settings)) {
  clock.SetTickHandler([this](TimerId id) { engine.OnTimer(id); });
}

void HeadlessMachine::StartUp() {
  engine.ResetMachine();
  RB_PClick();
  panel.entry_enabled = false;
  panel.SetDisplayText(Display::Led_L, std::string(5, ' '));
}

void HeadlessMachine::RB_PClick() {
  panel.direct_mode = false;
  panel.entry_enabled = false;
  engine.EnterProgramMode();
  panel.SetDisplayText(Display::Led_B, ModeText(engine.GermanUi(), false));
}

void HeadlessMachine::RB_DClick() {
  panel.direct_mode = true;
  engine.EnterDirectMode();
  panel.entry_enabled = true;
  panel.entry_focused = true;
  panel.SetDisplayText(Display::Led_B, ModeText(engine.GermanUi(), true));
}

void HeadlessMachine::EnterLine(std::string_view line) {
  panel.entry_text = line;
  panel.entry_selected = false;
  engine.E_DirektmodeKeyDown(13);
}

bool HeadlessMachine::RunUntilReady(std::int64_t limit_ms) {
  const std::int64_t limit = clock.Now() + limit_ms;
  while (!engine.State().Ready)
    if (!clock.FireNext(limit)) return false;
  return true;
}

bool HeadlessMachine::RunProgram(std::int64_t limit_ms) {
  engine.B_StartClick();
  const std::int64_t limit = clock.Now() + limit_ms;
  while (clock.Active(TimerId::Timer2))
    if (!clock.FireNext(limit)) return false;
  return true;
}

}  // namespace zx
