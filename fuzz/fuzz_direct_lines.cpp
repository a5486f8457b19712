// SPDX-License-Identifier: GPL-3.0-or-later
// Direct-mode lines typed into the entry, one per input line, the way a user
// types them: a line is typed once the entry takes keys again, so during a
// wait too. A line that starts with byte 1 or 2 clicks RB_P or RB_D instead,
// and byte 3 followed by n lets n x 10 ms pass, so mode switches, waits and
// moves interleave as they can in the window.

#include <cstddef>
#include <cstdint>

#include "fuzz_machine.h"

using namespace zx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzMachine machine(20'000, 60'000);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::RunTwiceAlike(machine, input, [&](HeadlessMachine& m) {
    m.RB_DClick();
    for (std::string_view line : fuzz::Lines(input)) {
      if (machine.Spent()) break;
      const char first = line.empty() ? '\0' : line.front();
      if (first == '\x01') {
        if (m.session.DirectMode()) m.RB_PClick();
      } else if (first == '\x02') {
        if (!m.session.DirectMode()) m.RB_DClick();
      } else if (first == '\x03') {
        machine.Pass(10 * (line.size() > 1 ? static_cast<unsigned char>(line[1]) : 1));
      } else if (m.EnterLine(line)) {
        machine.WaitForEntry();
      } else if (m.session.DirectMode()) {
        fuzz::Fail("the entry of direct mode took no key while the machine was idle");
      }
      fuzz::CheckInvariants(m);
    }
  });
  return 0;
}
