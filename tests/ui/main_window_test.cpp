// SPDX-License-Identifier: GPL-3.0-or-later
// The real window after start-up, in both modes and languages, running lines
// and programs under the virtual clock, and asking before it closes.

#include <QDir>
#include <QFontInfo>
#include <QMessageBox>
#include <QTextBlock>
#include <QTimer>
#include <map>
#include <set>

#include "ui/ports/qt_timers.h"
#include "ui/widgets/colors.h"
#include "ui/widgets/sheet_view.h"
#include "ui/window/window_texts.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

// Compares the running window with fixed expectations: its layout, stacking, focus order, fonts
// and texts, and what it does when a pupil types, clicks, runs a program or closes it. Input goes
// in as simulated mouse and key events. Programs and moves advance only when a test drives the
// fixture's virtual clock, so a test can stop in the middle of a run and look. The fixture records
// messages and questions in `boxes`; two tests build a MainWindow of their own to see the real
// message boxes instead.
const QString kBlank12(12, u' ');

QColor BaseOf(const QWidget* widget) {
  return widget->palette().color(QPalette::Base);
}
// Labels take their background from the Window role, while the entry fields and lists checked with
// BaseOf take it from Base.
QColor BackgroundOf(const QWidget* widget) {
  return widget->palette().color(QPalette::Window);
}

TEST_F(WindowTest, StartsInProgramModeWithGermanTexts) {
  EXPECT_EQ(window->windowTitle(), "kwz - Zeichnix 1.0.30 - final:  ungespeichert");
  EXPECT_EQ(window->programName(), "ungespeichert");
  EXPECT_EQ(window->pos(), QPoint(0, 0));
  // Equal minimum and maximum sizes keep the window from being resized.
  EXPECT_EQ(window->minimumSize(), QSize(1017, 709));
  EXPECT_EQ(window->maximumSize(), QSize(1017, 709));
  // The path is relative, so the folder is looked for in the current working directory.
  EXPECT_TRUE(QDir(QStringLiteral("programs")).exists());

  EXPECT_TRUE(Get<QRadioButton>("RB_P")->isChecked());
  EXPECT_FALSE(Get<QRadioButton>("RB_D")->isChecked());
  EXPECT_FALSE(Get<QCheckBox>("CB_Sprache")->isChecked());
  for (const char* name : {"B_Start", "B_Laden", "B_Speichern", "B_Ende", "B_Hilfe", "RE_Programm"})
    EXPECT_TRUE(Get(name)->isEnabled()) << name;
  for (const char* name : {"B_Stop", "E_Direktmode"}) EXPECT_FALSE(Get(name)->isEnabled()) << name;
  EXPECT_EQ(window->focusWidget(), Get("RE_Programm"));
  EXPECT_FALSE(Get("RE_Hilfe")->isVisible());
  // No timer may run while the window waits for input, or the virtual clock would have something
  // to fire before a program starts.
  for (int i = 0; i < kTimerCount; ++i) EXPECT_FALSE(clock.Active(static_cast<TimerId>(i)));

  EXPECT_EQ(Led("Led_B"), "Programm-mode" + kBlank12);
  EXPECT_EQ(Led("Led_L"), QString(5, u' '));
  EXPECT_EQ(Led("Led_X"), "X   0");
  EXPECT_EQ(Led("Led_Y"), "Y   0");
  EXPECT_EQ(Led("Led_R"), "R  90");
  EXPECT_EQ(Led("Led_W"), "AUS");
  // Three one-letter labels read in one go: N from L_Speed, R from L_DS and A from L_Profi.
  EXPECT_EQ(
      Get<QLabel>("L_Speed")->text() + Get<QLabel>("L_DS")->text() + Get<QLabel>("L_Profi")->text(),
      "NRA");

  EXPECT_EQ(BaseOf(Get("RE_Programm")), kLightYellow);
  EXPECT_EQ(BaseOf(Get("E_Direktmode")), kButtonFace);
  EXPECT_EQ(BaseOf(Get("LB_Fehler")), QColor(Qt::white));
  EXPECT_EQ(BackgroundOf(Get("L_HF")), QColor(32, 80, 150));
  EXPECT_EQ(BackgroundOf(Get("L_WF")), QColor(240, 240, 0));
  // The middle of the 851 by 601 sheet, which is blank and has the colour of the L_HF swatch.
  EXPECT_EQ(Get<SheetView>("I_Maschine")->image().pixelColor(425, 300), QColor(32, 80, 150));
}

TEST_F(WindowTest, PlacesEveryControlInTheClientArea) {
  const struct {
    const char* name;
    QRect geometry;
  } layout[] = {
      {"I_Maschine", {2, 2, 851, 601}},    {"RE_Hilfe", {2, 2, 851, 601}},
      {"RE_Programm", {856, 2, 159, 666}}, {"E_Direktmode", {856, 671, 159, 25}},
      {"L_eMail", {720, 604, 31, 16}},     {"L_inet", {766, 604, 85, 16}},
      {"L_DS", {495, 605, 12, 18}},        {"L_Profi", {515, 605, 12, 18}},
      {"L_Speed", {535, 605, 12, 18}},     {"Led_L", {553, 607, 110, 17}},
      {"L_HF", {472, 624, 17, 73}},        {"L_WF", {478, 628, 5, 66}},
      {"Led_W", {493, 624, 58, 35}},       {"Led_X", {555, 624, 97, 35}},
      {"Led_Y", {656, 624, 96, 35}},       {"Led_R", {756, 624, 97, 35}},
      {"Led_B", {493, 662, 360, 35}},      {"GB_Fehler", {368, 616, 97, 81}},
      {"LB_Fehler", {376, 637, 80, 55}},   {"RG_Mode", {80, 616, 105, 81}},
      {"RB_P", {88, 632, 89, 17}},         {"RB_D", {88, 653, 81, 17}},
      {"CB_Sprache", {88, 672, 89, 17}},   {"B_Laden", {192, 624, 81, 33}},
      {"B_Speichern", {192, 664, 81, 33}}, {"B_Start", {280, 624, 81, 33}},
      {"B_Stop", {280, 664, 81, 33}},      {"B_Ende", {2, 624, 70, 33}},
      {"B_Hilfe", {2, 664, 70, 33}},
  };
  for (const auto& [name, geometry] : layout) {
    const QWidget* w = Get(name);
    // Maps each position to the window, since a control inside a frame reports its place relative
    // to that frame.
    EXPECT_EQ(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()), geometry) << name;
  }
  EXPECT_EQ(Get<LedDisplay>("Led_L")->cellSize(), QSize(10, 15));
  EXPECT_EQ(Get<LedDisplay>("Led_B")->cellSize(), QSize(18, 26));
}

TEST_F(WindowTest, StacksTheHelpOverTheSheetAndTheSwatchesAndListsOverTheirFrames) {
  auto topmost = [&](int x, int y) { return window->childAt(x, y); };
  // childAt returns the innermost widget, which for a scrolling control is its viewport, so a
  // descendant of the named control counts too.
  auto covers = [&](const char* name, int x, int y) {
    QWidget* w = topmost(x, y);
    return w == Get(name) || Get(name)->isAncestorOf(w);
  };
  EXPECT_TRUE(covers("I_Maschine", 400, 300));
  // x = 480 lies within both swatches, L_HF from 472 and L_WF from 478, so this shows which one is
  // on top; x = 474 belongs to L_HF alone.
  EXPECT_TRUE(covers("L_WF", 480, 660));
  EXPECT_TRUE(covers("L_HF", 474, 660));
  EXPECT_TRUE(covers("LB_Fehler", 400, 660));
  EXPECT_TRUE(covers("RB_P", 100, 640));
  EXPECT_TRUE(covers("CB_Sprache", 100, 680));

  // childAt passes over hidden widgets, so the help has to be visible before its place above the
  // sheet can be tested.
  Get("RE_Hilfe")->show();
  EXPECT_TRUE(covers("RE_Hilfe", 400, 300));
  Get("B_Hilfe")->setGeometry(2, 624, 70, 74);  // enlarged while the help shows
  EXPECT_TRUE(covers("B_Hilfe", 30, 630));
}

TEST_F(WindowTest, TabsThroughTheControlsInTheDesignedOrder) {
  // The frames RG_Mode and GB_Fehler of the design take no focus.
  const std::vector<QString> order = {
      "E_Direktmode", "RE_Programm", "RB_D",      "RB_P",     "B_Start",    "B_Stop", "B_Laden",
      "B_Speichern",  "B_Ende",      "LB_Fehler", "RE_Hilfe", "CB_Sprache", "B_Hilfe"};
  EXPECT_EQ(Get("RG_Mode")->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Get("GB_Fehler")->focusPolicy(), Qt::NoFocus);
  std::vector<QString> chain;
  QWidget* w = Get("E_Direktmode");
  // Walks the focus chain itself and presses no Tab key, so the disabled B_Stop and the hidden
  // RE_Hilfe are included. Unnamed inner widgets are passed over, and the length limit of twice
  // the expected 13 ends the walk if the chain does not return to its start in time.
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
      chain.push_back(w->objectName());
    w = w->nextInFocusChain();
  } while (w != Get("E_Direktmode") && chain.size() < 2 * order.size());
  EXPECT_EQ(chain, order);
}

TEST_F(WindowTest, ShowsHintsOnlyOnTheDesignedControls) {
  const std::set<QString> hinted = {"L_eMail", "L_inet", "L_DS",     "L_Profi", "L_Speed",
                                    "L_WF",    "Led_L",  "Led_W",    "Led_X",   "Led_Y",
                                    "Led_R",   "Led_B",  "LB_Fehler"};
  std::set<QString> found;
  // Looks at the whole widget tree, so a hint on a control outside the list fails the comparison
  // just as a missing one does.
  for (const QWidget* w : window->findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) found.insert(w->objectName());
  EXPECT_EQ(found, hinted);
  EXPECT_EQ(Get("Led_X")->toolTip(), "X-Position");
  EXPECT_EQ(Get("Led_Y")->toolTip(), "Y-Position");
}

TEST_F(WindowTest, UsesTheStandInFonts) {
  const struct {
    const char* name;
    QString family;
    int pixels;
    bool bold;
  } fonts[] = {
      {"RE_Programm", "Liberation Sans", 15, false}, {"E_Direktmode", "Liberation Sans", 15, false},
      {"L_Speed", "Liberation Sans", 15, false},     {"B_Start", "Liberation Sans", 13, false},
      {"RE_Hilfe", "DejaVu Sans", 13, true},
  };
  for (const auto& [name, family, pixels, bold] : fonts) {
    // QFontInfo describes the font really used after matching, whereas font() alone would only
    // repeat what was asked for.
    const QFontInfo info(Get(name)->font());
    EXPECT_EQ(info.family(), family) << name;
    EXPECT_EQ(info.pixelSize(), pixels) << name;
    EXPECT_EQ(info.bold(), bold) << name;
  }
}

TEST_F(WindowTest, SwitchingModesStopsTheMachineAndMovesInputAndFocus) {
  TypeInto(Get("RE_Programm"), "vw 100\nvw 100\n");
  // The loop after this click fires timers until Timer1 runs, so that the mode is switched while a
  // move is under way.
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  while (!clock.Active(TimerId::Timer1)) ASSERT_TRUE(clock.FireNext(clock.Now() + 5000));
  // The machine must be busy here, or finding it ready after the switch would prove nothing.
  ASSERT_FALSE(window->session().Ready());

  SwitchToDirectMode();
  for (TimerId id : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3})
    EXPECT_FALSE(clock.Active(id));
  // The switch itself ends the move; the clock is not advanced in between.
  EXPECT_TRUE(window->session().Ready());
  for (const char* name : {"B_Start", "B_Stop", "B_Laden", "B_Speichern", "RE_Programm"})
    EXPECT_FALSE(Get(name)->isEnabled()) << name;
  EXPECT_TRUE(Get("E_Direktmode")->isEnabled());
  EXPECT_EQ(BaseOf(Get("E_Direktmode")), kLightYellow);
  EXPECT_EQ(BaseOf(Get("RE_Programm")), kButtonFace);
  EXPECT_EQ(window->focusWidget(), Get("E_Direktmode"));
  EXPECT_EQ(Led("Led_B"), "Direkt-mode" + kBlank12);

  QTest::mouseClick(Get("RB_P"), Qt::LeftButton);
  EXPECT_FALSE(Get("E_Direktmode")->isEnabled());
  EXPECT_TRUE(Get("RE_Programm")->isEnabled());
  EXPECT_EQ(BaseOf(Get("E_Direktmode")), kButtonFace);
  EXPECT_EQ(BaseOf(Get("RE_Programm")), kLightYellow);
  EXPECT_EQ(window->focusWidget(), Get("RE_Programm"));
  for (const char* name : {"B_Start", "B_Laden", "B_Speichern"})
    EXPECT_TRUE(Get(name)->isEnabled()) << name;
  // Nothing runs after the switch back, so there is nothing to stop.
  EXPECT_FALSE(Get("B_Stop")->isEnabled());
  EXPECT_EQ(Led("Led_B"), "Programm-mode" + kBlank12);

  // The button of the mode already selected raises nothing.
  Get<LedDisplay>("Led_B")->setText("unchanged");
  QTest::mouseClick(Get("RB_P"), Qt::LeftButton);
  EXPECT_EQ(Led("Led_B"), "unchanged");
}

TEST_F(WindowTest, ProgramModeKeepsADirectMoveRunningToItsEnd) {
  SwitchToDirectMode();
  TypeDirect("vw 50");
  ASSERT_TRUE(clock.Active(TimerId::Timer1));
  // Switching in this direction leaves the move alone, unlike the switch to direct mode, which
  // stops the machine.
  QTest::mouseClick(Get("RB_P"), Qt::LeftButton);
  EXPECT_TRUE(Get("B_Start")->isEnabled());
  // The move goes on in program mode and covers its full 50 steps.
  ASSERT_TRUE(RunUntilReady(10'000));
  EXPECT_EQ(Led("Led_X"), "X  50");
  // In direct mode the end of a move gives the entry back. Here the mode has changed meanwhile, so
  // the entry must stay disabled.
  EXPECT_FALSE(Get("E_Direktmode")->isEnabled());
}

// The map of the line behind each stroke (2 MB) is made by the first call
// that can draw, not by the start-up, whose blank sheet no line painted.
TEST_F(WindowTest, KeepsTheLineMapFromTheFirstCallThatCanDraw) {
  // Asked before anything else is done, because the switch of mode below is already enough to
  // create the map.
  EXPECT_FALSE(window->session().machine().GetSheet().KeepsLineMap());
  SwitchToDirectMode();
  EXPECT_TRUE(window->session().machine().GetSheet().KeepsLineMap());
}

TEST_F(WindowTest, ADirectLineConfirmedWithEnterDrawsOnTheSheet) {
  SwitchToDirectMode();
  // Switches the tool on; the LED then reads EIN, and the move that follows leaves a line.
  TypeDirect("we");
  TypeDirect("vw 100");
  // The move takes time on the virtual clock, and until it ends the machine is busy and the entry
  // disabled.
  EXPECT_FALSE(window->session().Ready());
  EXPECT_FALSE(Get("E_Direktmode")->isEnabled());
  ASSERT_TRUE(RunUntilReady(10'000));

  const QColor tool(240, 240, 0);
  const QImage shown = Get<SheetView>("I_Maschine")->image();
  // The stroke runs along the top edge from 0 to 100: at x = 50 the rows 0 and 1 have the tool's
  // colour, while row 5 still shows the ground.
  EXPECT_EQ(shown.pixelColor(50, 0), tool);
  EXPECT_EQ(shown.pixelColor(50, 1), tool);
  EXPECT_EQ(shown.pixelColor(50, 5), QColor(32, 80, 150));
  EXPECT_EQ(Led("Led_X"), "X 100");
  EXPECT_EQ(Led("Led_W"), "EIN");
  // The move gives the entry back, with the line selected for repeating.
  auto* entry = Get<DirectEntry>("E_Direktmode");
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_EQ(window->focusWidget(), entry);
  EXPECT_EQ(entry->selectedText(), "vw 100");
  // Enter alone repeats the line, since it is still in the entry; the position goes from 100 to
  // 200.
  QTest::keyClick(entry, Qt::Key_Return);
  ASSERT_TRUE(RunUntilReady(10'000));
  EXPECT_EQ(Led("Led_X"), "X 200");
  // A picture of the sheet taken now shows the second line too.
  EXPECT_EQ(Get<SheetView>("I_Maschine")->image().pixelColor(150, 0), tool);
}

TEST_F(WindowTest, AFaultyDirectLineShowsItsMessage) {
  const struct {
    const char* line;
    bool english;
    QString message;
    bool error_icon;
  } cases[] = {
      {"quatsch", false, "Fehlerhafte Eingabe !!!", false},
      {"wa 5", false, "Fehlerhafte Eingabe !!!", false},
      {"quatsch", true, "wrong code !!!", false},
      {"vw v_x", false, QString::fromUtf8("'x' ist kein gültiger Integerwert."), true},
  };
  SwitchToDirectMode();
  for (const auto& c : cases) {
    // The language box is clicked only when the case needs the other language: before the third
    // case and again before the fourth.
    if (Get<QCheckBox>("CB_Sprache")->isChecked() != c.english)
      QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    // Lets whatever the previous line started come to its end, so that the entry can take the next
    // one.
    RunUntilReady(10'000);
    // Cleared for each case, so that exactly one box has to come from the line typed now.
    boxes.shown.clear();
    TypeDirect(c.line);
    ASSERT_EQ(boxes.shown.size(), 1u) << c.line;
    EXPECT_EQ(boxes.shown[0].text, c.message) << c.line;
    EXPECT_EQ(boxes.shown[0].error_icon, c.error_icon) << c.line;
  }
}

TEST_F(WindowTest, RealMessageBoxesAreModalAndLeaveTheHandlerAndTimersGoing) {
  // Declared before the window, so that the clock is destroyed after the window that holds a
  // pointer to it.
  VirtualClock own_clock;
  WindowOptions options;
  options.timers = &own_clock;
  MainWindow real(options);
  real.show();
  QTest::mouseClick(real.findChild<QRadioButton*>("RB_D"), Qt::LeftButton);
  auto* entry = real.findChild<DirectEntry*>("E_Direktmode");
  for (const char* line : {"wa 5", "vw v_q"}) {
    // Selects the previous line, so that the next one replaces it and is not appended.
    entry->selectAll();
    QTest::keyClicks(entry, line);
    QTest::keyClick(entry, Qt::Key_Return);  // returns although the box stays open
  }
  // The box did not hold up the faulty line's handler: its text was selected
  // for repeating before the next line was typed over it.
  EXPECT_EQ(entry->text(), "vw v_q");

  // Both boxes are still open and independent of each other; they are found among the
  // application's top-level windows.
  std::vector<QMessageBox*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) open.push_back(box);
  ASSERT_EQ(open.size(), 2u);
  // The order of the top-level widgets is not fixed. Sorted by icon, the plain box comes first,
  // since NoIcon has the lowest value.
  std::sort(open.begin(), open.end(),
            [](QMessageBox* a, QMessageBox* b) { return a->icon() < b->icon(); });
  EXPECT_EQ(open[0]->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(open[0]->text(), "Fehlerhafte Eingabe !!!");
  EXPECT_EQ(open[1]->icon(), QMessageBox::Critical);
  EXPECT_EQ(open[1]->text(), QString::fromUtf8("'q' ist kein gültiger Integerwert."));
  for (QMessageBox* box : open) {
    EXPECT_EQ(box->windowTitle(), "Zeichnix 1.0");
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->close();
  }
  // Carries out deletions that closing the boxes may have left pending, which would otherwise wait
  // for an event loop.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Colour and weight of the editor's character at document position `at`.
struct Mark {
  QColor color;
  bool bold;
  friend bool operator==(const Mark&, const Mark&) = default;
};
// Gives the look of one character by placing the cursor behind it: for `at` = 0 the cursor stands
// at 1 and reports the first character. The position must lie before the end of the document.
Mark MarkAt(QPlainTextEdit* edit, int at) {
  QTextCursor cursor(edit->document());
  cursor.setPosition(at + 1);  // the format of the character before the cursor
  const QTextCharFormat format = cursor.charFormat();
  return {format.foreground().color(), format.fontWeight() == QFont::Bold};
}

TEST_F(WindowTest, AProgramStartedWithStartRunsToItsEndWithItsLinesMarked) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  // The loop body runs twice, so vw 20 moves 40 in all. The comment is not executed, and the fifth
  // line is no command and goes to the error list.
  TypeInto(editor, "wh 2\nvw 20\n---\n# fertig\nquatsch\n");
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  EXPECT_FALSE(Get("B_Start")->isEnabled());
  EXPECT_TRUE(Get("B_Stop")->isEnabled());
  // Text that has not been executed yet is bold from the moment of the start, before the first
  // tick.
  EXPECT_TRUE(MarkAt(editor, 0).bold);

  const QColor green(0, 128, 0), black(0, 0, 0);
  // Each further 1000 of virtual time runs one line here, which lets the test look at the window
  // between two lines.
  clock.Advance(1000);  // the first line runs at the first tick
  EXPECT_EQ(Led("Led_B"), "wh 2" + QString(20, u' '));
  // The line number stands at the right of ten cells.
  EXPECT_EQ(Led("Led_L"), QString(9, u' ') + "1");
  // The line being run is selected, and having been executed it is green and no longer bold.
  EXPECT_EQ(editor->textCursor().selectedText(), "wh 2");
  EXPECT_EQ(MarkAt(editor, 0), (Mark{green, false}));
  clock.Advance(1000);
  // The body is indented while the loop is open.
  EXPECT_EQ(editor->document()->findBlockByNumber(1).text(), "  vw 20");
  EXPECT_EQ(editor->textCursor().selectedText(), "  vw 20");

  // Runs the rest of the program, including the second pass of the loop.
  ASSERT_TRUE(RunWhileClockRuns(60'000));
  EXPECT_EQ(Led("Led_B"), "ENDE" + QString(16, u' '));
  EXPECT_TRUE(Get("B_Start")->isEnabled());
  EXPECT_FALSE(Get("B_Stop")->isEnabled());
  ASSERT_EQ(Get<ErrorList>("LB_Fehler")->count(), 1);
  EXPECT_EQ(Get<ErrorList>("LB_Fehler")->item(0)->text(), "5");
  // The indentation put in during the run stays in the text afterwards, also before the --- that
  // closes the loop.
  EXPECT_EQ(editor->toPlainText(), "wh 2\n  vw 20\n  ---\n# fertig\nquatsch\n");
  // After the run all is black; executed commands regular, the comment bold.
  const QTextDocument* document = editor->document();
  // The faulty line counts as executed too and is regular like the commands.
  for (int line : {0, 1, 2, 4})
    EXPECT_EQ(MarkAt(editor, document->findBlockByNumber(line).position()), (Mark{black, false}))
        << line;
  EXPECT_EQ(MarkAt(editor, document->findBlockByNumber(3).position()), (Mark{black, true}));
  EXPECT_EQ(Led("Led_X"), "X  40");
}

TEST_F(WindowTest, ADoubleClickOnAnErrorPutsTheCaretAtTheEndOfItsLine) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  TypeInto(editor, "we\nfalsch\nvw 10\n");
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  ASSERT_TRUE(RunWhileClockRuns(60'000));
  auto* list = Get<ErrorList>("LB_Fehler");
  ASSERT_EQ(list->count(), 1);
  // The rectangle is in viewport coordinates, so the mouse events below go to the viewport and not
  // to the list itself.
  const QPoint entry = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
  EXPECT_EQ(window->focusWidget(), editor);
  // The faulty line is the second, block 1, and "falsch" has 6 characters, so start + 6 is its
  // end.
  EXPECT_EQ(editor->textCursor().position(),
            editor->document()->findBlockByNumber(1).position() + 6);
}

TEST_F(WindowTest, CharacterKeysInTheEditorAbortARunAndOtherKeysDoNot) {
  const struct {
    Qt::Key key;
    bool aborts;
  } keys[] = {
      {Qt::Key_A, true},         {Qt::Key_Space, true},  {Qt::Key_Return, true},
      {Qt::Key_Backspace, true}, {Qt::Key_Escape, true}, {Qt::Key_Delete, false},
      {Qt::Key_Left, false},     {Qt::Key_F5, false},
  };
  auto* editor = Get<ProgramEdit>("RE_Programm");
  TypeInto(editor, "wt 100\nvw 10\n");
  for (const auto& [key, aborts] : keys) {
    QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
    clock.Advance(1000);  // the wait has begun
    // The wait of wt runs on Timer4; the key must arrive while it is active.
    ASSERT_TRUE(clock.Active(TimerId::Timer4));
    QTest::keyClick(editor, key);
    // After an abort B_Start is enabled again at once; a key that does not abort leaves the run
    // going and the button disabled.
    EXPECT_EQ(Get("B_Start")->isEnabled(), aborts) << key;
    EXPECT_EQ(Led("Led_B") == "ABBRUCH" + QString(13, u' '), aborts) << key;
    // Escape is one of the aborting keys, so each round ends with no run left over and the next
    // can press Start.
    if (!aborts) QTest::keyClick(editor, Qt::Key_Escape);  // ends the run and its wait
    ASSERT_FALSE(clock.Active(TimerId::Timer4));
    // A key such as A or Delete may have changed the program, so each round starts again from the
    // same text.
    editor->setPlainText("wt 100\nvw 10\n");
  }
}

// Every caption, frame title and hint a pupil can read on the window's
// controls, keyed by control and kind. The texts the machine shows (the
// LEDs, the letters) are no captions and are left out.
std::map<QString, QString> ReadableTexts(const QWidget* window) {
  std::map<QString, QString> texts;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    // Skips unnamed widgets and those Qt creates for itself, whose names begin with qt_.
    if (name.isEmpty() || name.startsWith("qt_")) continue;
    auto keep = [&](const char* kind, const QString& text) {
      // An empty text gets no entry, so a missing key means that nothing is shown. Keys read like
      // "B_Laden caption".
      if (!text.isEmpty()) texts[name + ' ' + kind] = text;
    };
    // The two-line button comes first because its text is read with caption(). Text from a QLabel
    // is not collected at all, which leaves out the LEDs and letters.
    if (const auto* button = dynamic_cast<const TwoLineButton*>(widget))
      keep("caption", button->caption());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
      keep("caption", button->text());
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) keep("title", frame->title());
    keep("hint", widget->toolTip());
  }
  return texts;
}

TEST_F(WindowTest, TheLanguageBoxSwitchesEveryCaptionAndHint) {
  // As a pupil reads them, blanks and dots included.
  const struct {
    const char* key;
    QString german, english;
  } named[] = {
      {"B_Laden caption", QString::fromUtf8("Öffnen"), "load"},
      {"B_Stop caption", "Stopp", "stop"},
      {"RB_D caption", "Direkt", "live"},
      {"GB_Fehler title", "Fehler", "bugs in line"},
      {"LB_Fehler hint", "Fehler in folgenden Zeilen", "bug in line number ..."},
      {"L_Speed hint", "H = Hochgeschwindigkeit  N = Normal", "H = Highspeed  N = Normal"},
      {"L_inet hint",
       QString::fromUtf8(
           "Besuche meine Homepage für Updates oder neue Beispielprogramme anderer User"),
       "visit my site for updates or other users programs"},
      {"CB_Sprache caption", "english", "english"},
      {"Led_X hint", "X-Position", "X-Position"},
      {"Led_Y hint", "Y-Position", "Y-Position"},
  };
  // Reads back from the control what a row of the text table should have set there. A caption may
  // sit on a label, a two-line button or another button, tried in that order; a hint leaves the
  // switch and is read as the tooltip.
  auto shown = [&](const ControlText& row) {
    switch (row.role) {
      case TextRole::Caption:
        if (auto* label = qobject_cast<QLabel*>(Get(row.control))) return label->text();
        if (auto* button = dynamic_cast<TwoLineButton*>(Get(row.control))) return button->caption();
        return Get<QAbstractButton>(row.control)->text();
      case TextRole::Title:
        return Get<QGroupBox>(row.control)->title();
      case TextRole::Hint:
        break;
    }
    return Get(row.control)->toolTip();
  };
  // Compares the window with one language in two ways: with the texts written out above, and with
  // the window's own table row by row. It returns the collected texts, so that the two languages
  // can be compared with each other.
  auto expect_language = [&](bool german) {
    const std::map<QString, QString> texts = ReadableTexts(window.get());
    for (const auto& n : named)
      EXPECT_EQ(texts.count(n.key) ? texts.at(n.key) : "<none>", german ? n.german : n.english)
          << n.key;
    // Checked separately, since label texts are not in the map; it reads the same in both
    // languages.
    EXPECT_EQ(Get<QLabel>("L_eMail")->text(), "eMail");
    // Each of the window's texts reaches its control.
    for (const ControlText& row : ControlTexts())
      EXPECT_EQ(shown(row), QString::fromUtf16(german ? row.texts.german : row.texts.english))
          << row.control;
    // A ticked box means English.
    EXPECT_EQ(Get<QCheckBox>("CB_Sprache")->isChecked(), !german);
    EXPECT_EQ(window->session().GermanUi(), german);
    return texts;
  };

  const std::map<QString, QString> german = expect_language(true);
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  const std::map<QString, QString> english = expect_language(false);
  // Every caption and hint changes, but for those that read alike in both.
  const std::set<QString> alike = {"CB_Sprache caption", "Led_X hint", "Led_Y hint"};
  // Checks both directions: a text that should change must differ, and one listed as alike must be
  // the same. With each German key found in English, the equal sizes below mean that both maps
  // have the same keys.
  for (const auto& [key, text] : german) {
    ASSERT_TRUE(english.count(key)) << key.toStdString();
    EXPECT_EQ(english.at(key) == text, alike.count(key) == 1) << key.toStdString();
  }
  EXPECT_EQ(english.size(), german.size());
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  // Switching there and back restores the first texts completely, so nothing of the English ones
  // remains.
  EXPECT_EQ(ReadableTexts(window.get()), german);

  // The help is shown, with its button enlarged over B_Ende.
  auto* help_button = Get<TwoLineButton>("B_Hilfe");
  Get("RE_Hilfe")->show();
  help_button->setGeometry(2, 624, 70, 74);
  // The state after a help click is set up by hand, which makes the test independent of any help
  // file.
  help_button->setCaption("Hilfe\r\naus");
  EXPECT_EQ(help_button->lines(), QStringList({"Hilfe", "aus"}));

  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  // The enlarged button with its two-line caption must not survive the switch: the map equals the
  // one taken while the help was hidden.
  EXPECT_EQ(ReadableTexts(window.get()), english);
  EXPECT_FALSE(Get("RE_Hilfe")->isVisible());
  EXPECT_EQ(help_button->geometry(), QRect(2, 664, 70, 33));
  EXPECT_EQ(help_button->caption(), "help");
  EXPECT_EQ(window->windowTitle(), "kwz - Zeichnix 1.0.30 - final:  unsaved");
  EXPECT_EQ(Led("Led_B"), "program-mode" + kBlank12);
  // The letter for the direction changes with the language as well, R in German and D in English;
  // the number stays.
  EXPECT_EQ(Led("Led_R"), "D  90");
  EXPECT_EQ(Led("Led_W"), "OFF");

  SwitchToDirectMode();
  EXPECT_EQ(Led("Led_B"), "live-mode" + kBlank12);
  // Switched in direct mode this time: the LED must show the German name of the current mode, not
  // of the one the window started in.
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  EXPECT_EQ(ReadableTexts(window.get()), german);
  EXPECT_EQ(window->windowTitle(), "kwz - Zeichnix 1.0.30 - final:  ungespeichert");
  EXPECT_EQ(Led("Led_B"), "Direkt-mode" + kBlank12);
  EXPECT_EQ(Led("Led_R"), "R  90");
  EXPECT_EQ(Led("Led_W"), "AUS");
}

TEST_F(WindowTest, ClosingByTheFrameOrByEndeAsksAndClosesOnlyOnYes) {
  const struct {
    bool by_frame;
    bool english;
    bool answer;
  } cases[] = {
      {true, false, false}, {true, true, false}, {false, false, false},
      {false, true, false}, {true, false, true}, {false, true, true},
  };
  for (const auto& c : cases) {
    // A Yes closes the window, so each case gets a new one, which starts in German.
    NewWindow();
    if (c.english) QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    boxes.questions.clear();
    // The answer has to be in place before the window is closed, because the question is put and
    // answered during that call.
    boxes.answers = {c.answer};
    if (c.by_frame)
      window->close();
    else
      QTest::mouseClick(Get("B_Ende"), Qt::LeftButton);
    // Exactly one question on either way: the button must not ask once itself and a second time
    // through the closing of the window.
    ASSERT_EQ(boxes.questions.size(), 1u) << c.by_frame << c.english;
    EXPECT_EQ(boxes.questions[0].title, c.english ? "Warning" : "Warnung");
    EXPECT_EQ(boxes.questions[0].text,
              c.english ? "Saved? Really close?" : "Schon gespeichert? Wirklich ENDE?");
    // The window stays open on No and is gone on Yes.
    EXPECT_EQ(window->isVisible(), !c.answer) << c.by_frame << c.english;
  }
}

TEST_F(WindowTest, TheRealQuestionBoxDefaultsToYes) {
  VirtualClock own_clock;
  WindowOptions options;
  options.timers = &own_clock;
  MainWindow real(options);
  real.show();
  QMessageBox* seen = nullptr;
  // Kept as a copy, because the box may no longer exist when the click returns; after that `seen`
  // is only compared with null.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Has to be queued before the click on B_Ende: that click does not return while the modal
  // question is open, and the timer fires inside the box's own event loop.
  QTimer::singleShot(0, [&] {
    seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!seen) return;
    icon = seen->icon();
    EXPECT_EQ(seen->windowTitle(), "Warnung");
    EXPECT_EQ(seen->text(), "Schon gespeichert? Wirklich ENDE?");
    EXPECT_EQ(seen->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen->defaultButton(), seen->button(QMessageBox::Yes));
    // Return presses the default button; that the window then closes shows that it was Yes.
    QTest::keyClick(seen, Qt::Key_Return);
  });
  QTest::mouseClick(real.findChild<QPushButton*>("B_Ende"), Qt::LeftButton);
  // Fails if the timer ran without finding a message box, in which case the checks inside it were
  // skipped.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_FALSE(real.isVisible());
}

}  // namespace
}  // namespace zx::ui
