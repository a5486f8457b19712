// SPDX-License-Identifier: GPL-3.0-or-later
// Program files: every kind of line end is read, CR LF is written, and
// nothing is added or lost.

#include <gtest/gtest.h>

#include "formats/program_file.h"

namespace zx {
namespace {

using Lines = std::vector<std::string>;

TEST(ProgramFileTest, ReadsEveryKindOfLineEnd) {
  const struct {
    std::string bytes;
    Lines lines;
    std::string written;  // the bytes saved from those lines
  } cases[] = {
      {"", {""}, ""},
      {"we", {"we"}, "we"},
      {"we\r\nvw 10", {"we", "vw 10"}, "we\r\nvw 10"},
      {"we\r\nvw 10\r\n", {"we", "vw 10", ""}, "we\r\nvw 10\r\n"},
      {"\r\n", {"", ""}, "\r\n"},
      {"we\nvw 10\n", {"we", "vw 10", ""}, "we\r\nvw 10\r\n"},
      {"we\rvw 10", {"we", "vw 10"}, "we\r\nvw 10"},
      // LF followed by CR ends two lines; CR CR LF ends two as well.
      {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb"},
      {"a\r\r\nb", {"a", "", "b"}, "a\r\n\r\nb"},
      {"a\r\n\nb\r", {"a", "", "b", ""}, "a\r\n\r\nb\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadProgramLines(c.bytes), c.lines) << c.bytes;
    EXPECT_EQ(SplitProgramLines(c.bytes).size(), c.lines.size()) << c.bytes;
    EXPECT_EQ(WriteProgramLines(c.lines), c.written) << c.bytes;
  }
}

TEST(ProgramFileTest, EveryOtherByteValueIsKeptAsItIs) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  const std::string file = all + "\r\n" + all;
  EXPECT_EQ(ReadProgramLines(file), Lines({all, all}));
  EXPECT_EQ(WriteProgramLines(ReadProgramLines(file)), file);
}

}  // namespace
}  // namespace zx
