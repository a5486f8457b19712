#include "ui/features/picking.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace zx::ui {

bool PickKeyHeld(Qt::KeyboardModifiers modifiers) {
  const bool ctrl_and_shift =
      modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier);
  return modifiers.testFlag(Qt::AltModifier) || ctrl_and_shift;
}

QString PointSuffix(QPoint point) {
  return QStringLiteral(" %1 %2").arg(point.x()).arg(point.y());
}

QTextCursor AppendToSelectionEndLine(QTextCursor cursor, const QString& text) {
  const QTextBlock line = cursor.document()->findBlock(cursor.selectionEnd());
  cursor.setPosition(line.position() + line.length() - 1);
  cursor.insertText(text);
  return cursor;
}

void AppendToEntry(QLineEdit* entry, const QString& text) {
  entry->setText(entry->text() + text);
  entry->selectAll();
}

}  // namespace zx::ui
