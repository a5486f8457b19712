// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the window's timers in virtual nanoseconds, and the timer
// port's bookkeeping.

#include <gtest/gtest.h>

#include <vector>

#include "ui/ports/qt_timers.h"

namespace zx::ui {
namespace {

// Checks tick counting without a real clock: the tests pass made-up times to a pacer and compare
// how many ticks each wake-up yields, then check a timer port's intervals and active states
// without running an event loop.
constexpr std::int64_t kMs = 1'000'000;

// Ticks taken at each of the given wake-up times.
std::vector<int> TicksAt(TickPacer& pacer, const std::vector<std::int64_t>& wakeups) {
  std::vector<int> taken;
  for (std::int64_t now : wakeups) {
    // One call takes at most one tick, so a wake-up is drained until the pacer refuses; a late one
    // may count several.
    int n = 0;
    while (pacer.TakeTick(now)) ++n;
    taken.push_back(n);
  }
  return taken;
}

TEST(TickPacerTest, DeliversTheTicksThatFellDueSinceTheLastWakeUp) {
  // Due times stay on the grid set by the restart, not by the wake-ups: at 1 ms, waking at 2.9
  // takes the tick due at 2, so 3.1 still takes the one due at 3. Ninety overdue ticks are all
  // delivered, but 499 shrink to one.
  const struct {
    const char* name;
    std::int64_t interval;
    std::vector<std::int64_t> wakeups;
    std::vector<int> ticks;
  } cases[] = {
      {"on time", 1 * kMs, {1 * kMs, 2 * kMs, 3 * kMs}, {1, 1, 1}},
      {"late wake-ups catch up", 1 * kMs, {1 * kMs, 2'900'000, 3'100'000, 5'000'000}, {1, 1, 1, 2}},
      {"early wake-up waits", 3 * kMs, {2'999'999, 3 * kMs, 5 * kMs}, {0, 1, 0}},
      {"a long stall drops the backlog", 1 * kMs, {1 * kMs, 500 * kMs, 501 * kMs}, {1, 1, 1}},
      {"a backlog within the bound is kept", 1 * kMs, {90 * kMs}, {90}},
  };
  for (const auto& c : cases) {
    TickPacer pacer;
    pacer.Restart(0, c.interval);
    EXPECT_EQ(TicksAt(pacer, c.wakeups), c.ticks) << c.name;
  }
}

TEST(TickPacerTest, ARestartCountsFromTheRestart) {
  TickPacer pacer;
  pacer.Restart(0, 3 * kMs);
  EXPECT_EQ(TicksAt(pacer, {2 * kMs}), std::vector<int>{0});
  // The 2 ms already waited are dropped: the next tick is due at 2 + 3 = 5 ms, not at 3, so 4 ms
  // yields none.
  pacer.Restart(2 * kMs, 3 * kMs);
  EXPECT_EQ(TicksAt(pacer, {4 * kMs, 5 * kMs}), (std::vector<int>{0, 1}));
}

TEST(QtTimersTest, KeepsTheIntervalsAndStatesOfTheFourTimers) {
  QtTimers timers;
  EXPECT_EQ(timers.Interval(TimerId::Timer1), 3);
  EXPECT_EQ(timers.Interval(TimerId::Timer2), 1000);
  EXPECT_EQ(timers.Interval(TimerId::Timer3), 3);
  EXPECT_EQ(timers.Interval(TimerId::Timer4), 100);
  // An interval of zero is raised to 1.
  timers.SetInterval(TimerId::Timer2, 0);
  EXPECT_EQ(timers.Interval(TimerId::Timer2), 1);
  timers.Start(TimerId::Timer1);
  EXPECT_TRUE(timers.Active(TimerId::Timer1));
  timers.SetInterval(TimerId::Timer1, 50);  // running: starts over, stays on
  EXPECT_TRUE(timers.Active(TimerId::Timer1));
  EXPECT_EQ(timers.Interval(TimerId::Timer1), 50);
  timers.Stop(TimerId::Timer1);
  EXPECT_FALSE(timers.Active(TimerId::Timer1));
  // Starting, changing and stopping a timer must not count as deliveries.
  for (int i = 0; i < kTimerCount; ++i) EXPECT_EQ(timers.Delivered(static_cast<TimerId>(i)), 0);
}

}  // namespace
}  // namespace zx::ui
