// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/program_file.h"

namespace zx {

// Splits a program's bytes into lines and joins lines back with CR LF. ReadProgramLines copies the
// views that SplitProgramLines returns, so of the two only the views depend on the caller's buffer
// staying alive.
std::vector<std::string_view> SplitProgramLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Runs even for empty input, so the result holds at least one line.
  lines.push_back(bytes.substr(start));
  return lines;
}

std::vector<std::string> ReadProgramLines(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitProgramLines(bytes);
  return {views.begin(), views.end()};
}

std::string WriteProgramLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) bytes += "\r\n";
    bytes += lines[i];
  }
  return bytes;
}

}  // namespace zx
