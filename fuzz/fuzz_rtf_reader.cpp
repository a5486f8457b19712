// SPDX-License-Identifier: GPL-3.0-or-later
// The help reader: any bytes give a document without failing or hanging,
// with text in valid UTF-8 and every look within its range.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/rtf_reader.h"
#include "fuzz_machine.h"

using namespace zx;

namespace {

bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RtfDocument document = ReadRtf(bytes);
  if (document.rich != bytes.starts_with("{\\rtf")) fuzz::Fail("RTF taken for plain text");
  std::size_t text = 0;
  for (const RtfParagraph& paragraph : document.paragraphs) {
    for (const RtfRun& run : paragraph.runs) {
      if (!ValidUtf8(run.text)) fuzz::Fail("a run's text is not UTF-8");
      if (run.half_points < 2 || run.half_points > 3276) fuzz::Fail("a size out of range");
      text += run.text.size();
    }
  }
  // Every byte gives at most one character of at most four bytes, or a
  // character from a \u word or an escape, which takes more bytes than it gives.
  if (text > 4 * size + 4) fuzz::Fail("more text than the input could hold");
  return 0;
}
