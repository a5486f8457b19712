// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a program in the window: the editor's gutter with line numbers
// and breakpoints, stepping and pausing by key and menu, the variables
// panel and the sheet's click on a stroke.

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "ui/features/debugging.h"
#include "ui/widgets/program_edit.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

QString NumberedLines(int count) {
  QString text;
  for (int i = 1; i <= count; ++i) text += QStringLiteral("vw %1\n").arg(i);
  text.chop(1);
  return text;
}

TEST_F(WindowTest, TheGutterNumbersTheLinesBesideTheirTextAtTheTopAndAfterScrolling) {
  auto* edit = Get<ProgramEdit>("RE_Programm");
  edit->setPlainText(NumberedLines(300));
  QApplication::processEvents();
  // Inside the editor's own place: the window's layout is untouched.
  EXPECT_EQ(edit->geometry(), QRect(856, 2, 159, 666));
  ASSERT_GT(edit->GutterWidth(), 0);
  EXPECT_EQ(edit->viewport()->geometry().left(), edit->Gutter()->geometry().right() + 1);
  for (const int scrolled : {0, 137, edit->verticalScrollBar()->maximum()}) {
    SCOPED_TRACE(scrolled);
    edit->verticalScrollBar()->setValue(scrolled);
    QApplication::processEvents();
    const auto rows = edit->GutterRows(edit->Gutter()->rect());
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows.front().line, scrolled + 1);
    // Each number stands level with its line, whose text holds that number.
    for (const auto& row : rows) {
      const QTextBlock block = edit->document()->findBlockByNumber(row.line - 1);
      EXPECT_EQ(block.text(), QStringLiteral("vw %1").arg(row.line));
      const int middle = edit->cursorRect(QTextCursor(block)).center().y();
      EXPECT_TRUE(row.top <= middle && middle < row.top + row.height) << row.line;
    }
  }
}

TEST_F(WindowTest, TheSettingHidesTheGutter) {
  NewWindow([](WindowOptions& options) { options.show_line_numbers = false; });
  auto* edit = Get<ProgramEdit>("RE_Programm");
  EXPECT_FALSE(edit->Gutter()->isVisible());
  EXPECT_EQ(edit->viewport()->geometry().left(), edit->contentsRect().left());
}

// A window with a program, the keys reaching it as a pupil presses them.
class WatchingTest : public WindowTest {
 protected:
  void SetProgram(const QString& text) {
    Edit()->setPlainText(text);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Edit()->setFocus();
  }
  ProgramEdit* Edit() { return Get<ProgramEdit>("RE_Programm"); }
  void Press(QKeyCombination key) { QTest::keyClick(Edit(), key.key(), key.keyboardModifiers()); }
  void CaretTo(int line) {
    Edit()->setTextCursor(QTextCursor(Edit()->document()->findBlockByNumber(line - 1)));
  }
  // Ticks until the run pauses or ends, within a minute of machine time.
  void RunUntilItStops() {
    const std::int64_t limit = clock.Now() + 60'000;
    while (window->session().Run() == RunState::kRunning)
      if (!clock.FireNext(limit)) break;
  }
  std::vector<std::int32_t> Breakpoints() { return window->session().Breakpoints(); }
  QStringList Rows() {
    QStringList rows;
    auto* list = window->debugging().variables()->list();
    for (int i = 0; i < list->count(); ++i)
      rows << list->item(i)->text() + (list->item(i)->font().bold() ? " *" : "");
    return rows;
  }
};

TEST_F(WatchingTest, BreakpointsFollowTheirLinesThroughEditsInTheEditor) {
  SetProgram(NumberedLines(10));
  // A click on the number of line 5 sets its dot.
  const auto rows = Edit()->GutterRows(Edit()->Gutter()->rect());
  QTest::mouseClick(Edit()->Gutter(), Qt::LeftButton, {},
                    QPoint(4, rows[4].top + rows[4].height / 2));
  ASSERT_EQ(Breakpoints(), std::vector<std::int32_t>{5});
  const struct {
    const char* edit;
    int line, column, length;  // the text replaced, from line:column on
    QString text;
    std::vector<std::int32_t> after;
  } edits[] = {
      {"two lines inserted above", 2, 0, 0, "a\nb\n", {7}},
      {"a line break typed inside the line above", 6, 2, 0, "\n", {8}},
      {"a break typed at the start of its own line", 8, 0, 0, "\n", {9}},
      {"text typed inside its line", 9, 2, 0, "0", {9}},
      {"three lines deleted above", 1, 0, 5 + 2 + 2, "", {6}},
      {"lines below it deleted", 7, 0, 8, "", {6}},
      {"its own line deleted", 6, 0, 7, "", {}},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.edit);
    QTextCursor cursor(Edit()->document()->findBlockByNumber(e.line - 1));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, e.column);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, e.length);
    cursor.insertText(e.text);
    EXPECT_EQ(Breakpoints(), e.after) << Edit()->toPlainText().toStdString();
  }
}

TEST_F(WatchingTest, AnOpenedFileStartsWithoutTheOldBreakpoints) {
  SetProgram(NumberedLines(10));
  CaretTo(3);
  Press(Qt::Key_F9);
  ASSERT_EQ(Breakpoints(), std::vector<std::int32_t>{3});
  const QString path = Scratch(QStringLiteral("other.prg"));
  WriteBytes(path, "vw 1\r\nvw 2\r\nvw 3\r\nvw 4");
  dialogs.answers.push_back(path);
  QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);
  ASSERT_EQ(Edit()->toPlainText(), QStringLiteral("vw 1\nvw 2\nvw 3\nvw 4"));
  EXPECT_TRUE(Breakpoints().empty());
}

TEST_F(WatchingTest, TheKeysStepPauseContinueAndStopTheRun) {
  SetProgram("vw 10\nvw 20\nwh 3\nva 1 5\n---\nvw 30");
  Session& session = window->session();
  auto* start = Get<QPushButton>("B_Start");
  const struct {
    const char* what;
    QKeyCombination key;
    int caret;  // the line the caret is put on first, 0 for none
    RunState state;
    int next_line;
  } presses[] = {
      {"F10 starts and stops after line 1", Qt::Key_F10, 0, RunState::kPaused, 2},
      {"F10 runs the next line", Qt::Key_F10, 0, RunState::kPaused, 3},
      {"F9 sets a breakpoint in the loop", Qt::Key_F9, 4, RunState::kPaused, 3},
      {"F5 goes on to the breakpoint", Qt::Key_F5, 0, RunState::kPaused, 4},
      {"and on to its next pass", Qt::Key_F5, 0, RunState::kPaused, 4},
      {"Esc stops", Qt::Key_Escape, 0, RunState::kIdle, 0},
      {"F5 starts anew", Qt::Key_F5, 0, RunState::kPaused, 4},
      {"F9 takes the breakpoint away", Qt::Key_F9, 4, RunState::kPaused, 4},
      {"Ctrl+F10 runs to the caret's line", Qt::CTRL | Qt::Key_F10, 6, RunState::kPaused, 6},
      {"Shift+F5 stops", Qt::SHIFT | Qt::Key_F5, 0, RunState::kIdle, 0},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.what);
    if (p.caret) CaretTo(p.caret);
    Press(p.key);
    RunUntilItStops();
    ASSERT_EQ(session.Run(), p.state);
    if (p.state != RunState::kPaused) {
      EXPECT_EQ(start->text(), "Start");
      EXPECT_TRUE(start->toolTip().isEmpty());
      continue;
    }
    EXPECT_EQ(session.NextLine(), p.next_line);
    // Paused: Start says how to go on, and the displays show the next line.
    EXPECT_EQ(start->text(), "Weiter");
    EXPECT_TRUE(start->toolTip().contains("F5"));
    EXPECT_EQ(Led("Led_L").trimmed(), QString::number(p.next_line));
  }
  // F6 pauses a run between its lines.
  Press(Qt::Key_F5);
  ASSERT_EQ(session.Run(), RunState::kRunning);
  Press(Qt::Key_F6);
  RunUntilItStops();
  EXPECT_EQ(session.Run(), RunState::kPaused);
  // F8 shows the variables in a window of their own, the main window as it
  // was laid out, and hides them again.
  Press(Qt::Key_F8);
  EXPECT_TRUE(window->debugging().variables()->isVisible());
  EXPECT_TRUE(window->debugging().variables()->isWindow());
  EXPECT_EQ(window->size(), QSize(1017, 709));
  Press(Qt::Key_F8);
  EXPECT_FALSE(window->debugging().variables()->isVisible());
}

TEST_F(WatchingTest, F10DoesNothingInDirectMode) {
  SetProgram("vw 10");
  SwitchToDirectMode();
  QTest::keyClick(Get("E_Direktmode"), Qt::Key_F10);
  EXPECT_EQ(window->session().Run(), RunState::kIdle);
}

TEST_F(WatchingTest, TheVariablesWindowShowsValuesLoopsAndCallsLineByLine) {
  SetProgram("va 1 5\nwh 3\nvu 1 1\npr eins\n---\n\n+ eins\nva 2 7\n+++");
  Press(Qt::Key_F8);
  EXPECT_EQ(Rows(), QStringList({"Leer: alle Variablen sind 0, keine Schleife und kein "
                                 "Aufruf offen"}));
  const QStringList after_each_line[] = {
      {"v_1 = 5 *"},
      {"v_1 = 5", "wh in Zeile 2: noch 3-mal"},
      {"v_1 = 6 *", "wh in Zeile 2: noch 3-mal"},
      {"v_1 = 6", "wh in Zeile 2: noch 3-mal", "pr eins in Zeile 4"},
      {"v_1 = 6", "v_2 = 7 *", "wh in Zeile 2: noch 3-mal", "pr eins in Zeile 4"},
      {"v_1 = 6", "v_2 = 7", "wh in Zeile 2: noch 3-mal"},
      {"v_1 = 6", "v_2 = 7", "wh in Zeile 2: noch 2-mal"},
  };
  for (const QStringList& rows : after_each_line) {
    Press(Qt::Key_F10);
    RunUntilItStops();
    EXPECT_EQ(Rows(), rows) << "before line " << window->session().NextLine();
  }
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  EXPECT_EQ(Rows(), QStringList({"v_1 = 6", "v_2 = 7", "rp in line 2: 2 passes left"}));
  EXPECT_EQ(window->debugging().variables()->windowTitle(), "Variables");
}

TEST_F(WatchingTest, AClickOnAStrokeSelectsTheLineThatLastDrewIt) {
  SetProgram("sa 100 100\nwe\nvw 100\nsa 300 100\nvw 100\nsa 120 100\nvw 20");
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  RunUntilItStops();
  auto selected = [&] { return Edit()->textCursor().selectedText(); };
  const struct {
    QPoint point;
    Qt::KeyboardModifiers keys;
    QString selected;  // empty: the selection stays as it was
  } clicks[] = {
      {{150, 100}, {}, "vw 100"},
      {{130, 100}, {}, "vw 20"},          // drawn over by the last line
      {{600, 500}, {}, ""},               // drawn by no line
      {{350, 100}, Qt::AltModifier, ""},  // picking a point instead
  };
  for (const auto& c : clicks) {
    Edit()->setTextCursor(QTextCursor(Edit()->document()));
    QTest::mouseClick(Get("I_Maschine"), Qt::LeftButton, c.keys, c.point);
    EXPECT_EQ(selected(), c.selected) << c.point.x() << "," << c.point.y();
  }
  // The line is the whole line, found by its number.
  QTest::mouseClick(Get("I_Maschine"), Qt::LeftButton, {}, {350, 100});
  EXPECT_EQ(Edit()->textCursor().blockNumber(), 4);
}

}  // namespace
}  // namespace zx::ui
