// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/direct_entry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

#include "core/ports.h"
#include "core/text/cp1252.h"
#include "ui/ports/qt_text.h"

namespace zx::ui {

namespace {

// Refuses pasted or composed text with a character outside Windows-1252.
class Win1252Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return FitsWin1252(Utf16(input)) ? Acceptable : Invalid;
  }
};

constexpr int kEnterKey = 13;

}  // namespace

DirectEntry::DirectEntry(QWidget* parent) : QLineEdit(parent) {
  setValidator(new Win1252Validator(this));
  // The headless face cuts its lines at the same length.
  setMaxLength(kEntryMaxLength);
}

void DirectEntry::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty() && !FitsWin1252(Utf16(event->text()))) {
    QApplication::beep();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && on_key_down)
    on_key_down(kEnterKey);
  QLineEdit::keyPressEvent(event);
}

}  // namespace zx::ui
