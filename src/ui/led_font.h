#pragma once
// The LED character set: sixteen bar segments around a box split in four
// quadrants, plus a decimal point and a few dots and strokes of their own.

#include <QChar>
#include <cstdint>

namespace zx::ui {

namespace seg {
// Bars, clockwise from the top left, then the middle bars, the upper
// diagonals and centre bar, and the lower ones.
inline constexpr std::uint32_t A1 = 1u << 0, A2 = 1u << 1, B = 1u << 2, C = 1u << 3, D2 = 1u << 4,
                               D1 = 1u << 5, E = 1u << 6, F = 1u << 7, G1 = 1u << 8, G2 = 1u << 9,
                               H = 1u << 10, I = 1u << 11, J = 1u << 12, K = 1u << 13, L = 1u << 14,
                               M = 1u << 15;
inline constexpr std::uint32_t kBars = 0xFFFFu;
// The decimal point, drawn unlit like the bars.
inline constexpr std::uint32_t DP = 1u << 16;
// Lit-only marks: centre dots of the upper and lower half, umlaut dots above
// a capital or above a lower-half letter, an accent dot, and two chevrons.
inline constexpr std::uint32_t DotHigh = 1u << 17, DotLow = 1u << 18, UmlautHigh = 1u << 19,
                               UmlautLow = 1u << 20, Accent = 1u << 21, Less = 1u << 22,
                               Greater = 1u << 23;
}  // namespace seg

// The lit parts of a character; blanks and control characters light nothing.
std::uint32_t LedGlyph(QChar c);

}  // namespace zx::ui
