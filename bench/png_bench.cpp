// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/machine/sheet.h"
#include "png/png_writer.h"

namespace zx {
namespace {

// Encodes the sheet once per iteration and reports the file's size.
void TimeEncoding(benchmark::State& state, const Sheet& sheet) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = EncodePng(sheet);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

// Argument: how many concentric circles of width 3 are drawn (0: a blank sheet).
void BM_EncodePng(benchmark::State& state) {
  Sheet sheet;
  sheet.SetBrush(0x964F20);
  sheet.Fill();
  sheet.SetPen(0x00F0F0, 3);
  for (int r = 1; r <= state.range(0); ++r) {
    // A polygon of 64 sides stands in for a circle of radius 3r.
    for (int k = 0; k <= 64; ++k) {
      const double a = k * 6.283185307179586 / 64;
      const Pixel p{425 + static_cast<std::int64_t>(3 * r * std::cos(a)),
                    300 + static_cast<std::int64_t>(3 * r * std::sin(a))};
      if (k == 0)
        sheet.MoveTo(p);
      else
        sheet.LineTo(p);
    }
  }
  TimeEncoding(state, sheet);
}
BENCHMARK(BM_EncodePng)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The worst case for runs of one colour: no two neighbouring pixels alike,
// red and white along the diagonals.
void BM_EncodePngAlternating(benchmark::State& state) {
  Sheet sheet;
  sheet.SetPen(0x0000FF, 1);
  for (int k = 1; k < Sheet::kWidth + Sheet::kHeight; k += 2) {
    // From just above the sheet to just below it: the left-out end pixel is off the sheet.
    sheet.MoveTo({k + 1, -1});
    sheet.LineTo({k - Sheet::kHeight - 1, Sheet::kHeight + 1});
  }
  TimeEncoding(state, sheet);
}
BENCHMARK(BM_EncodePngAlternating)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx
