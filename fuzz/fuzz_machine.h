// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: one headless machine for every input,
// restarted before each (the sheet is allocated once), a budget of ticks and
// virtual time per input, the machine's invariants checked after every tick,
// and a snapshot of a run's outcome to compare two runs by.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_machine.h"

namespace zx::fuzz {

// Ends the process with a message; the fuzzer keeps the input that got here.
[[noreturn]] void Fail(const std::string& what);

// What must hold after every tick and every line, whatever the input.
void CheckInvariants(const HeadlessMachine& m);

// Everything a run leaves that a face shows, and the sheet.
struct Snapshot {
  MachineState state;
  bool ready = false;
  Color tool_color = 0, background = 0;
  int tool_width = 0;
  std::vector<std::string> displays, errors, messages, variables;
  std::string program;
  std::int64_t lines_run = 0, now = 0;
  std::vector<Color> pixels;

  void Take(const HeadlessMachine& m);
  // The first difference from `other`, or an empty text.
  std::string Difference(const Snapshot& other) const;
};

class FuzzMachine {
 public:
  // Per input: at most `max_ticks` timer ticks and `max_virtual_ms` of virtual time.
  FuzzMachine(std::int64_t max_ticks, std::int64_t max_virtual_ms);

  // The machine, restarted and started up as the window starts, with a fresh budget.
  HeadlessMachine& Fresh();
  HeadlessMachine& Machine() { return m_; }

  bool Spent() const { return ticks_ >= max_ticks_ || m_.clock.Now() >= max_virtual_ms_; }
  // Virtual time left in the budget.
  std::int64_t Left() const { return Spent() ? 0 : max_virtual_ms_ - m_.clock.Now(); }
  // Lets `ms` of virtual time pass (within the budget), firing the due ticks.
  void Pass(std::int64_t ms);
  // Fires due ticks (within the budget) until the entry takes keys: a user
  // types the next line then, during a wait too.
  void WaitForEntry();

 private:
  HeadlessMachine m_;
  std::int64_t ticks_ = 0;
  const std::int64_t max_ticks_;
  const std::int64_t max_virtual_ms_;
};

// FNV-1a of the input's bytes.
std::uint64_t Hash(std::string_view input);

// The input split at line feeds, as a file's or a terminal's lines.
std::vector<std::string_view> Lines(std::string_view input);

// Runs `run` on a fresh machine, and for every fourth input (picked by its
// bytes, so a replay picks the same) a second time with hints on, failing
// when the two outcomes differ: a run depends on nothing but its input, and
// hints never change it. The second run adds little coverage, so checking
// each input would halve the pace for little.
template <class Run>
void RunTwiceAlike(FuzzMachine& machine, std::string_view input, Run&& run) {
  static Snapshot first, second;
  run(machine.Fresh());
  if (Hash(input) % 4 != 0) return;
  first.Take(machine.Machine());
  machine.Fresh().session.SetHints(true);
  run(machine.Machine());
  second.Take(machine.Machine());
  const std::string difference = first.Difference(second);
  if (!difference.empty()) Fail("a second run of the same input differs: " + difference);
}

}  // namespace zx::fuzz
