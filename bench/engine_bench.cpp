// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation speed of short command lines.

#include <benchmark/benchmark.h>

#include "headless/headless_machine.h"

namespace zx {
namespace {

void BM_ExecuteLine(benchmark::State& state, const char* line) {
  HeadlessMachine m;
  m.StartUp();
  for (auto _ : state) m.session.ExecuteLine(line);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ExecuteLine, pen_color, "wf 10 20 30");
BENCHMARK_CAPTURE(BM_ExecuteLine, pen_width, "wb 5");
BENCHMARK_CAPTURE(BM_ExecuteLine, comment, "# a comment line");

// Program lines run by the clock, as zeichnix-run runs them: the lines of
// bench/zeichnix_run_lines.sh, tick by tick, with their marks and displays.
void BM_ProgramLine(benchmark::State& state) {
  HeadlessMachine m;
  m.StartUp();
  m.editor.SetText("bt 1\r\nwh 100000\r\nwh 30000\r\nvu 1 1\r\nvu 2 v_1\r\n---\r\n---\r\n");
  m.session.B_StartClick();
  const std::int64_t before = m.session.LinesRun();
  for (auto _ : state) m.clock.FireNext(m.clock.Now() + 1000);
  state.SetItemsProcessed(m.session.LinesRun() - before);
}
BENCHMARK(BM_ProgramLine);

}  // namespace
}  // namespace zx
