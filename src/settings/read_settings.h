// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's settings, the same for both programs: the access code, the
// targets of the window's two links and the editor's line numbers, from the files of
// SettingsSearchPath("Zeichnix", "Zeichnix") (~/.config/Zeichnix/Zeichnix.conf
// first, then /etc/xdg).

#include <iosfwd>
#include <string>
#include <string_view>

#include "core/session/session.h"
#include "settings/ini_file.h"

namespace zx {

// The settings files of Zeichnix; each file skipped is reported on
// `warnings` as "<program>: settings file ... skipped: <reason>".
SettingsFiles ReadSettingsFiles(std::ostream& warnings, std::string_view program);

Settings ReadUserSettings(const SettingsFiles& files);

// The targets of the window's two links, in UTF-8, empty where nothing is
// configured: the system makes up no address of its own.
struct LinkSettings {
  std::string FeedbackAddress;
  std::string HomepageHost;
};
LinkSettings ReadLinkSettings(const SettingsFiles& files);

// Whether the program editor shows its line numbers (`showLineNumbers`):
// on unless set, and read as QSettings reads a boolean, so "false", "0" and
// an empty value turn it off.
bool ReadShowLineNumbers(const SettingsFiles& files);

}  // namespace zx
