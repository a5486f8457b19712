// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's part of the language switch: Qt's own texts and the window's
// captions and hints in the interface language.

#include "ui/window/qt_translations.h"

class QWidget;

namespace zx::ui {

class LanguageSwitch {
 public:
  explicit LanguageSwitch(QWidget* window) : window_(window) {}

  void Show(bool german);

 private:
  QWidget* window_;
  QtTranslations translations_;
};

}  // namespace zx::ui
