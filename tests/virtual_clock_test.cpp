// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/virtual_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace zx {
namespace {

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.SetTickHandler([this](TimerId id) { ticks.emplace_back(clock.Now(), id); });
  }
  VirtualClock clock;
  std::vector<std::pair<std::int64_t, TimerId>> ticks;
};

TEST_F(VirtualClockTest, FiresDueTicksInTimeOrder) {
  clock.SetInterval(TimerId::Timer1, 3);
  clock.SetInterval(TimerId::Timer2, 5);
  clock.Start(TimerId::Timer2);
  clock.Start(TimerId::Timer1);
  clock.Advance(10);
  using T = TimerId;
  const std::vector<std::pair<std::int64_t, TimerId>> expected = {
      {3, T::Timer1}, {5, T::Timer2}, {6, T::Timer1}, {9, T::Timer1}, {10, T::Timer2}};
  EXPECT_EQ(ticks, expected);
  EXPECT_EQ(clock.Now(), 10);
}

TEST_F(VirtualClockTest, EqualDueTimesFireInTheOrderTheyWereScheduled) {
  clock.SetInterval(TimerId::Timer4, 10);
  clock.SetInterval(TimerId::Timer2, 10);
  clock.Start(TimerId::Timer4);
  clock.Start(TimerId::Timer2);
  clock.Advance(10);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].second, TimerId::Timer4);
  EXPECT_EQ(ticks[1].second, TimerId::Timer2);
}

TEST_F(VirtualClockTest, ChangingTheIntervalRestartsARunningTimer) {
  clock.SetInterval(TimerId::Timer2, 1000);
  clock.Start(TimerId::Timer2);
  clock.Advance(600);
  clock.SetInterval(TimerId::Timer2, 100);  // due again 100 ms from now, not at 1000
  clock.Advance(250);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].first, 700);
  EXPECT_EQ(ticks[1].first, 800);

  // A stopped timer keeps its new interval for the next start and fires no more.
  clock.Stop(TimerId::Timer2);
  clock.SetInterval(TimerId::Timer2, 30);
  clock.Advance(1000);
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_FALSE(clock.Active(TimerId::Timer2));
}

TEST_F(VirtualClockTest, AHandlerMayStopOrStartTimers) {
  clock.SetTickHandler([this](TimerId id) {
    ticks.emplace_back(clock.Now(), id);
    if (id == TimerId::Timer1 && ticks.size() == 2) {
      clock.Stop(TimerId::Timer1);
      clock.Start(TimerId::Timer4);
    }
  });
  clock.SetInterval(TimerId::Timer1, 3);
  clock.Start(TimerId::Timer1);
  clock.Advance(1000);
  using T = TimerId;
  const std::vector<std::pair<std::int64_t, TimerId>> expected = {
      {3, T::Timer1},   {6, T::Timer1},   {106, T::Timer4}, {206, T::Timer4},
      {306, T::Timer4}, {406, T::Timer4}, {506, T::Timer4}, {606, T::Timer4},
      {706, T::Timer4}, {806, T::Timer4}, {906, T::Timer4}};
  EXPECT_EQ(ticks, expected);
}

// The clock's rules written plainly: the earliest due tick of the running
// timers fires, the first scheduled among equal ones.
class PlainClock {
 public:
  void Start(int id) {
    timers_[id].active = true;
    Schedule(id, now_ + timers_[id].interval);
  }
  void Stop(int id) { timers_[id].active = false; }
  void SetInterval(int id, int ms) {
    timers_[id].interval = std::max(ms, 1);
    if (timers_[id].active) Schedule(id, now_ + timers_[id].interval);
  }
  // The timer that fires next at or before `limit`, or -1 (the time then moves to `limit`).
  int Next(std::int64_t limit) {
    int next = -1;
    for (int i = 0; i < kTimerCount; ++i) {
      const Timer& t = timers_[i];
      if (!t.active || t.due > limit) continue;
      if (next < 0 || t.due < timers_[next].due ||
          (t.due == timers_[next].due && t.order < timers_[next].order))
        next = i;
    }
    if (next < 0) {
      now_ = std::max(now_, limit);
      return -1;
    }
    now_ = timers_[next].due;
    Schedule(next, now_ + timers_[next].interval);
    return next;
  }
  std::int64_t Now() const { return now_; }

 private:
  struct Timer {
    bool active = false;
    int interval = 0;
    std::int64_t due = 0;
    std::uint64_t order = 0;
  };
  void Schedule(int id, std::int64_t due) {
    timers_[id].due = due;
    timers_[id].order = order_++;
  }
  Timer timers_[kTimerCount] = {
      {false, 3, 0, 0}, {false, 1000, 0, 0}, {false, 3, 0, 0}, {false, 100, 0, 0}};
  std::int64_t now_ = 0;
  std::uint64_t order_ = 0;
};

// Handlers that start, stop and re-time timers at random, mostly leaving one
// running (as a fast program does) and sometimes several: both clocks fire
// the same ticks at the same times.
TEST(VirtualClockAgainstPlainRules, FiresTheSameTicksWhateverTheHandlersDo) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    VirtualClock clock;
    PlainClock plain;
    // One change of the timers, applied to both clocks alike.
    auto change = [&] {
      const int id = static_cast<int>(random() % kTimerCount);
      switch (random() % 8) {
        case 0:
        case 1:
          clock.Start(static_cast<TimerId>(id));
          plain.Start(id);
          break;
        case 2:
        case 3:
        case 4:
          clock.Stop(static_cast<TimerId>(id));
          plain.Stop(id);
          break;
        case 5: {
          const int ms = static_cast<int>(random() % 12) - 1;
          clock.SetInterval(static_cast<TimerId>(id), ms);
          plain.SetInterval(id, ms);
          break;
        }
        default:
          break;
      }
    };
    std::vector<std::pair<std::int64_t, int>> fired;
    clock.SetTickHandler([&](TimerId id) {
      fired.emplace_back(clock.Now(), static_cast<int>(id));
      if (random() % 3 == 0) change();
    });
    std::vector<std::pair<std::int64_t, int>> expected;
    for (int round = 0; round < 200; ++round) {
      change();
      const std::int64_t limit = clock.Now() + static_cast<std::int64_t>(random() % 40);
      for (;;) {
        // The plain clock's tick first; the handler's change then reaches both.
        const int id = plain.Next(limit);
        const bool any = clock.FireNext(limit);
        ASSERT_EQ(any, id >= 0) << "seed " << seed << " round " << round;
        ASSERT_EQ(clock.Now(), plain.Now()) << "seed " << seed << " round " << round;
        if (!any) break;
        expected.emplace_back(plain.Now(), id);
        ASSERT_EQ(fired, expected) << "seed " << seed << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace zx
