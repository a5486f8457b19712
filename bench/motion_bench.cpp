// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of drawing in high-speed mode and of one animated step.

#include <benchmark/benchmark.h>

#include "headless/headless_machine.h"

namespace zx {
namespace {

// 100 circles of radius 100, tool width 3, inside one call each: 36,000
// segments. Each circle starts from the middle of the sheet again, since a
// circle leaves the tool elsewhere and circles drawn one after the other
// would climb off the sheet and time the clipping instead.
void BM_HighSpeedCircles(benchmark::State& state) {
  HeadlessMachine m;
  m.StartUp();
  for (const char* line : {"vz 0", "we", "wb 3"}) m.session.ExecuteLine(line);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      m.session.ExecuteLine("sa 425 300");
      m.session.ExecuteLine("kr 100");
    }
  }
  const MachineState& s = m.session.State();
  if (s.X < 0 || s.X >= Sheet::kWidth || s.Y < 0 || s.Y >= Sheet::kHeight)
    state.SkipWithError("the circles left the sheet");
  state.SetItemsProcessed(state.iterations() * 36'000);
}
BENCHMARK(BM_HighSpeedCircles)->Unit(benchmark::kMillisecond);

// One Timer1 tick of a drawing move across the sheet: position, bounds check,
// status refresh and a segment of width 3.
void BM_AnimatedMoveStep(benchmark::State& state) {
  HeadlessMachine m;
  m.StartUp();
  for (const char* line : {"we", "wb 3", "sa 100 300"}) m.session.ExecuteLine(line);
  bool right = true;
  for (auto _ : state) {
    if (m.session.Ready()) {
      state.PauseTiming();
      m.session.machine().MoveToPoint(right ? 750 : 100, 300);
      right = !right;
      state.ResumeTiming();
    }
    m.session.OnTimer(TimerId::Timer1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimatedMoveStep);

// One Timer3 tick of a circle of radius 200, which takes one step per tick.
void BM_AnimatedArcStep(benchmark::State& state) {
  HeadlessMachine m;
  m.StartUp();
  for (const char* line : {"we", "wb 3", "sa 425 300"}) m.session.ExecuteLine(line);
  for (auto _ : state) {
    if (m.session.Ready()) {
      state.PauseTiming();
      m.session.machine().StartArc(200, 200, 0, 0);
      state.ResumeTiming();
    }
    m.session.OnTimer(TimerId::Timer3);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimatedArcStep);

}  // namespace
}  // namespace zx
