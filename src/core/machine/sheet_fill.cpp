// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's flood fill: spans of one colour, searched and painted a vector
// of pixels at a time.
#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/machine/sheet.h"
#include "core/machine/tool_path.h"

namespace zx {

namespace {

// The first i in [from, to) where p[i] == c is `want`, or `to`. Fills cross
// long runs of one colour, so four pixels are compared at a time.
template <bool want>
int FindInRow(const Color* p, int from, int to, Color c) {
  int i = from;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(c);
  const int none = want ? 0 : 0xFFFF;  // the mask while no pixel is found
  // Sixteen pixels a step while none is found, then four to say where.
  for (; i + 16 <= to; i += 16) {
    auto load = [&](int k) {
      return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k)), v);
    };
    const __m128i a = load(0), b = load(4), c2 = load(8), d = load(12);
    const __m128i any = want ? _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c2, d))
                             : _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c2, d));
    if (_mm_movemask_epi8(any) != none) break;
  }
  for (; i + 4 <= to; i += 4) {
    const int mask = _mm_movemask_epi8(
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), v));
    if (mask != none) return i + __builtin_ctz(static_cast<unsigned>(want ? mask : ~mask)) / 4;
  }
#endif
  while (i < to && (p[i] == c) != want) ++i;
  return i;
}

// Paints p[from..to) in colour c; a vector store for four pixels, four at a time.
void PaintRow(Color* p, int from, int to, Color c) {
  int i = from;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(c);
  for (; i + 16 <= to; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 12), v);
  }
  for (; i + 4 <= to; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
  for (; i < to; ++i) p[i] = c;
}

}  // namespace

// Span fill: a popped span of `target` pixels grows to its whole run in the
// row, which is painted; each run of `target` in the rows above and below,
// within the painted run, becomes a span of its own. A span is only checked
// at its first pixel: a fill that reached any of it took the whole run. The
// row a span came from is painted below its parent's run already, so only
// the ends beyond that run are searched there.
void Sheet::FloodFill(std::int64_t x, std::int64_t y, Color target, std::vector<FillRun>* runs) {
  if (brush_ == target) return;  // painted pixels would still match: never ends
  if (PixelAt(x, y) != target) return;
  EndSoleColor();
  ForgetInkedRuns();
  auto row_of = [this](int row) {
    return pixels_.data() + static_cast<std::ptrdiff_t>(row) * kWidth;
  };
  struct Seed {
    int x0, x1, y;  // x0..x1 of row y, all `target` when pushed
    int from_y;     // the row of the run that found it, painted over from_x0..from_x1
    int from_x0, from_x1;
  };
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  const int sx = static_cast<int>(x), sy = static_cast<int>(y);
  std::vector<Seed> seeds{{sx, sx, sy, -1, 0, -1}};
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    Color* line = row_of(seed.y);
    if (line[seed.x0] != target) continue;
    int l = seed.x0;
    while (l > 0 && line[l - 1] == target) --l;
    const int r = FindInRow<false>(line, seed.x1 + 1, kWidth, target) - 1;
    PaintRow(line, l, r + 1, brush_);
    if (KeepsLineMap())
      PaintRow(line_map_.data() + static_cast<std::ptrdiff_t>(seed.y) * kWidth, l, r + 1,
               painting_line_);
    if (runs) runs->push_back({seed.y, l, r});
    left = std::min(left, l);
    right = std::max(right, r);
    top = std::min(top, seed.y);
    bottom = std::max(bottom, seed.y);
    for (int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      // Where the parent's run lay, no `target` is left: from..to and on
      // from a..b, left to right as a search of l..r finds them.
      int from = l, to = r, a = 1, b = 0;
      if (ny == seed.from_y) {
        to = std::min(r, seed.from_x0 - 1);
        a = std::max(l, seed.from_x1 + 1);
        b = r;
      }
      const Color* next = row_of(ny);
      for (int pass = 0; pass < 2; ++pass, from = a, to = b) {
        if (from > to) continue;
        for (int i = FindInRow<true>(next, from, to + 1, target); i <= to;) {
          const int end = FindInRow<false>(next, i + 1, to + 1, target);
          seeds.push_back({i, end - 1, ny, seed.y, l, r});
          i = end > to ? end : FindInRow<true>(next, end + 1, to + 1, target);
        }
      }
    }
  }
  MarkChanged(left, top, right + 1, bottom + 1);
}

}  // namespace zx
