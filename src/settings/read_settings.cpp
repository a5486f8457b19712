#include "settings/read_settings.h"

namespace zx {

namespace {

// The blanks that QString::trimmed() removes.
bool IsUnicodeSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

Settings ReadUserSettings(const SettingsFiles& files) {
  Settings settings;
  std::u16string code = files.Value("accessCode").value_or(u"");
  while (!code.empty() && IsUnicodeSpace(code.back())) code.pop_back();
  std::size_t first = 0;
  while (first < code.size() && IsUnicodeSpace(code[first])) ++first;
  // As the window: an empty code would let "profi" without an argument
  // switch the mode on; a character beyond Latin-1 becomes '?'.
  if (first == code.size()) return settings;
  settings.AccessCode.clear();
  for (char16_t c : std::u16string_view(code).substr(first))
    settings.AccessCode += c <= 0xFF ? static_cast<char>(c) : '?';
  return settings;
}

Settings ReadUserSettings() {
  return ReadUserSettings(SettingsFiles(SettingsSearchPath("Zeichnix", "Zeichnix")));
}

}  // namespace zx
