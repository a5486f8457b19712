// SPDX-License-Identifier: GPL-3.0-or-later
// Reasons where the pupil looks: the direct-mode box's second line, the
// error list's tooltips, the marks under program lines with their reason on
// hover, the live check of a line the caret leaves, and hints.

#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

#include "window_fixture.h"

namespace zx::ui {
namespace {

class LineNotesTest : public WindowTest {
 protected:
  ProgramEdit* Editor() { return Get<ProgramEdit>("RE_Programm"); }

  // The marks under the editor's lines: line number (from 1) and underline.
  std::vector<std::pair<int, QTextCharFormat::UnderlineStyle>> Marks() {
    QApplication::processEvents();
    std::vector<std::pair<int, QTextCharFormat::UnderlineStyle>> marks;
    for (const QTextEdit::ExtraSelection& s : Editor()->extraSelections())
      marks.push_back({s.cursor.blockNumber() + 1, s.format.underlineStyle()});
    return marks;
  }
  // The tooltip the editor shows when the pointer rests on line `line`.
  QString HoverText(int line) {
    QToolTip::hideText();
    const QTextBlock block = Editor()->document()->findBlockByNumber(line - 1);
    const QRect rect = Editor()->cursorRect(QTextCursor(block));
    const QPoint at = rect.center() + QPoint(2, 0);
    QHelpEvent event(QEvent::ToolTip, at, Editor()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Editor()->viewport(), &event);
    return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  void RunProgram(const QString& text) {
    Editor()->setPlainText(text);
    QTest::mouseClick(Get<QPushButton>("B_Start"), Qt::LeftButton);
    ASSERT_TRUE(RunWhileClockRuns(600'000));
  }
};

constexpr auto kWave = QTextCharFormat::WaveUnderline;
constexpr auto kDots = QTextCharFormat::DotLine;

TEST_F(LineNotesTest, TheDirectModeBoxKeepsItsTextWithTheReasonBelow) {
  SwitchToDirectMode();
  struct Case {
    const char* line;
    const char* text;
    const char* detail;
  };
  const Case german[] = {
      {"vww 100", "Fehlerhafte Eingabe !!!", "„vww“ ist kein Befehl.\nMeintest du vw (vorwärts)?"},
      {"wf 300 0 0", "Fehlerhafte Eingabe !!!",
       "300 ist zu groß: wf nimmt für Rot nur 0 bis 255.\nSchreib: wf 255 0 0"},
  };
  for (const Case& c : german) {
    TypeDirect(QString::fromUtf8(c.line));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, QString::fromUtf8(c.text));
    EXPECT_EQ(boxes.shown.back().detail, QString::fromUtf8(c.detail));
    EXPECT_FALSE(boxes.shown.back().error_icon);
  }
  QTest::mouseClick(Get<QCheckBox>("CB_Sprache"), Qt::LeftButton);
  TypeDirect(QStringLiteral("---"));  // a stop: listed, no box
  TypeDirect(QStringLiteral("kr"));   // a hint: no box either
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(Get<ErrorList>("LB_Fehler")->item(0)->toolTip(),
            "--- ends a repeat, but none is open: rp is missing before it.\n"
            "Write before the lines that are to repeat: rp 4");
  EXPECT_TRUE(Get<DirectEntry>("E_Direktmode")
                  ->toolTip()
                  .endsWith("kr without a radius only draws a dot, and only with the tool on.\n"
                            "Write: kr 100"));
  TypeDirect(QStringLiteral("fw 10"));  // the next line takes the hint away
  EXPECT_FALSE(Get<DirectEntry>("E_Direktmode")->toolTip().contains(QStringLiteral("radius")));
}

TEST_F(LineNotesTest, AnEntrysReasonShowsOnHoverAndBesideItsLineAfterADoubleClick) {
  RunProgram(QStringLiteral("vw 10\nkr\nwf 300 0 0\n"));
  auto* list = Get<ErrorList>("LB_Fehler");
  ASSERT_EQ(list->count(), 1);
  const QString reason =
      QString::fromUtf8("300 ist zu groß: wf nimmt für Rot nur 0 bis 255.\nSchreib: wf 255 0 0");
  EXPECT_EQ(list->item(0)->toolTip(), reason);
  // The hint of line 2 is marked at once, milder than a fault.
  EXPECT_EQ(Marks(), (decltype(Marks()){{2, kDots}}));
  EXPECT_EQ(HoverText(2), QString::fromUtf8("kr ohne Radius malt nur einen Punkt, und nur mit "
                                            "eingeschaltetem Werkzeug.\nSchreib: kr 100"));

  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 2);
  EXPECT_EQ(Marks(), (decltype(Marks()){{2, kDots}, {3, kWave}}));
  EXPECT_EQ(HoverText(3), reason);
  EXPECT_EQ(HoverText(1), QString());

  // Mending the line takes its mark away as soon as its text changes; the
  // hint of line 2 stays.
  QTest::keyClick(Editor(), Qt::Key_Home, Qt::ShiftModifier);
  TypeInto(Editor(), QStringLiteral("w"));
  EXPECT_EQ(Marks(), (decltype(Marks()){{2, kDots}}));
  TypeInto(Editor(), QStringLiteral("f 255 0 0"));
  // A new run starts without the old marks.
  QTest::mouseClick(Get<QPushButton>("B_Start"), Qt::LeftButton);
  EXPECT_TRUE(Marks().empty());
  ASSERT_TRUE(RunWhileClockRuns(600'000));
  EXPECT_EQ(Marks(), (decltype(Marks()){{2, kDots}}));
}

TEST_F(LineNotesTest, ALineIsCheckedWhenTheCaretLeavesIt) {
  Editor()->setFocus();
  TypeInto(Editor(), QStringLiteral("vww 100"));
  EXPECT_TRUE(Marks().empty());  // not while the caret is in it
  TypeInto(Editor(), QStringLiteral("\nwf 1 2\nwf 300 0 0\nvw 5"));
  // A value out of range is known only when the line runs.
  EXPECT_EQ(Marks(), (decltype(Marks()){{1, kWave}, {2, kWave}}));
  EXPECT_EQ(HoverText(1), QString::fromUtf8("„vww“ ist kein Befehl.\nMeintest du vw (vorwärts)?"));
  EXPECT_EQ(HoverText(2),
            QString::fromUtf8("wf braucht drei Zahlen (rot, grün, blau).\nSchreib: wf 255 0 0"));
  // Mended, the line loses its mark as soon as its text changes.
  QTest::keyClick(Editor(), Qt::Key_Up);
  QTest::keyClick(Editor(), Qt::Key_Up);
  QTest::keyClick(Editor(), Qt::Key_End);
  TypeInto(Editor(), QStringLiteral(" 3"));
  EXPECT_EQ(Marks(), (decltype(Marks()){{1, kWave}}));
  QTest::keyClick(Editor(), Qt::Key_Down);
  EXPECT_EQ(Marks(), (decltype(Marks()){{1, kWave}}));
}

}  // namespace
}  // namespace zx::ui
