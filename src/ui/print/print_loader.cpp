// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/print_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "ui/features/program_files.h"
#include "ui/print/print_module.h"

namespace zx::ui {

// Locates the print library and hands back its function table. Build-time macros supply the file
// name and install folders, the folder list is built from them, and loading walks that list in
// order until one library resolves the entry point. Reasons for failure are gathered along the way
// and reported only if the walk ends without a module.
QString PrintModuleFileName() {
  return QStringLiteral(ZEICHNIX_PRINT_MODULE);
}

QString InstalledModuleFolder() {
  return QStringLiteral(ZEICHNIX_INSTALLED_MODULES);
}

QStringList PrintModuleFolders(const QString& executable_folder, const QString& installed_folder) {
  return InstallFolders(executable_folder, QString(), QStringLiteral(ZEICHNIX_MODULES_FROM_BIN),
                        installed_folder);
}

const PrintModule* LoadPrintModule(const QStringList& folders, QString* why) {
  QStringList reasons;
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(PrintModuleFileName());
    if (!QFileInfo(path).isFile()) continue;
    // Destroying a QLibrary does not unload it, so the returned table outlives this local.
    QLibrary library(path);
    using Entry = const PrintModule* (*)();
    if (auto entry = reinterpret_cast<Entry>(library.resolve(kPrintModuleEntry))) return entry();
    reasons << library.errorString();
  }
  // With no reasons gathered, the file was in none of the folders, so the message names it and
  // them.
  if (why)
    *why = reasons.isEmpty() ? PrintModuleFileName() + QStringLiteral(": ") +
                                   QDir::toNativeSeparators(folders.join(QStringLiteral(", ")))
                             : reasons.join(QLatin1Char('\n'));
  return nullptr;
}

}  // namespace zx::ui
