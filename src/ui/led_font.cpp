/*
 * Turns one UTF-16 unit into a bit set of the LED parts to light. Printable ASCII is read from a
 * table, a few symbols have patterns of their own, and accented letters are built from their base
 * letter's pattern plus a mark. The code keeps no state. LedDisplay::paintEvent draws the returned
 * bits lit and the absent bars and decimal point unlit, so changing a pattern changes both layers
 * of the picture.
 */
#include "led_font.h"

#include <QString>
#include <array>

namespace zx::ui {

namespace {

using namespace seg;

// The full ring without middle bars. The letter O is this ring alone; zero adds the J and K
// stroke, eight the middle bars and Q the M diagonal, which keeps the four apart.
constexpr std::uint32_t kOuter = A1 | A2 | B | C | D1 | D2 | E | F;
// The middle bars close this ring at the top. The letter o is the ring alone, b adds the upper
// left bar F and d the upper right bar B.
constexpr std::uint32_t kLowerBox = G1 | G2 | C | D1 | D2 | E;  // lower-case letters sit here

// Printable ASCII from blank (32) to tilde (126).
constexpr std::array<std::uint32_t, 95> kAscii = {
    0,                                            // ' '
    I | DotLow,                                   // !
    F | I,                                        // "
    B | C | D1 | D2 | G1 | G2 | I | L,            // #
    A1 | A2 | F | G1 | G2 | C | D1 | D2 | I | L,  // $
    A1 | F | J | K | C | D2,                      // %
    A1 | H | I | G1 | E | D1 | M,                 // &
    I,                                            // '
    J | M,                                        // (
    H | K,                                        // )
    G1 | G2 | H | I | J | K | L | M,              // *
    G1 | G2 | I | L,                              // +
    K,                                            // ,
    G1 | G2,                                      // -
    DP,                                           // .
    J | K,                                        // /
    kOuter | J | K,                               // 0
    B | C | J,                                    // 1
    A1 | A2 | B | G1 | G2 | E | D1 | D2,          // 2
    A1 | A2 | B | C | D1 | D2 | G2,               // 3
    F | G1 | G2 | B | C,                          // 4
    A1 | A2 | F | G1 | M | D1 | D2,               // 5
    A1 | A2 | F | E | D1 | D2 | C | G1 | G2,      // 6
    A1 | A2 | B | C,                              // 7
    kOuter | G1 | G2,                             // 8
    A1 | A2 | B | C | D1 | D2 | F | G1 | G2,      // 9
    DotHigh | DotLow,                             // :
    DotHigh | K,                                  // ;
    Less,                                         // <
    G1 | G2 | D1 | D2,                            // =
    Greater,                                      // >
    A1 | A2 | B | G2 | DotLow,                    // ?
    A1 | A2 | B | E | F | D1 | D2 | G2 | I,       // @
    A1 | A2 | B | C | E | F | G1 | G2,            // A
    A1 | A2 | B | C | D1 | D2 | G2 | I | L,       // B
    A1 | A2 | D1 | D2 | E | F,                    // C
    A1 | A2 | B | C | D1 | D2 | I | L,            // D
    A1 | A2 | D1 | D2 | E | F | G1,               // E
    A1 | A2 | E | F | G1,                         // F
    A1 | A2 | C | D1 | D2 | E | F | G2,           // G
    B | C | E | F | G1 | G2,                      // H
    A1 | A2 | D1 | D2 | I | L,                    // I
    B | C | D1 | D2 | E,                          // J
    E | F | G1 | J | M,                           // K
    D1 | D2 | E | F,                              // L
    B | C | E | F | H | J,                        // M
    B | C | E | F | H | M,                        // N
    kOuter,                                       // O
    A1 | A2 | B | E | F | G1 | G2,                // P
    kOuter | M,                                   // Q
    A1 | A2 | B | E | F | G1 | G2 | M,            // R
    A1 | A2 | F | G1 | G2 | C | D1 | D2,          // S
    A1 | A2 | I | L,                              // T
    B | C | D1 | D2 | E | F,                      // U
    E | F | K | J,                                // V
    B | C | E | F | K | M,                        // W
    H | J | K | M,                                // X
    H | J | L,                                    // Y
    A1 | A2 | D1 | D2 | J | K,                    // Z
    A2 | D2 | I | L,                              // [
    H | M,                                        // backslash
    A1 | D1 | I | L,                              // ]
    K | M,                                        // ^
    D1 | D2,                                      // _
    H,                                            // `
    D1 | D2 | E | G1 | L,                         // a
    F | E | kLowerBox,                            // b
    G1 | G2 | E | D1 | D2,                        // c
    B | kLowerBox,                                // d
    G1 | E | D1 | D2 | K,                         // e
    A2 | I | L | G1 | G2,                         // f
    A2 | B | C | D1 | D2 | G2 | I,                // g
    F | E | G1 | G2 | C,                          // h
    L | DotHigh,                                  // i
    L | D1 | DotHigh,                             // j
    I | L | J | M,                                // k
    I | L | D2,                                   // l
    E | G1 | G2 | C | L,                          // m
    E | G1 | G2 | C,                              // n
    kLowerBox,                                    // o
    A1 | F | I | G1 | E,                          // p
    A2 | B | I | G2 | C,                          // q
    E | G1,                                       // r
    A1 | A2 | F | G1 | G2 | C | D1 | D2,          // s
    I | L | G1 | G2 | D2,                         // t
    E | D1 | D2 | C,                              // u
    E | K,                                        // v
    E | D1 | D2 | C | L,                          // w
    H | J | K | M,                                // x
    F | B | G1 | G2 | C | D1 | D2,                // y
    G1 | G2 | K | D1 | D2,                        // z
    A2 | D2 | I | L | G1,                         // {
    I | L,                                        // |
    A1 | D1 | I | L | G2,                         // }
    G1 | J,                                       // ~
};

// The combining mark that follows the base letter when an umlaut is decomposed.
constexpr char16_t kDiaeresis = 0x0308;

}  // namespace

// The tests run from the most specific to the most general: table, special symbols, decomposition,
// blanks, then the question mark for whatever is left.
std::uint32_t LedGlyph(QChar c) {
  const char16_t u = c.unicode();
  // Entries are found by position alone: 'A' is 65 and reads entry 33. An entry left out of the
  // table would still compile, as the array fills up with zeros at its end, but every later
  // character would show its neighbour's pattern.
  if (u >= 32 && u <= 126) return kAscii[u - 32];
  // These symbols do not decompose into an ASCII letter and a mark, so without their own cases
  // they would end as question marks.
  switch (u) {
    case 0x00DF:  // sharp s: a B open at the bottom left
      return A1 | A2 | B | E | F | G2 | C | D2;
    case 0x00B0:  // degree
      // The four bars around the upper left quadrant form a small raised box.
      return A1 | F | I | G1;
    case 0x20AC:  // euro
      // Both middle bars are lit, where the letter E has only the left one.
      return A1 | A2 | F | E | D1 | D2 | G1 | G2;
    case 0x00B5:  // micro
      return F | E | D1 | D2 | C | G1 | G2;
    default:
      break;
  }
  // Accented Latin letters: the base letter with dots or an accent mark.
  const QString parts = c.decomposition();
  // Characters without a decomposition give an empty string, so the size is tested before the
  // parts are read. The ASCII limit on the base also keeps the recursion below to one level, since
  // such a base is answered by the table or as a control character.
  if (parts.size() >= 2 && parts.at(0).unicode() < 128) {
    const QChar base = parts.at(0);
    // Lower-case letters mostly sit in the lower half, so their umlaut dots go into the upper
    // half, while capitals need them above the box. U+00E4 becomes the pattern of a with
    // UmlautLow, U+00D6 that of O with UmlautHigh. Marks other than the diaeresis share the single
    // accent dot, so acute and grave look alike.
    const std::uint32_t mark =
        parts.at(1).unicode() == kDiaeresis ? (base.isLower() ? UmlautLow : UmlautHigh) : Accent;
    return LedGlyph(base) | mark;
  }
  // DEL (0x7F) lies just past the table's end and is caught here with the controls.
  if (u < 32 || (u >= 0x7F && u <= 0xA0)) return 0;  // controls and no-break space
  // Anything unknown stays visible as a question mark. A character outside the basic plane arrives
  // as two surrogates, one per call, and so takes two cells with a question mark in each.
  return kAscii['?' - 32];
}

}  // namespace zx::ui
