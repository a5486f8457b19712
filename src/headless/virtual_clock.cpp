// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/virtual_clock.h"

namespace zx {

VirtualClock::VirtualClock() {
  // The intervals the window's timers are created with.
  At(TimerId::Timer1).interval = 3;
  At(TimerId::Timer2).interval = 1000;
  At(TimerId::Timer3).interval = 3;
  At(TimerId::Timer4).interval = 100;
}

void VirtualClock::Schedule(Timer& timer, std::int64_t due) {
  timer.due = due;
  timer.order = next_order_++;
}

void VirtualClock::Start(TimerId id) {
  Timer& timer = At(id);
  timer.active = true;
  Schedule(timer, now_ + timer.interval);
}

void VirtualClock::Stop(TimerId id) {
  At(id).active = false;
}

void VirtualClock::SetInterval(TimerId id, int ms) {
  Timer& timer = At(id);
  timer.interval = ms < 1 ? 1 : ms;
  if (timer.active) Schedule(timer, now_ + timer.interval);
}

bool VirtualClock::FireNext(std::int64_t limit) {
  Timer* next = nullptr;
  std::size_t next_index = 0;
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    Timer& timer = timers_[i];
    if (!timer.active || timer.due > limit) continue;
    if (!next || timer.due < next->due || (timer.due == next->due && timer.order < next->order)) {
      next = &timer;
      next_index = i;
    }
  }
  if (!next) {
    if (limit > now_) now_ = limit;
    return false;
  }
  now_ = next->due;
  Schedule(*next, next->due + next->interval);
  if (on_tick_) on_tick_(static_cast<TimerId>(next_index));
  return true;
}

void VirtualClock::Advance(std::int64_t ms) {
  const std::int64_t limit = now_ + ms;
  while (FireNext(limit)) {
  }
}

}  // namespace zx
