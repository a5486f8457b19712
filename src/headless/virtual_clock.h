// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timers in virtual time: due ticks fire in time order without waiting, so a
// run takes exactly the time the window's timers would give it, only faster.

#include <array>
#include <bit>
#include <cstdint>
#include <functional>

#include "core/ports.h"

namespace zx {

class VirtualClock : public Timers {
 public:
  using TickHandler = std::function<void(TimerId)>;
  // The same as a plain function and its argument: a run fires millions of
  // ticks, and this call is the cheaper one.
  using TickFunction = void (*)(void* context, TimerId id);

  VirtualClock();
  void SetTickHandler(TickHandler handler) {
    on_tick_ = std::move(handler);
    tick_ = nullptr;
  }
  void SetTickHandler(TickFunction tick, void* context) {
    on_tick_ = nullptr;
    tick_ = tick;
    context_ = context;
  }

  void Start(TimerId id) override;  // restarts a running timer, as QTimer does
  void Stop(TimerId id) override { active_ &= ~Bit(id); }
  bool Active(TimerId id) const override { return (active_ & Bit(id)) != 0; }
  void SetInterval(TimerId id, int ms) override;
  int Interval(TimerId id) const override { return At(id).interval; }

  std::int64_t Now() const { return now_; }
  // Fires the earliest due tick if it falls due at or before `limit`; returns
  // false (and moves the time to `limit`) when none does.
  bool FireNext(std::int64_t limit) {
    // Mostly one timer runs (the program clock between fast lines): it is
    // the next without comparing.
    const unsigned active = active_;
    if (active == 0 || (active & (active - 1)) != 0) return FireEarliest(limit);
    const auto index = static_cast<std::size_t>(std::countr_zero(active));
    Timer& timer = timers_[index];
    if (timer.due > limit) return PassTo(limit);
    Fire(timer, index);
    return true;
  }
  // Fires every tick due within the next `ms` milliseconds.
  void Advance(std::int64_t ms);

 private:
  struct Timer {
    int interval = 0;
    std::int64_t due = 0;
    std::uint64_t order = 0;  // among equal due times, the one scheduled first fires first
  };
  static unsigned Bit(TimerId id) { return 1u << static_cast<unsigned>(id); }
  Timer& At(TimerId id) { return timers_[static_cast<std::size_t>(id)]; }
  const Timer& At(TimerId id) const { return timers_[static_cast<std::size_t>(id)]; }
  void Schedule(Timer& timer, std::int64_t due) {
    timer.due = due;
    timer.order = next_order_++;
  }
  bool FireEarliest(std::int64_t limit);
  bool PassTo(std::int64_t limit) {
    if (limit > now_) now_ = limit;
    return false;
  }
  void Fire(Timer& timer, std::size_t index) {
    now_ = timer.due;
    Schedule(timer, timer.due + timer.interval);
    if (tick_)
      tick_(context_, static_cast<TimerId>(index));
    else if (on_tick_)
      on_tick_(static_cast<TimerId>(index));
  }

  std::array<Timer, kTimerCount> timers_;
  unsigned active_ = 0;  // a bit per running timer
  std::int64_t now_ = 0;
  std::uint64_t next_order_ = 0;
  TickFunction tick_ = nullptr;
  void* context_ = nullptr;
  TickHandler on_tick_;
};

}  // namespace zx
