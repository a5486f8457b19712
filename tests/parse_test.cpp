// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/language/parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zx {
namespace {

// A number may have leading blanks, a sign and leading zeros, or be hexadecimal after $, x or 0x.
// An empty optional means the text is no number, so a valid 0 stays distinct from a failure.
TEST(ParseNumber, AcceptsDecimalAndHexadecimalForms) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> value;
  };
  // The value sets the limit, not the count of digits: 2147483647 passes with twelve zeros before
  // it. Hexadecimal digits fill a 32-bit pattern, so $ffffffff is -1 and $80000000 the lowest
  // value. That value is written -2147483647 - 1 because 2147483648 does not fit an int.
  const Case cases[] = {
      {"0", 0},
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"  42", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"0000000000002147483647", 2147483647},
      {"$1f", 31},
      {"x1f", 31},
      {"0x1f", 31},
      {"$ffffffff", -1},
      {"$80000000", -2147483647 - 1},
      {"$7fffffff", 2147483647},
      {"$000000000ff", 255},
      {"0x0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(ParseNumber, RejectsEverythingElse) {
  // A prefix or sign needs digits after it, and a sign cannot go with a hexadecimal prefix. Blanks
  // may lead but not trail, and a leading tab is refused. Both decimal limits are exceeded by one,
  // and $100000000 needs 33 bits.
  const char* not_numbers[] = {"",
                               "-",
                               "+",
                               "$",
                               "x",
                               "0x",
                               "-$1f",
                               "+x1",
                               "1.5",
                               "12abc",
                               "1 2",
                               "2147483648",
                               "-2147483649",
                               "$100000000",
                               "$fg",
                               "99999999999999999999999",
                               "7 ",
                               "--1",
                               "\t5",
                               "0x-1",
                               "v_3",
                               "\xff"};
  for (const char* text : not_numbers) EXPECT_EQ(ParseNumber(text), std::nullopt) << text;
  // The length keeps the NUL in the string. Without it the text would end at "1", which is a
  // number.
  EXPECT_EQ(ParseNumber(std::string("1\0", 2)), std::nullopt);
}

TEST(SplitLine, NormalisesAndSplitsIntoFiveFields) {
  struct Case {
    std::string line;
    std::string word, a1, a2, a3, a4;
  };
  // The fourth argument takes the whole rest of the line with its inner blanks, as in "40 50" and
  // "e   f".
  const Case cases[] = {
      // The worked example: outer blanks go, runs of blanks separate once.
      {"  WF  255   0 128  ", "wf", "255", "0", "128", ""},
      {"fl 10 20 30 40 50", "fl", "10", "20", "30", "40 50"},
      {"VW 100", "vw", "100", "", "", ""},
      {"vw100", "vw100", "", "", "", ""},
      {"vw\t100", "vw\t100", "", "", "", ""},       // a tab is no separator
      {"\t\r\n vw 1 \x01", "vw", "1", "", "", ""},  // control characters trimmed
      {"", "", "", "", "", ""},
      {" \t\x01\x1f ", "", "", "", "", ""},
      {"a b c d e   f  ", "a", "b", "c", "d", "e   f"},
      {"\xC4RGER \xD6L", "\xC4rger", "\xD6l", "", "", ""},  // only ASCII letters lowered
  };
  for (const Case& c : cases) {
    ParsedLine p = SplitLine(c.line);
    EXPECT_EQ(p.CommandWord, c.word) << c.line;
    EXPECT_EQ(p.ArgText1, c.a1) << c.line;
    EXPECT_EQ(p.ArgText2, c.a2) << c.line;
    EXPECT_EQ(p.ArgText3, c.a3) << c.line;
    EXPECT_EQ(p.ArgText4, c.a4) << c.line;
  }
}

TEST(SplitLine, KeepsInnerControlCharactersAndNulBytes) {
  ParsedLine p = SplitLine(std::string("wb \0 5", 6));
  EXPECT_EQ(p.CommandWord, "wb");
  // The NUL is trimmed with the blanks around it.
  EXPECT_EQ(p.ArgText1, "5");
  // The octal escape takes three digits, so \0002 is a NUL followed by the character 2. This NUL
  // has no blank beside it and stays inside the argument.
  p = SplitLine(std::string("wb 1\0002", 6));
  EXPECT_EQ(p.ArgText1, std::string("1\0002", 3));
}

}  // namespace
}  // namespace zx
