// SPDX-License-Identifier: GPL-3.0-or-later
// Straight moves, arcs and the motion commands, in virtual time.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/machine/motion.h"
#include "core/machine/numeric.h"
#include "headless/headless_machine.h"

namespace zx {
namespace {

// The colour that Blank expects of a pixel nothing has drawn on since the machine started up.
constexpr Color kResetBackground = 9850912;
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Each test gets its own machine, started up before the body runs, so no pen, heading or speed
// carries over between tests. Commands go in through the session, and time passes when a test
// advances the clock or fires its ticks, so the results do not depend on real time.
class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override { m.StartUp(); }

  Session& e() { return m.session; }
  // A reference to the live state: it follows the tool as ticks fire, so a value needed later has
  // to be copied out first.
  const MachineState& s() const { return m.session.State(); }
  const Motion& motion() const { return m.session.machine().CurrentMotion(); }
  // Returns as soon as the line is carried out; a motion it starts is still under way unless high
  // speed (vz 0) is set. Tests that look at single ticks use this instead of RunAll.
  void Run(const std::string& line) { m.session.RunLineGuarded(line); }
  // Runs each line and lets its motion end before the next.
  void RunAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      Run(line);
      // A fatal failure leaves this helper but not the calling test, which goes on with its next
      // statement.
      ASSERT_TRUE(m.RunUntilReady(10'000'000)) << line;
    }
  }
  // The tool where an earlier motion could have left it, fraction included.
  void At(double x, double y, double heading) {
    // The state is handed out as const, so the cast lets a test place the tool between pixels
    // without any command. The heading goes through the machine's own setter instead of being
    // written to the state.
    MachineState& state = const_cast<MachineState&>(s());
    state.X = x;
    state.Y = y;
    e().machine().SetHeading(heading);
  }
  // Fires ticks one at a time until the machine is ready; how many it took.
  // A motion that never ends stops at a million ticks.
  int Ticks() {
    int ticks = 0;
    // Readiness is asked first, so a motion that ended inside its call counts 0 ticks and no tick
    // is fired after the last step. A FireNext that finds nothing to fire within the next 1000
    // also ends the loop.
    while (!m.session.Ready() && ticks < 1'000'000 && m.clock.FireNext(m.clock.Now() + 1000))
      ++ticks;
    return ticks;
  }
  bool Painted(std::int64_t x, std::int64_t y) const {
    // Compares with the tool colour at the time of the question, so a test that changes the colour
    // must ask before the change.
    return m.session.GetSheet().PixelAt(x, y) == m.session.ToolColor();
  }
  bool Blank(std::int64_t x, std::int64_t y) const {
    return m.session.GetSheet().PixelAt(x, y) == kResetBackground;
  }
  bool Stepping() const {
    // Either timer may drive a motion, so both must be inactive before the tool counts as standing
    // still.
    return m.clock.Active(TimerId::Timer1) || m.clock.Active(TimerId::Timer3);
  }
  std::string Text(Display d) const { return m.panel.Text(d); }

  HeadlessMachine m;
};

// --- Straight moves

TEST_F(MotionTest, ForwardMoveStepsOnePixelPerTickInVirtualTime) {
  RunAll({"we", "sa 100 100"});
  Run("vw 50");
  EXPECT_FALSE(m.session.Ready());
  EXPECT_EQ(s().X, 100);  // the command only starts the move

  // At the starting speed a tick comes every 3 ms, so this lets ten steps happen and the tool goes
  // from 100 to 110.
  m.clock.Advance(3 * 10);
  EXPECT_NEAR(s().X, 110, 1e-9);
  EXPECT_EQ(Text(Display::Led_X), "X 110");  // every step refreshes the displays
  // The starting tool is three pixels wide and reaches one pixel beyond its position: at 110 it
  // has painted 111 but not 112.
  EXPECT_TRUE(Painted(111, 100));
  EXPECT_TRUE(Blank(112, 100));  // the line grows with the tool
  EXPECT_FALSE(m.session.Ready());

  m.clock.Advance(3 * 40);  // after 50 ticks of 3 ms
  EXPECT_NEAR(s().X, 150, 1e-9);
  EXPECT_NEAR(s().Y, 100, 1e-9);
  EXPECT_TRUE(m.session.Ready());
  EXPECT_FALSE(Stepping());

  Run("rw 20");
  // Moving backwards takes one tick per pixel as well: 20 ticks from 150 to 130, and the heading
  // stays 90 because the tool does not turn round.
  EXPECT_EQ(Ticks(), 20);
  EXPECT_NEAR(s().X, 130, 1e-9);
  EXPECT_EQ(s().Heading, 90);
}

TEST_F(MotionTest, MoveToPointTurnsTowardsTheTargetAndRecomputesFromTheOrigin) {
  RunAll({"we", "wb 1", "sa 100 100"});
  // The way is 200 right and 100 down, 223.607 long, which rounds to 224 steps. Headings count
  // clockwise from straight up, so the slope of 26.565 degrees below the horizontal gives 90 +
  // 26.565.
  e().machine().MoveToPoint(300, 200);
  EXPECT_NEAR(s().Heading, 116.565, 1e-3);
  EXPECT_FALSE(m.session.Ready());

  ASSERT_TRUE(m.clock.FireNext(m.clock.Now() + 3));
  // One step of 224 moves the tool by 200/224 = 0.893 and 100/224 = 0.446. The pen goes to the
  // rounded pixel (101, 100), while the state keeps the fraction.
  EXPECT_NEAR(s().X, 100.893, 1e-3);
  EXPECT_NEAR(s().Y, 100.446, 1e-3);
  EXPECT_EQ(e().GetSheet().PenPosition(), (Pixel{101, 100}));
  EXPECT_EQ(Text(Display::Led_R), "R 117");

  // One tick was fired above, so 223 of the 224 are left.
  EXPECT_EQ(Ticks(), 223);
  EXPECT_EQ(motion().StepIndex, 224);
  EXPECT_NEAR(s().X, 300, 1e-9);
  EXPECT_NEAR(s().Y, 200, 1e-9);
  EXPECT_TRUE(Painted(200, 150));
}

TEST_F(MotionTest, HeadingsTowardsTheEightNeighbours) {
  struct Case {
    double x, y, heading;
  };
  // All eight are seen from (100, 100). Y grows downwards, so the point (200, 200) lies right and
  // below, at 135 degrees.
  const Case cases[] = {{100, 0, 0},     {200, 0, 45},  {200, 100, 90}, {200, 200, 135},
                        {100, 300, 180}, {0, 200, 225}, {0, 100, 270},  {0, 0, 315}};
  // With high speed each move is over when MoveToPoint returns, so the checks need no ticks in
  // between.
  Run("vz 0");
  for (const Case& c : cases) {
    // The starting heading 33 is none of the expected ones, so a move that failed to turn the tool
    // would show.
    At(100, 100, 33);
    e().machine().MoveToPoint(c.x, c.y);
    EXPECT_NEAR(s().Heading, c.heading, 1e-9) << c.x << ", " << c.y;
    EXPECT_NEAR(s().X, c.x, 1e-9);
    EXPECT_NEAR(s().Y, c.y, 1e-9);
  }
}

TEST_F(MotionTest, StepCountIsTheLengthRoundedHalfToEven) {
  struct Case {
    double distance;
    int steps;
  };
  // Below half a pixel the move still takes its one step rather than divide by 0.
  const Case cases[] = {{1.5, 2}, {2.5, 2}, {0.6, 1}, {-2.5, 2}, {3.5, 4}, {0.4, 1}, {-0.3, 1}};
  for (const Case& c : cases) {
    At(100.25, 50, 90);
    e().machine().MoveForward(c.distance);
    // The rounding affects the number of ticks, not the distance: 2.5 takes two ticks, yet the
    // tool ends at 102.75. A negative distance takes the steps of its size and leaves the heading
    // alone.
    EXPECT_EQ(Ticks(), c.steps) << c.distance;
    EXPECT_NEAR(s().X, 100.25 + c.distance, 1e-9) << c.distance;
    EXPECT_EQ(s().Heading, 90);
  }
}

TEST_F(MotionTest, RequestsOfNoLengthChangeNothing) {
  // The number is the X at which the tool stands before the line. In the last two cases the target
  // 100 is half a pixel away, and the tool must stay at 99.5 or 100.5 instead of snapping to it.
  const std::pair<double, const char*> cases[] = {
      {100, "vw"},      {100, "vw 0"},   {100, "rw 0"},  {100, "bw"},       {100, "fa 100 10"},
      {100, "fax 100"}, {100, "fu 0 0"}, {100, "goy 0"}, {99.5, "fax 100"}, {100.5, "gtx 100"},
  };
  RunAll({"we"});
  // A copy, so later drawing on the sheet cannot change what the end of the test compares with.
  const std::vector<Color> blank = e().GetSheet().Pixels();
  for (auto [x, line] : cases) {
    At(x, 10, 33);
    Run(line);
    EXPECT_EQ(s().X, x) << line;
    EXPECT_EQ(s().Y, 10) << line;
    // A move to the tool's own position has no direction, so it must leave the heading at 33 and
    // not turn to some default.
    EXPECT_EQ(s().Heading, 33) << line;
    EXPECT_TRUE(m.session.Ready()) << line;
    EXPECT_FALSE(Stepping()) << line;
    EXPECT_FALSE(e().Status().Faulty) << line;
  }
  EXPECT_EQ(e().GetSheet().Pixels(), blank);
}

TEST_F(MotionTest, MoveStartsAtTheStartPositionRoundedHalfToEven) {
  struct Case {
    double x;
    std::int64_t y, pixel;
  };
  // The rows 0, 10 and 20 keep the three lines apart on one sheet. A start at 10.5 goes to the
  // even pixel 10 and one at 11.5 to 12, so halves do not all round the same way.
  const Case cases[] = {{10.5, 0, 10}, {11.5, 10, 12}, {12.4, 20, 12}};
  RunAll({"we", "wb 1"});
  for (const Case& c : cases) {
    At(c.x, static_cast<double>(c.y), 90);
    e().machine().MoveForward(5);
    // Checked before any tick: starting the move already puts the pen on the start pixel.
    EXPECT_EQ(e().GetSheet().PenPosition(), (Pixel{c.pixel, c.y})) << c.x;
    Ticks();
    EXPECT_TRUE(Painted(c.pixel, c.y)) << c.x;
    EXPECT_TRUE(Blank(c.pixel - 1, c.y)) << c.x;
  }
}

TEST_F(MotionTest, ThinLineLeavesItsEndPixelToTheNextMove) {
  RunAll({"wb 1", "we", "sa 100 100", "vw 10"});
  EXPECT_TRUE(Painted(100, 100));
  EXPECT_TRUE(Painted(109, 100));
  // The ten steps paint pixels 100 to 109. The last one, 110, gets its colour when the next move
  // sets out from it, so a thin path has no gap at its corner.
  EXPECT_TRUE(Blank(110, 100));
  RunAll({"fuy 10"});
  EXPECT_TRUE(Painted(110, 100));
  EXPECT_TRUE(Painted(110, 109));
  EXPECT_TRUE(Blank(110, 110));
}

TEST_F(MotionTest, ToolOffMovesAndRefreshesWithoutDrawing) {
  const std::vector<Color> blank = e().GetSheet().Pixels();
  // No line switches the tool on here, so none of the three motions may paint. They run to (150,
  // 100), then round a circle centred there that ends on its top at (150, 80), then along a
  // quarter arc round (150, 110) to (180, 110).
  RunAll({"sa 100 100", "vw 50", "kr 20", "br 30 90"});
  EXPECT_EQ(e().GetSheet().Pixels(), blank);
  EXPECT_EQ(Text(Display::Led_X), "X 180");
  EXPECT_EQ(Text(Display::Led_Y), "Y 110");
}

TEST_F(MotionTest, ErrorListTurnsRedAtTheFirstStepOutsideAndWhiteAtTheFirstBack) {
  RunAll({"sa 845 300"});
  Run("vw 10");
  for (int tick = 1; tick <= 10; ++tick) {
    m.clock.FireNext(m.clock.Now() + 3);
    // From 845, tick 5 reaches 850 and leaves the list white; tick 6 reaches 851 and turns it red.
    EXPECT_EQ(m.panel.error_list_color, 845 + tick > 850.5 ? kRed : kWhite) << tick;
  }
  Run("rw 10");
  for (int tick = 1; tick <= 10; ++tick) {
    m.clock.FireNext(m.clock.Now() + 3);
    // On the way back from 855, tick 4 stands at 851 and is still red; tick 5 stands at 850 and
    // turns the list white.
    EXPECT_EQ(m.panel.error_list_color, 855 - tick > 850.5 ? kRed : kWhite) << tick;
  }
  // An arc's start point is not checked; its first step is.
  RunAll({"ri 180"});
  // The tool is back at 845 and faces down, so a circle of radius 10 begins on the right at 855,
  // outside the limit. The list stays white until the first tick has made a step.
  Run("kr 10");
  EXPECT_NEAR(s().X, 855, 1e-9);
  EXPECT_EQ(m.panel.error_list_color, kWhite);
  m.clock.FireNext(m.clock.Now() + 3);
  EXPECT_EQ(m.panel.error_list_color, kRed);
}

TEST_F(MotionTest, PlacingCommandsNeitherDrawNorCheckBounds) {
  struct Case {
    const char* line;
    bool faulty;
    double x, y;
  };
  // A left-out number counts as 0, as "sa 5" shows by ending at Y 0. A surplus one makes the line
  // faulty, but the placing is still carried out.
  const Case cases[] = {
      {"sa 10 20", false, 10, 20}, {"sa 5", true, 5, 0},         {"sax 900", false, 900, 300},
      {"sax 1 2", true, 1, 300},   {"say -7", false, 400, -7},   {"su 10 -5", false, 410, 295},
      {"sr 10", true, 410, 300},   {"sux -20", false, 380, 300}, {"srx 5 5", true, 405, 300},
      {"suy 7", false, 400, 307},  {"sry 7 x", true, 400, 307},
  };
  // Both colours are tried because a bounds check would show against one of them: a place inside
  // would turn a red list white, a place outside such as X 900 a white one red.
  for (Color colour : {kWhite, kRed}) {
    for (const Case& c : cases) {
      HeadlessMachine fresh;
      fresh.StartUp();
      fresh.session.RunLineGuarded("we");
      // This move draws a line and leaves the pen away from its first place, so the comparisons
      // below would notice a pen that had moved or a line that had been added.
      fresh.session.RunLineGuarded("fa 400 300");
      ASSERT_TRUE(fresh.RunUntilReady(100'000));
      fresh.session.RunLineGuarded("sa 400 300");
      const std::vector<Color> before = fresh.session.GetSheet().Pixels();
      const Pixel pen = fresh.session.GetSheet().PenPosition();
      const double heading = fresh.session.State().Heading;
      fresh.panel.error_list_color = colour;

      fresh.session.RunLineGuarded(c.line);
      EXPECT_EQ(fresh.session.Status().Faulty, c.faulty) << c.line;
      EXPECT_EQ(fresh.session.State().X, c.x) << c.line;
      EXPECT_EQ(fresh.session.State().Y, c.y) << c.line;
      EXPECT_EQ(fresh.session.State().Heading, heading) << c.line;
      EXPECT_TRUE(fresh.session.Ready()) << c.line;
      EXPECT_EQ(fresh.session.GetSheet().PenPosition(), pen) << c.line;
      EXPECT_EQ(fresh.session.GetSheet().Pixels(), before) << c.line;
      EXPECT_EQ(fresh.panel.error_list_color, colour) << c.line;
    }
  }
  // The next move starts from the placed position.
  RunAll({"we", "wb 1", "sa 10 20", "vw 10"});
  EXPECT_TRUE(Painted(10, 20));
  EXPECT_TRUE(Painted(19, 20));
  EXPECT_TRUE(Blank(9, 20));
}

TEST_F(MotionTest, EndOfMotionGivesTheEntryBackOnlyInDirectMode) {
  for (const char* line : {"vw 5", "kr 5", "br 5 30"}) {
    for (bool direct : {true, false}) {
      HeadlessMachine fresh;
      fresh.StartUp();
      if (direct) fresh.RB_DClick();
      fresh.panel.entry_text = line;
      // The line is entered through the key handler and not through the session directly, because
      // locking the entry and giving it back belong to this path. The entry is locked in both
      // modes while the motion runs.
      fresh.session.E_DirektmodeKeyDown(13);
      EXPECT_FALSE(fresh.panel.entry_enabled) << line;
      EXPECT_FALSE(fresh.session.Ready()) << line;
      // The focus is taken away by hand, so a focus found after the motion can only have been
      // given at its end.
      fresh.panel.entry_focused = false;
      ASSERT_TRUE(fresh.RunUntilReady(100'000)) << line;
      EXPECT_EQ(fresh.panel.entry_enabled, direct) << line;
      EXPECT_EQ(fresh.panel.entry_focused, direct) << line;
      EXPECT_FALSE(fresh.clock.Active(TimerId::Timer1) || fresh.clock.Active(TimerId::Timer3));
    }
  }
}

TEST_F(MotionTest, HighSpeedFinishesInsideTheCall) {
  RunAll({"vz 0", "we", "sa 100 100"});
  // A text no refresh would write: a display that still shows it afterwards was not refreshed
  // during the call.
  m.panel.displays.fill("untouched");
  e().machine().MoveToPoint(300, 200);
  EXPECT_TRUE(m.session.Ready());
  EXPECT_FALSE(Stepping());
  EXPECT_NEAR(s().X, 300, 1e-9);
  EXPECT_NEAR(s().Y, 200, 1e-9);
  EXPECT_NEAR(s().Heading, 116.565, 1e-3);
  EXPECT_TRUE(Painted(200, 150));
  EXPECT_EQ(Text(Display::Led_X), "X 300");  // a straight move refreshes once

  m.panel.displays.fill("untouched");
  e().machine().StartArc(50, 50, 0, 90);
  EXPECT_TRUE(m.session.Ready());
  EXPECT_FALSE(Stepping());
  EXPECT_EQ(motion().ArcAngle, 90);
  // The arc ends at angle 90, the rightmost point of the circle. Turning right, the tool's heading
  // is the angle plus 90, so it faces down.
  EXPECT_EQ(s().Heading, 180);
  EXPECT_EQ(Text(Display::Led_X), "untouched");  // an arc leaves it to the command line
}

TEST_F(MotionTest, ProgramLineWaitsForTheMotionOfTheLineBefore) {
  m.editor.SetText("bt 1\r\nwe\r\nvw 50\r\ndr 90\r\nkr 20 90 180\r\nvw 10");
  // Each line takes its start from the state the one before leaves. Were the circle to begin
  // before the 50 steps were over, its centre and with it the end of the program would be wrong.
  ASSERT_TRUE(m.RunProgram(1'000'000));
  // (50, 0), turned down, a quarter arc around it to (50, 20), then 10 to the left.
  EXPECT_NEAR(s().X, 40, 1e-9);
  EXPECT_NEAR(s().Y, 20, 1e-9);
  EXPECT_FALSE(m.panel.entry_enabled);
  EXPECT_TRUE(m.panel.errors.empty());
}

// --- Arcs

TEST_F(MotionTest, ArcTakesStepsPerTickByItsAverageRadius) {
  struct Case {
    std::int32_t rx, ry;
    int steps;
  };
  // The counts fit 60 divided by the mean radius, rounded half to even, plus 1. Radius 24 gives
  // 2.5, so 2 + 1 = 3; radius 40 gives 1.5, so 2 + 1 = 3 as well; radii 1 and 2 give 40 + 1. A
  // mean of 0, as for -10 and 10, takes all 360.
  const Case cases[] = {
      {1, 1, 61},
      {5, 5, 13},
      {10, 10, 7},
      {20, 20, 4},
      {24, 24, 3},
      {30, 30, 3},
      {40, 40, 3},
      {50, 50, 2},
      {60, 60, 2},
      {100, 100, 2},
      {120, 120, 1},
      {121, 121, 1},
      {1, 2, 41},
      {80, 40, 2},
      // Negative radii step like their mirror image; 0 takes the whole turn at once.
      {-50, -50, 2},
      {-1, -1, 61},
      {-120, -120, 1},
      {-500, -500, 1},
      {0, 0, 360},
      {-10, 10, 360},
      {-1, 2, 121},
  };
  for (const Case& c : cases) {
    At(400, 300, 90);
    e().machine().StartArc(c.rx, c.ry, 0, 0);
    ASSERT_TRUE(m.clock.FireNext(m.clock.Now() + 3));
    // The arc starts at angle 0, so after one tick the angle reached is the number of steps in
    // that tick.
    EXPECT_EQ(motion().ArcAngle, c.steps) << c.rx << ", " << c.ry;
    const int ticks = Ticks() + 1;
    // The 360 steps divided by the steps per tick, rounded up, because the last tick takes only
    // what is left: 61 per tick needs 6 ticks, the sixth for the remaining 55.
    EXPECT_EQ(ticks, (360 + c.steps - 1) / c.steps) << c.rx << ", " << c.ry;
  }
}

TEST_F(MotionTest, ArcsEndAtTheTargetModulo360) {
  struct Case {
    std::int32_t rx, ry, start, target, sense;
    int steps;
    double x, y, heading;
  };
  // Centre (400, 300).
  const Case cases[] = {
      {50, 50, 0, 0, 1, 360, 400, 250, 90},           {80, 40, 0, 90, 1, 90, 480, 300, 180},
      {80, 40, 0, 90, -1, 270, 480, 300, 0},          {50, 50, 0, 1, 1, 1, 400.873, 250.008, 91},
      {50, 50, 0, 1, -1, 359, 400.873, 250.008, 271}, {50, 50, 0, 720, 1, 360, 400, 250, 90},
      {50, 50, -90, 0, 1, 90, 400, 250, 90},          {50, 50, -90, 0, -1, 270, 400, 250, 270},
      {50, 50, 360, 0, 1, 360, 400, 250, 90},         {50, 50, -720, 0, -1, 360, 400, 250, 270},
      {50, 50, 0, 270, 1, 270, 350, 300, 360},        {50, 50, 90, 180, 1, 90, 400, 350, 270},
  };
  for (const Case& c : cases) {
    At(400, 300, 0);
    // StartArc takes no sense of rotation and reads it from the state, so it is set there first.
    const_cast<MachineState&>(s()).RotationSense = c.sense;
    e().machine().StartArc(c.rx, c.ry, c.start, c.target);
    Ticks();
    // The angle counts on from the start and is not brought back to the target's own number: from
    // 0 to 90 turning left it ends at -270.
    EXPECT_EQ(motion().ArcAngle, c.start + c.sense * c.steps) << c.start << " -> " << c.target;
    EXPECT_NEAR(s().X, c.x, 1e-3) << c.start << " -> " << c.target;
    EXPECT_NEAR(s().Y, c.y, 1e-3) << c.start << " -> " << c.target;
    EXPECT_EQ(s().Heading, c.heading) << c.start << " -> " << c.target;
    EXPECT_EQ(motion().OriginX, 400);
    EXPECT_EQ(motion().OriginY, 300);
  }
}

TEST_F(MotionTest, ArcJumpsToItsStartAndHeadsAlongTheCircleWhileRunning) {
  RunAll({"we", "sa 200 200"});
  e().machine().StartArc(50, 50, 0, 0);
  EXPECT_NEAR(s().X, 200, 1e-9);
  EXPECT_NEAR(s().Y, 150, 1e-9);
  EXPECT_EQ(s().Heading, 90);  // the first step turns it
  m.clock.FireNext(m.clock.Now() + 3);
  EXPECT_EQ(motion().ArcAngle, 2);
  // The heading is the angle reached plus 90, here 2 + 90.
  EXPECT_EQ(s().Heading, 92);
  Ticks();
  EXPECT_NEAR(s().X, 200, 1e-9);
  EXPECT_NEAR(s().Y, 150, 1e-9);
  EXPECT_TRUE(Painted(250, 200));
  EXPECT_TRUE(Blank(200, 200));  // the jump from the centre draws nothing
  EXPECT_TRUE(Blank(200, 175));

  // An ellipse keeps the heading of a circle, not its own tangent.
  RunAll({"sa 400 300"});
  // The mean radius 60 gives two steps per tick, so the angle is 2 after one tick. The ellipse's
  // own tangent there would be about 91 degrees.
  e().machine().StartArc(80, 40, 0, 0);
  m.clock.FireNext(m.clock.Now() + 3);
  EXPECT_EQ(s().Heading, 92);
}

TEST_F(MotionTest, FinalHeadingIsSetAfterTheLastRefresh) {
  At(400, 300, 0);
  e().machine().StartArc(50, 50, -91,
                         270);  // one step, to -90: the step's heading is 0, the end's 360
  EXPECT_EQ(Ticks(), 1);
  // The display keeps what the last step wrote, so it differs from the state until something
  // refreshes it again.
  EXPECT_EQ(Text(Display::Led_R), "R   0");
  EXPECT_EQ(s().Heading, 360);
}

// Every arc must step and end with the points and state of high-speed mode,
// including radii of 0 and below.
TEST_F(MotionTest, AnimatedArcsMatchHighSpeedArcs) {
  // Besides common circles the list holds radii of 0, radii below 0 and angles at the ends of the
  // int32 range, where counting and wrapping could make the two ways part.
  const std::vector<std::vector<std::string>> programs = {
      {"kr 50"},
      {"ds l", "kr 80 40"},
      {"kr 50 90 180"},
      {"ri 30", "br 40 60"},
      {"br -50 90"},
      {"bl -50 90"},
      {"br -119 200"},
      {"ri 45", "bl -200 45"},
      {"br 0 90"},
      {"bl 0"},
      {"br -1 -30"},
      {"kr 50 2147483647 2147483646"},
      {"ds l", "kr 50 50 -2147483648 0"},
  };
  for (const std::vector<std::string>& program : programs) {
    HeadlessMachine animated, fast;
    for (HeadlessMachine* machine : {&animated, &fast}) {
      machine->StartUp();
      machine->session.RunLineGuarded("we");
      machine->session.RunLineGuarded("sa 400 300");
      // High speed is set after the placing, so the two machines differ in nothing but the way
      // they run the program.
      if (machine == &fast) machine->session.RunLineGuarded("vz 0");
      for (const std::string& line : program) {
        machine->session.RunLineGuarded(line);
        ASSERT_TRUE(machine->RunUntilReady(100'000)) << line;
      }
    }
    const MachineState& a = animated.session.State();
    const MachineState& f = fast.session.State();
    const std::string name = program.back();
    // Compared exactly, without a tolerance: both ways must work out the last point by the same
    // arithmetic, and a sum that gathered rounding errors on one side would fail here.
    EXPECT_EQ(a.X, f.X) << name;
    EXPECT_EQ(a.Y, f.Y) << name;
    EXPECT_EQ(a.Heading, f.Heading) << name;
    EXPECT_EQ(animated.session.machine().CurrentMotion().ArcAngle,
              fast.session.machine().CurrentMotion().ArcAngle)
        << name;
    EXPECT_EQ(a.RotationSense, f.RotationSense) << name;
    EXPECT_EQ(animated.panel.error_list_color, fast.panel.error_list_color) << name;
    // The sheets agree only if high speed draws through the same points as the ticks. The
    // comparison stands inside EXPECT_TRUE so that a failure does not print lists of pixels.
    EXPECT_TRUE(animated.session.GetSheet().Pixels() == fast.session.GetSheet().Pixels()) << name;
  }
}

// --- Motion commands

TEST_F(MotionTest, MotionCommandsActEvenWhenFaulty) {
  struct Case {
    const char* line;
    bool faulty;
    double x, y, heading;
  };
  // From (100, 100), heading 90, rotation sense right.
  const Case cases[] = {
      {"fa 300 200", false, 300, 200, 116.565},
      {"gt 300 200", false, 300, 200, 116.565},
      {"fa 300", true, 300, 0, 63.435},
      {"fa 1 2 3", false, 1, 2, 314.709},
      {"fax 150", false, 150, 100, 90},
      {"gtx 50 1", true, 50, 100, 270},
      {"fay 300", false, 100, 300, 180},
      {"gty 0", false, 100, 0, 0},
      {"ri -90", false, 100, 100, 270},
      {"di 400", false, 100, 100, 40},
      {"ri -360", false, 100, 100, 0},
      {"ri 720", false, 100, 100, 360},
      {"ri 5 5", true, 100, 100, 5},
      {"dl 30", false, 100, 100, 60},
      {"tl 30 1", true, 100, 100, 60},
      {"dr 450", false, 100, 100, 180},
      {"tr -100", false, 100, 100, 350},
      {"vw 10", false, 110, 100, 90},
      {"fw 10 20", true, 110, 100, 90},
      {"rw 10", false, 90, 100, 90},
      {"bw -10", false, 110, 100, 90},
      {"fu 50 -20", false, 150, 80, 68.199},
      {"go 50", true, 150, 100, 90},
      {"fux -30", false, 70, 100, 270},
      {"gox -30 5", true, 70, 100, 270},
      {"fuy 40", false, 100, 140, 180},
      {"goy -40", false, 100, 60, 0},
      {"kr 50", false, 100, 50, 90},
      {"ci 50 30 120 200 300", false, 100, 70, 90},
      {"br 50 90", false, 150, 150, 180},
      {"bl 50 90", false, 150, 50, 0},
      {"br 50", true, 100, 100, 90},
      {"bl 50", true, 100, 100, 90},
      {"br 50 -90", false, 50, 150, 0},
  };
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.StartUp();
    fresh.session.RunLineGuarded("sa 100 100");
    fresh.session.RunLineGuarded(c.line);
    // Taken as a copy before the motion runs, so it is the status the line itself left.
    const LineStatus status = fresh.session.Status();
    ASSERT_TRUE(fresh.RunUntilReady(100'000)) << c.line;
    EXPECT_TRUE(status.Recognized) << c.line;
    EXPECT_EQ(status.Faulty, c.faulty) << c.line;
    EXPECT_EQ(fresh.panel.errors.size(), c.faulty ? 1u : 0u) << c.line;
    EXPECT_NEAR(fresh.session.State().X, c.x, 1e-6) << c.line;
    EXPECT_NEAR(fresh.session.State().Y, c.y, 1e-6) << c.line;
    EXPECT_NEAR(fresh.session.State().Heading, c.heading, 1e-3) << c.line;
  }
}

TEST_F(MotionTest, MoveByOffsetsFromAFractionalPosition) {
  RunAll({"sa 100 100"});
  Run("fu 50 -20");
  // The way is 53.85 long, which rounds to 54 steps.
  EXPECT_EQ(Ticks(), 54);
  EXPECT_NEAR(s().Heading, 68.199, 1e-3);
  RunAll({"br 10 90"});  // leaves a fraction in the position
  // Copied before the next moves, since the state changes under them. The offsets must be added to
  // this exact position and not to the rounded pixel, or the fraction would be lost.
  const double x = s().X, y = s().Y;
  RunAll({"fux -30", "fuy 40"});
  EXPECT_NEAR(s().X, x - 30, 1e-9);
  EXPECT_NEAR(s().Y, y + 40, 1e-9);
}

TEST_F(MotionTest, CircleCommandForms) {
  struct Case {
    std::vector<std::string> setup;
    const char* line;
    std::int32_t rx, ry;
    double start_x, start_y, end_x, end_y, heading;
  };
  // Centre (400, 300), heading 90 unless the setup turns it.
  const Case cases[] = {
      {{}, "kr 50", 50, 50, 400, 250, 400, 250, 90},
      {{"ds l"}, "kr 50", 50, 50, 400, 350, 400, 350, 90},
      {{"ri 0"}, "ci 50", 50, 50, 350, 300, 350, 300, 0},
      {{}, "kr 80 40", 80, 40, 400, 260, 400, 260, 90},
      {{"ds l"}, "kr 80 40", 80, 40, 400, 260, 400, 260, 270},
      {{}, "kr 50 90 180", 50, 50, 450, 300, 400, 350, 270},
      {{}, "kr 50 360 90", 50, 50, 400, 250, 450, 300, 180},
      {{}, "kr 60 30 0 90", 60, 30, 400, 270, 460, 300, 180},
      {{}, "ci 50 30 120 200 300", 50, 30, 443.301, 315, 400, 270, 90},
  };
  for (const Case& c : cases) {
    HeadlessMachine fresh;
    fresh.StartUp();
    for (const std::string& line : c.setup) fresh.session.RunLineGuarded(line);
    fresh.session.RunLineGuarded("sa 400 300");
    fresh.session.RunLineGuarded(c.line);
    // A reference, so the same name shows the start point before the motion has run and the end
    // point after it.
    const MachineState& st = fresh.session.State();
    EXPECT_FALSE(fresh.session.Status().Faulty) << c.line;
    EXPECT_NEAR(st.X, c.start_x, 1e-3) << c.line;
    EXPECT_NEAR(st.Y, c.start_y, 1e-3) << c.line;
    ASSERT_TRUE(fresh.RunUntilReady(100'000)) << c.line;
    EXPECT_EQ(fresh.session.machine().CurrentMotion().RadiusX, c.rx) << c.line;
    EXPECT_EQ(fresh.session.machine().CurrentMotion().RadiusY, c.ry) << c.line;
    EXPECT_NEAR(st.X, c.end_x, 1e-3) << c.line;
    EXPECT_NEAR(st.Y, c.end_y, 1e-3) << c.line;
    EXPECT_EQ(st.Heading, c.heading) << c.line;
  }
}

TEST_F(MotionTest, CircleCommandWithoutAFormDoesNothingSilently) {
  RunAll({"sa 200 200", "ri 33"});
  const std::vector<Color> blank = e().GetSheet().Pixels();
  // A radius of 0 or below, in either place, leaves the line without a circle to draw. It still
  // counts as recognized and not as faulty, so nothing reaches the error list.
  for (const char* line : {"kr 0", "kr", "kr -5", "kr 50 0", "kr 50 -3", "kr 50 0 90", "kr 0 5",
                           "kr 0 0 0", "kr -1 5 5 5", "kr 5 -5 0 90"}) {
    Run(line);
    EXPECT_TRUE(e().Status().Recognized) << line;
    EXPECT_FALSE(e().Status().Faulty) << line;
    EXPECT_TRUE(m.session.Ready()) << line;
    EXPECT_FALSE(Stepping()) << line;
    EXPECT_EQ(s().X, 200) << line;
    EXPECT_EQ(s().Y, 200) << line;
    EXPECT_EQ(s().Heading, 33) << line;
  }
  EXPECT_EQ(e().GetSheet().Pixels(), blank);
  EXPECT_TRUE(m.panel.errors.empty());
}

TEST_F(MotionTest, DotIsARoundPointOfTheToolWidth) {
  // Text that is no number, as in "ci abc", gives the same dot as no number at all.
  for (const char* line : {"kr", "kr 0", "ci abc"}) {
    HeadlessMachine fresh;
    fresh.StartUp();
    for (const char* setup : {"we", "sa 120 80", "ri 10"}) fresh.session.RunLineGuarded(setup);
    fresh.session.RunLineGuarded(line);
    const Sheet& sheet = fresh.session.GetSheet();
    // The starting tool is three pixels wide, so the dot fills the three by three pixels round the
    // position, and the pixels two away stay blank.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        EXPECT_EQ(sheet.PixelAt(120 + dx, 80 + dy), fresh.session.ToolColor()) << line;
    EXPECT_EQ(sheet.PixelAt(122, 80), kResetBackground) << line;
    EXPECT_EQ(sheet.PixelAt(120, 78), kResetBackground) << line;
    EXPECT_EQ(fresh.session.State().X, 120);
    EXPECT_EQ(fresh.session.State().Y, 80);
    EXPECT_EQ(fresh.session.State().Heading, 10);
    EXPECT_TRUE(fresh.session.Ready());
  }
  // A one-pixel tool on a whole-numbered position, or the tool off, paints nothing.
  const std::vector<Color> blank = e().GetSheet().Pixels();
  RunAll({"sa 120 80", "kr", "we", "wb 1", "kr"});
  EXPECT_EQ(e().GetSheet().Pixels(), blank);
  // Half a pixel off, the line from just above and left of the point has length.
  At(121.5, 80.5, 90);
  RunAll({"kr"});
  EXPECT_TRUE(Painted(121, 80));
  EXPECT_TRUE(Blank(122, 80));
}

TEST_F(MotionTest, ArcsAlongTheDirectionOfTravel) {
  struct Case {
    double x, y, heading;
    const char* line;
    double centre_x, centre_y, end_x, end_y, end_heading;
    std::int32_t sense;
  };
  // The centre lies at a right angle to the heading, to the right for br and to the left for bl.
  // From (300, 300) with heading 30, "br 40 60" has its centre at 300 + 40 * cos 30 = 334.641 and
  // 300 + 40 * sin 30 = 320, and runs from angle -60 to 0, the top.
  const Case cases[] = {
      {100, 300, 0, "br 50 90", 150, 300, 150, 250, 90, 1},
      {100, 300, 0, "bl 50 90", 50, 300, 50, 250, 270, -1},
      {300, 300, 30, "br 40 60", 334.641, 320, 334.641, 280, 90, 1},
      {300, 300, 30, "bl 40 60", 265.359, 280, 300, 260, 330, -1},
  };
  for (const Case& c : cases) {
    At(c.x, c.y, c.heading);
    // Set to the opposite of the expected sense, so the check below passes only if the command
    // itself sets it.
    const_cast<MachineState&>(s()).RotationSense = -c.sense;
    Run(c.line);
    EXPECT_NEAR(s().X, c.x, 1e-9) << c.line;  // the start point is the tool's own position
    EXPECT_NEAR(s().Y, c.y, 1e-9) << c.line;
    ASSERT_TRUE(m.RunUntilReady(100'000));
    EXPECT_NEAR(motion().OriginX, c.centre_x, 1e-3) << c.line;
    EXPECT_NEAR(motion().OriginY, c.centre_y, 1e-3) << c.line;
    EXPECT_NEAR(s().X, c.end_x, 1e-3) << c.line;
    EXPECT_NEAR(s().Y, c.end_y, 1e-3) << c.line;
    EXPECT_EQ(s().Heading, c.end_heading) << c.line;
    EXPECT_EQ(s().RotationSense, c.sense) << c.line;
  }
  // The sense stays for later circles.
  RunAll({"sa 400 300", "ri 90", "bl 10 90", "kr 50"});
  EXPECT_EQ(Text(Display::L_DS), "L");
  EXPECT_EQ(s().Heading, 0);  // -90 + the start angle 90
}

TEST_F(MotionTest, ArcsRunTheLongWayForNegativeAngles) {
  At(100, 300, 0);
  // The arc starts at -90, left of its centre, and aims at -180. The command still turns right, so
  // it goes round through 0 and 90 to reach that point at 180.
  Run("br 50 -90");
  EXPECT_EQ(Ticks(), 135);  // 270 steps, 2 per tick
  EXPECT_EQ(motion().ArcAngle, -90 + 270);
  EXPECT_EQ(s().Heading, 270);
}

// --- Far away and huge values

TEST_F(MotionTest, FarPositionsAndHugeValuesStayDefined) {
  RunAll({"we", "vz 0"});
  for (int i = 0; i < 3; ++i) RunAll({"su 2147483647 2147483647"});
  // Three times the largest int32 does not fit an int32, so the position has to be held as a
  // double, which represents this number exactly.
  EXPECT_EQ(s().X, 3.0 * kInt32Max);
  RunAll({"fa 0 0"});  // one line, clipped to the sheet's diagonal
  EXPECT_NEAR(s().X, 0, 1e-3);
  EXPECT_TRUE(Painted(300, 300));
  EXPECT_TRUE(Painted(600, 600));

  RunAll({"sa 425 300", "ri 90", "vw 2147483647"});
  EXPECT_EQ(s().X, 425.0 + kInt32Max);
  EXPECT_TRUE(Painted(850, 300));
  EXPECT_EQ(m.panel.error_list_color, kRed);
  // The lowest int32 has no positive counterpart in 32 bits, so moving by it backwards as well as
  // forwards tests that its sign is changed in a wider type.
  RunAll({"rw -2147483648", "vw -2147483648", "fa 1000000000 -1000000000", "fu 2147483647 0"});
  EXPECT_NEAR(s().X, 1e9 + kInt32Max, 1e-3);
  RunAll({"fax -1000000000", "fay 1000000000"});
  EXPECT_NEAR(s().X, -1e9, 1e-3);
  EXPECT_NEAR(s().Y, 1e9, 1e-3);

  // Arcs with the largest radii and angles, and the far position as centre.
  RunAll({"kr 2147483647", "kr 2147483647 2147483647 -2147483648 2147483647",
          "br -2147483647 2147483647", "bl 2147483647 -2147483648"});
  // Nothing is asked about the points of these four arcs, just that each one ends.
  EXPECT_TRUE(m.session.Ready());
  RunAll({"sa 400 300", "ri 0", "br 2147483647 -2147483648"});
  EXPECT_EQ(s().Heading, 232);  // turned by -2147483648, which is 232 modulo 360
  RunAll({"sa 400 300", "ri 0", "bl 10 -2147483648"});
  // The left arc turns the other way by the same angle, so it ends at 360 - 232 = 128.
  EXPECT_EQ(s().Heading, 128);
}

TEST_F(MotionTest, AnimatedMoveToAFarPointStepsAndCanBeStopped) {
  RunAll({"we", "sa 425 300"});
  Run("fa 1000000000 300");
  m.clock.Advance(3 * 5);
  // The target is about a thousand million steps away, yet each tick still moves the tool one
  // pixel: five ticks from 425 to 430.
  EXPECT_NEAR(s().X, 430, 1e-6);
  EXPECT_FALSE(m.session.Ready());
  e().B_StopClick();
  EXPECT_TRUE(m.session.Ready());
  EXPECT_FALSE(Stepping());
}

TEST_F(MotionTest, MoveOfMoreStepsThanTheCounterHoldsEndsWhenItIsFull) {
  At(0, 0, 90);
  e().machine().MoveForward(3e9);
  // The counter is put one step before its limit by hand, because getting there by ticks would
  // take over two thousand million of them. The next tick fills it, and the motion must then end
  // at the target although 3e9 steps were asked for.
  const_cast<Motion&>(motion()).StepIndex = kInt32Max - 1;
  ASSERT_TRUE(m.clock.FireNext(m.clock.Now() + 3));
  EXPECT_TRUE(m.session.Ready());
  EXPECT_NEAR(s().X, 3e9, 1e-3);
}

TEST_F(MotionTest, ArcAnglesWrapAtTheEndsOfTheInt32Range) {
  struct Case {
    std::int32_t start, target, sense;
    int steps;
  };
  // 2147483647 is 127 modulo 360. The first target is one degree lower, at 126, so turning right
  // takes 359 steps; the second case mirrors it to the left.
  const Case cases[] = {{kInt32Max, kInt32Max - 1, 1, 359},
                        {kInt32Min, kInt32Min + 1, -1, 359},
                        {kInt32Max, kInt32Min, 1, 105}};  // 127 to 232 modulo 360
  for (const Case& c : cases) {
    At(400, 300, 0);
    const_cast<MachineState&>(s()).RotationSense = c.sense;
    e().machine().StartArc(50, 50, c.start, c.target);
    EXPECT_EQ(Ticks(), (c.steps + 1) / 2) << c.start;  // two steps per tick
    // The last angle need not be the target's own number, just the same point of the circle. One
    // side is widened to 64 bits because the difference of two int32 values can leave the int32
    // range.
    EXPECT_EQ((std::int64_t{motion().ArcAngle} - c.target) % 360, 0) << c.start;
    const double target = static_cast<double>(c.target) / 180 * std::numbers::pi;
    EXPECT_NEAR(s().X, 400 + std::sin(target) * 50, 1e-5) << c.start;
    EXPECT_NEAR(s().Y, 300 - std::cos(target) * 50, 1e-5) << c.start;
  }
}

// --- The arithmetic of the steps

// Rounding half to even as first written: std::round, and the halves again.
double RoundHalfEvenAsWritten(double v) {
  // std::round takes halves away from zero, so 2.5 becomes 3. The next line repairs just the exact
  // halves by rounding v / 2 and doubling it: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
  // round(1.75) = 4. Infinity passes through, since its difference from its own trunc is NaN and
  // equals nothing.
  double r = std::round(v);
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

// The same bits, signed zeros told apart; any NaN for a NaN.
bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // Comparing with == would take 0.0 and -0.0 for the same value; comparing the bits does not.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(MotionArithmetic, RoundHalfEvenGivesWhatRoundAndTheHalvesGave) {
  // From 2 to the power 52 on, doubles have no fraction, so kTwo52 - 0.5 is the largest half there
  // is.
  constexpr double kTwo52 = 4503599627370496.0;
  const double inf = std::numeric_limits<double>::infinity();
  // 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it rounds to 1, so rounding
  // by floor(v + 0.5) would give 1 where 0 is right.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                2.5,
                                -2.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                1e-310,
                                -1e-310,
                                kTwo52 - 0.5,
                                -(kTwo52 - 0.5),
                                kTwo52 / 2 + 0.5,
                                kTwo52 - 1.5,
                                kTwo52,
                                kTwo52 + 1,
                                2 * kTwo52 + 2,
                                1e300,
                                -1e300,
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::nextafter(0.5, 1.0),
                                std::nextafter(2.5, 0.0)};
  std::mt19937_64 random(52);
  for (int i = 0; i < 20000; ++i) {
    // Halves and near halves of every size, and values of every magnitude.
    const int exponent = std::uniform_int_distribution<int>(-4, 60)(random);
    // The shift leaves 53 random bits, as many as a double holds exactly. Scaling them by exponent
    // - 53 gives a value from 0 up to 2 to the power of the exponent.
    const double whole = std::ldexp(static_cast<double>(random() >> 11), exponent - 53);
    values.push_back(std::trunc(whole) + 0.5);
    values.push_back(-std::trunc(whole) - 0.5);
    // The next double above a half must go up even when the whole number below is even: 2.5 gives
    // 2, but the value just above it gives 3.
    values.push_back(std::nextafter(std::trunc(whole) + 0.5, inf));
    values.push_back(whole);
    values.push_back(-whole);
  }
  for (const double v : values) {
    EXPECT_TRUE(SameDouble(RoundHalfEven(v), RoundHalfEvenAsWritten(v)))
        << std::hexfloat << v << " gives " << RoundHalfEven(v) << ", as written "
        << RoundHalfEvenAsWritten(v);
  }
}

// The arc's points take sine and cosine from a table of whole degrees: the
// first call and every later one give the library's own bits, within the
// table, across its ends and far beyond.
TEST(MotionArithmetic, SineAndCosineOfWholeDegreesAreTheLibrarysBits) {
  // The ends of the int32 range come first, where reducing an angle or changing its sign could
  // overflow. The loop below covers three whole turns each way, and the random values the rest of
  // the range.
  std::vector<std::int32_t> degrees = {kInt32Min, kInt32Min + 1, kInt32Max, kInt32Max - 1,
                                       -100000,   99999,         0};
  for (std::int32_t d = -1100; d <= 1100; ++d) degrees.push_back(d);
  std::mt19937 random(360);
  for (int i = 0; i < 2000; ++i) degrees.push_back(static_cast<std::int32_t>(random()));
  // The second pass asks for each angle again, so a value kept from the first pass has to match as
  // well.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::int32_t d : degrees) {
      // The expected values come from the angle as given, not reduced to one turn: 361 and 1
      // degrees are the same direction, but their sines as doubles may differ in the last bits.
      const double a = Radians(d);
      const SineCosine got = SinCosOfDegrees(d);
      ASSERT_TRUE(SameDouble(got.sin, std::sin(a))) << d << " degrees, pass " << pass;
      ASSERT_TRUE(SameDouble(got.cos, std::cos(a))) << d << " degrees, pass " << pass;
    }
  }
}

}  // namespace
}  // namespace zx
