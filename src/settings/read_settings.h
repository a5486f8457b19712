// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's settings, the same for both programs: the access code, the
// targets of the window's two links and the editor's line numbers, from the files of
// SettingsSearchPath("Zeichnix", "Zeichnix") (~/.config/Zeichnix/Zeichnix.conf
// first, then /etc/xdg).

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/session/session.h"
#include "formats/gcode_writer.h"
#include "formats/svg_writer.h"
#include "settings/ini_file.h"

namespace zx {

// The settings files of Zeichnix; each file skipped is reported on
// `warnings` as "<program>: settings file ... skipped: <reason>".
SettingsFiles ReadSettingsFiles(std::ostream& warnings, std::string_view program);
// The same lines written with stdio, for a program that uses no C++ streams.
SettingsFiles ReadSettingsFiles(std::FILE* warnings, std::string_view program);

Settings ReadUserSettings(const SettingsFiles& files);

// The targets of the window's two links, in UTF-8, empty where nothing is
// configured: the system makes up no address of its own.
struct LinkSettings {
  std::string FeedbackAddress;
  std::string HomepageHost;
};
LinkSettings ReadLinkSettings(const SettingsFiles& files);

// The SVG page: svg/pageWidthMm, svg/pageHeightMm, svg/marginMm.
SvgOptions ReadSvgSettings(const SettingsFiles& files);

// The G-code export: gcode/profile (servo, z, laser; `profile` when given
// instead), gcode/mmPerPixel, gcode/hatch, gcode/hatchSpacingMm,
// gcode/filePerColor, and the chosen profile's group: gcodeServo/feed,
// penWidthMm, penDown, penUp, dwell; gcodeZ/feed, penWidthMm, zUp, zDown;
// gcodeLaser/feed, penWidthMm, power. A value that is missing or not a
// number in its range keeps its safe default.
GcodeOptions ReadGcodeSettings(const SettingsFiles& files, const GcodeProfile* profile = nullptr);

// The group of a profile's own keys: "gcodeServo", "gcodeZ", "gcodeLaser".
const char* GcodeProfileGroup(GcodeProfile profile);
// Whether the program editor shows its line numbers (`showLineNumbers`):
// on unless set, and read as QSettings reads a boolean, so "false", "0" and
// an empty value turn it off.
bool ReadShowLineNumbers(const SettingsFiles& files);

}  // namespace zx
