// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LED character set: sixteen bar segments around a box split in four
// quadrants, bevels that cut the corners where a letter is round, and a few
// dots and strokes of their own.

#include <QChar>
#include <cstdint>

namespace zx::ui {

using LedPattern = std::uint64_t;

namespace seg {
// Bars, clockwise from the top left, then the middle bars, the upper
// diagonals and centre bar, and the lower ones.
inline constexpr LedPattern A1 = 1u << 0, A2 = 1u << 1, B = 1u << 2, C = 1u << 3, D2 = 1u << 4,
                            D1 = 1u << 5, E = 1u << 6, F = 1u << 7, G1 = 1u << 8, G2 = 1u << 9,
                            H = 1u << 10, I = 1u << 11, J = 1u << 12, K = 1u << 13, L = 1u << 14,
                            M = 1u << 15;
inline constexpr LedPattern kBars = 0xFFFFu;
// Bevelled joints: the outer corners (top, middle and bottom row, left and
// right) and the top and bottom of the centre bar. The bars that meet there
// are joined by a slanted stroke instead of a square corner: how O differs
// from 0, D from the box and ( from [.
inline constexpr LedPattern RoundTL = 1u << 16, RoundTR = 1u << 17, RoundML = 1u << 18,
                            RoundMR = 1u << 19, RoundBL = 1u << 20, RoundBR = 1u << 21,
                            RoundTC = 1u << 22, RoundBC = 1u << 23;
// Marks drawn lit only: a full stop, centre dots of the upper and lower half,
// umlaut dots above a capital or above a lower-half letter, an accent, an
// apostrophe, a comma's tail, two chevrons, a V of full and of half height,
// the two slanted crossings of #, and the dot of i and j.
inline constexpr LedPattern Period = 1ull << 32, DotHigh = 1ull << 33, DotLow = 1ull << 34,
                            UmlautHigh = 1ull << 35, UmlautLow = 1ull << 36, Accent = 1ull << 37,
                            Tick = 1ull << 38, CommaTail = 1ull << 39, Less = 1ull << 40,
                            Greater = 1ull << 41, VeeHigh = 1ull << 42, VeeLow = 1ull << 43,
                            Hash = 1ull << 44, IDot = 1ull << 45;
}  // namespace seg

// The lit parts of a character; blanks and control characters light nothing.
LedPattern LedGlyph(QChar c);

}  // namespace zx::ui
