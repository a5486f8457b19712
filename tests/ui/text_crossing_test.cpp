// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows-1252 cannot hold is refused where it is typed or pasted (the
// crossing itself is formats/cp1252, tested in cp1252_test.cpp).

#include <QClipboard>
#include <QTextBlock>

#include "window_fixture.h"

namespace zx::ui {
namespace {

// Typing drops just the characters that do not fit and keeps the rest. The euro sign stays
// although its code point is above 0xFF, because Windows-1252 has a place for it.
TEST_F(WindowTest, TypedCharactersOutsideWindows1252AreRefused) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  TypeInto(editor, QString::fromUtf8("# Gr\u00F6\u00DFe \u20AC\u0141\u4E2D!"));
  EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("# Gr\u00F6\u00DFe \u20AC!"));

  SwitchToDirectMode();
  auto* entry = Get<DirectEntry>("E_Direktmode");
  TypeInto(entry, QString::fromUtf8("# \u00E4\u0141x"));
  EXPECT_EQ(entry->text(), QString::fromUtf8("# \u00E4x"));
  // Emptied first, so that the empty result below shows the insertion was refused whole: not even
  // the "wf " that would fit gets in, unlike with typed keys.
  entry->clear();
  entry->insert(QString::fromUtf8("wf \u4E2D"));  // as a paste does
  EXPECT_EQ(entry->text(), QString());
}

TEST_F(WindowTest, PastedTextKeepsItsLinesAndLeavesOutWhatDoesNotFit) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  // Four kinds of line end in one text: CR LF, a lone CR, U+2028 and LF. CR LF must count once,
  // which gives four breaks and five lines.
  QApplication::clipboard()->setText(
      QString::fromUtf8("we\r\nvw 10\rdr 90\u2028# \u00FC\u4E2D\nende"));
  editor->paste();
  EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("we\nvw 10\ndr 90\n# \u00FC\nende"));
  // toPlainText() writes a U+2028 inside a block as "\n" too, so the block count is what proves
  // that real lines were made.
  EXPECT_EQ(editor->document()->blockCount(), 5);
}

// The view lays out no line longer than kShownLineLength; a file's longer
// line is shown cut, and a paste that would make one is refused whole.
TEST_F(WindowTest, APasteThatWouldMakeALineLongerThanShownIsRefused) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  const int n = kShownLineLength;
  // The length that counts is that of the line after the paste. "vw 10" has 5 characters, so n - 5
  // more just fill it and n - 4 are one too many. In the third case " 90" stays behind the
  // selection and joins the last pasted line: n - 3 + 3 = n. Replaced text does not count, as the
  // last case shows.
  const struct {
    QString text;  // "|" marks the caret, or "[" and "]" the selection
    QString pasted;
    bool taken;
  } cases[] = {
      {"vw 10|", QString(n - 5, u'x'), true},
      {"vw 10|", QString(n - 4, u'x'), false},
      {"we\n[vw 10\ndr] 90", "a\n" + QString(n - 3, u'x'), true},
      {"we\n[vw 10\ndr] 90", "a\n" + QString(n - 2, u'x'), false},
      {"|", "we\n" + QString(n + 1, u'x') + "\nvw 10", false},
      {"[" + QString(n, u'y') + "]", QString(n, u'x'), true},
  };
  for (const auto& c : cases) {
    QString plain = c.text;
    plain.remove(u'|').remove(u'[').remove(u']');
    editor->setPlainText(plain);
    QTextCursor cursor(editor->document());
    const qsizetype caret = c.text.indexOf(u'|');
    cursor.setPosition(caret >= 0 ? caret : c.text.indexOf(u'['));
    // Less one, because the "[" before it is no longer in the plain text.
    if (caret < 0) cursor.setPosition(c.text.indexOf(u']') - 1, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QApplication::clipboard()->setText(c.pasted);
    editor->paste();
    // A refused paste leaves the text as it was, selection included.
    QString expected = plain;
    if (c.taken)
      expected = caret >= 0 ? plain.left(caret) + c.pasted + plain.mid(caret)
                            : plain.left(c.text.indexOf(u'[')) + c.pasted +
                                  plain.mid(c.text.indexOf(u']') - 1);
    EXPECT_EQ(editor->toPlainText(), expected) << c.text.left(20).toStdString();
  }
}

TEST_F(WindowTest, ShiftEnterInTheEditorEndsTheLine) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  QTest::keyClicks(editor, "we");
  QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(editor, "vw 10");
  // By default Qt puts U+2028 into the same block on Shift+Enter; two blocks show a real line end.
  EXPECT_EQ(editor->document()->blockCount(), 2);
  EXPECT_EQ(editor->document()->findBlockByNumber(1).text(), "vw 10");
}

TEST_F(WindowTest, UmlautsOfAProgramLineReachTheMachineAndComeBack) {
  TypeInto(Get("RE_Programm"),
           QString::fromUtf8("# \u00C4rger \u00FCber Gr\u00F6\u00DFe \u20AC\n"));
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  clock.Advance(1000);
  // The line has 20 characters; the blanks fill it up to 40.
  EXPECT_EQ(Led("Led_B"),
            QString::fromUtf8("# \u00C4rger \u00FCber Gr\u00F6\u00DFe \u20AC") + QString(20, u' '));
  // The empty line after the final "\n" is not counted.
  EXPECT_EQ(window->session().LinesRun(), 1);
}

}  // namespace
}  // namespace zx::ui
