// The Windows-1252 table that every crossing to Unicode shares.

#include <gtest/gtest.h>

#include "formats/cp1252.h"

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

}  // namespace
}  // namespace zx
