// SPDX-License-Identifier: GPL-3.0-or-later
// Single steps, pauses, breakpoints, the stroke map and the variables
// snapshot, in virtual time through the headless face.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headless/headless_machine.h"

namespace zx {
namespace {

// Runs small drawing programs on a simulated machine and checks where they halt, what they have
// changed by then and which line painted which pixel. A test loads text into the editor, starts it
// through the session, lets RunOn or RunProgram move the clock, then reads session, panel and
// editor back. Nothing moves between these calls, so state read after a pause is stable. kLimit
// bounds the virtual time of a run, so a program that neither pauses nor ends fails its assertion
// instead of hanging the test.
constexpr std::int64_t kLimit = 10'000'000;

class SteppingTest : public ::testing::Test {
 protected:
  void SetUp() override { m.StartUp(); }

  Session& e() { return m.session; }
  // The line number Led_L shows.
  int LedL() const { return std::stoi(m.panel.Text(Display::Led_L)); }
  // F10, then the clock until the step's line has run to its end.
  void StepAndWait() {
    e().Step();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on to its own
    // checks.
    ASSERT_TRUE(m.RunOn(kLimit));
  }
  // Timer2 is left out on purpose: it is the clock of a running program, which the tests look at
  // separately.
  bool Stepping() const {
    return m.clock.Active(TimerId::Timer1) || m.clock.Active(TimerId::Timer3) ||
           m.clock.Active(TimerId::Timer4);
  }

  HeadlessMachine m;
};

// Each F10 runs exactly one line: a move, an arc and a wait to their ends,
// a loop's opening and closing lines, a call and a return.
TEST_F(SteppingTest, EachStepRunsOneLineToItsEnd) {
  m.editor.SetText(
      "vw 50\r\nkr 20 10 90\r\nwt 5\r\nwh 2\r\nvu 1 1\r\n---\r\npr p\r\n\r\n"
      "+ p\r\ndr 90\r\n+++");
  // The line about to run after each step; 0 where the step ended the program.
  const std::vector<std::int32_t> next = {2, 3, 4, 5, 6, 5, 6, 7, 10, 11, 0};
  for (std::size_t i = 0; i < next.size(); ++i) {
    SCOPED_TRACE(i);
    const std::int64_t lines = e().LinesRun();
    StepAndWait();
    EXPECT_EQ(e().LinesRun(), lines + 1);
    EXPECT_TRUE(e().Ready());
    EXPECT_FALSE(Stepping());
    if (next[i] == 0) {
      EXPECT_EQ(e().Run(), RunState::kIdle);
      EXPECT_EQ(m.panel.Text(Display::Led_B), "ENDE" + std::string(16, ' '));
      continue;
    }
    ASSERT_TRUE(e().IsPaused());
    EXPECT_TRUE(m.panel.paused);
    EXPECT_EQ(e().NextLine(), next[i]);
    EXPECT_EQ(LedL(), next[i]);
    // LineStart counts lines from 0, while NextLine, Led_L and the table count from 1.
    EXPECT_EQ(m.editor.SelectionStart(), m.editor.LineStart(next[i] - 1));
    EXPECT_TRUE(m.panel.ButtonEnabled(Button::B_Start));
    EXPECT_TRUE(m.panel.ButtonEnabled(Button::B_Stop));
    // Paused, the clock runs nothing more.
    m.clock.Advance(60'000);
    EXPECT_EQ(e().LinesRun(), lines + 1);
  }
  // The loop's two passes each added 1.
  EXPECT_EQ(e().Variable(1), 2);
  EXPECT_FALSE(m.panel.paused);
}

TEST_F(SteppingTest, StepDoesNothingInDirectModeAndPausesARunningProgram) {
  m.RB_DClick();
  e().Step();
  EXPECT_EQ(e().Run(), RunState::kIdle);
  EXPECT_EQ(e().LinesRun(), 0);

  m.RB_PClick();
  m.editor.SetText("vw 100\r\nvw 100\r\nvw 100");
  e().B_StartClick();
  m.clock.Advance(1100);  // the first move under way
  e().Step();
  EXPECT_FALSE(e().IsPaused());  // its move runs to its end first
  ASSERT_TRUE(m.RunOn(kLimit));
  EXPECT_TRUE(e().IsPaused());
  EXPECT_EQ(e().NextLine(), 2);
  // Exactly 100 means the first move was neither cut short nor followed by the second.
  EXPECT_DOUBLE_EQ(e().State().X, 100);
}

TEST_F(SteppingTest, BreakpointInALoopPausesEveryPass) {
  m.editor.SetText("wh 10\r\nvu 1 1\r\n---\r\nvu 2 1");
  e().ToggleBreakpoint(2);
  ASSERT_TRUE(m.RunProgram(kLimit));
  std::vector<std::int32_t> counts;
  while (e().IsPaused()) {
    EXPECT_EQ(e().NextLine(), 2);
    counts.push_back(e().Variable(1));
    e().Continue();
    ASSERT_TRUE(m.RunOn(kLimit));
  }
  // The pause comes before the line runs, so the first count is 0 and the last is 9, not 1 to 10.
  EXPECT_EQ(counts, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(e().Variable(2), 1);
  EXPECT_EQ(m.panel.Text(Display::Led_B), "ENDE" + std::string(16, ' '));
}

TEST_F(SteppingTest, RunToLinePausesThereOnceAndPassesTheLinePausedAt) {
  m.editor.SetText("va 1 1\r\nwh 3\r\nvu 1 1\r\n---\r\nva 2 5");
  // No run is active yet, so this call also starts the program.
  e().RunToLine(3);
  ASSERT_TRUE(m.RunOn(kLimit));
  ASSERT_TRUE(e().IsPaused());
  EXPECT_EQ(e().NextLine(), 3);
  // The same line again is the next pass, not the line paused at.
  e().RunToLine(3);
  ASSERT_TRUE(m.RunOn(kLimit));
  ASSERT_TRUE(e().IsPaused());
  EXPECT_EQ(e().Variable(1), 2);
  e().RunToLine(5);
  ASSERT_TRUE(m.RunOn(kLimit));
  EXPECT_EQ(e().NextLine(), 5);
  EXPECT_EQ(e().Variable(1), 4);
  e().B_StartClick();  // Start goes on from a pause
  ASSERT_TRUE(m.RunOn(kLimit));
  EXPECT_EQ(e().Run(), RunState::kIdle);
  EXPECT_EQ(e().Variable(2), 5);
}

// The virtual times at which the clock ran lines, before and after a pause.
TEST_F(SteppingTest, PauseAndContinueKeepTheClocksPace) {
  m.editor.SetText("bt 50\r\nvu 1 1\r\nvu 1 1\r\nvu 1 1\r\nvu 1 1\r\nvu 1 1");
  std::vector<std::int64_t> times;
  // The handler must pass each tick on to OnTimer itself. It notes the time only when LinesRun has
  // changed, so a tick that runs no line leaves no entry.
  m.clock.SetTickHandler([&](TimerId id) {
    const std::int64_t before = e().LinesRun();
    e().OnTimer(id);
    if (e().LinesRun() != before) times.push_back(m.clock.Now());
  });
  e().B_StartClick();
  m.clock.Advance(2200);  // lines 1 to 3 at 1000, 1500, 2000
  e().Pause();
  EXPECT_TRUE(e().IsPaused());
  EXPECT_EQ(e().NextLine(), 4);
  m.clock.Advance(10'000);
  const std::int64_t resumed = m.clock.Now();
  e().Continue();
  ASSERT_TRUE(m.RunOn(kLimit));
  const std::vector<std::int64_t> expected = {1000,          1500,           2000,
                                              resumed + 500, resumed + 1000, resumed + 1500};
  EXPECT_EQ(times, expected);
}

// Stop, the switch to direct mode and a key typed into the editor end a
// paused run as they end a running one.
TEST_F(SteppingTest, StopModeSwitchAndTypingEndAPausedRun) {
  struct Case {
    const char* name;
    std::function<void(HeadlessMachine&)> act;
    // Empty means the display is not checked for this case.
    std::string led_b;
    bool start_enabled;
  };
  const std::vector<Case> cases = {
      {"stop", [](HeadlessMachine& h) { h.session.B_StopClick(); },
       "ABBRUCH" + std::string(13, ' '), true},
      {"direct mode", [](HeadlessMachine& h) { h.RB_DClick(); }, "", false},
      {"typing", [](HeadlessMachine& h) { h.TypeInEditor("x"); }, "ABBRUCH" + std::string(13, ' '),
       true},
  };
  for (const Case& c : cases) {
    for (const bool paused : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (paused ? ", paused" : ", running"));
      HeadlessMachine h;
      h.StartUp();
      h.editor.SetText("wt 1\r\nvu 1 1\r\nvu 1 1");
      h.session.SetBreakpoints({2});
      ASSERT_TRUE(h.RunProgram(kLimit));
      ASSERT_TRUE(h.session.IsPaused());
      if (!paused) {
        h.session.Continue();
        h.clock.Advance(10);
      }
      c.act(h);
      EXPECT_EQ(h.session.Run(), RunState::kIdle);
      EXPECT_FALSE(h.panel.paused);
      EXPECT_FALSE(h.clock.Active(TimerId::Timer2));
      EXPECT_EQ(h.panel.ButtonEnabled(Button::B_Start), c.start_enabled);
      EXPECT_FALSE(h.panel.ButtonEnabled(Button::B_Stop));
      if (!c.led_b.empty()) {
        EXPECT_EQ(h.panel.Text(Display::Led_B), c.led_b);
      }
      // A timer left active by the ending would run the remaining lines in this time and raise the
      // variable.
      h.clock.Advance(10'000);
      EXPECT_EQ(h.session.Variable(1), 0);  // no line after the end
    }
  }
}

TEST_F(SteppingTest, BreakpointsFollowTheirLines) {
  struct Case {
    const char* name;
    std::function<void(Session&)> edit;
    std::vector<std::int32_t> after;
  };
  // Breakpoints on lines 2, 5 and 9 before each edit.
  const std::vector<Case> cases = {
      {"two lines inserted above line 5", [](Session& s) { s.LinesInserted(5, 2); }, {2, 7, 11}},
      {"lines 4 and 5 removed", [](Session& s) { s.LinesRemoved(4, 2); }, {2, 7}},
      {"Enter at the start of line 5", [](Session& s) { s.TextEdited(5, 0, 0, 1); }, {2, 6, 10}},
      {"Enter inside line 5", [](Session& s) { s.TextEdited(5, 3, 0, 1); }, {2, 5, 10}},
      {"line 5 joined to line 4", [](Session& s) { s.TextEdited(4, 6, 1, 0); }, {2, 8}},
      {"lines 3 to 6 pasted over", [](Session& s) { s.TextEdited(3, 2, 3, 1); }, {2, 7}},
      {"a letter typed", [](Session& s) { s.TextEdited(5, 0, 0, 0); }, {2, 5, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unsorted, doubled and zero entries on purpose: the list comes back in order, without the
    // second 5 and without 0.
    e().SetBreakpoints({9, 2, 5, 5, 0});
    ASSERT_EQ(e().Breakpoints(), (std::vector<std::int32_t>{2, 5, 9}));
    c.edit(e());
    EXPECT_EQ(e().Breakpoints(), c.after);
  }
  // A breakpoint toggled twice is gone; the headless editor's typing moves them.
  e().SetBreakpoints({});
  m.editor.SetText("vu 1 1\r\nvu 2 1\r\nvu 3 1");
  e().ToggleBreakpoint(2);
  e().ToggleBreakpoint(3);
  e().ToggleBreakpoint(3);
  m.editor.PlaceCaret(0);
  m.TypeInEditor("va 4 4\r\n");
  EXPECT_EQ(e().Breakpoints(), (std::vector<std::int32_t>{3}));
  ASSERT_TRUE(m.RunProgram(kLimit));
  EXPECT_EQ(e().NextLine(), 3);
  EXPECT_EQ(e().Variable(1), 1);
  EXPECT_EQ(e().Variable(2), 0);
}

// --steps N: N lines, counted as they run to their ends, then a pause.
TEST_F(SteppingTest, PauseAfterCountsLinesAndMeetsBreakpointsOnTheWay) {
  struct Case {
    // The whole program runs six lines: 1, 2, 3, 4, 3, 4. Four lines therefore pause before the
    // second pass with the variable at 2, and 99 never runs out. With a breakpoint on 3 the run
    // halts after two lines, long before its count of 6.
    std::vector<std::int32_t> breakpoints;
    std::int64_t lines;
    std::int32_t next;  // 0: the run ended
    std::int32_t v1;
  };
  const std::vector<Case> cases = {
      {{}, 0, 1, 0}, {{}, 1, 2, 1}, {{}, 4, 3, 2}, {{3}, 6, 3, 1}, {{}, 99, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    m.session.Restart();
    m.StartUp();
    m.editor.SetText("vu 1 1\r\nwh 2\r\nvu 1 1\r\n---");
    e().SetBreakpoints(c.breakpoints);
    e().B_StartClick();
    e().PauseAfter(c.lines);
    ASSERT_TRUE(m.RunOn(kLimit));
    EXPECT_EQ(e().IsPaused() ? e().NextLine() : 0, c.next);
    EXPECT_EQ(e().Variable(1), c.v1);
  }
}

// Which line each probed pixel reports after a small program.
TEST_F(SteppingTest, StrokeMapNamesTheLineThatPaintedAPixelLast) {
  struct Probe {
    std::int64_t x, y;
    // Empty for a pixel that no program line painted and for one outside the sheet.
    std::optional<std::int32_t> line;
  };
  struct Case {
    const char* name;
    const char* program;
    std::vector<Probe> probes;
  };
  const std::optional<std::int32_t> none;
  const std::vector<Case> cases = {
      {"a line over another",
       "sa 100 100\r\nwe\r\nfa 200 100\r\nsa 150 50\r\nfa 150 150",
       {{120, 100, 3}, {150, 100, 5}, {150, 60, 5}, {300, 300, none}}},
      {"the same wide line again",
       "sa 100 100\r\nwe\r\nfa 200 100\r\nsa 100 100\r\nfa 200 100",
       {{150, 100, 5}, {100, 101, 5}}},
      {"a thin line leaves out its end",
       "sa 100 100\r\nwb 1\r\nwe\r\nfa 200 100",
       {{100, 100, 4}, {199, 100, 4}, {200, 100, none}, {150, 101, none}}},
      {"a fill over strokes",
       "sa 100 100\r\nwe\r\nfa 200 100\r\nfa 200 200\r\nwf 255 0 0\r\nfl 150 100",
       {{150, 100, 6}, {200, 150, 6}, {150, 150, none}}},
      {"a fill inside strokes",
       "sa 100 100\r\nwe\r\nfa 200 100\r\nfa 200 200\r\nfa 100 200\r\nfa 100 100\r\nfl 150 150",
       {{150, 150, 7}, {100, 150, 6}, {10, 10, none}}},
      {"a circle", "sa 300 300\r\nwe\r\nkr 50", {{300, 250, 3}, {350, 300, 3}, {300, 300, none}}},
      {"an arc", "sa 300 300\r\nwe\r\nkr 50 10 90", {{350, 300, 3}, {300, 250, none}}},
      {"a dot",
       "sa 400 400\r\nwe\r\nwb 9\r\nkr 0",
       {{400, 400, 4}, {403, 400, 4}, {410, 400, none}}},
      {"a line off the sheet",
       "sa 800 300\r\nwe\r\nfa 1000 300",
       {{850, 300, 3}, {851, 300, none}, {-1, 0, none}}},
      {"the background",
       "sa 100 100\r\nwe\r\nfa 200 100\r\nhf 0 0 0",
       {{150, 100, 4}, {10, 10, 4}}},
      {"a loop's body", "sa 100 100\r\nwe\r\nwh 3\r\nvw 10\r\n---", {{125, 100, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessMachine h;
    // Asked for before the run, because LineAt has nothing to report while no map is kept.
    h.session.KeepStrokeMap();
    h.StartUp();
    h.editor.SetText(c.program);
    ASSERT_TRUE(h.RunProgram(kLimit));
    for (const Probe& p : c.probes)
      EXPECT_EQ(h.session.LineAt(p.x, p.y), p.line) << "(" << p.x << ", " << p.y << ")";
  }
}

TEST_F(SteppingTest, StrokeMapKnowsNoLineTypedInDirectModeNorWithoutBeingKept) {
  m.RB_DClick();
  m.EnterLine("we");
  m.EnterLine("fa 200 100");
  ASSERT_TRUE(m.RunUntilEntryReady(kLimit));
  EXPECT_EQ(e().LineAt(100, 100), std::nullopt);  // not kept
  e().KeepStrokeMap();
  m.EnterLine("fa 100 100");
  ASSERT_TRUE(m.RunUntilEntryReady(kLimit));
  // Proves that the pixel was painted, so the empty answer below comes from direct mode and not
  // from a blank spot.
  EXPECT_NE(e().GetSheet().PixelAt(150, 100), e().BackgroundColor());
  EXPECT_EQ(e().LineAt(150, 100), std::nullopt);
}

TEST_F(SteppingTest, WatchShowsVariablesLoopsAndCalls) {
  m.editor.SetText("va 1 5\r\nva 2 7\r\nwh 3\r\npr p\r\n---\r\n\r\n+ p\r\nvu 2 1\r\nva 1 0\r\n+++");
  EXPECT_TRUE(e().Watch().Empty());
  using V = WatchSnapshot::Variable;
  struct Case {
    std::int64_t lines;
    // The flag marks a variable changed by the last line run, not since the start: after five
    // lines only variable 2 has it, after six only variable 1. A variable set to 0 stays in the
    // list.
    std::vector<V> variables;
    std::vector<WatchSnapshot::Loop> loops;
    std::vector<WatchSnapshot::Call> calls;
  };
  // Lines run: 1, 2, 3 (wh), 4 (pr), 8, 9, ...
  const std::vector<Case> cases = {
      {2, {{1, 5, false}, {2, 7, true}}, {}, {}},
      {5, {{1, 5, false}, {2, 8, true}}, {{3, 3}}, {{4, "pr p"}}},
      {6, {{1, 0, true}, {2, 8, false}}, {{3, 3}}, {{4, "pr p"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    e().B_StopClick();
    e().B_StartClick();
    e().PauseAfter(c.lines);
    ASSERT_TRUE(m.RunOn(kLimit));
    ASSERT_TRUE(e().IsPaused());
    const WatchSnapshot watch = e().Watch();
    EXPECT_EQ(watch.variables, c.variables);
    EXPECT_EQ(watch.loops, c.loops);
    EXPECT_EQ(watch.calls, c.calls);
  }
}

}  // namespace
}  // namespace zx
