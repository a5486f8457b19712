// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/read_settings.h"

#include <optional>
#include <ostream>

namespace zx {

namespace {

// The blanks that QString::trimmed() removes.
bool IsUnicodeSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// A value without the blanks around it, as QString::trimmed() gives it.
std::u16string Trimmed(const SettingsFiles& files, std::string_view key) {
  std::u16string value = files.Value(key).value_or(u"");
  while (!value.empty() && IsUnicodeSpace(value.back())) value.pop_back();
  std::size_t first = 0;
  while (first < value.size() && IsUnicodeSpace(value[first])) ++first;
  return value.substr(first);
}

}  // namespace

SettingsFiles ReadSettingsFiles(std::ostream& warnings, std::string_view program) {
  SettingsFiles files(SettingsSearchPath("Zeichnix", "Zeichnix"));
  for (const std::string& warning : files.Warnings())
    warnings << program << ": " << warning << '\n';
  return files;
}

Settings ReadUserSettings(const SettingsFiles& files) {
  Settings settings;
  const std::u16string code = Trimmed(files, "accessCode");
  // An empty code would let "profi" without an argument switch the mode on;
  // a character beyond Latin-1 becomes '?'.
  if (code.empty()) return settings;
  settings.AccessCode.clear();
  for (char16_t c : code) settings.AccessCode += c <= 0xFF ? static_cast<char>(c) : '?';
  return settings;
}

LinkSettings ReadLinkSettings(const SettingsFiles& files) {
  return {ToUtf8(Trimmed(files, "feedbackAddress")), ToUtf8(Trimmed(files, "homepageHost"))};
}

bool ReadShowLineNumbers(const SettingsFiles& files) {
  const std::optional<std::u16string> value = files.Value("showLineNumbers");
  if (!value) return true;
  std::u16string lowered = *value;
  for (char16_t& c : lowered)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return !(lowered.empty() || lowered == u"0" || lowered == u"false");
}

}  // namespace zx
