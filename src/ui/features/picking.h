// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Coordinate picking on the sheet: which presses pick, the picked point on
// the LEDs, and writing it behind the command being edited.

#include <QPoint>
#include <QString>
#include <Qt>

class QLineEdit;
class QTextCursor;

namespace zx {
class Panel;
}

namespace zx::ui {

class DirectEntry;
class LedDisplay;
class ProgramEdit;
struct SheetMouseEvent;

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

// Picking on I_Maschine: while the pick key is held, a press shows its point
// in red on Led_X and Led_Y; the release gives them back their green, and
// in professional mode writes the point behind the command being edited.
class Picking {
 public:
  struct Controls {
    LedDisplay* x;
    LedDisplay* y;
    ProgramEdit* editor;
    DirectEntry* entry;
  };
  Picking(Panel& panel, Controls controls) : panel_(panel), c_(controls) {}

  // I_MaschineMouseDown.
  void Press(const SheetMouseEvent& event);
  // I_MaschineMouseUp, before the status display is shown again.
  void Release();
  // I_MaschineMouseUp in professional mode: the point goes to the entry in
  // direct mode, else to the editor.
  void WritePoint(const SheetMouseEvent& event, bool direct_mode);

 private:
  Panel& panel_;
  Controls c_;
};

}  // namespace zx::ui
