#include "core/engine.h"

namespace zx {

Engine::Engine(Panel& panel, ProgramEditor& editor, Timers& timers, Settings settings)
    : panel_(panel), editor_(editor), timers_(timers), settings_(std::move(settings)) {
  // The code is compared with the lowered argument, so it is kept lowered too.
  settings_.AccessCode = ToLowerAscii(settings_.AccessCode);
}

void Engine::Restart() {
  // A newly created sheet: black, white brush, pen of width 1 at (0, 0).
  sheet_.SetBrush(0);
  sheet_.Fill();
  sheet_.SetBrush(kWhite);
  sheet_.SetPen(0, 1);
  sheet_.MoveTo({});
  sheet_.TakeChangedRect();
  state_ = {};
  status_ = {};
  position_ = {};
  variables_.fill(0);
  german_ui_ = true;
  direct_mode_ = false;
  professional_mode_ = false;
  english_keywords_ = {};
  german_keywords_ = {};
  lines_run_ = 0;
  loop_stack_.Clear();
  call_stack_.Clear();
  wait_counter_ = 0;
}

}  // namespace zx
