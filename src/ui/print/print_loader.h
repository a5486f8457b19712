// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds and loads the print module for the window.

#include <QString>
#include <QStringList>

namespace zx::ui {

struct PrintModule;

// The module's file name, and the folder an install puts it in.
QString PrintModuleFileName();
QString InstalledModuleFolder();

// The folders the print module is looked for in: the install folders of
// the module (InstallFolders), the executable's own folder first.
QStringList PrintModuleFolders(const QString& executable_folder, const QString& installed_folder);

// The module from the first of `folders` that holds it; null when none
// does or it does not load, with the reason in `why`. A loaded module stays
// loaded.
const PrintModule* LoadPrintModule(const QStringList& folders, QString* why);

}  // namespace zx::ui
