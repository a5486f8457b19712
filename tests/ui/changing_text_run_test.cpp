// SPDX-License-Identifier: GPL-3.0-or-later
// A run in the window whose text changes under it (a new text arrives, the
// program translates and changes the case of itself, a label line is
// edited between calls) marks and indents its lines, tick by tick, exactly
// as the same run in memory does.

#include <QTextBlock>

#include "core/text/cp1252.h"
#include "headless/headless_machine.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/colors.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

class ChangingTextRunTest : public WindowTest {
 protected:
  ProgramEdit* Editor() { return Get<ProgramEdit>("RE_Programm"); }
  // Where the core's position `p` (breaks counting two) stands in the document.
  int DocumentPosition(int p) {
    for (QTextBlock block = Editor()->document()->begin(); block.isValid(); block = block.next()) {
      const int start = block.position() + block.blockNumber();
      if (p <= start + block.length())
        return block.position() + std::min(p - start, block.length() - 1);
    }
    return 0;
  }
  // Both get the same text, through the document as opening a file gives it.
  void NewText(const std::string& text) {
    Editor()->document()->setPlainText(
        ToQString(Win1252ToUtf16(text)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    Editor()->moveCursor(QTextCursor::Start);  // where the in-memory editor puts it
    memory.editor.SetText(text);
  }
  // Line `line` is rewritten in both, the new characters in the format of
  // the first old one, as the core rewrites a line.
  void Rewrite(int line, const std::string& text) {
    QTextDocument* document = Editor()->document();
    const QTextBlock block = document->findBlockByNumber(line);
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(Win1252ToUtf16(text)), format);
    Editor()->setTextCursor(cursor);  // the caret at the end of the line, as in memory
    memory.editor.ReplaceLine(line, text);
  }

  void ExpectSame(const std::string& when) {
    SCOPED_TRACE(when);
    std::string shown = Utf16ToWin1252(Utf16(Editor()->toPlainText()));
    for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 2))
      shown.replace(at, 1, "\r\n");
    const std::string& text = memory.editor.Text();
    ASSERT_EQ(shown, text);
    for (int p = 0; p < static_cast<int>(text.size()); ++p) {
      if (text[static_cast<std::size_t>(p)] == '\r' || text[static_cast<std::size_t>(p)] == '\n')
        continue;
      QTextCursor probe(Editor()->document());
      probe.setPosition(DocumentPosition(p) + 1);
      const QTextCharFormat format = probe.charFormat();
      const CharFormat expected = memory.editor.FormatAt(p);
      ASSERT_EQ(format.fontWeight() == QFont::Bold, expected.bold) << "at " << p;
      ASSERT_EQ(format.foreground().color(), ToQColor(expected.color)) << "at " << p;
    }
    const QTextCursor cursor = Editor()->textCursor();
    auto core = [&](int d) { return d + Editor()->document()->findBlock(d).blockNumber(); };
    EXPECT_EQ(core(cursor.selectionStart()), memory.editor.SelectionStart());
    EXPECT_EQ(core(cursor.selectionEnd()) - core(cursor.selectionStart()),
              memory.editor.SelectionLength());
    for (auto [name, display] :
         {std::pair{"Led_B", Display::Led_B}, std::pair{"Led_L", Display::Led_L},
          std::pair{"Led_X", Display::Led_X}})
      EXPECT_EQ(Led(name), ToQString(Win1252ToUtf16(memory.panel.Text(display)))) << name;
    auto* list = Get<ErrorList>("LB_Fehler");
    ASSERT_EQ(list->count(), static_cast<int>(memory.panel.errors.size()));
    for (int i = 0; i < list->count(); ++i)
      EXPECT_EQ(list->item(i)->text(),
                QString::fromStdString(memory.panel.errors[static_cast<std::size_t>(i)]));
  }

  HeadlessMachine memory;
};

TEST_F(ChangingTextRunTest, MarksAsTheRunInMemory) {
  memory.StartUp();
  NewText("bt 1\r\nwh 2\r\nvw 10\r\n---\r\nvw 5\r\n");
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  memory.session.B_StartClick();
  ExpectSame("after Start");
  const std::string translated =
      "bt 1\r\nwh 3\r\n  VW 10\r\npr Haus\r\neng\r\n---\r\ngb\r\npr haus\r\nkb\r\npr haus\r\n\r\n"
      "+ haus\r\n# + haus im Kommentar\r\nFW 5\r\n+++\r\n";
  for (int tick = 1; tick < 400 && clock.Active(TimerId::Timer2); ++tick) {
    ASSERT_TRUE(clock.FireNext(clock.Now() + 10'000));
    ASSERT_TRUE(memory.clock.FireNext(memory.clock.Now() + 10'000));
    if (tick == 4) NewText(translated);
    if (tick == 30) Rewrite(11, "+ hausboot");
    if (tick == 45) Rewrite(12, "  + haus wieder");
    ExpectSame("tick " + std::to_string(tick));
    if (HasFatalFailure()) return;
  }
  EXPECT_FALSE(clock.Active(TimerId::Timer2));
  EXPECT_FALSE(memory.clock.Active(TimerId::Timer2));
  // Translated and indented. The call after "gb" found no label (line 8);
  // the label renamed to "+ hausboot" still holds "+ haus", so the last call
  // went on after it and ran the next label line as a line of its own (13).
  EXPECT_EQ(memory.editor.Text(),
            "cc 1\r\nrp 3\r\n  fw 10\r\npr haus\r\neng\r\n  ---\r\nuc\r\npr haus\r\nlc\r\n"
            "pr haus\r\n\r\n+ hausboot\r\n+ haus wieder\r\nfw 5\r\n+++\r\n");
  EXPECT_EQ(memory.panel.errors, (std::vector<std::string>{"8", "13"}));
}

}  // namespace
}  // namespace zx::ui
