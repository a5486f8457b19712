// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Normalising and splitting a command line, and the number rules.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

struct ParsedLine {
  std::string CommandWord;
  std::string ArgText1, ArgText2, ArgText3, ArgText4;
  std::int32_t Arg1 = 0, Arg2 = 0, Arg3 = 0, Arg4 = 0;
};

// An argument is present when its text is not empty, whatever its value.
inline bool Present(const std::string& text) {
  return !text.empty();
}

// Characters of code 32 or less: the blank and every control character.
inline bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}
// Only the ASCII letters change case.
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Trimmed and lowered, then split into the command word and four argument
// texts; the values are left at 0.
ParsedLine SplitLine(std::string_view line);
// The same into `into`, whose strings keep their room from line to line.
void SplitLine(std::string_view line, ParsedLine& into);

// Decimal with optional sign in the 32-bit range, or "$", "x", "0x" followed
// by up to 32 bits of hexadecimal digits taken as two's complement. Leading
// blanks are skipped. Expects lower case.
std::optional<std::int32_t> ParseNumber(std::string_view text);

}  // namespace zx
