// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252, the character set of every text of the machine, and its
// crossing to Unicode. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep the C1 code points of the same number,
// so every byte string crosses both ways unchanged.

#include <string>
#include <string_view>

namespace zx {

// The code point of one byte.
char32_t Win1252ToUnicode(unsigned char byte);
// The byte of a code point, or -1 when Windows-1252 has none.
int UnicodeToWin1252(char32_t code_point);

// Windows-1252 bytes as UTF-8.
std::string Win1252ToUtf8(std::string_view text);
// Windows-1252 bytes as UTF-16, one unit a byte.
std::u16string Win1252ToUtf16(std::string_view text);
// Whether every character of a UTF-16 text has a byte.
bool FitsWin1252(std::u16string_view text);
// The bytes of a UTF-16 text; each character without one (a surrogate pair
// is one character) becomes one '?'.
std::string Utf16ToWin1252(std::u16string_view text);

// The bytes of a UTF-8 text; each character without one, and each byte that
// starts no well-formed sequence, becomes one '?'.
std::string Utf8ToWin1252(std::string_view text);

// Appends one code point as UTF-8; surrogates and values beyond U+10FFFF
// become U+FFFD.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace zx
