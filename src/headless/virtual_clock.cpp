// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/virtual_clock.h"

namespace zx {

// Sets when each timer is due and picks the next tick when FireNext cannot take its single-timer
// shortcut. No timer runs until Start sets its bit in active_.
VirtualClock::VirtualClock() {
  // The intervals the window's timers are created with.
  At(TimerId::Timer1).interval = 3;
  At(TimerId::Timer2).interval = 1000;
  At(TimerId::Timer3).interval = 3;
  At(TimerId::Timer4).interval = 100;
}

void VirtualClock::Start(TimerId id) {
  Timer& timer = At(id);
  active_ |= Bit(id);
  Schedule(timer, now_ + timer.interval);
}

void VirtualClock::SetInterval(TimerId id, int ms) {
  Timer& timer = At(id);
  // At least 1 ms, since a tick rescheduled at its own due time would keep Advance from ever
  // reaching its limit.
  timer.interval = ms < 1 ? 1 : ms;
  // A running timer begins its wait anew from now.
  if (Active(id)) Schedule(timer, now_ + timer.interval);
}

bool VirtualClock::FireEarliest(std::int64_t limit) {
  Timer* next = nullptr;
  std::size_t next_index = 0;
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    Timer& timer = timers_[i];
    if (!(active_ & (1u << i)) || timer.due > limit) continue;
    // Two 3 ms timers started at 0 are both due at 3; the one started first has the lower order
    // and fires first.
    if (!next || timer.due < next->due || (timer.due == next->due && timer.order < next->order)) {
      next = &timer;
      next_index = i;
    }
  }
  if (!next) return PassTo(limit);
  Fire(*next, next_index);
  return true;
}

void VirtualClock::Advance(std::int64_t ms) {
  // Fixed before the loop, because each tick moves now_.
  const std::int64_t limit = now_ + ms;
  while (FireNext(limit)) {
  }
}

}  // namespace zx
