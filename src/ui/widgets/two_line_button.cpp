// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/two_line_button.h"

namespace zx::ui {

void TwoLineButton::setCaption(const QString& caption) {
  caption_ = caption;
  // The style draws a label with line feeds as centred lines; a CR would show.
  QString shown = caption;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  setText(shown);
}

QStringList TwoLineButton::lines() const {
  return text().split(QLatin1Char('\n'));
}

}  // namespace zx::ui
