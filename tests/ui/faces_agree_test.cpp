// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the headless face take the same direct-mode lines: none
// while the entry is disabled, and long ones cut at the same length.

#include <string>

#include "headless/headless_machine.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

// A wait cut short by a mode switch ends amid the next move; the line typed
// then finds the entry disabled in both faces.
TEST_F(WindowTest, BothFacesRefuseALineWhileTheEntryIsDisabled) {
  HeadlessMachine headless;
  headless.StartUp();

  SwitchToDirectMode();
  headless.RB_DClick();
  TypeDirect("wt 5");
  headless.EnterLine("wt 5");
  QTest::mouseClick(Get("RB_P"), Qt::LeftButton);
  QTest::mouseClick(Get("RB_D"), Qt::LeftButton);
  headless.RB_PClick();
  headless.RB_DClick();
  TypeDirect("vw 400");
  headless.EnterLine("vw 400");
  clock.Advance(600);
  headless.clock.Advance(600);
  ASSERT_FALSE(clock.Active(TimerId::Timer4));  // the countdown ended during the move
  ASSERT_FALSE(Get("E_Direktmode")->isEnabled());
  TypeDirect("vw 10");
  EXPECT_FALSE(headless.EnterLine("vw 10"));

  clock.Advance(1000);
  headless.clock.Advance(1000);
  EXPECT_EQ(window->session().LinesRun(), 2);
  EXPECT_EQ(headless.session.LinesRun(), 2);
  EXPECT_EQ(Led("Led_X"), "X 400");
  EXPECT_EQ(headless.panel.Text(Display::Led_X), "X 400");
}

// The session decides mode and language; both faces show them alike: the
// mode's caption, which control takes input, Start.
TEST_F(WindowTest, BothFacesShowTheSessionsModeAndLanguageAlike) {
  HeadlessMachine headless;
  headless.StartUp();
  auto alike = [&](const char* step) {
    EXPECT_EQ(Led("Led_B").toStdString(), headless.panel.Text(Display::Led_B)) << step;
    EXPECT_EQ(Get("E_Direktmode")->isEnabled(), headless.panel.entry_enabled) << step;
    EXPECT_EQ(Get("B_Start")->isEnabled(), headless.panel.ButtonEnabled(Button::B_Start)) << step;
    EXPECT_EQ(Get<QRadioButton>("RB_D")->isChecked(), headless.session.DirectMode()) << step;
    EXPECT_EQ(window->session().DirectMode(), headless.session.DirectMode()) << step;
  };
  alike("start-up");
  SwitchToDirectMode();
  headless.RB_DClick();
  alike("direct mode");
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  headless.session.SelectLanguage(false);
  alike("English");
  QTest::mouseClick(Get("RB_P"), Qt::LeftButton);
  headless.RB_PClick();
  alike("program mode");
  EXPECT_EQ(Led("Led_B").trimmed(), "program-mode");
}

TEST_F(WindowTest, BothFacesCutALongLineAlike) {
  HeadlessMachine headless;
  headless.StartUp();
  headless.RB_DClick();
  SwitchToDirectMode();
  // 40,000 characters; the third argument lies beyond the cut.
  const std::string line = "va 1 5" + std::string(39'992, ' ') + " 7";
  auto* entry = Get<DirectEntry>("E_Direktmode");
  entry->setText(QString::fromLatin1(line));  // as pasted
  EXPECT_EQ(entry->text().size(), kEntryMaxLength);
  QTest::keyClick(entry, Qt::Key_Return);
  headless.EnterLine(line);
  EXPECT_EQ(window->session().Variable(1), 5);
  EXPECT_EQ(headless.session.Variable(1), 5);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(headless.panel.messages.empty());
}

}  // namespace
}  // namespace zx::ui
