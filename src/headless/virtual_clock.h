// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timers in virtual time: due ticks fire in time order without waiting, so a
// run takes exactly the time the window's timers would give it, only faster.

#include <array>
#include <cstdint>
#include <functional>

#include "core/ports.h"

namespace zx {

class VirtualClock : public Timers {
 public:
  using TickHandler = std::function<void(TimerId)>;

  VirtualClock();
  void SetTickHandler(TickHandler handler) { on_tick_ = std::move(handler); }

  void Start(TimerId id) override;  // restarts a running timer, as QTimer does
  void Stop(TimerId id) override;
  bool Active(TimerId id) const override { return At(id).active; }
  void SetInterval(TimerId id, int ms) override;
  int Interval(TimerId id) const override { return At(id).interval; }

  std::int64_t Now() const { return now_; }
  // Fires the earliest due tick if it falls due at or before `limit`; returns
  // false (and moves the time to `limit`) when none does.
  bool FireNext(std::int64_t limit);
  // Fires every tick due within the next `ms` milliseconds.
  void Advance(std::int64_t ms);

 private:
  struct Timer {
    bool active = false;
    int interval = 0;
    std::int64_t due = 0;
    std::uint64_t order = 0;  // among equal due times, the one scheduled first fires first
  };
  Timer& At(TimerId id) { return timers_[static_cast<std::size_t>(id)]; }
  const Timer& At(TimerId id) const { return timers_[static_cast<std::size_t>(id)]; }
  void Schedule(Timer& timer, std::int64_t due);

  std::array<Timer, kTimerCount> timers_;
  std::int64_t now_ = 0;
  std::uint64_t next_order_ = 0;
  TickHandler on_tick_;
};

}  // namespace zx
