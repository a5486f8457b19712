// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_file.h"

#include <unistd.h>

#include <cstdlib>

#include "core/text/cp1252.h"
#include "formats/files.h"

namespace zx {

namespace {

// Turns the text of INI settings files into a map from "Section/key" to UTF-16 text and looks keys
// up across several such files. Parse cuts the text into logical lines with NextLine, keeps the
// current section as a prefix, and sends the two sides of '=' through UnescapeKey and
// UnescapeValue; ValueText then resolves the '@' forms. Keys are stored in UTF-8, values in
// UTF-16. SettingsSearchPath gives the candidate paths in order of precedence, SettingsFiles loads
// them in that order, and a lookup takes the first file that has the key.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Code points from 0x10000 up need a surrogate pair: U+1F600 leaves 0xF600 after the subtraction,
// whose upper bits give 0xD83D and whose lower ten bits give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
void AppendUtf8(std::u16string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The lead byte alone fixes the length. Continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1
    // (which could start nothing but overlong forms) and bytes from 0xF5 up get 0, which means
    // invalid. That is why the overlong check further down needs no case for two bytes.
    const int length = b < 0x80                ? 1
                       : b >= 0xC2 && b < 0xE0 ? 2
                       : b >= 0xE0 && b < 0xF0 ? 3
                       : b >= 0xF0 && b < 0xF5 ? 4
                                               : 0;
    char32_t cp = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
    // below from reading past the end.
    bool valid = length != 0 && i + static_cast<std::size_t>(length) <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The mask chosen above for this case keeps three bits, which would turn 'A' (0x41) into 1, so
    // a single byte is taken whole.
    if (length == 1) cp = b;
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if (valid && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) ||
                  (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      valid = false;
    if (!valid) {
      out += u'\uFFFD';
      // Skips one byte, not the whole expected length, so that the bytes after a bad lead are
      // looked at again: E2 82 41 gives U+FFFD, U+FFFD and 'A'.
      ++i;
      continue;
    }
    AppendCodePoint(out, cp);
    i += static_cast<std::size_t>(length);
  }
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  AppendUtf8(out, bytes);
  return out;
}

// Keys and section names: '\' stands for '/', %XX and %UXXXX for a character.
std::u16string UnescapeKey(std::string_view raw) {
  const std::u16string key = FromUtf8(raw);
  std::u16string out;
  for (std::size_t i = 0; i < key.size();) {
    const char16_t c = key[i];
    if (c == u'\\') {
      out += u'/';
      ++i;
      continue;
    }
    // A '%' at the very end has nothing to escape and stands for itself; the test also makes
    // reading key[first] below valid.
    if (c != u'%' || i + 1 == key.size()) {
      out += c;
      ++i;
      continue;
    }
    std::size_t first = i + 1;
    std::size_t digits = 2;
    // Just the capital U starts the four-digit form: "%U00E9" gives U+00E9 and "%20" a blank,
    // while "%u00E9" fails the digit test and keeps its '%'.
    if (key[first] == u'U') {
      ++first;
      digits = 4;
    }
    bool ok = first + digits <= key.size();
    char16_t value = 0;
    for (std::size_t k = 0; ok && k < digits; ++k) {
      const char16_t d = key[first + k];
      // The range test must come before the narrowing to char: U+0141 would otherwise shrink to
      // 0x41 and pass as the hex digit 'A'.
      ok = d < 0x80 && IsHexDigit(static_cast<char>(d));
      if (ok) value = static_cast<char16_t>(value * 16 + HexValue(static_cast<char>(d)));
    }
    // A malformed escape yields its '%' alone, and the characters after it are then read in the
    // ordinary way.
    if (!ok) {
      out += u'%';
      ++i;
      continue;
    }
    out += value;
    i = first + digits;
  }
  return out;
}

// Removes blanks from the end but never shortens the text below `limit`, the length up to which
// blanks were escaped or quoted and so belong to the value.
void ChopTrailingSpaces(std::u16string& text, std::size_t limit) {
  while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
}

// A value: quotes keep blanks and commas, backslash escapes as in C (\xHH and
// octal give one UTF-16 unit), an unknown escape drops its character, and an
// unquoted comma makes a list. Returns whether it was a list.
bool UnescapeValue(std::string_view raw, std::u16string& text) {
  static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                         {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                         {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
  bool list = false;
  bool in_quotes = false;
  bool quoted = false;  // the current element had quotes: its blanks stay
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
  };
  skip_blanks();
  // Blanks before this limit stay: they were escaped or quoted.
  std::size_t chop_limit = 0;
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '\\') {
      // A backslash that ends the value ends it as it stands.
      if (++i >= raw.size()) return list;
      const char e = raw[i++];
      bool known = false;
      for (const auto& escape : kEscapes) {
        if (e == escape[0]) {
          text += static_cast<char16_t>(escape[1]);
          known = true;
          break;
        }
      }
      // A hex escape needs at least one digit after the 'x', otherwise it falls through and is
      // dropped as unknown. For octal, `e` is itself the first digit.
      if (!known &&
          ((e == 'x' && i < raw.size() && IsHexDigit(raw[i])) || (e >= '0' && e <= '7'))) {
        const bool hex = e == 'x';
        char16_t value = hex ? 0 : static_cast<char16_t>(e - '0');
        // Takes digits for as long as they come, with no fixed count: \101 runs through 1, 8 and
        // 65 to give 'A', and \x41b is the single unit 0x41B, not 'A' and 'b'. Larger values keep
        // their low 16 bits.
        while (i < raw.size() && (hex ? IsHexDigit(raw[i]) : raw[i] >= '0' && raw[i] <= '7')) {
          value = static_cast<char16_t>(hex ? value * 16 + HexValue(raw[i])
                                            : value * 8 + (raw[i] - '0'));
          ++i;
        }
        text += value;
        if (i >= raw.size()) return list;
        known = true;
      }
      // A line continuation: the line break is dropped with its partner.
      if (!known && (e == '\n' || e == '\r') && i < raw.size() &&
          (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
        ++i;
      // Any other escaped character is dropped.
      chop_limit = text.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      in_quotes = !in_quotes;
      // Blanks between a closing quote and what follows are layout and are skipped; the limit then
      // protects everything read so far.
      if (!in_quotes) {
        skip_blanks();
        chop_limit = text.size();
      }
    } else if (c == ',' && !in_quotes) {
      // Each comma throws away the element before it, so after a list `text` holds just the last
      // element. The caller goes by the returned flag and does not use the text of a list. The
      // quote flag and the limit start afresh for the next element.
      if (!quoted) ChopTrailingSpaces(text, chop_limit);
      list = true;
      text.clear();
      quoted = false;
      ++i;
      skip_blanks();
      chop_limit = 0;
    } else {
      // The scan starts one past `i`, so a comma inside quotes, which lands here, is taken as text
      // and the loop always moves on. Copying a whole run keeps UTF-8 sequences together, since
      // the ASCII characters that end a run cannot occur inside one.
      std::size_t j = i + 1;
      while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') ++j;
      AppendUtf8(text, raw.substr(i, j - i));
      i = j;
    }
  }
  if (!quoted) ChopTrailingSpaces(text, chop_limit);
  return list;
}

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
  return text.size() >= prefix.size() &&
         std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

// What toString() gives for a value after QSettings' '@' conventions.
std::u16string ValueText(const std::u16string& text) {
  // Past this test the text has at least one character, so back() below is valid.
  if (!StartsWith(text, u"@")) return text;
  if (text.back() == u')') {
    if (StartsWith(text, u"@ByteArray(")) {
      // The characters become bytes one each, and the bytes are read as UTF-8.
      std::string bytes;
      // 11 is the length of "@ByteArray(" and 12 adds the closing bracket. The two units 0xC3 0xA9
      // become two bytes and then one U+00E9.
      for (char16_t c : std::u16string_view(text).substr(11, text.size() - 12))
        bytes += c <= 0xFF ? static_cast<char>(c) : '?';
      return FromUtf8(bytes);
    }
    // Drops the 8 characters of "@String(" and the closing bracket: "@String(ab)" has 11
    // characters, so 2 are kept from position 8.
    if (StartsWith(text, u"@String(")) return text.substr(8, text.size() - 9);
    // Serialised variants, rectangles, sizes and points are no text.
    for (std::u16string_view other :
         {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point(", u"@Invalid("})
      if (StartsWith(text, other)) return {};
  }
  // A doubled '@' marks plain text that itself starts with one: "@@home" gives "@home".
  if (StartsWith(text, u"@@")) return text.substr(1);
  return text;
}

// One logical line: from its first non-blank to an unquoted line break or an
// unquoted ';'. A ';' at its start makes the rest of that line a comment.
// Returns false at the end of the text.
bool NextLine(std::string_view data, std::size_t& pos, std::string_view& line,
              std::size_t& equals) {
  std::size_t start = pos;
  while (start < data.size() && IsSpace(data[start])) ++start;
  equals = std::string_view::npos;
  bool in_quotes = false;
  std::size_t i = start;
  while (i < data.size()) {
    const char c = data[i++];
    if (c == '=') {
      // Remembers the first '=' outside quotes, counted from the start of the line, so a value may
      // contain further ones: "a=b=c" splits after "a".
      if (!in_quotes && equals == std::string_view::npos) equals = i - 1 - start;
    } else if (c == '\n' || c == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!in_quotes) {
        --i;
        break;
      }
    } else if (c == '\\') {
      // Steps over the escaped character, so an escaped quote does not toggle the quote state and
      // an escaped line break does not end the line. A CR LF pair, in either order, counts as one
      // break.
      if (i < data.size()) {
        const char next = data[i++];
        if (i < data.size() &&
            ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
          ++i;
      }
    } else if (c == '"') {
      // Line breaks and ';' inside quotes belong to the line, so a quote that is never closed
      // carries the line on to the end of the data.
      in_quotes = !in_quotes;
    } else if (c == ';') {
      if (i == start + 1) {
        while (i < data.size() && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < data.size() && IsSpace(data[i])) ++i;
        start = i;
      } else if (!in_quotes) {
        // Leaves the ';' unread. The next call then begins with it and skips the rest as a
        // comment: "a=1;note" followed by "b=2" yields "a=1" and then "b=2".
        --i;
        break;
      }
    }
  }
  pos = i;
  line = data.substr(start, i - start);
  return !line.empty();
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A requested key as QSettings normalises it: no doubled, leading or
// trailing slashes.
std::string NormalizedKey(std::string_view key) {
  // Drops a slash that would come first or follow another, then the last one if it ends the key:
  // "/svg//marginMm/" becomes "svg/marginMm".
  std::string out;
  for (char c : key) {
    if (c == '/' && (out.empty() || out.back() == '/')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::string AbsolutePath(std::string path) {
  if (path.starts_with('/')) return path;
  // With a null buffer getcwd allocates the result itself, hence the free below. If it fails the
  // path stays relative, and free accepts the null pointer.
  char* cwd = ::getcwd(nullptr, 0);
  std::string absolute = cwd ? std::string(cwd) + "/" + path : path;
  std::free(cwd);
  return absolute;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Joins a surrogate pair and consumes its second half through the ++i: D83D DE00 gives
      // 0x10000 + 0xF400 + 0x200 = U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

IniFile IniFile::Parse(std::string_view data) {
  IniFile file;
  // A byte order mark left in place would become part of the first line, and a section header
  // there would no longer start with '['.
  if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
  std::u16string section;  // with its trailing '/', empty for [General]
  std::size_t pos = 0;
  std::string_view line;
  std::size_t equals = 0;
  while (NextLine(data, pos, line, equals)) {
    if (line.front() == '[') {
      // A header without ']' takes the rest of its line as the name; anything after a ']' is
      // ignored.
      const std::size_t close = line.find(']');
      const std::string_view name =
          Trim(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
      // Clearing the prefix lets keys of this section stand alone, as keys before the first header
      // do.
      if (EqualsIgnoringAsciiCase(name, "general")) {
        section.clear();
      } else {
        // "%General" names a real section called General.
        section = EqualsIgnoringAsciiCase(name, "%general") ? FromUtf8(name.substr(1))
                                                            : UnescapeKey(name);
        section += u'/';
      }
      continue;
    }
    // A line without an '=' outside quotes is skipped and does not end the parse.
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    // The blanks QSettings trims from a key, form feed and vertical tab included.
    while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
    if (key.empty()) continue;
    std::u16string value;
    const bool list = UnescapeValue(line.substr(equals + 1), value);
    // Assigning through the map lets a later line replace an earlier one with the same key. A list
    // is stored as empty text, so its key still counts as present.
    file.values_[ToUtf8(section + UnescapeKey(key))] = list ? std::u16string() : ValueText(value);
  }
  return file;
}

std::optional<IniFile> IniFile::Load(const std::string& path, ReadResult* failed) {
  // A few keys: a small bound, and no waiting for a FIFO's writer.
  ReadBound bound;
  bound.max_bytes = kMaxSettingsBytes;
  bound.kind = "a settings file";
  ReadResult read = ReadFile(path, bound);
  if (!read) {
    if (failed) *failed = std::move(read);
    return std::nullopt;
  }
  return Parse(read.bytes);
}

// The requested key is normalised before the lookup. An empty text means the key is there, nothing
// means it is absent, and callers rely on the difference.
std::optional<std::u16string> IniFile::Value(std::string_view key) const {
  const auto it = values_.find(NormalizedKey(key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> SettingsSearchPath(std::string_view organization,
                                            std::string_view application) {
  auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  std::string home = env("HOME");
  if (home.empty()) home = "/";
  std::string user = env("XDG_CONFIG_HOME");
  // The test for a trailing slash keeps a home of "/" from giving "//.config".
  user = user.empty() ? home + (home.ends_with('/') ? "" : "/") + ".config" : AbsolutePath(user);
  std::vector<std::string> system;
  const std::string dirs = env("XDG_CONFIG_DIRS");
  for (std::size_t start = 0; start <= dirs.size();) {
    // The last piece has no ':' after it, so its end is clamped to the length, and `start` then
    // passes the length and ends the loop. Empty pieces are skipped: "/a::/b" gives "/a" and "/b".
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start) system.push_back(AbsolutePath(dirs.substr(start, end - start)));
    start = end + 1;
  }
  if (system.empty()) system.push_back("/etc/xdg");

  const std::string app =
      std::string("/") + std::string(organization) + "/" + std::string(application) + ".conf";
  const std::string org = std::string("/") + std::string(organization) + ".conf";
  std::vector<std::string> paths = {user + app, user + org};
  // Two separate loops, so that the application's file in any system folder comes before the
  // organisation's file in every one of them. The order decides which value wins in
  // SettingsFiles::Value.
  for (const std::string& dir : system) paths.push_back(dir + app);
  for (const std::string& dir : system) paths.push_back(dir + org);
  return paths;
}

SettingsFiles::SettingsFiles(const std::vector<std::string>& paths) {
  // Keeps the files in the order of `paths`, which is their precedence. A missing file is normal
  // and passes silently; any other failure leaves a warning and the remaining paths are still
  // tried.
  for (const std::string& path : paths) {
    ReadResult failed;
    if (std::optional<IniFile> file = IniFile::Load(path, &failed))
      files_.push_back(std::move(*file));
    else if (failed.status != ReadStatus::Missing)
      warnings_.push_back("settings file " + path + " skipped: " + failed.why);
  }
}

// The first file that has the key decides, even when its value there is empty: such an entry hides
// a filled one in a later file.
std::optional<std::u16string> SettingsFiles::Value(std::string_view key) const {
  for (const IniFile& file : files_)
    if (std::optional<std::u16string> value = file.Value(key)) return value;
  return std::nullopt;
}

}  // namespace zx
