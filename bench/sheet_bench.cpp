// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/machine/sheet.h"

namespace zx {
namespace {

// The colour changes every time, so each line paints all of its pixels.
void DrawLine(benchmark::State& state, Pixel from, Pixel to) {
  Sheet sheet;
  const int width = static_cast<int>(state.range(0));
  Color colour = kRed;
  for (auto _ : state) {
    colour ^= kWhite;
    sheet.SetPen(colour, width);
    sheet.MoveTo(from);
    sheet.LineTo(to);
    benchmark::DoNotOptimize(sheet.Pixels().data());
    benchmark::ClobberMemory();
  }
  sheet.TakeChangedRect();
}

// Argument: pen width.
void BM_LineAcrossSheet(benchmark::State& state) {
  DrawLine(state, {0, 300}, {850, 300});
}
BENCHMARK(BM_LineAcrossSheet)->Arg(1)->Arg(3)->Arg(10);

void BM_DiagonalAcrossSheet(benchmark::State& state) {
  DrawLine(state, {0, 0}, {850, 600});
}
BENCHMARK(BM_DiagonalAcrossSheet)->Arg(1)->Arg(3)->Arg(10);

// Only (0, 0) lies on the sheet; clipping must keep this cheap.
void BM_LineToFarAway(benchmark::State& state) {
  DrawLine(state, {0, 0}, {2000000000, -2000000000});
}
BENCHMARK(BM_LineToFarAway)->Arg(1)->Arg(3);

// Both ends 2^50 away, crossing the whole sheet.
void BM_FarLineThroughSheet(benchmark::State& state) {
  constexpr std::int64_t kFar = std::int64_t{1} << 50;
  DrawLine(state, {425 - 3 * kFar, 300 - 2 * kFar}, {425 + 3 * kFar, 300 + 2 * kFar});
}
BENCHMARK(BM_FarLineThroughSheet)->Arg(1)->Arg(3);

// A pen standing still: an arc of radius 0 paints the same disc at every
// one of its steps, in the same colour.
void BM_WidePenStandingStill(benchmark::State& state) {
  Sheet sheet;
  sheet.SetPen(kRed, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sheet.MoveTo({425, 300});
    sheet.LineTo({425, 300});
    benchmark::ClobberMemory();
  }
  sheet.TakeChangedRect();
}
BENCHMARK(BM_WidePenStandingStill)->Arg(850)->Arg(40);

// The same disc, a new colour every time.
void BM_WideDot(benchmark::State& state) {
  DrawLine(state, {425, 300}, {425, 300});
}
BENCHMARK(BM_WideDot)->Arg(850)->Arg(40);

// One-degree steps of a circle of radius 60 drawn with a wide pen, each
// segment starting where the one before ended. Time per step.
void BM_WidePenArcSteps(benchmark::State& state) {
  Sheet sheet;
  sheet.SetPen(kRed, static_cast<int>(state.range(0)));
  std::vector<Pixel> points;
  for (int degree = 0; degree < 360; ++degree) {
    const double angle = degree / 180.0 * 3.141592653589793;
    points.push_back(
        {std::llround(425 + 60 * std::sin(angle)), std::llround(300 - 60 * std::cos(angle))});
  }
  sheet.MoveTo(points.back());
  std::size_t i = 0;
  for (auto _ : state) {
    sheet.LineTo(points[i]);
    i = (i + 1) % points.size();
    benchmark::ClobberMemory();
  }
  sheet.TakeChangedRect();
}
BENCHMARK(BM_WidePenArcSteps)->Arg(850)->Arg(40)->Arg(3);

// A new sheet painted once in the background colour, as a machine's start
// does: a fresh mapping every time, so its first touch is measured too.
void BM_NewSheet(benchmark::State& state) {
  for (auto _ : state) {
    Sheet sheet;
    sheet.SetBrush(kWhite);
    sheet.Fill();
    benchmark::DoNotOptimize(sheet.Pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NewSheet)->Unit(benchmark::kMicrosecond);

void BM_FloodFillEmptySheet(benchmark::State& state) {
  Sheet sheet;
  Color paper = kWhite, paint = kRed;
  sheet.SetBrush(paper);
  sheet.Fill();
  for (auto _ : state) {
    // Alternating the colours leaves the whole sheet fillable again each time.
    sheet.SetBrush(paint);
    sheet.FloodFill(425, 300, paper);
    std::swap(paper, paint);
    benchmark::ClobberMemory();
  }
  sheet.TakeChangedRect();
  state.SetItemsProcessed(state.iterations() * Sheet::kWidth * Sheet::kHeight);
}
BENCHMARK(BM_FloodFillEmptySheet)->Unit(benchmark::kMicrosecond);

// The floor for a whole-sheet fill: copying the sheet's bytes once.
void BM_CopySheet(benchmark::State& state) {
  const Sheet sheet;
  std::vector<Color> copy(sheet.Pixels().size());
  for (auto _ : state) {
    std::memcpy(copy.data(), sheet.Pixels().data(), copy.size() * sizeof(Color));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Sheet::kWidth * Sheet::kHeight);
}
BENCHMARK(BM_CopySheet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx
