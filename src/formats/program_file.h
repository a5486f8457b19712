// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program file (".prg"): Windows-1252 bytes, one program line per text
// line, no header and nothing after the last line.

#include <string>
#include <string_view>
#include <vector>

namespace zx {

// The lines of a file. CR LF, a lone LF and a lone CR each end a line, so a
// file of n line ends holds n + 1 lines, the last one empty when the file
// ends with a line end.
std::vector<std::string> ReadProgramLines(std::string_view bytes);
// The same lines as views into `bytes`, for large files.
std::vector<std::string_view> SplitProgramLines(std::string_view bytes);

// The bytes of a file: the lines joined by CR LF, nothing added.
std::string WriteProgramLines(const std::vector<std::string>& lines);

}  // namespace zx
