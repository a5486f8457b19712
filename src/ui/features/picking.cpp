// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/picking.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "core/ports.h"
#include "core/session/status.h"
#include "ui/widgets/direct_entry.h"
#include "ui/widgets/led_display.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/sheet_view.h"

namespace zx::ui {

namespace {

// Turns mouse events on the sheet into coordinates: a press shows the point in red on two
// displays, a release turns them green, and a separate call appends the point as text. Pressing
// and writing each test the modifiers of their own event, so a key let go in between leaves the
// point shown but unwritten; Release resets the colours whatever is held.
const QColor kLitGreen(0, 255, 0);
const QColor kPickRed(255, 0, 0);

}  // namespace

bool PickKeyHeld(Qt::KeyboardModifiers modifiers) {
  const bool ctrl_and_shift =
      modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier);
  return modifiers.testFlag(Qt::AltModifier) || ctrl_and_shift;
}

// The point (12, -5) becomes " 12 -5".
QString PointSuffix(QPoint point) {
  return QStringLiteral(" %1 %2").arg(point.x()).arg(point.y());
}

QTextCursor AppendToSelectionEndLine(QTextCursor cursor, const QString& text) {
  const QTextBlock line = cursor.document()->findBlock(cursor.selectionEnd());
  // A block's length counts its separator, so one is taken off: "abc" starting at 10 has length 4,
  // and the text goes in at 13.
  cursor.setPosition(line.position() + line.length() - 1);
  cursor.insertText(text);
  return cursor;
}

void AppendToEntry(QLineEdit* entry, const QString& text) {
  entry->setText(entry->text() + text);
  entry->selectAll();
}

void Picking::Press(const SheetMouseEvent& event) {
  if (!PickKeyHeld(event.modifiers)) return;
  c_.x->setLitColor(kPickRed);
  c_.y->setLitColor(kPickRed);
  panel_.SetDisplayText(Display::Led_X, FieldText('X', event.point.x()));
  panel_.SetDisplayText(Display::Led_Y, FieldText('Y', event.point.y()));
}

void Picking::Release() {
  c_.x->setLitColor(kLitGreen);
  c_.y->setLitColor(kLitGreen);
}

void Picking::WritePoint(const SheetMouseEvent& event, bool direct_mode) {
  if (!PickKeyHeld(event.modifiers)) return;
  const QString suffix = PointSuffix(event.point);
  if (direct_mode)
    AppendToEntry(c_.entry, suffix);
  else if (!c_.editor->isReadOnly())  // a cut line's text is not changed in the view
    c_.editor->setTextCursor(AppendToSelectionEndLine(c_.editor->textCursor(), suffix));
}

}  // namespace zx::ui
