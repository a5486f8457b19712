// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/step_focus.h"

#include <QAbstractButton>
#include <QWidget>

namespace zx::ui {

bool PressInProgress(const QWidget* widget) {
  // The cast gives null when nothing has the focus or something other than a button does. A held
  // `widget` itself loses nothing.
  const auto* button = qobject_cast<const QAbstractButton*>(widget->window()->focusWidget());
  return button && button != widget && button->isDown();
}

void GiveStepFocus(QWidget* widget) {
  if (!PressInProgress(widget)) widget->setFocus();
}

}  // namespace zx::ui
