#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include "machine/sheet.h"

namespace zx {
namespace {

void DrawLine(benchmark::State& state, Pixel from, Pixel to) {
  Sheet sheet;
  sheet.SetPen(kRed, static_cast<int>(state.range(0)));
  for (auto _ : state) {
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

}  // namespace
}  // namespace zx
