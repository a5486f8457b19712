// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on the window's controls while the machine moves the keyboard focus
// on its own: every press completes as a click, whatever ticks fall between
// the press and the release.

#include "window_fixture.h"

namespace zx::ui {
namespace {

class ClickTest : public WindowTest {
 protected:
  // A run at the fastest clock: every tick runs a line and gives the editor
  // the focus.
  void StartFastRun() {
    TypeInto(Get("RE_Programm"), "bt 1\nwh 100000\ndr 1\n---\n");
    QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
    clock.Advance(1000 + 50);
    ASSERT_TRUE(clock.Active(TimerId::Timer2));
  }
  // Each pass of the loop turns the tool by a degree.
  double Heading() { return window->session().State().Heading; }
};

TEST_F(ClickTest, APressHeldAcrossClockTicksStillClicks) {
  const struct {
    const char* control;
    bool by_key;  // the space bar on the focused control instead of the mouse
  } cases[] = {
      {"B_Stop", false}, {"RB_D", false}, {"CB_Sprache", false},
      {"B_Stop", true},  {"RB_D", true},  {"CB_Sprache", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + (c.by_key ? " by key" : " by mouse"));
    NewWindow();
    StartFastRun();
    auto* control = Get<QAbstractButton>(c.control);
    if (c.by_key) {
      control->setFocus();
      QTest::keyPress(control, Qt::Key_Space);
    } else {
      QTest::mousePress(control, Qt::LeftButton);
    }
    ASSERT_TRUE(control->isDown());
    // Ten ticks, each running a line, fall between press and release.
    const double heading = Heading();
    clock.Advance(100);
    ASSERT_NE(Heading(), heading);
    EXPECT_TRUE(clock.Active(TimerId::Timer2));
    EXPECT_TRUE(control->isDown());
    if (c.by_key)
      QTest::keyRelease(control, Qt::Key_Space);
    else
      QTest::mouseRelease(control, Qt::LeftButton);

    const std::string name = c.control;
    if (name == "B_Stop") {
      EXPECT_FALSE(clock.Active(TimerId::Timer2));
      EXPECT_EQ(Led("Led_B"), "ABBRUCH" + QString(13, u' '));
    } else if (name == "RB_D") {
      EXPECT_TRUE(Get<QRadioButton>("RB_D")->isChecked());
      EXPECT_FALSE(clock.Active(TimerId::Timer2));
    } else {
      EXPECT_TRUE(Get<QCheckBox>("CB_Sprache")->isChecked());
      EXPECT_FALSE(window->session().GermanUi());
      EXPECT_EQ(Caption("B_Stop"), "stop");
      // The run goes on, and its next tick gives the editor the focus again.
      const double before = Heading();
      clock.Advance(30);
      EXPECT_NE(Heading(), before);
      EXPECT_EQ(window->focusWidget(), Get("RE_Programm"));
    }
  }
}

TEST_F(ClickTest, TheClockTakesTheFocusBackWhenNoPressIsHeld) {
  StartFastRun();
  Get("B_Ende")->setFocus();
  clock.Advance(10);
  EXPECT_EQ(window->focusWidget(), Get("RE_Programm"));
  // A press that left its button (the pointer dragged off) no longer holds
  // the focus either.
  auto* stop = Get<QPushButton>("B_Stop");
  QTest::mousePress(stop, Qt::LeftButton);
  QTest::mouseMove(stop, QPoint(-20, -20));
  ASSERT_FALSE(stop->isDown());
  clock.Advance(10);
  EXPECT_EQ(window->focusWidget(), Get("RE_Programm"));
  QTest::mouseRelease(stop, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_TRUE(clock.Active(TimerId::Timer2));
}

TEST_F(ClickTest, AModeClickLandsWhileADirectMoveEndsAndFocusesTheEntry) {
  SwitchToDirectMode();
  TypeDirect("vw 3");
  ASSERT_TRUE(clock.Active(TimerId::Timer1));
  auto* program = Get<QRadioButton>("RB_P");
  QTest::mousePress(program, Qt::LeftButton);
  ASSERT_TRUE(RunUntilReady(10'000));
  QTest::mouseRelease(program, Qt::LeftButton);
  EXPECT_TRUE(program->isChecked());
  EXPECT_EQ(Led("Led_B"), "Programm-mode" + QString(12, u' '));
  EXPECT_EQ(window->focusWidget(), Get("RE_Programm"));
}

}  // namespace
}  // namespace zx::ui
