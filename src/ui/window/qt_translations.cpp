// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zx::ui {

// Loads Qt's German texts once at construction, then adds or removes that one translator as the
// language changes, remembering its state.
QtTranslations::QtTranslations() {
  loaded_ = german_.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void QtTranslations::Use(bool german) {
  const bool install = german && loaded_;
  // Repeated calls stop here, so the translator is never installed twice.
  if (install == installed_) return;
  if (install)
    QCoreApplication::installTranslator(&german_);
  else
    QCoreApplication::removeTranslator(&german_);
  installed_ = install;
}

}  // namespace zx::ui
