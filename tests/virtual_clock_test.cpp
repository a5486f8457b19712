// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/virtual_clock.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zx
