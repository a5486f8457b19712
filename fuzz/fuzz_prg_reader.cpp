// SPDX-License-Identifier: GPL-3.0-or-later
// The program file reader: any bytes give lines without line ends, writing
// and reading them again changes nothing, and the window's reader and the
// headless editor see the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/program_file.h"
#include "fuzz_machine.h"
#include "headless/memory_editor.h"

using namespace zx;

// Counts the line ends in the raw bytes independently, then holds both readers to that count and
// to each other. The lines are next written out and read back, and the written text finally serves
// as the yardstick for the headless editor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = ReadProgramLines(bytes);
  const std::vector<std::string_view> views = SplitProgramLines(bytes);

  std::size_t line_ends = 0;
  bool only_cr_lf = true;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
      ++line_ends;
      // Steps over the LF so that the pair counts once: "a\r\nb\rc" has two line ends and three
      // lines, and its lone CR clears only_cr_lf.
      ++i;
    } else if (bytes[i] == '\r' || bytes[i] == '\n') {
      ++line_ends;
      only_cr_lf = false;
    }
  }
  // Empty input, or text after the last line end, still counts as a line, hence the extra one.
  if (lines.size() != line_ends + 1) fuzz::Fail("a line end was lost or made up");
  if (views.size() != lines.size()) fuzz::Fail("the two readers count different lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_of("\r\n") != std::string::npos) fuzz::Fail("a line holds a line end");
    if (views[i] != lines[i]) fuzz::Fail("the two readers read different lines");
  }

  const std::string written = WriteProgramLines(lines);
  if (ReadProgramLines(written) != lines) fuzz::Fail("writing and reading again changed lines");
  if (only_cr_lf && written != bytes) fuzz::Fail("a file with CR LF line ends was not kept");

  MemoryEditor editor;
  editor.SetText(bytes);
  // Compared with `written`, not `bytes`, since lone CR or LF ends may have been rewritten.
  if (editor.Text() != written) fuzz::Fail("the headless editor reads another text");
  return 0;
}
