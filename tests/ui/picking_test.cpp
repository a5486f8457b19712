// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinate picking with real mouse events on the sheet.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>

#include "ui/ports/qt_editor.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/sheet_view.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

// Each test drives a pick through its two halves and reads the result from the displays and texts.
// A press with Alt puts its point on Led_X and Led_Y in red, and the release that ends the pick
// turns them green and shows the machine's position again. In professional mode a release with the
// key also writes its own point, as a blank and two numbers, behind a program line or into the
// direct-mode entry. Press and release are therefore sent separately wherever their keys or points
// differ.
const QColor kLitGreen(0, 255, 0);
const QColor kLitRed(255, 0, 0);

// Points are in the sheet's own coordinates. Alt and the left button are the defaults, so a test
// spells out only what departs from a normal pick.
class PickingTest : public WindowTest {
 protected:
  SheetView* Sheet() { return Get<SheetView>("I_Maschine"); }
  QColor LitX() { return Get<LedDisplay>("Led_X")->litColor(); }
  QColor LitY() { return Get<LedDisplay>("Led_Y")->litColor(); }
  QPlainTextEdit* Editor() { return Get<QPlainTextEdit>("RE_Programm"); }
  QLineEdit* Entry() { return Get<QLineEdit>("E_Direktmode"); }

  void Press(QPoint at, Qt::KeyboardModifiers keys = Qt::AltModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(Sheet(), button, keys, at);
  }
  void Release(QPoint at, Qt::KeyboardModifiers keys = Qt::AltModifier,
               Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(Sheet(), button, keys, at);
  }
  void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::AltModifier) {
    Press(at, keys);
    Release(at, keys);
  }
  // Points are written only after this line has run; the bare "profi" used in the table below
  // leaves the program untouched.
  void Professional() { window->session().RunLineGuarded("profi kwz"); }
  void SetProgram(const QString& text) { Editor()->setPlainText(text); }
  QString Program() { return Editor()->toPlainText(); }
};

TEST_F(PickingTest, AnAltPressShowsThePointInRedUntilTheRelease) {
  Press({300, 200});
  EXPECT_EQ(Led("Led_X"), "X 300");
  EXPECT_EQ(Led("Led_Y"), "Y 200");
  EXPECT_EQ(LitX(), kLitRed);
  EXPECT_EQ(LitY(), kLitRed);

  // The release ends the pick whatever keys are held, and shows the machine again.
  Release({300, 200}, Qt::NoModifier);
  EXPECT_EQ(Led("Led_X"), "X   0");
  EXPECT_EQ(Led("Led_Y"), "Y   0");
  EXPECT_EQ(LitX(), kLitGreen);
  EXPECT_EQ(LitY(), kLitGreen);
}

TEST_F(PickingTest, PressesWithoutTheKeyShowNothingAndEveryReleaseRefreshes) {
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
        Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    Press({7, 8}, keys);
    EXPECT_EQ(Led("Led_X"), "X   0");
    EXPECT_EQ(LitX(), kLitGreen);
    // Without this text the check after the release would pass even if the release did nothing,
    // since the display already read "X   0".
    Get<LedDisplay>("Led_X")->setText("stale");
    Release({7, 8}, keys);
    EXPECT_EQ(Led("Led_X"), "X   0");
  }
}

TEST_F(PickingTest, CtrlAndShiftTogetherStandInForAlt) {
  Professional();
  SetProgram("fa");
  // Neither key is enough alone, as the test above shows. Both are held again for the release,
  // because the write depends on the keys held then.
  Press({850, 600}, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Led("Led_X"), "X 850");
  EXPECT_EQ(LitY(), kLitRed);
  Release({850, 600}, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Program(), "fa 850 600");
}

TEST_F(PickingTest, OnlyAReleaseWithTheKeyInProfessionalModeWritesThePoint) {
  // The press keys decide only the red display; mode and release keys decide the write. So the
  // fourth row writes "fa 40 50" without having shown the point, and the last shows that Ctrl held
  // beside Alt does no harm.
  const struct {
    bool professional;
    Qt::KeyboardModifiers press, release;
    QString program;
  } cases[] = {
      {false, Qt::AltModifier, Qt::AltModifier, "fa"},
      {false, Qt::NoModifier, Qt::AltModifier, "fa"},
      {true, Qt::AltModifier, Qt::NoModifier, "fa"},
      {true, Qt::NoModifier, Qt::AltModifier, "fa 40 50"},
      {true, Qt::AltModifier, Qt::AltModifier | Qt::ControlModifier, "fa 40 50"},
  };
  for (const auto& [professional, press, release, program] : cases) {
    // All rows share one window, so each sets its mode before it clicks.
    window->session().RunLineGuarded(professional ? "profi kwz" : "profi");
    SetProgram("fa");
    Press({40, 50}, press);
    // A press without the key shows nothing even when its release writes.
    EXPECT_EQ(LitX(), press == Qt::NoModifier ? kLitGreen : kLitRed);
    Release({40, 50}, release);
    EXPECT_EQ(Program(), program) << professional << ' ' << press << ' ' << release;
  }
}

TEST_F(PickingTest, ADragShowsThePressPointAndWritesTheReleasePoint) {
  Professional();
  SetProgram("fa");
  Press({10, 20});
  QTest::mouseMove(Sheet(), {150, 160});
  EXPECT_EQ(Led("Led_X"), "X  10");
  EXPECT_EQ(Led("Led_Y"), "Y  20");
  Release({300, 200});
  EXPECT_EQ(Program(), "fa 300 200");
}

TEST_F(PickingTest, TheLeftButtonReportsAReleaseOutsideTheSheet) {
  Professional();
  SetProgram("fa");
  Press({5, 590});
  // The point is neither clipped to the sheet nor dropped: the negative x goes into the program as
  // it is.
  Release({-12, 640});
  EXPECT_EQ(Program(), "fa -12 640");
  EXPECT_EQ(LitX(), kLitGreen);
}

TEST_F(PickingTest, RightAndMiddleReleasesCountOnlyOverTheSheet) {
  Professional();
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    // The pass before left "fa 60 70" behind, so the text starts afresh for each button.
    SetProgram("fa");
    Press({100, 100}, Qt::AltModifier, button);
    // At x = 900 the release is beside the sheet. With these buttons it neither ends the pick nor
    // writes, unlike the left button's in the test above.
    Release({900, 100}, Qt::AltModifier, button);
    EXPECT_EQ(LitX(), kLitRed) << button;
    EXPECT_EQ(Led("Led_X"), "X 100");
    EXPECT_EQ(Program(), "fa");
    // The next release over the sheet ends the pick.
    Release({60, 70}, Qt::AltModifier, button);
    EXPECT_EQ(LitX(), kLitGreen);
    EXPECT_EQ(Program(), "fa 60 70");
  }
}

TEST_F(PickingTest, ProgramModeWritesBehindTheLineWhereTheSelectionEnds) {
  Professional();
  // Even in an empty program the point brings its leading blank.
  SetProgram("");
  Click({1, 2});
  EXPECT_EQ(Program(), " 1 2");

  SetProgram("we\nfa\nvw 10");
  QTextCursor cursor = Editor()->textCursor();
  cursor.setPosition(1);
  cursor.setPosition(5, QTextCursor::KeepAnchor);  // from "we" into "fa"
  Editor()->setTextCursor(cursor);
  Click({3, 4});
  EXPECT_EQ(Program(), "we\nfa 3 4\nvw 10");
  // "fa" ends at position 5, and " 3 4" adds four characters, which gives 9.
  EXPECT_EQ(Editor()->textCursor().position(), 9);  // the end of that line
  EXPECT_FALSE(Editor()->textCursor().hasSelection());
  EXPECT_FALSE(clock.Active(TimerId::Timer2));  // nothing runs
}

// Written at the cut of a line shown cut, the point would land amid the
// line's hidden rest; while a line is cut the program takes none.
TEST_F(PickingTest, AProgramWithALineShownCutTakesNoPoint) {
  Professional();
  QtEditor port;
  port.Attach(Editor());
  // One character over the limit is the shortest line that is shown cut.
  const std::vector<std::string> lines = {"fa", std::string(kShownLineLength + 1, 'x')};
  port.SetLines({lines[0], lines[1]});
  for (const int line : {0, 1}) {
    Editor()->setTextCursor(QTextCursor(Editor()->document()->findBlockByNumber(line)));
    Click({3, 4});
    EXPECT_EQ(Led("Led_X"), "X   0");  // the pick itself ended as ever
    EXPECT_EQ(port.Lines(), lines) << line;
  }
}

TEST_F(PickingTest, DirectModeAppendsToTheEntryAndSelectsItForEnter) {
  Professional();
  SwitchToDirectMode();
  QTest::keyClicks(Entry(), "fa");
  Click({300, 200});
  EXPECT_EQ(Entry()->text(), "fa 300 200");
  EXPECT_EQ(Entry()->selectedText(), "fa 300 200");
  EXPECT_TRUE(window->session().Ready());  // not run yet

  QTest::keyClick(Entry(), Qt::Key_Return);
  // The run moves the machine to the picked point, so the displays now show its real position and
  // no longer a pick.
  ASSERT_TRUE(RunUntilReady(60'000));
  EXPECT_EQ(Led("Led_X"), "X 300");
  EXPECT_EQ(Led("Led_Y"), "Y 200");
  // Typing replaces the selected text.
  Click({5, 6});
  QTest::keyClicks(Entry(), "we");
  EXPECT_EQ(Entry()->text(), "we");
}

TEST_F(PickingTest, AMoveDuringAPickOverwritesThePointStillInRed) {
  SwitchToDirectMode();
  TypeDirect("vw 100");
  ASSERT_TRUE(clock.Active(TimerId::Timer1));
  Press({400, 300});
  EXPECT_EQ(Led("Led_X"), "X 400");
  clock.Advance(30);
  // The running move writes its own position over the picked one, while the colour stays red until
  // the release.
  EXPECT_NE(Led("Led_X"), "X 400");
  EXPECT_EQ(LitX(), kLitRed);
  Release({400, 300});
  EXPECT_EQ(LitX(), kLitGreen);
}

TEST_F(PickingTest, TheHelpViewerTakesThePressesWhileItCoversTheSheet) {
  Get("RE_Hilfe")->show();
  QWindow* handle = window->windowHandle();
  // A widget has no window handle until its native window exists, and the events below need one.
  ASSERT_NE(handle, nullptr);
  const QPoint at = Sheet()->mapTo(window.get(), QPoint(300, 200));
  // Sent to the window and not to the sheet, so that Qt itself chooses the widget under the point;
  // an event sent straight to the sheet would bypass the viewer on top.
  QTest::mousePress(handle, Qt::LeftButton, Qt::AltModifier, at);
  EXPECT_EQ(Led("Led_X"), "X   0");
  EXPECT_EQ(LitX(), kLitGreen);
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::AltModifier, at);

  // The same press reaches the sheet once the viewer is gone.
  Get("RE_Hilfe")->hide();
  QTest::mousePress(handle, Qt::LeftButton, Qt::AltModifier, at);
  EXPECT_EQ(Led("Led_X"), "X 300");
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::AltModifier, at);
}

}  // namespace
}  // namespace zx::ui
