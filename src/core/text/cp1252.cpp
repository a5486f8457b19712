// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/cp1252.h"

namespace zx {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Win1252ToUnicode(unsigned char byte) {
  // Bytes outside this range have the same number in Unicode.
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

int UnicodeToWin1252(char32_t code_point) {
  // Code points 0x80 to 0x9F must not pass here, since most of those bytes stand for other
  // characters. They go through the table, where 0x81 finds itself and 0x80 finds nothing.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point < 0x100))
    return static_cast<int>(code_point);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == code_point) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so U+FFFD takes the three-byte form.
  if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, the bytes 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Win1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The cast to unsigned char matters where char is signed: 0xE9 would otherwise widen to a
  // negative value and then to a huge code point. The reserved size is only a lower bound, as
  // bytes from 0x80 up grow to two or three.
  for (char c : text) AppendUtf8(out, Win1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::u16string Win1252ToUtf16(std::string_view text) {
  // Each table entry fits in 16 bits, so no byte needs a surrogate pair and the size is known
  // beforehand.
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = static_cast<char16_t>(Win1252ToUnicode(static_cast<unsigned char>(text[i])));
  return out;
}

bool FitsWin1252(std::u16string_view text) {
  for (char16_t c : text)
    if (UnicodeToWin1252(c) < 0) return false;
  return true;
}

std::string Utf16ToWin1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    // Skips the second half, so that the pair yields one '?'. A lone surrogate is looked up as it
    // is and yields one as well.
    if (pair) ++i;
    const int byte = pair ? -1 : UnicodeToWin1252(c);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string Utf8ToWin1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Continuation bytes 0x80 to 0xBF also get length 2 here; the test for lead >= 0xC2 below
    // rejects them, together with the overlong leads 0xC0 and 0xC1.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    bool ok = (length == 1 || lead >= 0xC2) && lead < 0xF5 && i + length <= text.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      // E2 82 AC starts with 2, grows to 0x82 and then to 0x20AC, which maps to byte 0x80.
      cp = cp << 6 | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters either.
    ok = ok && !(length == 3 && cp < 0x800) && !(length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
         !(cp >= 0xD800 && cp < 0xE000);
    const int byte = ok ? UnicodeToWin1252(cp) : -1;
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += ok ? length : 1;
  }
  return out;
}

}  // namespace zx
