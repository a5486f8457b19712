// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader against small documents: each feature that real writers
// use, plain text, and malformed input that must still show what it can.

#include <gtest/gtest.h>

#include <cstdio>

#include "formats/rtf_reader.h"

namespace zx {
namespace {

// A document as text: paragraphs on lines, runs with a look other than the
// default as [look:text], a centred paragraph with a leading "(c)".
std::string Describe(const RtfDocument& document) {
  std::string out;
  for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
    const RtfParagraph& paragraph = document.paragraphs[p];
    if (p > 0) out += '\n';
    if (paragraph.alignment == RtfAlignment::Center) out += "(c)";
    if (paragraph.alignment == RtfAlignment::Right) out += "(r)";
    if (paragraph.alignment == RtfAlignment::Justified) out += "(j)";
    for (const RtfRun& run : paragraph.runs) {
      std::string look;
      auto add = [&look](const std::string& part) { look += (look.empty() ? "" : ",") + part; };
      if (run.bold) add("b");
      if (run.italic) add("i");
      if (run.underline) add("u");
      if (run.half_points != 24) add("fs" + std::to_string(run.half_points));
      if (run.color) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", run.color->red, run.color->green,
                      run.color->blue);
        add(hex);
      }
      if (!run.font.empty()) add(run.font);
      if (run.fixed_pitch) add("mono");
      out += look.empty() ? run.text : "[" + look + ":" + run.text + "]";
    }
  }
  return out;
}

std::string Read(std::string_view bytes) {
  return Describe(ReadRtf(bytes));
}

struct Case {
  const char* rtf;
  const char* shown;
};

void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const RtfDocument document = ReadRtf(c.rtf);
    EXPECT_TRUE(document.rich) << c.rtf;
    EXPECT_EQ(Describe(document), c.shown) << c.rtf;
  }
}

TEST(RtfReaderTest, ParagraphsLinesAndTabs) {
  ExpectAll({
      {R"({\rtf1 Hallo})", "Hallo"},
      {R"({\rtf1 a\par b\par})", "a\nb"},
      {R"({\rtf1 a\par\par b})", "a\n\nb"},
      {R"({\rtf1 a\line b\tab c})", "a\u2028b\tc"},
      {"{\\rtf1 a\\\nb}", "a\nb"},       // a backslash before a line end is \par
      {"{\\rtf1 a\r\nb\nc}", "abc"},     // line ends in the source mean nothing
      {R"({\rtf1 a\par  b})", "a\n b"},  // one blank ends the word, the next is text
      {R"({\rtf1 a\sect b\page c})", "a\nb\nc"},
  });
}

TEST(RtfReaderTest, CharacterFormatsAndTheirScope) {
  ExpectAll({
      {R"({\rtf1\b bold\b0  plain})", "[b:bold] plain"},
      {R"({\rtf1 a\b b\i c\ul d\ul0 e\i0 f\b0 g})", "a[b:b][b,i:c][b,i,u:d][b,i:e][b:f]g"},
      {R"({\rtf1\ul a\ulnone b\uldb c\ul0 d\ulw e})", "[u:a]b[u:c]d[u:e]"},
      {R"({\rtf1 a{\b b{\i c}d}e})", "a[b:b][b,i:c][b:d]e"},
      {R"({\rtf1\fs20 a\fs36 b\fs0 c\fs d})", "[fs20:a][fs36:b]cd"},
      {R"({\rtf1\b\i\fs30 a\plain b})", "[b,i,fs30:a]b"},
      {R"({\rtf1\qc Titel\par Mitte\par\pard links\qr\par})", "(c)Titel\n(c)Mitte\n(r)links"},
  });
}

TEST(RtfReaderTest, ColoursAndFontsFromTheirTables) {
  ExpectAll({
      {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;}\cf1 r\cf2 g\cf0 n\cf9 x})",
       "[#ff0000:r][#008000:g]nx"},
      // The last entry may end with the table's group instead of ';'.
      {R"({\rtf1{\colortbl;\red0\green0\blue255}\cf1 b})", "[#0000ff:b]"},
      {R"({\rtf1{\colortbl\red1\green2\blue3;}\cf0 a})", "[#010203:a]"},
      {R"({\rtf1\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fmodern Courier New;}})"
       R"(a\f1 b\b\fs20 c\plain d})",
       "[Arial:a][Courier New,mono:b][b,fs20,Courier New,mono:c][Arial:d]"},
      {R"({\rtf1{\fonttbl\f0\fnil Verdana;\f1\fnil\fprq1 Mono{\*\panose 0203}}\f1 x\f7 y})",
       "[Mono,mono:x]y"},
  });
}

TEST(RtfReaderTest, EscapesAndCharacters) {
  ExpectAll({
      {R"({\rtf1 Gr\'f6\'dfe \'80 \'AE})", "Größe € ®"},
      {R"({\rtf1 \\ \{ \}})", "\\ { }"},
      {R"({\rtf1 a\~b\-c\_d})", "a\u00A0bc-d"},
      {R"({\rtf1 \lquote x\rquote \ldblquote y\rdblquote  \emdash\endash\bullet})",
       "\u2018x\u2019\u201Cy\u201D \u2014\u2013\u2022"},
      {"{\\rtf1 raw \xE4\x80}", "raw ä€"},
  });
}

TEST(RtfReaderTest, UnicodeCharactersSkipTheirFallbacks) {
  ExpectAll({
      {R"({\rtf1 \u8364? x})", "€ x"},
      {R"({\rtf1 \u252\'fc!})", "ü!"},  // a \'hh fallback counts as one
      {R"({\rtf1\uc2 \u8364xxy\uc0\u8364 z})", "€y€z"},
      {R"({\rtf1\uc3 \u8364{b}c})", "€bc"},            // a group ends the fallback
      {R"({\rtf1 a{\uc0 b}\u8364?})", "ab€"},          // \uc keeps to its group
      {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},  // a surrogate pair
      {R"({\rtf1 \u-10179?x\u-8704?})", "\uFFFDx\uFFFD"},
      {R"({\rtf1 \u99999?})", "\uFFFD"},
  });
}

TEST(RtfReaderTest, SkipsDestinationsThatAreNotText) {
  ExpectAll({
      {R"({\rtf1 a{\*\generator Riched20 10.0;}b{\*\unknown x{y}}c})", "abc"},
      {R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0\b Normal;}}x})", "x"},
      {R"({\rtf1 a{\pict\pngblip 89504e470d0a}b})", "ab"},
      // Binary data may hold braces.
      {R"({\rtf1 a{\pict\bin4 {{}}}b})", "ab"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt Link}}})", "Link"},
      {R"({\rtf1 {\header Kopf}{\footnote F}Text})", "Text"},
  });
}

TEST(RtfReaderTest, MalformedInputShowsWhatCanBeRead) {
  ExpectAll({
      {R"({\rtf1 a)", "a"},  // the document's group never closes
      {R"({\rtf1 a{\b b)", "a[b:b]"},
      {R"({\rtf1 a}}}b)", "a"},  // nothing after the document's group
      {R"({\rtf1 a\)", "a"},
      {R"({\rtf1 a\b)", "a"},
      {R"({\rtf1 a\'4)", "a"},  // a control character is left out
      {R"({\rtf1 a\'zz})", "azz"},
      {R"({\rtf1 a\u)", "a"},
      {R"({\rtf1\fs99999999999999999 a\fs-4 b})", "[fs3276:a]b"},
      {R"({\rtf1{\colortbl;\red999\green-3\blue0;}\cf1 a\cf-1 b})", "[#ff0000:a]b"},
      {R"({\rtf1 \uc99999 \u8364 abc}d})", "€"},
      {R"({\rtf1 a\bin99999999 b})", "a"},
      {R"({\rtf1)", ""},
  });
}

TEST(RtfReaderTest, ANestingOfAMegabyteNeitherCrashesNorLosesTheText) {
  const std::size_t depth = 1 << 20;
  std::string rtf = R"({\rtf1 a)";
  rtf += std::string(depth, '{') + R"(\b b)" + std::string(depth, '}') + "c";
  EXPECT_EQ(Read(rtf), "a[b:b]c");
  // Unclosed, and closed more often than opened.
  EXPECT_EQ(Read(R"({\rtf1 )" + std::string(depth, '{') + "x"), "x");
  EXPECT_EQ(Read(R"({\rtf1 x)" + std::string(depth, '}') + "y"), "x");
}

TEST(RtfReaderTest, OtherBytesAreReadAsPlainText) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"Hallo\r\nWelt\nda\rdraussen", "Hallo\nWelt\nda\ndraussen"},
      {"Gr\xF6\xDF"
       "e \x80",
       "Größe €"},  // Windows-1252
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC",
       "Größe €"},  // UTF-8
      {"\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
       "e",
       "Größe"},  // UTF-8 with its mark
      {R"({\b fett})", R"({\b fett})"},
      {R"( {\rtf1 x})", R"( {\rtf1 x})"},
      {R"({\rt)", R"({\rt)"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const RtfDocument document = ReadRtf(c.bytes);
    EXPECT_FALSE(document.rich) << c.bytes;
    EXPECT_EQ(Describe(document), c.shown) << c.bytes;
  }
}

}  // namespace
}  // namespace zx
