// SPDX-License-Identifier: GPL-3.0-or-later
// The headless face keeps the window's rules for its entry and bounds what
// it records; a restarted machine is a new one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless_machine.h"

namespace zx {
namespace {

// A wait cut short by a mode switch ends in the middle of the next move; the
// entry stays disabled until the move ends, and a disabled entry takes no
// line, as in the window.
TEST(HeadlessEntry, TakesNoLineWhileDisabled) {
  HeadlessMachine m;
  m.StartUp();
  EXPECT_FALSE(m.EnterLine("wb 7"));  // program mode
  EXPECT_EQ(m.session.LinesRun(), 0);

  m.RB_DClick();
  ASSERT_TRUE(m.EnterLine("wt 5"));
  m.RB_PClick();
  m.RB_DClick();  // Ready again; the countdown goes on
  ASSERT_TRUE(m.EnterLine("vw 400"));
  m.clock.Advance(600);
  ASSERT_FALSE(m.clock.Active(TimerId::Timer4));  // the countdown ended meanwhile
  ASSERT_TRUE(m.clock.Active(TimerId::Timer1));
  EXPECT_FALSE(m.panel.entry_enabled);
  EXPECT_FALSE(m.EnterLine("vw 10"));
  EXPECT_EQ(m.session.LinesRun(), 2);

  ASSERT_TRUE(m.RunUntilEntryReady(10'000));
  EXPECT_EQ(m.session.State().X, 400);
  EXPECT_EQ(m.clock.Now(), 1200);
  ASSERT_TRUE(m.EnterLine("vw 10"));
  ASSERT_TRUE(m.RunUntilEntryReady(10'000));
  EXPECT_EQ(m.session.State().X, 410);
}

TEST(HeadlessEntry, CutsLinesAtTheEntrysLength) {
  HeadlessMachine m;
  m.StartUp();
  m.RB_DClick();
  // The 40,000-character line loses its third argument with the cut.
  const std::string padding(kEntryMaxLength - 6, ' ');
  ASSERT_TRUE(
      m.EnterLine("va 1 5" + padding + std::string(40'000 - kEntryMaxLength - 2, ' ') + " 7"));
  EXPECT_EQ(m.panel.entry_text.size(), static_cast<std::size_t>(kEntryMaxLength));
  EXPECT_EQ(m.session.Variable(1), 5);
  EXPECT_TRUE(m.panel.messages.empty());
  ASSERT_TRUE(m.EnterLine("va 2 5" + padding.substr(2) + " 7"));  // just fits
  EXPECT_EQ(m.session.Variable(2), 0);
  EXPECT_EQ(m.panel.messages.size(), 1u);
}

TEST(HeadlessRecord, KeepsTheFirstEntriesAndCountsTheRest) {
  HeadlessMachine m;
  m.panel.record_limit = 3;
  m.StartUp();
  m.editor.SetText("wh 5\r\nxyz\r\n---\r\nvw v_x");
  ASSERT_TRUE(m.RunProgram(100'000));
  EXPECT_EQ(m.panel.errors, (std::vector<std::string>{"2", "2", "2"}));
  EXPECT_EQ(m.panel.errors_left_out, 2u);
  ASSERT_EQ(m.panel.messages.size(), 1u);  // the conversion error of the last line
  m.RB_DClick();
  for (int i = 0; i < 4; ++i) m.EnterLine("xyz");
  EXPECT_EQ(m.panel.messages.size(), 3u);
  EXPECT_EQ(m.panel.messages_left_out, 2u);

  m.RB_PClick();
  m.editor.SetText("vw 1");
  ASSERT_TRUE(m.RunProgram(100'000));  // Start clears the error list and its count
  EXPECT_TRUE(m.panel.errors.empty());
  EXPECT_EQ(m.panel.errors_left_out, 0u);
}

// Everything a face can observe after start-up, to compare two machines by.
std::vector<std::string> Observed(const HeadlessMachine& m) {
  const Session& e = m.session;
  const MachineState& s = e.State();
  std::vector<std::string> seen = {std::to_string(s.X),
                                   std::to_string(s.Y),
                                   std::to_string(s.Heading),
                                   std::to_string(s.RotationSense),
                                   std::to_string(s.ToolOn),
                                   std::to_string(s.HighSpeed),
                                   std::to_string(e.Ready()),
                                   std::to_string(e.ToolColor()),
                                   std::to_string(e.ToolWidth()),
                                   std::to_string(e.BackgroundColor()),
                                   std::to_string(e.LinesRun()),
                                   std::to_string(e.ProfessionalMode()),
                                   std::to_string(e.GermanUi()),
                                   std::to_string(e.Position().CurrentLine),
                                   std::to_string(e.Position().LineOffset),
                                   std::to_string(e.Position().IndentEnabled),
                                   std::to_string(e.LoopStack().Depth()),
                                   std::to_string(e.CallStack().Depth()),
                                   std::to_string(e.WaitCounter()),
                                   std::string(e.EnglishKeywords()),
                                   std::string(e.GermanKeywords()),
                                   std::to_string(m.clock.Now()),
                                   m.editor.Text()};
  for (int n = 1; n <= kVariableCount; ++n) seen.push_back(std::to_string(e.Variable(n)));
  for (int d = 0; d < kDisplayCount; ++d) seen.push_back(m.panel.Text(static_cast<Display>(d)));
  for (TimerId id : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3, TimerId::Timer4}) {
    seen.push_back(std::to_string(m.clock.Active(id)));
    seen.push_back(std::to_string(m.clock.Interval(id)));
  }
  const Pixel pen = e.GetSheet().PenPosition();
  seen.push_back(std::to_string(pen.x) + "," + std::to_string(pen.y));
  return seen;
}

TEST(HeadlessRestart, GivesTheMachineOfAFreshStart) {
  HeadlessMachine fresh;
  fresh.StartUp();

  HeadlessMachine used;
  used.StartUp();
  used.editor.SetText(
      "bt 1\r\nprofi kwz\r\nva 5 7\r\nwe\r\nwb 30\r\nwf 1 2 3\r\nds -1\r\nvz 0\r\nkr 40\r\n"
      "eng\r\nwh 3\r\npr p\r\n---\r\n\r\n+ p\r\nhf 9 9 9\r\nwt 20000\r\n+++");
  ASSERT_FALSE(used.RunProgram(4'000));  // inside a loop, a procedure and a wait
  ASSERT_EQ(used.session.CallStack().Depth(), 1);
  used.RB_DClick();
  used.EnterLine("vz 5");
  used.EnterLine("vw 100");
  ASSERT_FALSE(used.session.Ready());

  used.Restart();
  used.StartUp();
  EXPECT_EQ(Observed(used), Observed(fresh));
  EXPECT_TRUE(used.session.GetSheet().Pixels() == fresh.session.GetSheet().Pixels());
  EXPECT_EQ(used.session.GetSheet().TakeChangedRect(), fresh.session.GetSheet().TakeChangedRect());

  // And it runs a program as a fresh machine does.
  for (HeadlessMachine* m : {&used, &fresh}) {
    m->editor.SetText("we\r\nwb 5\r\nkr 30\r\nvw 50");
    ASSERT_TRUE(m->RunProgram(1'000'000));
  }
  EXPECT_EQ(Observed(used), Observed(fresh));
  EXPECT_TRUE(used.session.GetSheet().Pixels() == fresh.session.GetSheet().Pixels());
}

// The headless face runs the program clock's tick with its own panel and
// editor types; through the ports, as the window runs it, every tick must
// leave the same machine, text, marks, selection and reports.
TEST(HeadlessClock, RunsLinesAsThroughThePorts) {
  const char* const programs[] = {
      // Loops and indentation, a procedure, turns past 360, faulty and
      // hinted lines, a comment, a wait, stepped and fast motions.
      "bt 1\r\nwe\r\nwh 3\r\n  vw 20\r\ndr 400\r\nwh 2\r\npr p\r\n---\r\n---\r\n"
      "vw 10,5\r\nxyz\r\n# note\r\nvz 0\r\nkr 30\r\nvw 1 2\r\nwt 2\r\nende\r\n"
      "+ p\r\nva 1 v_1\r\nvu 1 7\r\ndl 10\r\n+++",
      // The program rewrites itself, then a conversion error ends the tick.
      "bt 1\r\nvw 5\r\neng\r\nfw 5\r\ndeu\r\ngb\r\nvw v_x\r\nvw 1",
      // A loop end too early stops the run.
      "bt 1\r\nvz 0\r\nvw 3\r\n---\r\nvw 4",
  };
  for (const char* program : programs) {
    HeadlessMachine typed, ported;
    ported.clock.SetTickHandler([&ported](TimerId id) { ported.session.OnTimer(id); });
    for (HeadlessMachine* m : {&typed, &ported}) {
      m->StartUp();
      m->session.SetHints(true);
      m->editor.SetText(program);
      m->session.B_StartClick();
    }
    for (int tick = 0; tick < 5'000 && typed.clock.Active(TimerId::Timer2); ++tick) {
      SCOPED_TRACE(std::string(program).substr(0, 20) + ", tick " + std::to_string(tick));
      ASSERT_EQ(typed.clock.FireNext(typed.clock.Now() + 100'000),
                ported.clock.FireNext(ported.clock.Now() + 100'000));
      ASSERT_EQ(Observed(typed), Observed(ported));
      ASSERT_EQ(typed.editor.SelectionStart(), ported.editor.SelectionStart());
      ASSERT_EQ(typed.editor.SelectionLength(), ported.editor.SelectionLength());
      for (int p = 0; p < static_cast<int>(typed.editor.Text().size()); ++p)
        ASSERT_EQ(typed.editor.FormatAt(p), ported.editor.FormatAt(p)) << p;
      ASSERT_EQ(typed.panel.errors, ported.panel.errors);
      ASSERT_EQ(typed.panel.error_details.size(), ported.panel.error_details.size());
      ASSERT_EQ(typed.panel.warnings.size(), ported.panel.warnings.size());
      ASSERT_EQ(typed.panel.messages.size(), ported.panel.messages.size());
      ASSERT_EQ(typed.panel.error_list_color, ported.panel.error_list_color);
      ASSERT_EQ(typed.editor.focus_count, ported.editor.focus_count);
    }
    EXPECT_FALSE(typed.clock.Active(TimerId::Timer2)) << program;  // each program ends
    EXPECT_TRUE(typed.session.GetSheet().Pixels() == ported.session.GetSheet().Pixels());
  }
}

// The running line's displays show each line exactly, whatever the length
// of the one before: every length around the pieces the panel copies in,
// each after a longer and a shorter line than itself.
TEST(HeadlessDisplays, ShowEachRunningLineWhateverCameBefore) {
  MemoryPanel panel;
  // No two lines alike at any place, so a byte left over shows.
  std::int32_t number = 0;
  auto line = [&number](std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text += static_cast<char>('!' + (i + static_cast<std::size_t>(number) * 7) % 90);
    return text;
  };
  for (std::size_t length = 0; length <= 140; ++length) {
    for (const std::size_t before : {std::size_t{150}, length / 2, length + 1}) {
      panel.ShowRunningLine(line(before), ++number);
      const std::string text = line(length);
      panel.ShowRunningLine(text, ++number);
      EXPECT_EQ(panel.Text(Display::Led_B), RunningLineText(text)) << length << " after " << before;
      EXPECT_EQ(panel.Text(Display::Led_L), RunningLineNumber(number));
    }
  }
}

}  // namespace
}  // namespace zx
