// What Windows-1252 cannot hold is refused where it is typed or pasted (the
// crossing itself is formats/cp1252, tested in cp1252_test.cpp).

#include <QClipboard>
#include <QTextBlock>

#include "window_fixture.h"

namespace zx::ui {
namespace {

TEST_F(WindowTest, TypedCharactersOutsideWindows1252AreRefused) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  TypeInto(editor, QString::fromUtf8("# Gr\u00F6\u00DFe \u20AC\u0141\u4E2D!"));
  EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("# Gr\u00F6\u00DFe \u20AC!"));

  SwitchToDirectMode();
  auto* entry = Get<DirectEntry>("E_Direktmode");
  TypeInto(entry, QString::fromUtf8("# \u00E4\u0141x"));
  EXPECT_EQ(entry->text(), QString::fromUtf8("# \u00E4x"));
  entry->clear();
  entry->insert(QString::fromUtf8("wf \u4E2D"));  // as a paste does
  EXPECT_EQ(entry->text(), QString());
}

TEST_F(WindowTest, PastedTextKeepsItsLinesAndLeavesOutWhatDoesNotFit) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  QApplication::clipboard()->setText(
      QString::fromUtf8("we\r\nvw 10\rdr 90\u2028# \u00FC\u4E2D\nende"));
  editor->paste();
  EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("we\nvw 10\ndr 90\n# \u00FC\nende"));
  EXPECT_EQ(editor->document()->blockCount(), 5);
}

TEST_F(WindowTest, ShiftEnterInTheEditorEndsTheLine) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  QTest::keyClicks(editor, "we");
  QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(editor, "vw 10");
  EXPECT_EQ(editor->document()->blockCount(), 2);
  EXPECT_EQ(editor->document()->findBlockByNumber(1).text(), "vw 10");
}

TEST_F(WindowTest, UmlautsOfAProgramLineReachTheMachineAndComeBack) {
  TypeInto(Get("RE_Programm"),
           QString::fromUtf8("# \u00C4rger \u00FCber Gr\u00F6\u00DFe \u20AC\n"));
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  clock.Advance(1000);
  EXPECT_EQ(Led("Led_B"),
            QString::fromUtf8("# \u00C4rger \u00FCber Gr\u00F6\u00DFe \u20AC") + QString(20, u' '));
  EXPECT_EQ(window->session().LinesRun(), 1);
}

}  // namespace
}  // namespace zx::ui
