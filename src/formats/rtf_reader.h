// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reader for the part of RTF that real writers produce, into a simple
// document: paragraphs of runs with bold, italic, underline, size, colour and
// font. Any input gives a document: what cannot be read is left out, and
// neither deep nesting nor truncation can make it fail.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

struct RtfColor {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const RtfColor&) const = default;
};

struct RtfRun {
  std::string text;  // UTF-8; U+2028 is a line break inside the paragraph
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int half_points = 24;           // font size; RTF's default is 12 pt
  std::optional<RtfColor> color;  // none: the viewer's text colour
  std::string font;               // name from the font table; empty: the viewer's
  bool fixed_pitch = false;       // the font table calls the font monospaced
  bool SameLook(const RtfRun& other) const;
};

enum class RtfAlignment { Left, Center, Right, Justified };

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfAlignment alignment = RtfAlignment::Left;
};

struct RtfDocument {
  // False for bytes that are not RTF: they are read as plain text, one
  // paragraph a line, and every run takes the viewer's default look.
  bool rich = false;
  std::vector<RtfParagraph> paragraphs;
};

// Bytes starting with "{\rtf" are RTF; anything else is plain text, read as
// UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise.
RtfDocument ReadRtf(std::string_view bytes);

}  // namespace zx
