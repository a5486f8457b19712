#include "language/parse.h"

namespace zx {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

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

// Takes the text before the first blank and trims the rest, which stays in `rest`.
std::string TakeWord(std::string_view& rest) {
  std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) {
    std::string word(rest);
    rest = {};
    return word;
  }
  std::string word(rest.substr(0, blank));
  rest = Trim(rest.substr(blank));
  return word;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ParsedLine SplitLine(std::string_view line) {
  std::string lowered = ToLowerAscii(Trim(line));
  std::string_view rest = lowered;
  ParsedLine parsed;
  parsed.CommandWord = TakeWord(rest);
  parsed.ArgText1 = TakeWord(rest);
  parsed.ArgText2 = TakeWord(rest);
  parsed.ArgText3 = TakeWord(rest);
  parsed.ArgText4 = std::string(rest);
  return parsed;
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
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
      if (value > 0xffffffffu) return std::nullopt;
    }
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
    if (value > std::int64_t{2147483648}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::int64_t{2147483647}) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace zx
