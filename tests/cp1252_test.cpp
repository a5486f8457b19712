// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 table that every crossing to Unicode shares.

#include <gtest/gtest.h>

#include "core/text/cp1252.h"

namespace zx {
namespace {

TEST(Cp1252Test, EveryByteHasACodePointThatLeadsBackToIt) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t cp = Win1252ToUnicode(static_cast<unsigned char>(byte));
    EXPECT_EQ(UnicodeToWin1252(cp), byte) << byte;
  }
  EXPECT_EQ(Win1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Win1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(Win1252ToUnicode(0xE4), U'\u00E4');
  // The five undefined bytes keep their C1 code points.
  for (int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    EXPECT_EQ(Win1252ToUnicode(static_cast<unsigned char>(byte)), static_cast<char32_t>(byte));
}

TEST(Cp1252Test, CodePointsWithoutAByteHaveNone) {
  // U+0080 is no byte: 0x80 is the euro sign.
  for (char32_t cp : {U'\u0080', U'\u009F', U'\u0100', U'\u0141', U'\u20AD', U'\U0001F600'})
    EXPECT_EQ(UnicodeToWin1252(cp), -1) << static_cast<unsigned>(cp);
}

TEST(Cp1252Test, TextBecomesUtf8) {
  EXPECT_EQ(Win1252ToUtf8("Gr\xF6\xDF"
                          "e \x80 \x81"),
            "Größe € \xC2\x81");
  std::string out;
  AppendUtf8(out, U'\U0001F600');
  AppendUtf8(out, 0xD800);  // a lone surrogate is no character
  EXPECT_EQ(out, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

// Texts written in UTF-8 in the sources become the machine's bytes.
TEST(Cp1252Test, Utf8CrossesBackAndMisfitsBecomeOneQuestionMarkEach) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToWin1252("„vw“ – Größe"),
            "\x84vw\x93 \x96 Gr\xF6\xDF"
            "e");
  const struct {
    const char* what;
    std::string utf8, bytes;
  } misfits[] = {
      {"a character without a byte",
       "a\xC5\x81"
       "b\xF0\x9F\x98\x80",
       "a?b?"},
      {"a lone continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"a sequence cut short", "a\xC3", "a?"},
      {"an overlong form", "\xC0\xAF\xE0\x80\xAF", "?????"},
      {"a surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
  };
  for (const auto& m : misfits) EXPECT_EQ(Utf8ToWin1252(m.utf8), m.bytes) << m.what;
}

// The window's crossing between its UTF-16 texts and the machine's bytes.
TEST(Cp1252Test, EveryByteCrossesUtf16BothWaysUnchanged) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::u16string text = Win1252ToUtf16(all);
  ASSERT_EQ(text.size(), 255u);
  EXPECT_EQ(text[0x80 - 1], u'\u20AC');  // euro sign
  EXPECT_EQ(text[0xE4 - 1], u'\u00E4');  // a umlaut
  EXPECT_EQ(text[0x81 - 1], u'\u0081');  // undefined: its C1 control
  EXPECT_EQ(Utf16ToWin1252(text), all);
  EXPECT_TRUE(FitsWin1252(text));
}

TEST(Cp1252Test, Utf16CharactersOutsideBecomeOneQuestionMarkEach) {
  const std::u16string text = u"a\u0141b\u4E2D\U0001F600c\u00FC";
  EXPECT_FALSE(FitsWin1252(text));
  EXPECT_EQ(Utf16ToWin1252(text), "a?b??c\xFC");
  // A lone surrogate is one misfit too.
  const std::u16string lone = {u'x', char16_t(0xD800), u'y', char16_t(0xDC00)};
  EXPECT_FALSE(FitsWin1252(lone));
  EXPECT_EQ(Utf16ToWin1252(lone), "x?y?");
  EXPECT_TRUE(FitsWin1252(u"ok \u20AC"));
}

}  // namespace
}  // namespace zx
