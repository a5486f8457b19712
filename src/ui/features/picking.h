#pragma once
// Coordinate picking on the sheet: which presses pick, and writing a picked
// point behind the command being edited.

#include <QPoint>
#include <QString>
#include <Qt>

class QLineEdit;
class QTextCursor;

namespace zx::ui {

// Alt picks. Many window managers take Alt + mouse for moving windows, so
// Ctrl and Shift held together stand in for it.
bool PickKeyHeld(Qt::KeyboardModifiers modifiers);

// " x y": a blank before each number, negative numbers with their sign.
QString PointSuffix(QPoint point);

// Appends `text` to the line in which the cursor's selection ends and leaves
// the caret at the end of that line.
QTextCursor AppendToSelectionEndLine(QTextCursor cursor, const QString& text);

// Appends `text` to the entry's text and selects all of it, so Enter runs it
// and typing replaces it.
void AppendToEntry(QLineEdit* entry, const QString& text);

}  // namespace zx::ui
