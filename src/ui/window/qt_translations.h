// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (the buttons of the question box, the context menus of the
// editor and the entry field) in the interface language: German from the
// translations Qt ships, English as Qt writes them.

#include <QTranslator>

namespace zx::ui {

class QtTranslations {
 public:
  QtTranslations();
  // Installs or removes the German texts for the whole application.
  void Use(bool german);
  // False where Qt's German translations are not installed; Qt then speaks English.
  bool HasGerman() const { return loaded_; }

 private:
  QTranslator german_;
  bool loaded_ = false;
  bool installed_ = false;
};

}  // namespace zx::ui
