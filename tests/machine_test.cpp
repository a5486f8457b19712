// SPDX-License-Identifier: GPL-3.0-or-later
// The machine on its own: no panel, no editor, no command language; a clock
// for its stepping timers and a record of what it tells its owner.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "headless/virtual_clock.h"

namespace zx {
namespace {

struct Record : MachineEvents {
  void ToolColorChanged(Color color) override { tool_color = color; }
  void BackgroundColorChanged(Color color) override { background = color; }
  void SheetBoundsChecked(bool out) override { outside = out; }
  void PoseChanged() override { ++poses; }
  void MotionBegan() override { said += "began "; }
  void MotionEnded() override { said += "ended "; }

  Color tool_color = 0, background = 0;
  bool outside = false;
  int poses = 0;
  std::string said;
};

class MachineTest : public ::testing::Test {
 protected:
  MachineTest() {
    clock.SetTickHandler([this](TimerId id) {
      if (id == TimerId::StraightMoveStep) machine.StepStraightMove();
      if (id == TimerId::ArcStep) machine.StepArc();
    });
    machine.Reset();
  }

  VirtualClock clock;
  Record events;
  Machine machine{clock, events};
};

TEST_F(MachineTest, ResetTellsItsColoursAndSetsTheStepInterval) {
  EXPECT_EQ(events.background, machine.BackgroundColor());
  EXPECT_EQ(events.tool_color, machine.ToolColor());
  EXPECT_EQ(clock.Interval(TimerId::StraightMoveStep), kDefaultStepMs);
  EXPECT_EQ(clock.Interval(TimerId::ArcStep), kDefaultStepMs);
  EXPECT_EQ(machine.State().Heading, 90);
}

// A move and an arc, stepped by the clock and at high speed: the same end,
// drawn up to it, one beginning and one end told each.
TEST_F(MachineTest, SteppedAndHighSpeedMotionsEndAlike) {
  struct Case {
    const char* name;
    void (*start)(Machine&);
  };
  const Case cases[] = {
      {"forward", [](Machine& m) { m.MoveForward(40); }},
      {"to a point", [](Machine& m) { m.MoveToPoint(120, 70); }},
      {"arc", [](Machine& m) { m.StartArc(30, 20, 0, 270); }},
  };
  for (const Case& c : cases) {
    VirtualClock fast_clock;
    Record fast_events;
    Machine fast(fast_clock, fast_events);
    fast.Reset();
    fast.SetSpeed(0);
    for (Machine* m : {&machine, &fast}) {
      m->State().X = 200;
      m->State().Y = 150;
      m->SwitchToolOn();
    }
    events.said.clear();
    c.start(machine);
    c.start(fast);
    EXPECT_EQ(fast_events.said, "began ended ") << c.name;
    EXPECT_EQ(events.said, "began ") << c.name;
    while (events.said == "began " && clock.FireNext(clock.Now() + 10'000)) {
    }
    EXPECT_EQ(events.said, "began ended ") << c.name;
    EXPECT_GT(events.poses, 1) << c.name;
    EXPECT_FALSE(clock.Active(TimerId::StraightMoveStep) || clock.Active(TimerId::ArcStep));
    EXPECT_DOUBLE_EQ(machine.State().X, fast.State().X) << c.name;
    EXPECT_DOUBLE_EQ(machine.State().Y, fast.State().Y) << c.name;
    EXPECT_EQ(machine.State().Heading, fast.State().Heading) << c.name;
    for (const Machine* m : {&machine, &fast}) {
      const auto x = static_cast<std::int32_t>(std::lround(m->State().X));
      const auto y = static_cast<std::int32_t>(std::lround(m->State().Y));
      EXPECT_EQ(m->GetSheet().PixelAt(x, y), m->ToolColor()) << c.name;
    }
  }
}

TEST_F(MachineTest, StepsTellWhenTheToolLeavesTheSheet) {
  machine.SetSpeed(0);
  machine.MoveToPoint(-5, 0);
  EXPECT_TRUE(events.outside);
  machine.MoveToPoint(850, 600);
  EXPECT_FALSE(events.outside);
  machine.MoveForward(1);  // heading right, to 851
  EXPECT_TRUE(events.outside);
}

// The sine and cosine of headings met before are kept: a move at high speed
// lands exactly where they put it, whichever headings came between, as many
// as the machine keeps and more, and ones that differ in the last bit only.
TEST_F(MachineTest, HighSpeedMovesLandWhereSineAndCosinePutThem) {
  machine.SetSpeed(0);
  std::vector<double> headings;
  for (int i = 0; i < 90; ++i) headings.push_back(i * 4.0 + 0.5);
  headings.push_back(std::nextafter(90.0, 100.0));
  headings.push_back(90.0);
  headings.push_back(0.0);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 0; i < headings.size(); ++i) {
      const double heading = headings[(i * 7 + pass) % headings.size()];
      machine.State().X = 400;
      machine.State().Y = 300;
      machine.SetHeading(heading);
      const double radians = heading / 180 * std::numbers::pi;
      machine.MoveForward(37);
      ASSERT_EQ(machine.State().X, 400 + std::sin(radians) * 37.0) << heading;
      ASSERT_EQ(machine.State().Y, 300 - std::cos(radians) * 37.0) << heading;
    }
  }
}

// Every whole heading from 0 to 360 takes its sine and cosine from the table
// of whole degrees, every other one from elsewhere: moves at all of them,
// at their neighbours and at -0 (which SetHeading never leaves, but the
// state may hold), land on the library's very bits.
TEST_F(MachineTest, HighSpeedMovesAtWholeAndOtherHeadingsLandOnTheLibrarysBits) {
  machine.SetSpeed(0);
  std::vector<double> headings = {-0.0, -1.0, 361.0, 720.0, 1e7, -90.0, 0.25, 359.75};
  for (int d = 0; d <= 360; ++d) {
    headings.push_back(d);
    headings.push_back(std::nextafter(static_cast<double>(d), 400.0));
    headings.push_back(std::nextafter(static_cast<double>(d), -1.0));
  }
  auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const double heading : headings) {
      // From x = -0, where only a sine of -0 leaves the sign.
      machine.State().X = -0.0;
      machine.State().Y = 300;
      machine.State().Heading = heading;
      const double radians = heading / 180 * std::numbers::pi;
      machine.MoveForward(0.75);
      ASSERT_TRUE(same(machine.State().X, -0.0 + std::sin(radians) * 0.75)) << heading;
      ASSERT_TRUE(same(machine.State().Y, 300 - std::cos(radians) * 0.75)) << heading;
    }
  }
}

}  // namespace
}  // namespace zx
