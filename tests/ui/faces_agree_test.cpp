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
