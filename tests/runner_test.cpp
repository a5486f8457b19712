// SPDX-License-Identifier: GPL-3.0-or-later
// The program clock, loops, procedures, variables, waits and the text commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless_machine.h"

namespace zx {
namespace {

constexpr Color kGreen = 32768;

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { m.StartUp(); }

  void Load(std::string_view text) { m.editor.SetText(text); }
  // Runs the loaded program to its end (or stop) in virtual time.
  void Run() { ASSERT_TRUE(m.RunProgram(10'000'000)); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < m.editor.LineCount(); ++i) lines.push_back(m.editor.Line(i));
    return lines;
  }
  std::vector<std::string> Errors() const { return m.panel.errors; }
  std::string LedB() const { return m.panel.Text(Display::Led_B); }
  Session& e() { return m.session; }

  HeadlessMachine m;
};

// One row per executed line: what the clock selected and where the next line starts.
struct TraceRow {
  std::int32_t line;
  int selection_start, selection_length;
  std::int32_t offset_after;
  friend bool operator==(const TraceRow&, const TraceRow&) = default;
};

std::ostream& operator<<(std::ostream& os, const TraceRow& r) {
  return os << "{line " << r.line << ", sel " << r.selection_start << "+" << r.selection_length
            << ", offset " << r.offset_after << "}";
}

class TracedRunnerTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    // Record the state that the clock leaves after each line it ran.
    m.clock.SetTickHandler([this](TimerId id) {
      const std::int64_t before = m.session.LinesRun();
      m.session.OnTimer(id);
      if (id == TimerId::Timer2 && m.session.LinesRun() != before)
        trace.push_back({m.session.Position().CurrentLine, m.editor.SelectionStart(),
                         m.editor.SelectionLength(), m.session.Position().LineOffset});
    });
  }
  std::vector<TraceRow> trace;
};

TEST_F(TracedRunnerTest, LoopRunsItsBodyAndIndentsIt) {
  // "wb 10" has the length of a five-character move line.
  Load("wh 3\r\nwb 10\r\n---\r\ndr 90");
  Run();
  // After a jump back, the recorded line is where the run continues.
  const std::vector<TraceRow> expected = {{1, 0, 4, 6},   {2, 6, 7, 15}, {1, 15, 5, 6},
                                          {2, 6, 7, 15},  {1, 15, 5, 6}, {2, 6, 7, 15},
                                          {3, 15, 5, 22}, {4, 22, 5, 29}};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"wh 3", "  wb 10", "  ---", "dr 90"}));
  EXPECT_EQ(LedB(), "ENDE" + std::string(16, ' '));
  EXPECT_EQ(e().LinesRun(), 8);
  EXPECT_EQ(m.clock.Now(), 9 * 1000);  // one line a second, and a last tick for the end
}

TEST_F(TracedRunnerTest, ProcedureCalledFromALoop) {
  // The square program, with lines of the same lengths that count calls.
  Load("we\r\nwh 4\r\npr seite\r\n---\r\n\r\n+ seite\r\nvu 1 1\r\nwb 90\r\n+++\r\n");
  Run();
  EXPECT_EQ(e().Variable(1), 4);
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(trace[1], (TraceRow{2, 4, 4, 10}));
  EXPECT_EQ(trace[2], (TraceRow{6, 10, 10, 38}));  // the call lands after its label
  EXPECT_EQ(trace[5], (TraceRow{3, 53, 3, 22}));   // "+++" returns after the call
  EXPECT_EQ(trace[7], (TraceRow{6, 10, 10, 40}));  // later searches see the indented line 4
  EXPECT_EQ(Lines(), (std::vector<std::string>{"we", "wh 4", "  pr seite", "  ---", "", "+ seite",
                                               "vu 1 1", "wb 90", "+++"}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(LedB(), "ENDE" + std::string(16, ' '));
}

TEST_F(RunnerTest, SquareProgramDrawsASquare) {
  Load("sa 100 100\r\nwe\r\nwh 4\r\npr seite\r\n---\r\n\r\n+ seite\r\nvw 100\r\ndr 90\r\n+++");
  Run();
  EXPECT_TRUE(Errors().empty());
  EXPECT_DOUBLE_EQ(e().State().X, 100);
  EXPECT_DOUBLE_EQ(e().State().Y, 100);
  EXPECT_DOUBLE_EQ(e().State().Heading, 90);
  const Sheet& sheet = e().GetSheet();
  for (Pixel p : {Pixel{150, 100}, Pixel{200, 150}, Pixel{150, 200}, Pixel{100, 150}})
    EXPECT_EQ(sheet.PixelAt(p.x, p.y), e().ToolColor()) << p.x << ", " << p.y;
  EXPECT_EQ(sheet.PixelAt(150, 150), e().BackgroundColor());
  // 23 lines at one a second and the tick that finds the end: each 300 ms
  // move is over before the next tick.
  EXPECT_EQ(m.clock.Now(), 24 * 1000);
}

// "pr" switches the indentation off and "+++" on again, also while an outer
// procedure still runs.
TEST_F(RunnerTest, IndentationPausesInsideProcedures) {
  Load(
      "wh 2\r\npr a\r\nwb 1\r\n---\r\n\r\n+ a\r\nwh 2\r\npr b\r\n---\r\nwb 2\r\n+++\r\n"
      "+ b\r\nwb 3\r\n+++");
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"wh 2", "  pr a", "  wb 1", "  ---", "", "+ a",
                                               "wh 2", "    pr b", "    ---", "  wb 2", "  +++",
                                               "+ b", "wb 3", "+++"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RunnerTest, MarksAfterTheRun) {
  Load("wb 1\r\n# note\r\nxyz\r\n\r\nwb 2");
  Run();
  const std::string& text = m.editor.Text();
  for (std::size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(m.editor.FormatAt(static_cast<int>(i)).color, 0) << i;
  EXPECT_FALSE(m.editor.FormatAt(0).bold);   // executed command
  EXPECT_TRUE(m.editor.FormatAt(6).bold);    // comment
  EXPECT_FALSE(m.editor.FormatAt(14).bold);  // executed, though faulty
  EXPECT_TRUE(m.editor.FormatAt(21).bold);   // never ran
  EXPECT_EQ(Errors(), (std::vector<std::string>{"3"}));
  EXPECT_EQ(m.editor.SelectionLength(), 0);
  EXPECT_EQ(m.editor.SelectionStart(), 19);  // the caret at the line that would run next
}

TEST_F(RunnerTest, MarksDuringTheRun) {
  Load("wb 1\r\nxyz\r\n# c\r\nwb 2");
  m.session.B_StartClick();
  m.clock.Advance(1000);
  EXPECT_EQ(m.editor.FormatAt(0).color, kGreen);
  m.clock.Advance(1000);
  EXPECT_EQ(m.editor.FormatAt(6).color, kRed);
  m.clock.Advance(1000);
  EXPECT_EQ(m.editor.FormatAt(11).color, kGreen);
  EXPECT_TRUE(m.editor.FormatAt(11).bold);
  EXPECT_EQ(m.panel.Text(Display::Led_B), "# c" + std::string(20, ' '));
  EXPECT_EQ(m.panel.Text(Display::Led_L), "         3");
  EXPECT_FALSE(m.panel.ButtonEnabled(Button::B_Start));
  EXPECT_TRUE(m.panel.ButtonEnabled(Button::B_Stop));
}

TEST_F(RunnerTest, EndsAtTheFirstEmptyLineOrTheEnd) {
  struct Case {
    const char* program;
    int lines_run;
  };
  const Case cases[] = {{"", 0},         {"\r\nwb 1", 0},         {"  \t \r\nwb 1", 0},
                        {"wb 1\r\n", 1}, {"wb 1\nwb 2\rwb 3", 3}, {"wb 1\r\n \r\nwb 2", 1}};
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.StartUp();
    fresh.editor.SetText(c.program);
    ASSERT_TRUE(fresh.RunProgram(100'000)) << c.program;
    EXPECT_EQ(fresh.session.LinesRun(), c.lines_run) << c.program;
    EXPECT_EQ(fresh.panel.Text(Display::Led_B), "ENDE" + std::string(16, ' '));
    EXPECT_TRUE(fresh.panel.ButtonEnabled(Button::B_Start));
    EXPECT_FALSE(fresh.panel.ButtonEnabled(Button::B_Stop));
  }
  m.session.SetGermanUi(false);
  Load("wb 1");
  Run();
  EXPECT_EQ(LedB(), "END" + std::string(17, ' '));
}

TEST_F(RunnerTest, LeadingBlanksAtDepthZeroAreDropped) {
  Load("   \twb 1   ");
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"wb 1"}));
}

TEST_F(RunnerTest, LoopCounts) {
  struct Case {
    const char* count;
    int passes;
    std::vector<std::string> errors;
  };
  const Case cases[] = {{"2", 2, {}},
                        {"3", 3, {}},
                        {"3 x", 3, {"1"}},
                        // No loop opens below 2: the body runs once and "---" finds no loop.
                        {"1", 1, {"1", "3"}},
                        {"0", 1, {"1", "3"}},
                        {"-5", 1, {"1", "3"}},
                        {"abc", 1, {"1", "3"}}};
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.StartUp();
    fresh.editor.SetText(std::string("wh ") + c.count + "\r\nvu 1 1\r\n---");
    ASSERT_TRUE(fresh.RunProgram(100'000));
    EXPECT_EQ(fresh.session.Variable(1), c.passes) << c.count;
    EXPECT_EQ(fresh.panel.errors, c.errors) << c.count;
  }
}

TEST_F(RunnerTest, NestedLoopsAndAFaultyLineListedOncePerPass) {
  Load("wh 3\r\nwh 4\r\nvu 1 1\r\n---\r\nxyz\r\n---");
  Run();
  EXPECT_EQ(e().Variable(1), 12);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"5", "5", "5"}));
  EXPECT_EQ(e().LoopStack().Depth(), 0);
}

TEST_F(RunnerTest, FlowControlErrorsStopTheRun) {
  struct Case {
    bool german;
    const char* program;
    std::string message;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {true, "wb 1\r\n---\r\nwb 2", "Fehler: --- vor WH  ", {"2"}},
      {false, "wb 1\r\n---", "Error: --- bevor RP", {"2"}},
      {true, "+++", "Fehler: +++ vor PR  ", {"1"}},
      {false, "wb 1\r\n+++", "Error: +++ bevor PR", {"2"}},
      // Faulty as well: listed by the stop and by the report.
      {true, "--- 1", "Fehler: --- vor WH  ", {"1", "1"}},
      // A procedure calling itself runs out of frames after 100 calls.
      {true, "pr a\r\n\r\n+ a\r\nvu 1 1\r\npr a", "Fehler: PR zu tief  ", {"5"}},
      {false, "pr a\r\n\r\n+ a\r\npr a", "Error: PR too deep  ", {"4"}},
      {true, "+ a\r\nwh 2\r\npr a", "Fehler: WH zu tief  ", {"1", "2"}},
  };
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.session.SetGermanUi(c.german);
    fresh.StartUp();
    fresh.editor.SetText(c.program);
    ASSERT_TRUE(fresh.RunProgram(10'000'000)) << c.program;
    EXPECT_EQ(fresh.panel.Text(Display::Led_B), c.message) << c.program;
    EXPECT_EQ(fresh.panel.errors, c.errors) << c.program;
    EXPECT_TRUE(fresh.panel.ButtonEnabled(Button::B_Start));
    EXPECT_FALSE(fresh.panel.ButtonEnabled(Button::B_Stop));
    EXPECT_LE(fresh.session.CallStack().Depth(), kStackFrames);
  }
  HeadlessMachine recursion;
  recursion.StartUp();
  recursion.editor.SetText("pr a\r\n\r\n+ a\r\nvu 1 1\r\npr a");
  ASSERT_TRUE(recursion.RunProgram(10'000'000));
  EXPECT_EQ(recursion.session.Variable(1), 100);
}

TEST_F(RunnerTest, FlowControlErrorTypedInDirectModeKeepsStartDisabled) {
  m.RB_DClick();
  m.EnterLine("---");
  EXPECT_EQ(LedB(), "Fehler: --- vor WH  ");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"0"}));
  EXPECT_FALSE(m.panel.ButtonEnabled(Button::B_Start));
  EXPECT_TRUE(m.panel.messages.empty());  // "---" alone is not faulty
}

TEST_F(RunnerTest, ProcedureLabelSearch) {
  struct Case {
    const char* program;
    std::int32_t v1, v2;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      // The first line from the top containing "+ kreis" wins, the label of kreisel too.
      {"pr kreis\r\n\r\n+ kreisel\r\nvu 1 1\r\n+++\r\n+ kreis\r\nvu 2 1\r\n+++", 1, 0, {}},
      // A label in capitals is never found: faulty, and the run goes on.
      {"pr haus\r\nvu 2 5\r\n\r\n+ HAUS\r\nvu 1 1\r\n+++", 0, 5, {"1"}},
      {"pr\r\nvu 2 5", 0, 5, {"1"}},
      // A second argument is faulty but still calls.
      {"pr a b\r\n\r\n+ a\r\nvu 1 1\r\n+++", 1, 0, {"1"}},
      // A label reached in sequence is an unknown line; its "+++" finds no call.
      {"+ a\r\nvu 1 1\r\n+++", 1, 0, {"1", "3"}},
  };
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.StartUp();
    fresh.editor.SetText(c.program);
    ASSERT_TRUE(fresh.RunProgram(10'000'000)) << c.program;
    EXPECT_EQ(fresh.session.Variable(1), c.v1) << c.program;
    EXPECT_EQ(fresh.session.Variable(2), c.v2) << c.program;
    EXPECT_EQ(fresh.panel.errors, c.errors) << c.program;
    EXPECT_EQ(fresh.session.CallStack().Depth(), 0) << c.program;
  }
}

TEST_F(RunnerTest, VariableCommands) {
  struct Case {
    const char* line;
    bool faulty;
    std::int32_t v5;
  };
  const Case cases[] = {
      {"va 5 7", false, 7},         {"va 5", false, 0},     {"va 5 1 2", true, 3},
      {"va 0 1", true, 3},          {"va 101 1", true, 3},  {"vu 5 -3", false, 0},
      {"vr 5 4", false, 7},         {"vu 5", true, 3},      {"vu 5 1 1", true, 3},
      {"va 5 v_5", false, 3},       {"vu 5 v_5", false, 6}, {"vu v_6 1", false, 4},
      {"va 5 $ffffffff", false, -1}};
  for (const Case& c : cases) {
    e().SetVariable(5, 3);
    e().SetVariable(6, 5);
    e().RunLineGuarded(c.line);
    EXPECT_EQ(e().Status().Faulty, c.faulty) << c.line;
    EXPECT_EQ(e().Variable(5), c.v5) << c.line;
  }
  e().SetVariable(5, 2147483647);
  e().RunLineGuarded("vu 5 1");
  EXPECT_EQ(e().Variable(5), -2147483647 - 1);
  e().RunLineGuarded("vu 5 -1");
  EXPECT_EQ(e().Variable(5), 2147483647);
}

TEST_F(RunnerTest, StartClearsVariablesAndErrorsButKeepsTheMachine) {
  e().RunLineGuarded("va 1 9");
  e().RunLineGuarded("wb 7");
  Load("xyz\r\nvu 2 1");
  Run();
  EXPECT_EQ(e().Variable(1), 0);
  EXPECT_EQ(e().Variable(2), 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"1"}));
  Run();
  EXPECT_EQ(e().Variable(2), 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(e().ToolWidth(), 7);
}

TEST_F(RunnerTest, WaitCountsDownInTenths) {
  std::vector<std::string> shown;
  Load("wt 3\r\nwb 1");
  m.session.B_StartClick();
  m.clock.Advance(1000);  // line 1 starts the wait
  EXPECT_FALSE(e().Ready());
  for (int i = 0; i < 3; ++i) {
    m.clock.Advance(100);
    shown.push_back(LedB());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_TRUE(e().Ready());
  EXPECT_FALSE(m.clock.Active(TimerId::Timer4));

  // A wait of 0 lasts one tick and shows -1.
  m.RB_DClick();
  m.EnterLine("wt 0");
  EXPECT_FALSE(e().Ready());
  ASSERT_TRUE(m.RunUntilReady(1000));
  EXPECT_EQ(LedB(), "-1");
  for (const char* line : {"wt 20001", "wt -1", "wt 1 1"}) {
    m.EnterLine(line);
    EXPECT_TRUE(e().Status().Faulty) << line;
    EXPECT_TRUE(e().Ready()) << line;
  }
  m.EnterLine("wt 20000");
  EXPECT_FALSE(e().Status().Faulty);
  ASSERT_TRUE(m.RunUntilReady(2'000'000));
}

TEST_F(RunnerTest, StopDuringAWaitLetsTheCountdownFinish) {
  Load("wt 5\r\nwb 1");
  m.session.B_StartClick();
  m.clock.Advance(1000 + 200);
  m.session.B_StopClick();
  EXPECT_EQ(LedB(), "ABBRUCH" + std::string(13, ' '));
  EXPECT_TRUE(e().Ready());
  EXPECT_TRUE(m.clock.Active(TimerId::Timer4));
  m.clock.Advance(100);
  EXPECT_EQ(LedB(), "2");
  m.clock.Advance(1000);
  EXPECT_FALSE(m.clock.Active(TimerId::Timer4));
  EXPECT_EQ(e().LinesRun(), 1);
}

TEST_F(RunnerTest, AnOldCountdownDoesNotCutAMoveOfTheNextRunShort) {
  // A wait stopped by the switch to direct mode counts on; a new run starts
  // a slow move before it ends. Its end must not let the next line start an
  // arc while the move still steps.
  Load("wt 20");
  m.session.B_StartClick();
  m.clock.Advance(1000 + 100);
  ASSERT_TRUE(m.clock.Active(TimerId::Timer4));
  m.RB_DClick();
  m.RB_PClick();
  bool both_stepping = false;
  m.clock.SetTickHandler([&](TimerId id) {
    m.session.OnTimer(id);
    both_stepping |= m.clock.Active(TimerId::Timer1) && m.clock.Active(TimerId::Timer3);
  });
  Load("bt 1\r\nvz 10\r\nwe\r\nvw 400\r\nwa\r\nsa 0 300");
  Run();
  EXPECT_FALSE(both_stepping);
  EXPECT_FALSE(m.clock.Active(TimerId::Timer4));
  // The whole line was drawn, and the tool placed only after it.
  EXPECT_EQ(e().GetSheet().PixelAt(395, 0), e().ToolColor());
  EXPECT_NEAR(e().State().X, 0, 1e-6);
  EXPECT_NEAR(e().State().Y, 300, 1e-6);
}

TEST_F(RunnerTest, KeyPressAbortsARunAndItsWait) {
  e().SetGermanUi(false);
  Load("wb 1\r\nwt 50\r\nwb 2\r\nwb 3");
  m.session.RE_ProgrammKeyPress('a');  // no run: only typing
  EXPECT_TRUE(m.panel.ButtonEnabled(Button::B_Start));
  m.session.B_StartClick();
  m.clock.Advance(2000 + 300);
  m.session.RE_ProgrammKeyPress('a');
  EXPECT_EQ(LedB(), "BREAK" + std::string(15, ' '));
  EXPECT_FALSE(m.clock.Active(TimerId::Timer4));
  EXPECT_FALSE(m.clock.Active(TimerId::Timer2));
  EXPECT_TRUE(m.panel.ButtonEnabled(Button::B_Start));
  // The caret stands where the next line begins, so typing lands there.
  m.editor.Type("X");
  EXPECT_EQ(m.editor.Line(2), "Xwb 2");
}

TEST_F(RunnerTest, ConversionErrorEndsOnlyTheTick) {
  Load("wb 1\r\nwb v_x\r\nwb 5");
  Run();
  ASSERT_EQ(m.panel.messages.size(), 1u);
  EXPECT_TRUE(m.panel.messages[0].error_report);
  EXPECT_EQ(e().ToolWidth(), 5);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(m.editor.FormatAt(6).bold);  // left unmarked: still bold from Start
}

TEST_F(RunnerTest, ErrorListDoubleClickPutsTheCaretAtTheLineEnd) {
  Load("wh 2\r\nxyz\r\n---");
  Run();
  ASSERT_EQ(Errors(), (std::vector<std::string>{"2", "2"}));
  m.panel.selected_error = 1;
  const int focus = m.editor.focus_count;
  e().LB_FehlerDblClick();
  EXPECT_EQ(m.editor.focus_count, focus + 1);
  EXPECT_EQ(m.editor.SelectionLength(), 0);
  EXPECT_EQ(m.editor.SelectionStart(), 6 + 5);  // after "  xyz"

  m.panel.selected_error = -1;
  m.editor.PlaceCaret(0);
  e().LB_FehlerDblClick();
  EXPECT_EQ(m.editor.SelectionStart(), 0);
  EXPECT_EQ(m.editor.focus_count, focus + 2);

  m.RB_DClick();
  m.panel.selected_error = 0;
  e().LB_FehlerDblClick();
  EXPECT_EQ(m.editor.focus_count, focus + 2);
}

TEST_F(RunnerTest, TranslationBetweenKeywordLists) {
  struct Case {
    const char* before;
    const char* after_eng;
  };
  const Case cases[] = {
      {"  VW 100", "fw 100"},
      {"Kr 50 30", "ci 50 30"},
      {"100", "100"},
      {"# Hallo Welt", "# Hallo Welt"},
      {"", ""},
      {"FL 10 20", "fl 10 20"},
      {"+ Haus", "+ haus"},
      {"w", "p"},
      {"u", "w"},
      {"c 1", "c 1"},
      {"  wh   3  ", "rp   3"},
      {"fw 10", "fw 10"},
  };
  std::string program;
  for (const Case& c : cases) program += std::string(c.before) + "\r\n";
  Load(program);
  m.RB_DClick();
  m.EnterLine("eng");
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(m.editor.Line(static_cast<int>(i)), cases[i].after_eng) << cases[i].before;

  m.EnterLine("deu x");
  EXPECT_TRUE(e().Status().Faulty);
  EXPECT_EQ(m.editor.Line(0), "vw 100");
  EXPECT_EQ(m.editor.Line(1), "kr 50 30");
  EXPECT_EQ(m.editor.Line(10), "wh   3");
  EXPECT_EQ(m.editor.Line(11), "vw 10");  // "fw" found in the English list

  Load("o\r\nh");
  m.EnterLine("deu");
  EXPECT_EQ(m.editor.Line(0), "u");
  EXPECT_EQ(m.editor.Line(1), "h");
}

TEST_F(RunnerTest, CaseChangesTouchAsciiLettersOnly) {
  Load("mit \xC4 und \xF6\r\n+ Haus");
  m.RB_DClick();
  m.EnterLine("gb");
  EXPECT_EQ(m.editor.Line(0), "MIT \xC4 UND \xF6");
  EXPECT_EQ(m.editor.Line(1), "+ HAUS");
  m.EnterLine("lc");
  EXPECT_EQ(m.editor.Line(0), "mit \xC4 und \xF6");
  m.EnterLine("uc 1");
  EXPECT_TRUE(e().Status().Faulty);
  EXPECT_EQ(m.editor.Line(1), "+ HAUS");
}

TEST_F(RunnerTest, AuthorCredit) {
  m.RB_DClick();
  m.EnterLine("author x");
  EXPECT_EQ(LedB(), "bL0RG5 VaXuM");
  EXPECT_TRUE(e().Status().Faulty);
}

TEST_F(RunnerTest, DirectModeSwitchStopsTheRun) {
  Load("wb 1\r\nwt 30\r\nwb 2");
  m.session.B_StartClick();
  m.clock.Advance(2000 + 500);
  m.RB_DClick();
  EXPECT_FALSE(m.clock.Active(TimerId::Timer2));
  EXPECT_TRUE(m.clock.Active(TimerId::Timer4));  // the wait counts on
  EXPECT_TRUE(e().Ready());
  EXPECT_FALSE(m.panel.ButtonEnabled(Button::B_Start));
  EXPECT_FALSE(m.panel.ButtonEnabled(Button::B_Stop));
  EXPECT_EQ(LedB(), "Direkt-mode" + std::string(12, ' '));
  m.clock.Advance(100);
  EXPECT_EQ(LedB(), "24");
}

}  // namespace
}  // namespace zx
