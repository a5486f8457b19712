// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/language_switch.h"

#include "ui/window/window_texts.h"

namespace zx::ui {

// Switches Qt's translations first, then sets the window's control texts in the same language.
void LanguageSwitch::Show(bool german) {
  translations_.Use(german);
  ShowControlTexts(window_, german);
}

}  // namespace zx::ui
