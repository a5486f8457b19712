// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching a program in the window: the breakpoints in the editor's gutter,
// kept on their lines as the text is edited; the Start button's look while
// a run is paused; the variables window; and the line behind a stroke,
// selected by a click on the sheet. The stepping itself is the session's.

#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/session/session.h"

class QListWidget;
class QPushButton;

namespace zx::ui {

class ProgramEdit;
class QtEditor;

// A row of the variables window: "v_3 = 120", an open loop or call.
struct WatchRow {
  QString text;
  bool changed = false;  // a variable the last line set
};
// The rows of a snapshot, or the one row that says nothing is set.
std::vector<WatchRow> WatchRows(const WatchSnapshot& snapshot, bool german);

// A tool window of its own beside the main window, whose geometry stays as
// laid out.
class VariablesWindow : public QWidget {
 public:
  explicit VariablesWindow(QWidget* main_window);
  void Show(const WatchSnapshot& snapshot, bool german);
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
  std::vector<WatchRow> shown_;
};

class Debugging {
 public:
  Debugging(Session& session, QtEditor& port, QWidget* window, ProgramEdit* editor,
            QPushButton* start);
  ~Debugging();

  // The number (from 1) of the editor line that holds the caret.
  int CaretLine() const;
  // F9 and the editor's menu.
  void ToggleBreakpointAtCaret();
  // Start reads "Weiter" and tells how to go on while the run is paused.
  void ShowPaused(bool paused);
  // After the language switch, which sets Start's caption anew.
  void ShowLanguage();
  // F8: the variables window shown or hidden.
  void ToggleVariables();
  VariablesWindow* variables();
  // After every event the window forwards: the window follows the run.
  void Refresh();
  // A left click on the sheet: the whole line that last drew the pixel is
  // selected and scrolled to; false where no line drew it.
  bool SelectLineAt(QPoint sheet_point);

 private:
  // Breakpoints follow their lines; the session is told which lines an edit
  // removed and inserted.
  void FollowEdit(int line, int column, int removed_breaks, int added_breaks);
  bool VariablesShown() const;

  Session& session_;
  QWidget* window_;
  ProgramEdit* editor_;
  QPushButton* start_;
  std::unique_ptr<VariablesWindow> variables_;
};

}  // namespace zx::ui
