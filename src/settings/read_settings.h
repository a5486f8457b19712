#pragma once
// The user's settings without Qt: the same files and keys as the window's
// QSettings (LoadUserSettings in user_settings.h), for zeichnix-run.

#include "core/session/session.h"
#include "settings/ini_file.h"

namespace zx {

Settings ReadUserSettings(const SettingsFiles& files);
// From the files of SettingsSearchPath("Zeichnix", "Zeichnix").
Settings ReadUserSettings();

}  // namespace zx
