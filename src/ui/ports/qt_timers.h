// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four timers of the window over QTimer. A precise 1 ms QTimer falls
// behind by a fifth or more, so each wake-up also delivers the ticks that
// fell due since the last one, keeping the asked pace on average.

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

#include "core/ports.h"

namespace zx::ui {

// When the ticks of one timer fall due, in nanoseconds of a steady clock.
class TickPacer {
 public:
  // A backlog older than this is dropped, so a window that was busy or
  // suspended does not race through the ticks it missed.
  static constexpr std::int64_t kMaxBacklogNs = 100'000'000;

  void Restart(std::int64_t now, std::int64_t interval) {
    interval_ = interval;
    next_due_ = now + interval;
  }
  // Whether a tick is due at `now`; if so it is taken and the next one
  // scheduled an interval later.
  bool TakeTick(std::int64_t now) {
    if (next_due_ > now) return false;
    if (now - next_due_ > kMaxBacklogNs) next_due_ = now;
    next_due_ += interval_;
    return true;
  }
  std::int64_t NextDue() const { return next_due_; }

 private:
  std::int64_t interval_ = 1;
  std::int64_t next_due_ = 0;
};

class QtTimers : public Timers {
 public:
  using TickHandler = std::function<void(TimerId)>;

  // At most this many ticks of one timer per wake-up, so the event loop
  // gets its turn between them.
  static constexpr int kMaxTicksPerWakeup = 8;

  QtTimers();
  void SetTickHandler(TickHandler handler) { on_tick_ = std::move(handler); }

  void Start(TimerId id) override;
  void Stop(TimerId id) override;
  bool Active(TimerId id) const override;
  void SetInterval(TimerId id, int ms) override;
  int Interval(TimerId id) const override;

  // Ticks delivered since construction, per timer (for measurements).
  std::int64_t Delivered(TimerId id) const { return At(id).delivered; }

 private:
  struct Slot {
    QTimer timer;
    int interval = 0;
    TickPacer pacer;
    std::uint64_t generation = 0;  // changes on every start and stop
    std::int64_t delivered = 0;
  };
  Slot& At(TimerId id) { return slots_[static_cast<std::size_t>(id)]; }
  const Slot& At(TimerId id) const { return slots_[static_cast<std::size_t>(id)]; }
  void Restart(Slot& slot);
  void OnTimeout(TimerId id);

  std::array<Slot, kTimerCount> slots_;
  QElapsedTimer clock_;
  TickHandler on_tick_;
};

}  // namespace zx::ui
