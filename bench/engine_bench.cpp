// Evaluation speed of short command lines.

#include <benchmark/benchmark.h>

#include "headless_machine.h"

namespace zx {
namespace {

void BM_ExecuteLine(benchmark::State& state, const char* line) {
  HeadlessMachine m;
  m.StartUp();
  for (auto _ : state) m.engine.ExecuteLine(line);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ExecuteLine, pen_color, "wf 10 20 30");
BENCHMARK_CAPTURE(BM_ExecuteLine, pen_width, "wb 5");
BENCHMARK_CAPTURE(BM_ExecuteLine, comment, "# a comment line");

}  // namespace
}  // namespace zx
