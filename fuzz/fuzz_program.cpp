// SPDX-License-Identifier: GPL-3.0-or-later
// A whole program in the editor, started with Start and run in virtual time
// until it ends or the budget is spent, when Stop ends it.

#include <cstddef>
#include <cstdint>

#include "fuzz_machine.h"

using namespace zx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzMachine machine(1'000, 3'600'000);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::RunTwiceAlike(machine, input, [&](HeadlessMachine& m) {
    m.editor.SetText(input);
    if (!m.RunProgram(machine.Left())) {
      m.session.B_StopClick();
      const VirtualClock& c = m.clock;
      if (c.Active(TimerId::Timer1) || c.Active(TimerId::Timer2) || c.Active(TimerId::Timer3) ||
          !m.session.Ready() || !m.panel.ButtonEnabled(Button::B_Start) ||
          m.panel.ButtonEnabled(Button::B_Stop))
        fuzz::Fail("Stop left the run going");
    }
    fuzz::CheckInvariants(m);
  });
  return 0;
}
