// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ports/qt_timers.h"

#include <algorithm>

namespace zx::ui {

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

}  // namespace

QtTimers::QtTimers() {
  clock_.start();
  // The intervals the window's timers are created with.
  constexpr std::array<int, kTimerCount> kInitialMs = {3, 1000, 3, 100};
  for (int i = 0; i < kTimerCount; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    slot.timer.setTimerType(Qt::PreciseTimer);
    slot.interval = kInitialMs[static_cast<std::size_t>(i)];
    slot.timer.setInterval(slot.interval);
    const auto id = static_cast<TimerId>(i);
    QObject::connect(&slot.timer, &QTimer::timeout, [this, id] { OnTimeout(id); });
  }
}

void QtTimers::Restart(Slot& slot) {
  // The due time is taken before QTimer takes its own, so it never lies
  // after the timeout that QTimer delivers.
  slot.pacer.Restart(clock_.nsecsElapsed(), std::int64_t{slot.interval} * kNsPerMs);
  ++slot.generation;
  slot.timer.start(slot.interval);
}

void QtTimers::Start(TimerId id) {
  Restart(At(id));
}

void QtTimers::Stop(TimerId id) {
  Slot& slot = At(id);
  slot.timer.stop();
  ++slot.generation;
}

bool QtTimers::Active(TimerId id) const {
  return At(id).timer.isActive();
}

void QtTimers::SetInterval(TimerId id, int ms) {
  Slot& slot = At(id);
  slot.interval = std::max(ms, 1);
  // As with QTimer::setInterval, a running timer starts over.
  if (slot.timer.isActive())
    Restart(slot);
  else
    slot.timer.setInterval(slot.interval);
}

int QtTimers::Interval(TimerId id) const {
  return At(id).interval;
}

void QtTimers::OnTimeout(TimerId id) {
  Slot& slot = At(id);
  const std::uint64_t generation = slot.generation;
  for (int delivered = 0; delivered < kMaxTicksPerWakeup; ++delivered) {
    if (!slot.pacer.TakeTick(clock_.nsecsElapsed())) return;
    ++slot.delivered;
    if (on_tick_) on_tick_(id);
    // The handler may have stopped or restarted this timer.
    if (slot.generation != generation || !slot.timer.isActive()) return;
  }
}

}  // namespace zx::ui
