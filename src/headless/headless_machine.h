#pragma once
// A whole machine without a window: the engine with an in-memory panel and
// editor and a virtual clock.

#include <cstdint>
#include <string_view>

#include "engine.h"
#include "memory_editor.h"
#include "memory_panel.h"
#include "virtual_clock.h"

namespace zx {

class HeadlessMachine {
 public:
  explicit HeadlessMachine(Settings settings = {});
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  // What the window does when it first shows: reset, program mode.
  void StartUp();
  // The mode buttons, with the window's own steps done in memory.
  void RB_PClick();
  void RB_DClick();
  // Types `line` into the direct-mode entry and presses Enter.
  void EnterLine(std::string_view line);

  // Fires due ticks until the machine is ready again or `limit_ms` of virtual
  // time have passed; true when it is ready.
  bool RunUntilReady(std::int64_t limit_ms);
  // Presses Start and fires ticks until the run ends (the clock stops) or
  // `limit_ms` have passed; true when it ended.
  bool RunProgram(std::int64_t limit_ms);

  MemoryPanel panel;
  MemoryEditor editor;
  VirtualClock clock;
  Engine engine;
};

}  // namespace zx
