// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/debugging.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/text/cp1252.h"
#include "ui/ports/qt_editor.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/program_edit.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

namespace {

// Ties the editor, the session and the variables window together for watching a program. The
// breakpoints live in the session: the editor asks for them through a callback, and clicks and
// edits are passed on to the session, after which the gutter is updated. For the variables window
// a snapshot is taken from the session, WatchRows turns it into text, and the window rebuilds its
// list only if that text or a mark differs from what it shows.
const QColor kChangedBackground(255, 240, 150);

QString FromWin1252(const std::string& bytes) {
  return QString::fromStdU16String(Win1252ToUtf16(bytes));
}

}  // namespace

// The order is fixed: variables, then loops, then calls. Only variable rows can be marked as
// changed, since the others leave the flag at its default.
std::vector<WatchRow> WatchRows(const WatchSnapshot& snapshot, bool german) {
  std::vector<WatchRow> rows;
  for (const WatchSnapshot::Variable& v : snapshot.variables)
    rows.push_back({QStringLiteral("v_%1 = %2").arg(v.number).arg(v.value), v.changed});
  for (const WatchSnapshot::Loop& loop : snapshot.loops)
    rows.push_back({Text(WindowText::LoopRow, german).arg(loop.line).arg(loop.remaining)});
  for (const WatchSnapshot::Call& call : snapshot.calls)
    rows.push_back({Text(WindowText::CallRow, german).arg(FromWin1252(call.text)).arg(call.line)});
  if (rows.empty()) rows.push_back({Text(WindowText::NothingSet, german)});
  return rows;
}

VariablesWindow::VariablesWindow(QWidget* main_window)
    : QWidget(main_window, Qt::Tool), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("variablesWindow"));
  list_->setObjectName(QStringLiteral("variablesList"));
  list_->setFont(ArialFont(15));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(200, 320);
}

void VariablesWindow::Show(const WatchSnapshot& snapshot, bool german) {
  setWindowTitle(Text(WindowText::VariablesMenu, german));
  std::vector<WatchRow> rows = WatchRows(snapshot, german);
  // Every tick asks; the list is touched only when a row differs.
  const bool same = rows.size() == shown_.size() &&
                    std::equal(rows.begin(), rows.end(), shown_.begin(), [](auto& a, auto& b) {
                      return a.text == b.text && a.changed == b.changed;
                    });
  // Comparing the sizes first keeps std::equal from reading past the end of shown_. Leaving early
  // spares an unchanged list the rebuild, which would also lose its scroll position.
  if (same) return;
  shown_ = std::move(rows);
  list_->clear();
  for (const WatchRow& row : shown_) {
    auto* item = new QListWidgetItem(row.text, list_);
    if (!row.changed) continue;
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setBackground(kChangedBackground);
  }
}

Debugging::Debugging(Session& session, QtEditor& port, QWidget* window, ProgramEdit* editor,
                     QPushButton* start)
    : session_(session), window_(window), editor_(editor), start_(start) {
  // These callbacks capture this, so the object must live as long as the editor and the port can
  // call them.
  editor_->has_breakpoint = [this](int line) { return session_.HasBreakpoint(line); };
  editor_->on_gutter_click = [this](int line) {
    session_.ToggleBreakpoint(line);
    editor_->UpdateGutter();
  };
  port.on_lines_changed = [this](int line, int column, int removed, int added) {
    FollowEdit(line, column, removed, added);
  };
}

Debugging::~Debugging() = default;

void Debugging::FollowEdit(int line, int column, int removed_breaks, int added_breaks) {
  // An edit that begins at a line's start takes that line with it, as
  // deleting or inserting whole lines does; one inside a line keeps it.
  const int at = column == 0 ? line : line + 1;
  session_.LinesRemoved(at, removed_breaks);
  session_.LinesInserted(at, added_breaks);
  editor_->UpdateGutter();
}

int Debugging::CaretLine() const {
  // Blocks count from 0, the session's lines from 1.
  return editor_->textCursor().blockNumber() + 1;
}

void Debugging::ToggleBreakpointAtCaret() {
  if (session_.DirectMode()) return;
  session_.ToggleBreakpoint(CaretLine());
  editor_->UpdateGutter();
}

void Debugging::ShowPaused(bool paused) {
  const bool german = session_.GermanUi();
  start_->setText(paused ? Text(WindowText::ContinueCaption, german)
                         : ControlTextOf("B_Start", german));
  // Start has no hint but while paused, where it tells how to go on.
  start_->setToolTip(paused ? Text(WindowText::ContinueHint, german) : QString());
  editor_->UpdateGutter();
}

VariablesWindow* Debugging::variables() {
  // Made when first asked for: most sessions never open it.
  if (!variables_) variables_ = std::make_unique<VariablesWindow>(window_);
  return variables_.get();
}

bool Debugging::VariablesShown() const {
  // Tests the pointer itself, since variables() would create the window just to find it hidden.
  return variables_ && variables_->isVisible();
}

void Debugging::ShowLanguage() {
  // Only a paused run needs its caption put back over the one the language switch has set.
  if (session_.IsPaused()) ShowPaused(true);
  if (VariablesShown()) variables_->Show(session_.Watch(), session_.GermanUi());
}

void Debugging::ToggleVariables() {
  if (VariablesShown()) {
    variables_->hide();
    return;
  }
  // Filled before it is shown, because Refresh() skips a hidden window and its rows may be old.
  variables()->Show(session_.Watch(), session_.GermanUi());
  // Beside the main window where the screen has room, else over its edge.
  const QRect frame = window_->frameGeometry();
  const QScreen* screen = window_->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  QPoint place(frame.right() + 1, frame.top());
  if (room.isValid() && place.x() + variables_->width() > room.right()) {
    place.setX(frame.left() - variables_->width() - 1);
    // With neither side free, the window covers the main window's right part. On a screen from 0
    // to 1279 with the frame from 100 to 1199 and a width of 200, x = 1200 runs past the right
    // edge and x = -101 past the left, so it lands at 1079.
    if (place.x() < room.left()) place.setX(room.right() - variables_->width());
  }
  variables_->move(place);
  variables_->show();
  // Gives the activation back to the main window, so that typing goes on there.
  window_->activateWindow();
}

void Debugging::Refresh() {
  // While the window is hidden, no snapshot is taken.
  if (VariablesShown()) variables_->Show(session_.Watch(), session_.GermanUi());
}

bool Debugging::SelectLineAt(QPoint sheet_point) {
  const std::optional<std::int32_t> line = session_.LineAt(sheet_point.x(), sheet_point.y());
  if (!line) return false;
  const QTextBlock block = editor_->document()->findBlockByNumber(*line - 1);
  // The text may have become shorter since the line drew, so its block can be gone.
  if (!block.isValid()) return false;
  QTextCursor cursor(block);
  // The cursor starts at the beginning of the block, so the selection covers the line's text
  // without its line break.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  editor_->setTextCursor(cursor);
  editor_->ensureCursorVisible();
  editor_->setFocus();
  return true;
}

}  // namespace zx::ui
