// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/led_font.h"

#include <QString>
#include <array>

namespace zx::ui {

namespace {

using namespace seg;

// Turns one UTF-16 character into a 64-bit set of lit parts, which LedDisplay::paintEvent hands to
// DrawBars and DrawMarks to draw. Printable ASCII is read straight from a constant table, a few
// other signs have patterns written out by hand, and accented letters are put together from their
// base letter and a mark. What is left becomes either an empty cell or a question mark. Nothing
// here keeps state or knows about pixels, so a pattern serves both cell sizes, and changing a
// glyph means changing only its bits.
constexpr LedPattern kBox = A1 | A2 | B | C | D1 | D2 | E | F;
// G1 and G2 form the top edge, so the shape fills only the lower half of the cell. It holds none
// of the upper bars that LedGlyph tests for height, so a letter made of it alone, such as a or o,
// gets its umlaut dots low. Small b and d add an upright above it and count as tall.
constexpr LedPattern kLowerBox = G1 | G2 | C | D1 | D2 | E;  // lower-case letters sit here
// These bits light nothing by themselves: the painter bevels a corner only where a level and an
// upright bar are both lit. The two middle joints are left out, so a letter that is round at half
// height has to add RoundML or RoundMR itself.
constexpr LedPattern kRoundBox = RoundTL | RoundTR | RoundBL | RoundBR;

// Printable ASCII from blank (32) to tilde (126). Digits keep the square
// corners of a seven-segment display; round letters bevel theirs. A small g
// takes the capital's shape: drawn as a 9, "Programm" read "Pro9ramm".
constexpr std::array<LedPattern, 95> kAscii = {
    0,                                                                            // ' '
    I | DotLow,                                                                   // !
    F | I,                                                                        // "
    Hash,                                                                         // #
    A1 | A2 | F | G1 | G2 | C | D1 | D2 | I | L,                                  // $
    A1 | F | J | K | C | D2,                                                      // %
    A1 | H | I | G1 | E | D1 | M,                                                 // &
    Tick,                                                                         // '
    A2 | D2 | I | L | RoundTC | RoundBC,                                          // (
    A1 | D1 | I | L | RoundTC | RoundBC,                                          // )
    G1 | G2 | H | I | J | K | L | M,                                              // *
    G1 | G2 | I | L,                                                              // +
    Period | CommaTail,                                                           // ,
    G1 | G2,                                                                      // -
    Period,                                                                       // .
    J | K,                                                                        // /
    kBox,                                                                         // 0
    B | C | J,                                                                    // 1
    A1 | A2 | B | G1 | G2 | E | D1 | D2,                                          // 2
    A1 | A2 | B | C | D1 | D2 | G1 | G2,                                          // 3
    F | G1 | G2 | B | C,                                                          // 4
    A1 | A2 | F | G1 | G2 | C | D1 | D2,                                          // 5
    A1 | A2 | F | E | D1 | D2 | C | G1 | G2,                                      // 6
    A1 | A2 | B | C,                                                              // 7
    kBox | G1 | G2,                                                               // 8
    A1 | A2 | B | C | D1 | D2 | F | G1 | G2,                                      // 9
    DotHigh | DotLow,                                                             // :
    DotHigh | Period | CommaTail,                                                 // ;
    Less,                                                                         // <
    G1 | G2 | D1 | D2,                                                            // =
    Greater,                                                                      // >
    A1 | A2 | B | G2 | L | DotLow | RoundTL | RoundTR,                            // ?
    A1 | A2 | B | E | F | D1 | D2 | G2 | I,                                       // @
    A1 | A2 | B | C | E | F | G1 | G2 | RoundTL | RoundTR,                        // A
    kBox | G1 | G2 | RoundTR | RoundMR | RoundBR,                                 // B
    A1 | A2 | D1 | D2 | E | F | RoundTL | RoundBL,                                // C
    kBox | RoundTR | RoundBR,                                                     // D
    A1 | A2 | D1 | D2 | E | F | G1,                                               // E
    A1 | A2 | E | F | G1,                                                         // F
    A1 | A2 | C | D1 | D2 | E | F | G2 | RoundTL | RoundBL,                       // G
    B | C | E | F | G1 | G2,                                                      // H
    A1 | A2 | D1 | D2 | I | L,                                                    // I
    B | C | D1 | D2 | E | RoundBL | RoundBR,                                      // J
    E | F | G1 | J | M,                                                           // K
    D1 | D2 | E | F,                                                              // L
    B | C | E | F | H | J,                                                        // M
    B | C | E | F | H | M,                                                        // N
    kBox | kRoundBox,                                                             // O
    A1 | A2 | B | E | F | G1 | G2 | RoundTR | RoundMR,                            // P
    kBox | kRoundBox | M,                                                         // Q
    A1 | A2 | B | E | F | G1 | G2 | M | RoundTR | RoundMR,                        // R
    A1 | A2 | F | G1 | G2 | C | D1 | D2 | RoundTL | RoundML | RoundMR | RoundBR,  // S
    A1 | A2 | I | L,                                                              // T
    B | C | D1 | D2 | E | F | RoundBL | RoundBR,                                  // U
    VeeHigh,                                                                      // V
    B | C | E | F | K | M,                                                        // W
    H | J | K | M,                                                                // X
    H | J | L,                                                                    // Y
    A1 | A2 | D1 | D2 | J | K,                                                    // Z
    A2 | D2 | I | L,                                                              // [
    H | M,                                                                        // backslash
    A1 | D1 | I | L,                                                              // ]
    H | J,                                                                        // ^
    D1 | D2,                                                                      // _
    Accent,                                                                       // `
    kLowerBox | RoundML | RoundBL,                                                // a
    F | E | kLowerBox | RoundMR | RoundBR,                                        // b
    G1 | G2 | E | D1 | D2 | RoundML | RoundBL,                                    // c
    B | kLowerBox | RoundML | RoundBL,                                            // d
    A1 | A2 | B | F | G1 | G2 | E | D1 | D2 | RoundTL | RoundTR | RoundBL,        // e
    A2 | I | L | G1 | G2 | RoundTC,                                               // f
    A1 | A2 | C | D1 | D2 | E | F | G2 | RoundTL | RoundBL,                       // g
    F | E | G1 | G2 | C | RoundMR,                                                // h
    L | IDot,                                                                     // i
    L | D1 | IDot | RoundBC,                                                      // j
    I | L | J | M,                                                                // k
    I | L | D2 | RoundBC,                                                         // l
    E | G1 | G2 | C | L,                                                          // m
    E | G1 | G2 | C | RoundML | RoundMR,                                          // n
    kLowerBox | RoundML | RoundMR | RoundBL | RoundBR,                            // o
    A1 | A2 | B | E | F | G1 | G2,                                                // p
    A1 | A2 | B | C | F | G1 | G2 | RoundTL | RoundML,                            // q
    E | G1 | G2 | RoundML,                                                        // r
    A1 | A2 | F | G1 | G2 | C | D1 | D2 | RoundTL | RoundML | RoundMR | RoundBR,  // s
    I | L | G1 | G2 | D2 | RoundBC,                                               // t
    E | C | D1 | D2 | RoundBL | RoundBR,                                          // u
    VeeLow,                                                                       // v
    E | C | D1 | D2 | L,                                                          // w
    H | J | K | M,                                                                // x
    F | B | G1 | G2 | C | D1 | D2 | RoundML,                                      // y
    G1 | G2 | K | D1 | D2,                                                        // z
    A2 | D2 | I | L | G1 | RoundTC | RoundBC,                                     // {
    I | L,                                                                        // |
    A1 | D1 | I | L | G2 | RoundTC | RoundBC,                                     // }
    G1 | J,                                                                       // ~
};

// The combining form, which is what a decomposition holds after the base letter: U+00E4 splits
// into a (U+0061) and U+0308. The spacing diaeresis U+00A8 would never match there.
constexpr char16_t kDiaeresis = 0x0308;

}  // namespace

// The tests run from the most specific to the most general, and the first match returns. A new
// special sign therefore belongs in the switch, ahead of the decomposition and the fallback.
LedPattern LedGlyph(QChar c) {
  // This is a single UTF-16 unit, not a whole code point. A character outside the basic plane
  // arrives as two surrogates in two calls, and each half ends at the question mark, so it takes
  // two cells.
  const char16_t u = c.unicode();
  // The range check keeps the index within the 95 entries: blank gives 0, A (65) gives 33 and
  // tilde (126) gives 94. The table has no keys, so its entries must stay in code order; one left
  // out would shift the glyphs after it and leave a blank at the end.
  if (u >= 32 && u <= 126) return kAscii[u - 32];
  // None of these signs splits into an ASCII letter and a mark, so without a case here they would
  // come out as question marks.
  switch (u) {
    case 0x00DF:  // sharp s: a B open at the bottom left
      // Compared with a capital B, G1 and D1 stay dark. The joint at the middle right is left
      // square, while the top corners and the bottom right are bevelled.
      return A1 | A2 | B | E | F | G2 | C | D2 | RoundTL | RoundTR | RoundBR;
    case 0x00B0:  // degree
      // The four bars around the upper left quadrant, with square corners.
      return A1 | F | I | G1;
    case 0x20AC:  // euro
      // The pattern of a capital C, bevels included, with both middle bars added.
      return A1 | A2 | F | E | D1 | D2 | G1 | G2 | RoundTL | RoundBL;
    case 0x00B5:  // micro
      // The same bars as a small b; only the missing bevels tell them apart.
      return F | E | D1 | D2 | C | G1 | G2;
    default:
      break;
  }
  // Accented Latin letters: the base letter with dots or an accent mark.
  const QString parts = c.decomposition();
  // At least two parts are needed because the second one picks the mark below; a superscript two,
  // which decomposes to a plain 2, is turned away here. The limit of 128 keeps the base within
  // ASCII, so a Greek letter with an accent goes on to the question mark.
  if (parts.size() >= 2 && parts.at(0).unicode() < 128) {
    const QChar base = parts.at(0);
    // This call goes no deeper than one level, as an ASCII base is answered by the table.
    const LedPattern letter = LedGlyph(base);
    // Dots sit above the letter: over the box, or over a letter of the lower half.
    const bool tall = letter & (A1 | A2 | F | B | H | I | J);
    // One lit bar in the upper half is enough to make a letter tall. U has B and F, so its dots go
    // high, at y = -3 in a large cell; o has neither, so they go to y = 7, inside the cell. Small
    // e reaches the top row and gets high dots too. Any second part other than the diaeresis gives
    // the one Accent stroke, so acute and grave look alike.
    const LedPattern mark =
        parts.at(1).unicode() == kDiaeresis ? (tall ? UmlautHigh : UmlautLow) : Accent;
    // The base keeps its own marks: an i with diaeresis still shows IDot beside the two umlaut
    // dots.
    return letter | mark;
  }
  // An empty pattern still takes up a cell, since the painter moves on by the cell width whatever
  // is lit. The no-break space gets this far because its decomposition is a single blank, too
  // short for the branch above.
  if (u < 32 || (u >= 0x7F && u <= 0xA0)) return 0;  // controls and no-break space
  // A character without a glyph stays visible and keeps its place in the text. The index is 63 -
  // 32 = 31.
  return kAscii['?' - 32];
}

}  // namespace zx::ui
