// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's operations and the evaluation of lines, driven through the headless face.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/session/status.h"
#include "headless/headless_machine.h"

namespace zx {
namespace {

// Runs lines and direct calls against a started HeadlessMachine and reads the result back from the
// session, the timer intervals of the virtual clock and the panel's recorded texts, messages and
// errors. Tests reach the code in three ways: operations through machine(), whole lines through
// RunLineGuarded, and typed entries through Direct or the key handler. Rows of a table often share
// the fixture's machine, so their order can matter; where rows must not influence one another, the
// loop starts a fresh machine for each.
constexpr Color kResetBackground = 9850912;
// Colours are packed as red + green * 256 + blue * 65536, so this one is 240 + 240 * 256 = 61680,
// red and green without blue.
constexpr Color kResetTool = 61680;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { m.StartUp(); }

  // A line typed in direct mode and confirmed with Enter.
  void Direct(const std::string& line) {
    // The mode is switched only when the session is not yet in direct mode, so a test can type
    // several lines in a row with this helper.
    if (!m.session.DirectMode()) m.RB_DClick();
    m.EnterLine(line);
  }
  // Compares the whole sheet and gives up at the first pixel of another colour, so one stray pixel
  // is enough to make it false.
  bool AllPixels(Color color) const {
    for (Color c : m.session.GetSheet().Pixels())
      if (c != color) return false;
    return true;
  }
  std::string Text(Display d) const { return m.panel.Text(d); }
  Session& e() { return m.session; }

  // GoogleTest builds a new fixture object for every test, so variables, errors and drawings of
  // one test do not reach the next.
  HeadlessMachine m;
};

TEST_F(EngineTest, StartsInTheResetState) {
  const MachineState& s = e().State();
  EXPECT_EQ(s.X, 0);
  EXPECT_EQ(s.Y, 0);
  EXPECT_EQ(s.Heading, 90);
  EXPECT_EQ(s.RotationSense, 1);
  EXPECT_FALSE(s.ToolOn);
  EXPECT_FALSE(s.HighSpeed);
  EXPECT_TRUE(e().Ready());
  EXPECT_TRUE(AllPixels(kResetBackground));
  EXPECT_EQ(e().BackgroundColor(), kResetBackground);
  EXPECT_EQ(e().ToolColor(), kResetTool);
  EXPECT_EQ(m.panel.background_swatch, kResetBackground);
  EXPECT_EQ(m.panel.tool_swatch, kResetTool);
  EXPECT_EQ(e().ToolWidth(), 3);
  // Timer1 and Timer3 share the step interval set by the speed, while Timer2 carries the cycle
  // time; later checks rely on this split.
  EXPECT_EQ(m.clock.Interval(TimerId::Timer1), 3);
  EXPECT_EQ(m.clock.Interval(TimerId::Timer3), 3);
  EXPECT_EQ(m.clock.Interval(TimerId::Timer2), 1000);
  EXPECT_EQ(m.panel.error_list_color, kWhite);
  EXPECT_EQ(Text(Display::Led_X), "X   0");
  EXPECT_EQ(Text(Display::Led_Y), "Y   0");
  EXPECT_EQ(Text(Display::Led_R), "R  90");
  EXPECT_EQ(Text(Display::Led_W), "AUS");
  // Three one-letter displays joined into one comparison: N for normal speed (H when high), R for
  // turning right (L when left), A without professional mode (P with it).
  EXPECT_EQ(Text(Display::L_Speed) + Text(Display::L_DS) + Text(Display::L_Profi), "NRA");
  // Keywords are looked up by position: the same offset, here 10, must hold the same command in
  // both languages. Inserting or widening an entry before it shifts what these checks find.
  EXPECT_EQ(e().GermanKeywords().substr(10, 3), "neu");
  EXPECT_EQ(e().EnglishKeywords().substr(10, 3), "new");
  EXPECT_EQ(e().EnglishKeywords().substr(118, 2), "fw");
}

TEST_F(EngineTest, NeuResetsTheMachineButNotVariablesProfiOrErrors) {
  e().SetVariable(5, 77);
  // These lines move settings away from their reset values, so that neu has something to undo. The
  // last one is no command and leaves the single error that must still be there afterwards.
  for (const char* line :
       {"profi kwz", "wf 1 2 3", "hf 0 0 0", "wb 9", "we", "ds l", "bt 5", "vz 0", "unknown"})
    e().RunLineGuarded(line);
  e().machine().SetHeading(33);
  // Set by hand, since none of the lines above is meant to turn the list red; neu must bring it
  // back to white.
  m.panel.error_list_color = kRed;
  ASSERT_EQ(m.panel.errors.size(), 1u);

  e().RunLineGuarded("neu");
  EXPECT_EQ(e().State().Heading, 90);
  EXPECT_FALSE(e().State().ToolOn);
  EXPECT_FALSE(e().State().HighSpeed);
  EXPECT_EQ(e().State().RotationSense, 1);
  EXPECT_EQ(e().ToolColor(), kResetTool);
  EXPECT_EQ(e().ToolWidth(), 3);
  EXPECT_TRUE(AllPixels(kResetBackground));
  EXPECT_EQ(m.clock.Interval(TimerId::Timer2), 1000);
  EXPECT_EQ(m.panel.error_list_color, kWhite);
  // Speed and rotation are back at N and R, but the P shows that professional mode outlives the
  // reset.
  EXPECT_EQ(Text(Display::L_Speed) + Text(Display::L_DS) + Text(Display::L_Profi), "NRP");
  EXPECT_EQ(e().Variable(5), 77);
  EXPECT_EQ(m.panel.errors.size(), 1u);
}

TEST_F(EngineTest, SetHeadingKeepsZeroTo360Inclusive) {
  // Both ends of the range are kept apart: a multiple of 360 from above ends at 360 (720 gives
  // 360), one from below at 0 (-720 gives 0). For the last row, 2147483648 leaves 128 when divided
  // by 360, and 360 - 128 = 232.
  const std::pair<double, double> cases[] = {
      {360, 360},
      {720, 360},
      {361, 1},
      {-1, 359},
      {-360, 0},
      {-720, 0},
      {0, 0},
      {450.5, 90.5},
      {116.57, 116.57},
      {360e12 + 10, 10},
      {-2147483648.0, 232},  // far-off angles fold at once instead of looping
  };
  for (auto [in, out] : cases) {
    e().machine().SetHeading(in);
    EXPECT_DOUBLE_EQ(e().State().Heading, out) << in;
  }
  // No exact result is demanded for such values, only one within the range. A heading left as NaN
  // would fail, because both comparisons with it are false.
  for (double weird : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    e().machine().SetHeading(weird);
    EXPECT_TRUE(e().State().Heading >= 0 && e().State().Heading <= 360) << weird;
  }
}

TEST_F(EngineTest, TurnsAreRelativeToTheHeading) {
  struct Case {
    double from;
    bool right;
    double angle, to;
  };
  // A right turn adds and a left turn subtracts, then the heading is folded: 0 - 90 becomes 270
  // and 0 + 400 becomes 40. The last two rows reach both ends of the range: 0 - 360 folds to 0,
  // while 90 + 270 stays 360.
  const Case cases[] = {
      {0, false, 90, 270}, {0, true, 400, 40}, {0, false, 360, 0}, {90, true, 270, 360}};
  for (const Case& c : cases) {
    e().machine().SetHeading(c.from);
    c.right ? e().machine().TurnRight(c.angle) : e().machine().TurnLeft(c.angle);
    EXPECT_DOUBLE_EQ(e().State().Heading, c.to) << c.from << (c.right ? " + " : " - ") << c.angle;
  }
}

TEST_F(EngineTest, SettingsAreClamped) {
  // Zero is a width of its own and is kept, whereas a negative width becomes 1; the upper limit is
  // 850.
  const std::pair<int, int> widths[] = {{-5, 1}, {0, 0}, {850, 850}, {851, 850}};
  for (auto [in, out] : widths) {
    e().machine().SetToolWidth(in);
    EXPECT_EQ(e().ToolWidth(), out) << in;
  }
  // The interval is ten times the given value, so 1 gives 10 and 2000 gives 20000. Values above
  // 2000 are cut to it, and anything below 1 falls back to the 1000 of the reset state.
  const std::pair<int, int> cycles[] = {{0, 1000},     {-3, 1000},    {1, 10},
                                        {2000, 20000}, {2001, 20000}, {-2147483647 - 1, 1000}};
  for (auto [in, out] : cycles) {
    e().SetCycleTime(in);
    EXPECT_EQ(m.clock.Interval(TimerId::Timer2), out) << in;
  }
  struct Speed {
    int value, interval;
    bool high;
  };
  // The sign is dropped and the size capped at 50, so -20 gives 20 and -60 gives 50. Zero switches
  // to high speed and leaves the interval alone, which is why that row expects the 7 of the row
  // before it: the order counts. The smallest int must be capped as well, although its absolute
  // value does not fit into an int.
  const Speed speeds[] = {{-20, 20, false}, {51, 50, false},  {7, 7, false},
                          {0, 7, true},     {-60, 50, false}, {-2147483647 - 1, 50, false},
                          {1, 1, false}};
  for (const Speed& s : speeds) {
    e().machine().SetSpeed(s.value);
    EXPECT_EQ(m.clock.Interval(TimerId::Timer1), s.interval) << s.value;
    EXPECT_EQ(m.clock.Interval(TimerId::Timer3), s.interval) << s.value;
    EXPECT_EQ(e().State().HighSpeed, s.high) << s.value;
  }
}

TEST_F(EngineTest, ColoursCombineComponents) {
  e().machine().SetToolColor(0, 0, 255);
  // Blue is the highest of the three bytes: 255 * 65536 = 16711680.
  EXPECT_EQ(e().ToolColor(), 16711680);
  EXPECT_EQ(m.panel.tool_swatch, 16711680);
  e().machine().PaintBackground(1, 2, 3);
  EXPECT_EQ(e().BackgroundColor(), 1 + 2 * 256 + 3 * 65536);
  EXPECT_TRUE(AllPixels(e().BackgroundColor()));

  // A negative red keeps colour and swatch, and still erases the drawing.
  e().machine().SwitchToolOn();
  e().machine().FillArea(5, 5);
  // Makes sure there is a drawing to erase; on an untouched sheet the last check of this test
  // would prove nothing.
  ASSERT_FALSE(AllPixels(e().BackgroundColor()));
  const Color swatch = m.panel.background_swatch;
  e().machine().PaintBackground(-1, 200, 200);
  EXPECT_EQ(e().BackgroundColor(), swatch);
  EXPECT_EQ(m.panel.background_swatch, swatch);
  EXPECT_TRUE(AllPixels(swatch));
}

TEST_F(EngineTest, CheckSheetBoundsUsesTheUnroundedPosition) {
  struct Case {
    double x, y;
    Color color;
  };
  // Half a pixel beyond the outermost pixel centres still counts as inside: with columns 0 to 850,
  // 850.5 and -0.5 are white, 850.51 and -0.51 red. The last row follows red ones, so it also
  // shows that coming back inside clears the warning.
  const Case cases[] = {{850.5, 600.5, kWhite}, {-0.5, 0, kWhite},  {850.51, 10, kRed},
                        {10, -0.6, kRed},       {10, 600.51, kRed}, {-0.51, 10, kRed},
                        {1e300, 0, kRed},       {425, 300, kWhite}};
  for (const Case& c : cases) {
    // The position is written straight into the state, past the const of State(), so that no
    // movement runs and only CheckSheetBounds can decide the colour.
    MachineState& s = const_cast<MachineState&>(e().State());
    s.X = c.x;
    s.Y = c.y;
    e().machine().CheckSheetBounds();
    EXPECT_EQ(m.panel.error_list_color, c.color) << c.x << ", " << c.y;
  }
}

TEST_F(EngineTest, FillAreaFillsInsideAnOutlineOnly) {
  Sheet& sheet = e().GetSheet();
  // A square outline of width 1 drawn with the tool.
  e().machine().SetToolWidth(1);
  // The path ends where it began, at (100, 100). Without the last side the outline would have a
  // gap through which the fill reaches the rest of the sheet.
  sheet.MoveTo({100, 100});
  for (Pixel p : {Pixel{200, 100}, Pixel{200, 200}, Pixel{100, 200}, Pixel{100, 100}})
    sheet.LineTo(p);
  e().machine().SetToolColor(255, 0, 0);  // the fill's colour differs from the outline's
  e().machine().FillArea(150, 150);
  EXPECT_EQ(sheet.PixelAt(150, 150), kRed);
  // With an outline one pixel wide, (101, 101) is the first pixel inside its corner and (99, 150)
  // the first one outside its left side.
  EXPECT_EQ(sheet.PixelAt(101, 101), kRed);
  EXPECT_EQ(sheet.PixelAt(100, 150), kResetTool);
  EXPECT_EQ(sheet.PixelAt(99, 150), kResetBackground);
  EXPECT_EQ(sheet.PixelAt(300, 300), kResetBackground);
  EXPECT_EQ(sheet.BrushColor(), kResetBackground);  // the brush is given back

  // Three fills that must leave every pixel as it is are compared with this copy: one on an area
  // that already has the tool colour and two starting off the sheet, whose last column is 850.
  const std::vector<Color> before = sheet.Pixels();
  e().machine().FillArea(150, 150);  // already the tool colour
  e().machine().FillArea(900, 10);   // outside
  e().machine().FillArea(-2147483647 - 1, 2147483647);
  EXPECT_EQ(sheet.Pixels(), before);
}

TEST(FieldText, PadsToFourCharactersOfNumber) {
  // The number is right-aligned in four places and a longer one simply widens the text. Halves go
  // to the even neighbour, so 12.5 gives 12 but 13.5 gives 14, and a value that rounds to zero
  // shows no minus sign. The huge 1e300 comes out as 4503599627370496, two to the power of 52.
  const std::tuple<char, double, const char*> cases[] = {
      {'X', 0, "X   0"},      {'X', 12.5, "X  12"},
      {'X', 13.5, "X  14"},   {'X', -0.4, "X   0"},
      {'X', -0.5, "X   0"},   {'X', -7, "X  -7"},
      {'Y', 600.5, "Y 600"},  {'X', -250, "X-250"},
      {'X', 1234, "X1234"},   {'X', 1234.5, "X1234"},
      {'X', -1234, "X-1234"}, {'R', 116.57, "R 117"},
      {'D', 359.6, "D 360"},  {'X', 1e300, "X4503599627370496"},
  };
  for (auto [letter, value, text] : cases) EXPECT_EQ(FieldText(letter, value), text) << value;
}

TEST_F(EngineTest, StatusDisplayFollowsTheLanguage) {
  // The texts are read only after a further line has run, so these checks do not depend on the
  // language switch redrawing the displays by itself.
  e().SetGermanUi(false);
  e().RunLineGuarded("ds l");
  EXPECT_EQ(Text(Display::Led_R), "D  90");
  EXPECT_EQ(Text(Display::Led_W), "OFF");
  EXPECT_EQ(Text(Display::L_DS), "L");
  e().RunLineGuarded("we");
  EXPECT_EQ(Text(Display::Led_W), "ON");
  e().SetGermanUi(true);
  e().RunLineGuarded("vz 0");
  EXPECT_EQ(Text(Display::Led_R), "R  90");
  EXPECT_EQ(Text(Display::Led_W), "EIN");
  EXPECT_EQ(Text(Display::L_Speed), "H");
}

// Each row: a line, whether it is faulty, and what it must have done.
struct CommandCase {
  const char* line;
  // True when the line names a known command but its arguments are wrong; such a line is still
  // recognised, and the loop expects exactly one entry in the error list for it.
  bool faulty;
  // Asked after the line has run, for faulty lines too, because a fault does not always stop the
  // command from acting.
  std::function<bool(const HeadlessMachine&)> effect;
};

bool Width(const HeadlessMachine& m, int w) {
  return m.session.ToolWidth() == w;
}
bool ToolColorIs(const HeadlessMachine& m, Color c) {
  return m.session.ToolColor() == c;
}
// The interval alone is not enough: switching to high speed leaves Timer1 as it was, so the flag
// must be checked along with it.
bool StepMs(const HeadlessMachine& m, int ms) {
  return m.clock.Interval(TimerId::Timer1) == ms && !m.session.State().HighSpeed;
}
bool ClockMs(const HeadlessMachine& m, int ms) {
  return m.clock.Interval(TimerId::Timer2) == ms;
}
// Looks at two opposite corners of the 851 by 601 sheet instead of at all its pixels.
bool Sheet0(const HeadlessMachine& m, Color c) {
  return m.session.GetSheet().PixelAt(0, 0) == c && m.session.GetSheet().PixelAt(850, 600) == c;
}

TEST_F(EngineTest, SettingCommands) {
  // A surplus argument usually marks the line faulty yet the command runs ("pw 7 8" sets 7),
  // though wf and neu x accept extras. Widths and cycle times out of range are adjusted and
  // reported, but a colour with one bad component changes nothing. Text that is no number counts
  // as 0 without a fault, as in "wb abc", and "$ff" is read as hexadecimal 255.
  const CommandCase cases[] = {
      {"wb", false, [](auto& m) { return Width(m, 0); }},
      {"wb 0", false, [](auto& m) { return Width(m, 0); }},
      {"wb 850", false, [](auto& m) { return Width(m, 850); }},
      {"wb 900", true, [](auto& m) { return Width(m, 850); }},
      {"wb -5", true, [](auto& m) { return Width(m, 1); }},
      {"pw 7 8", true, [](auto& m) { return Width(m, 7); }},
      {"wb abc", false, [](auto& m) { return Width(m, 0); }},
      {"wf 255 0", true, [](auto& m) { return ToolColorIs(m, kResetTool); }},
      {"wf 256 0 0", true, [](auto& m) { return ToolColorIs(m, kResetTool); }},
      {"wf 0 0 -1", true, [](auto& m) { return ToolColorIs(m, kResetTool); }},
      {"wf 1 2 3 4", false, [](auto& m) { return ToolColorIs(m, 1 + 512 + 3 * 65536); }},
      {"pc 0 0 0", false, [](auto& m) { return ToolColorIs(m, 0); }},
      {"wf $ff x0 0x0", false, [](auto& m) { return ToolColorIs(m, 255); }},
      {"hf 0 0 0", false, [](auto& m) { return Sheet0(m, 0) && m.panel.background_swatch == 0; }},
      {"bc 1 2", true, [](auto& m) { return Sheet0(m, kResetBackground); }},
      {"hf 0 0 256", true, [](auto& m) { return m.session.BackgroundColor() == kResetBackground; }},
      {"lb", false, [](auto& m) { return Sheet0(m, kResetBackground); }},
      {"ep 1", true, [](auto& m) { return Sheet0(m, kResetBackground); }},
      {"lb 1 2", true, [](auto& m) { return Sheet0(m, kResetBackground); }},
      {"we", false, [](auto& m) { return m.session.State().ToolOn; }},
      {"we 1", true, [](auto& m) { return m.session.State().ToolOn; }},
      {"pd", false, [](auto& m) { return m.session.State().ToolOn; }},
      {"wa x", true, [](auto& m) { return !m.session.State().ToolOn; }},
      {"pu", false, [](auto& m) { return !m.session.State().ToolOn; }},
      {"ds x", false, [](auto& m) { return m.session.State().RotationSense == 1; }},
      {"ds", false, [](auto& m) { return m.session.State().RotationSense == 1; }},
      {"ds l r", true, [](auto& m) { return m.session.State().RotationSense == -1; }},
      {"RS L", false, [](auto& m) { return m.session.State().RotationSense == -1; }},
      {"bt 0", true, [](auto& m) { return ClockMs(m, 1000); }},
      {"bt 1", false, [](auto& m) { return ClockMs(m, 10); }},
      {"bt 2000", false, [](auto& m) { return ClockMs(m, 20000); }},
      {"cc 2001", true, [](auto& m) { return ClockMs(m, 20000); }},
      {"bt 5 5", true, [](auto& m) { return ClockMs(m, 50); }},
      {"vz -7", false, [](auto& m) { return StepMs(m, 7); }},
      {"vz 99", false, [](auto& m) { return StepMs(m, 50); }},
      {"rt 1", false, [](auto& m) { return StepMs(m, 1); }},
      {"vz", false, [](auto& m) { return m.session.State().HighSpeed; }},
      {"vz 0", false, [](auto& m) { return m.session.State().HighSpeed; }},
      {"vz 1 2", true, [](auto& m) { return StepMs(m, 1); }},
      {"neu x", false, [](auto& m) { return StepMs(m, 3) && ClockMs(m, 1000); }},
      {"NEU S", false, [](auto& m) { return m.session.State().HighSpeed && ClockMs(m, 10); }},
      {"new s 1", true, [](auto& m) { return m.session.State().HighSpeed && ClockMs(m, 10); }},
      {"profi KWZ", false, [](auto& m) { return m.session.ProfessionalMode(); }},
      {"profi kwz 1", true, [](auto& m) { return m.session.ProfessionalMode(); }},
      {"profi", false, [](auto& m) { return !m.session.ProfessionalMode(); }},
      {"profi abc", false, [](auto& m) { return !m.session.ProfessionalMode(); }},
  };
  for (const CommandCase& c : cases) {
    // A new machine for each row, as many effects equal the reset state and could otherwise be
    // left over from, or spoiled by, an earlier row.
    HeadlessMachine fresh;
    fresh.StartUp();
    fresh.session.RunLineGuarded(c.line);
    const LineStatus& status = fresh.session.Status();
    EXPECT_TRUE(status.Recognized) << c.line;
    EXPECT_EQ(status.Faulty, c.faulty) << c.line;
    EXPECT_EQ(fresh.panel.errors.size(), c.faulty ? 1u : 0u) << c.line;
    EXPECT_TRUE(c.effect(fresh)) << c.line;
  }
}

TEST_F(EngineTest, FillCommandFillsAtItsArgumentsEvenWhenFaulty) {
  // Missing arguments count as 0 and the fill still happens, in contrast to wf, which keeps the
  // old colour when a component is missing.
  e().RunLineGuarded("fl 10");
  EXPECT_TRUE(e().Status().Faulty);
  EXPECT_TRUE(AllPixels(kResetTool));  // the empty sheet, filled from (10, 0)
  // Paints the sheet black so that the next check for the tool colour can only be met by a new
  // fill; the same step comes before the last case.
  e().RunLineGuarded("hf 0 0 0");
  e().RunLineGuarded("fl");
  EXPECT_TRUE(e().Status().Faulty);
  EXPECT_TRUE(AllPixels(kResetTool));
  e().RunLineGuarded("hf 0 0 0");
  e().RunLineGuarded("fl 10 20 30 40 50");
  EXPECT_FALSE(e().Status().Faulty);
  EXPECT_TRUE(AllPixels(kResetTool));
}

TEST_F(EngineTest, VariableReferencesReadTheTable) {
  e().SetVariable(1, 200);
  e().SetVariable(2, 100);
  e().SetVariable(3, 50);
  e().SetVariable(10, 9);
  e().RunLineGuarded("wf v_1 V_2 v_3");
  EXPECT_EQ(e().ToolColor(), 200 + 100 * 256 + 50 * 65536);
  // The number after v_ may be hexadecimal: $a is 10, and variable 10 holds the 9 expected as the
  // width.
  e().RunLineGuarded("wb v_$a");
  EXPECT_EQ(e().ToolWidth(), 9);
  EXPECT_FALSE(e().Status().Faulty);

  // No variable 0, none above 100: the line is faulty and the value 0.
  for (const char* line : {"wb v_0", "wb v_101", "wb v_-1", "wb v_$ffffffff", "wb v_2147483647"}) {
    // Sets a width other than 0 first, so that the 0 checked below must come from the bad
    // reference and not from the round before.
    e().RunLineGuarded("wb 5");
    e().RunLineGuarded(line);
    EXPECT_TRUE(e().Status().Faulty) << line;
    EXPECT_EQ(e().ToolWidth(), 0) << line;
  }
}

TEST_F(EngineTest, CommentsAreRecognisedAndNotFaulty) {
  // The opening character is enough, with or without a blank after it and with blanks before it.
  // References inside a comment are still converted, so "{ v_5 }" has to hold a valid number; a
  // bad one ends in the conversion error tested further down.
  for (const char* line : {"# Hallo", "//", "(abc", "[", "<x 1 2", "{ v_5 }", "   # indented"}) {
    e().RunLineGuarded(line);
    EXPECT_TRUE(e().Status().Recognized) << line;
    EXPECT_TRUE(e().Status().IsComment) << line;
    EXPECT_FALSE(e().Status().Faulty) << line;
  }
  EXPECT_TRUE(m.panel.errors.empty());
}

TEST_F(EngineTest, FaultyLinesAreReportedByMode) {
  // Kinds of bad input: nothing at all, only blanks, a command run together with its number, an
  // unknown word, and a command with too few arguments.
  for (const char* line : {"", "   \t ", "vw100", "unknown 1", "wf 1"}) {
    Direct(line);
    ASSERT_FALSE(m.panel.messages.empty()) << line;
    EXPECT_EQ(m.panel.messages.back().text, "Fehlerhafte Eingabe !!!") << line;
    // A faulty line brings a plain message; the flag is kept for conversion errors, which the test
    // of bad variable numbers expects to set it.
    EXPECT_FALSE(m.panel.messages.back().error_report);
    EXPECT_TRUE(m.panel.entry_selected) << line;
  }
  e().SetGermanUi(false);
  Direct("nonsense");
  EXPECT_EQ(m.panel.messages.back().text, "wrong code !!!");
  EXPECT_TRUE(m.panel.errors.empty());

  // In program mode the number of the line goes to the error list instead.
  m.RB_PClick();
  m.panel.messages.clear();
  e().RunLineGuarded("nonsense");
  e().RunLineGuarded("wb 1");
  e().RunLineGuarded("wf");
  EXPECT_TRUE(m.panel.messages.empty());
  // The good line between the two faulty ones adds nothing. Both entries are 0, as the lines are
  // passed in directly while no program is running.
  EXPECT_EQ(m.panel.errors, (std::vector<std::string>{"0", "0"}));
}

TEST_F(EngineTest, OnlyEnterRunsTheEntry) {
  m.RB_DClick();
  m.panel.entry_text = "wb 7";
  // Key code 65 is the letter A and 13 is Enter. After the first, the width must still be the 3 of
  // the reset state, although the entry already holds a complete command.
  e().E_DirektmodeKeyDown(65);
  EXPECT_EQ(e().ToolWidth(), 3);
  EXPECT_FALSE(m.panel.entry_selected);
  e().E_DirektmodeKeyDown(13);
  EXPECT_EQ(e().ToolWidth(), 7);
  EXPECT_TRUE(m.panel.entry_selected);
}

TEST_F(EngineTest, BadVariableNumberEndsTheEvaluationWithTheConversionError) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The message quotes the text after v_ in lower case, so v_X is reported as 'x', and a bare v_
  // as an empty pair of quotes. Conversion comes before the command is looked up, which is why a
  // comment and an unknown command fail the same way. The byte FC is the u with two dots in
  // Windows-1252.
  const Case cases[] = {
      {"wb v_x", "'x' ist kein g\xFCltiger Integerwert."},
      {"wb v_", "'' ist kein g\xFCltiger Integerwert."},
      {"# kommentar v_X", "'x' ist kein g\xFCltiger Integerwert."},
      {"unknown 1 2 3 v_1.5", "'1.5' ist kein g\xFCltiger Integerwert."},
  };
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.StartUp();
    fresh.RB_DClick();
    // A marker in every display, so that any refresh after the failed line would show.
    fresh.panel.displays.fill("untouched");
    fresh.EnterLine(c.line);
    ASSERT_EQ(fresh.panel.messages.size(), 1u) << c.line;
    EXPECT_EQ(fresh.panel.messages[0].text, c.message);
    EXPECT_TRUE(fresh.panel.messages[0].error_report);
    EXPECT_EQ(fresh.session.ToolWidth(), 3) << c.line;  // no command ran
    // All three flags stay clear, which tells this outcome apart from a line that was evaluated
    // and found faulty.
    EXPECT_FALSE(fresh.session.Status().Recognized);
    EXPECT_FALSE(fresh.session.Status().Faulty);
    EXPECT_FALSE(fresh.session.Status().IsComment);
    EXPECT_EQ(fresh.panel.Text(Display::Led_X), "untouched");  // nothing refreshed
    EXPECT_FALSE(fresh.panel.entry_selected);                  // the handler's last step is skipped
  }
  // A later argument is not converted once an earlier one failed.
  e().RunLineGuarded("wb v_q v_r");
  // This machine was not put into direct mode, and still the conversion error arrives as a message
  // instead of a line number in the error list.
  EXPECT_EQ(m.panel.messages.back().text, "'q' ist kein g\xFCltiger Integerwert.");
}

TEST_F(EngineTest, AnyLineIsHandledWithoutHarm) {
  // The strings with zero bytes are built with an explicit length, since a plain literal would end
  // at the first zero: the eight characters of the "wb" line include three of them.
  std::vector<std::string> lines = {
      std::string(10000, 'a'),
      "wb " + std::string(10000, '9'),
      "wf " + std::string(5000, ' ') + "1 2 3",
      std::string("wb \0\0\0 7", 8),
      std::string("\0", 1),
      "\x80\x81\xfe\xff 1 2",
      "v_ v_ v_",
      "wb v_" + std::string(10000, '1'),
      "wb v_v_1",
      "wb v_ 1",
      "hf -2147483648 -2147483648 -2147483648",
      "wf 2147483647 2147483647 2147483647",
      "fl -2147483648 2147483647",
      "fl $ffffffff $80000000",
  };
  std::string all_bytes = "# ";
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  lines.push_back(all_bytes);
  for (const std::string& line : lines) {
    // Counts both places a report can go, messages and error list, so the check below holds
    // whichever one is used.
    const std::size_t reports = m.panel.messages.size() + m.panel.errors.size();
    e().RunLineGuarded(line);
    const LineStatus& s = e().Status();
    // A conversion error leaves Recognized false and therefore falls under this condition as well,
    // without Faulty being set.
    const bool faulty = s.Faulty || !s.Recognized;
    const bool reported = m.panel.messages.size() + m.panel.errors.size() > reports;
    // A faulty line is reported; a conversion error leaves the flags clear and is reported too.
    if (faulty) {
      // Only the first 40 characters are printed, as some of the lines are 10,000 characters long.
      EXPECT_TRUE(reported) << line.substr(0, 40);
    }
  }
}

}  // namespace
}  // namespace zx
