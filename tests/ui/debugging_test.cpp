// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a program in the window: the editor's gutter with line numbers
// and breakpoints, stepping and pausing by key and menu, the variables
// panel and the sheet's click on a stroke.

#include <QScrollBar>
#include <QTextBlock>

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

}  // namespace
}  // namespace zx::ui
