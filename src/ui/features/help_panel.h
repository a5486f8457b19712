// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help panel: B_Hilfe shows the help over the sheet and hides it again,
// and while it is shown the button grows upwards over B_Ende.

#include <QRect>
#include <QStringList>

class QTextEdit;

namespace zx::ui {

class TwoLineButton;

inline constexpr QRect kHelpButtonPlace(2, 664, 70, 33);
inline constexpr QRect kHelpButtonShownPlace(2, 624, 70, 74);

class HelpPanel {
 public:
  HelpPanel(QTextEdit* viewer, TwoLineButton* button, QStringList folders);

  // B_HilfeClick: loads the help of the language, on every click so the
  // viewer holds the file of the current language, and shows or hides it.
  void Toggle(bool german);
  // Hides the help and puts the button back; its caption is left as it is.
  void Hide();

 private:
  QTextEdit* viewer_;
  TwoLineButton* button_;
  QStringList folders_;
};

}  // namespace zx::ui
