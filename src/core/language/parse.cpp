// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/language/parse.h"

namespace zx {

// Turns the raw text of a line into a command word, four argument texts and, on request, numbers.
// SplitLine trims the line and takes one word after another from a shrinking view, lowering each
// on the way. ParseNumber is a separate step that expects this lowered text and answers with an
// empty optional instead of throwing.
std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

namespace {

// Resizing reuses the room `out` already has. `text` must not point into `out`.
void AssignLowered(std::string& out, std::string_view text) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

// Takes the text before the first blank, lowered, into `word` and trims the
// rest, which stays in `rest`.
void TakeWord(std::string_view& rest, std::string& word) {
  // Only the blank ends a word; a tab between two words leaves them joined.
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) {
    AssignLowered(word, rest);
    rest = {};
    return;
  }
  AssignLowered(word, rest.substr(0, blank));
  // Trimming the whole run of blanks keeps "fw   10" from yielding an empty argument.
  rest = Trim(rest.substr(blank));
}

// Knows lower case only, so "A" gives -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ParsedLine SplitLine(std::string_view line) {
  ParsedLine parsed;
  SplitLine(line, parsed);
  return parsed;
}

// `line` must not view a string of `into`, which is overwritten while the rest is still being
// read.
void SplitLine(std::string_view line, ParsedLine& into) {
  // Lowering leaves the blanks where they are, so each word is lowered as it is taken.
  std::string_view rest = Trim(line);
  TakeWord(rest, into.CommandWord);
  TakeWord(rest, into.ArgText1);
  TakeWord(rest, into.ArgText2);
  TakeWord(rest, into.ArgText3);
  // The last text takes all that remains: "kr 1 2 3 4 5" leaves "4 5" here, which is no number.
  AssignLowered(into.ArgText4, rest);
  into.Arg1 = into.Arg2 = into.Arg3 = into.Arg4 = 0;
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
  // Most numbers are a few plain digits.
  if (!text.empty() && text.size() <= 9) {
    // Nine digits reach at most 999999999, so this cannot overflow. A sign or letter falls through
    // to the full rules.
    std::int32_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10 + (text[i] - '0');
    if (i == text.size()) return value;
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);

  std::string_view hex;
  bool is_hex = true;
  if (text.starts_with('$') || text.starts_with('x'))
    hex = text.substr(1);
  else if (text.starts_with("0x"))
    hex = text.substr(2);
  else
    is_hex = false;

  if (is_hex) {
    if (hex.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : hex) {
      int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      // Checking after each digit keeps the next multiplication within 64 bits, however long the
      // text.
      if (value > 0xffffffffu) return std::nullopt;
    }
    // "$ffffffff" becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is one above the largest positive value, so that "-2147483648" passes; the check
    // after the sign turns away the positive 2147483648.
    if (value > std::int64_t{2147483648}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::int64_t{2147483647}) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace zx
