// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/read_settings.h"

#include <charconv>
#include <cmath>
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
  // An absent key and an empty value look the same from here on; a reader that must tell them
  // apart has to call files.Value itself.
  std::u16string value = files.Value(key).value_or(u"");
  while (!value.empty() && IsUnicodeSpace(value.back())) value.pop_back();
  std::size_t first = 0;
  while (first < value.size() && IsUnicodeSpace(value[first])) ++first;
  return value.substr(first);
}

// A number in [low, high] from a key, or nothing.
std::optional<double> NumberIn(const SettingsFiles& files, std::string_view key, double low,
                               double high) {
  const std::string text = ToUtf8(Trimmed(files, key));
  double value = 0;
  // from_chars ignores the locale, so the decimal sign is a point whatever the user's language.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12mm" stops at the 'm' and gives nothing, not 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  // The finiteness test is needed for "nan", which from_chars accepts and which would pass both
  // comparisons, as each is false for it.
  if (!std::isfinite(value) || value < low || value > high) return {};
  return value;
}

// Leaves `value` as it was when the key is absent, malformed or out of range, so the caller's
// default stands. Nothing is clamped to the nearest bound.
void Read(const SettingsFiles& files, std::string_view key, double low, double high,
          double& value) {
  if (auto v = NumberIn(files, key, low, high)) value = *v;
}

void Read(const SettingsFiles& files, std::string_view key, double low, double high, int& value) {
  // The range is checked before rounding; with whole-number bounds the rounded result stays inside
  // them. Halves go away from zero: 2.5 becomes 3.
  if (auto v = NumberIn(files, key, low, high)) value = static_cast<int>(std::lround(*v));
}

// QSettings writes a bool as "true" or "false".
void Read(const SettingsFiles& files, std::string_view key, bool& value) {
  // The match is exact in case: any other text, "True" included, leaves `value` unchanged.
  const std::u16string text = Trimmed(files, key);
  if (text == u"true" || text == u"1") value = true;
  if (text == u"false" || text == u"0") value = false;
}

}  // namespace

SvgOptions ReadSvgSettings(const SettingsFiles& files) {
  // Starts from the defaults, and each key replaces its own field alone: a page width of 5 is
  // below the bound and keeps the default while the height is still read.
  SvgOptions o;
  Read(files, "svg/pageWidthMm", 10, 10000, o.page_width_mm);
  Read(files, "svg/pageHeightMm", 10, 10000, o.page_height_mm);
  Read(files, "svg/marginMm", 0, 1000, o.margin_mm);
  return o;
}

// Names the section that holds a profile's own keys. The return after the switch covers a value
// that is none of the enumerators.
const char* GcodeProfileGroup(GcodeProfile profile) {
  switch (profile) {
    case GcodeProfile::kServo:
      return "gcodeServo";
    case GcodeProfile::kZ:
      return "gcodeZ";
    case GcodeProfile::kLaser:
      return "gcodeLaser";
  }
  return "gcodeServo";
}

GcodeOptions ReadGcodeSettings(const SettingsFiles& files, const GcodeProfile* profile) {
  GcodeOptions o;
  // The profile must be settled first, since it selects the section and the keys read below. One
  // given by the caller wins, and the file's gcode/profile is then not looked at.
  if (profile) {
    o.profile = *profile;
  } else {
    const std::string name = ToUtf8(Trimmed(files, "gcode/profile"));
    ParseGcodeProfile(name, o.profile);
  }
  Read(files, "gcode/mmPerPixel", 0.001, 100, o.mm_per_px);
  Read(files, "gcode/hatch", o.hatch);
  Read(files, "gcode/hatchSpacingMm", 0, 100, o.hatch_spacing_mm);
  Read(files, "gcode/filePerColor", o.file_per_color);
  // Feed and pen width are kept once per profile, so for kZ the feed comes from "gcodeZ/feed" and
  // the values of the other profiles play no part.
  const std::string group = std::string(GcodeProfileGroup(o.profile)) + "/";
  auto key = [&](const char* name) { return group + name; };
  Read(files, key("feed"), 1, 100000, o.feed);
  Read(files, key("penWidthMm"), 0.01, 100, o.pen_width_mm);
  // Reads the fields of the chosen profile; those of the others keep their defaults.
  switch (o.profile) {
    case GcodeProfile::kServo:
      Read(files, key("penDown"), 0, 100000, o.servo_down);
      Read(files, key("penUp"), -1, 100000, o.servo_up);
      Read(files, key("dwell"), 0, 10, o.servo_dwell_s);
      break;
    case GcodeProfile::kZ:
      Read(files, key("zUp"), -1000, 1000, o.z_up);
      Read(files, key("zDown"), -1000, 1000, o.z_down);
      break;
    case GcodeProfile::kLaser:
      Read(files, key("power"), 0, 100000, o.laser_power);
      break;
  }
  return o;
}

namespace {

std::string WarningLine(std::string_view program, const std::string& warning) {
  return std::string(program) + ": " + warning + '\n';
}

}  // namespace

// Writes one line for each skipped file and still returns the files that could be read, so a bad
// settings file does not stop the program.
SettingsFiles ReadSettingsFiles(std::ostream& warnings, std::string_view program) {
  SettingsFiles files(SettingsSearchPath("Zeichnix", "Zeichnix"));
  for (const std::string& warning : files.Warnings()) warnings << WarningLine(program, warning);
  return files;
}

SettingsFiles ReadSettingsFiles(std::FILE* warnings, std::string_view program) {
  SettingsFiles files(SettingsSearchPath("Zeichnix", "Zeichnix"));
  for (const std::string& warning : files.Warnings())
    std::fputs(WarningLine(program, warning).c_str(), warnings);
  return files;
}

Settings ReadUserSettings(const SettingsFiles& files) {
  Settings settings;
  const std::u16string code = Trimmed(files, "accessCode");
  // An empty code would let "profi" without an argument switch the mode on;
  // a character beyond Latin-1 becomes '?'.
  if (code.empty()) return settings;
  // The default code must go first, or the characters would be appended to it. Each unit up to
  // 0xFF becomes one Latin-1 byte, not UTF-8: U+00C4 is stored as the byte 0xC4.
  settings.AccessCode.clear();
  for (char16_t c : code) settings.AccessCode += c <= 0xFF ? static_cast<char>(c) : '?';
  return settings;
}

// An absent key gives an empty string here; no default is filled in.
LinkSettings ReadLinkSettings(const SettingsFiles& files) {
  return {ToUtf8(Trimmed(files, "feedbackAddress")), ToUtf8(Trimmed(files, "homepageHost"))};
}

bool ReadShowLineNumbers(const SettingsFiles& files) {
  // Asks for the value directly to tell an absent key, which means true, from an empty one, which
  // means false. A list reads as empty and so also gives false.
  const std::optional<std::u16string> value = files.Value("showLineNumbers");
  if (!value) return true;
  std::u16string lowered = *value;
  for (char16_t& c : lowered)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  // Everything but empty text, "0" and "false" in any ASCII case counts as true, even "no". Blanks
  // are not trimmed here, so a quoted " false" is true as well.
  return !(lowered.empty() || lowered == u"0" || lowered == u"false");
}

}  // namespace zx
