#include "engine.h"

namespace zx {

Engine::Engine(Panel& panel, ProgramEditor& editor, Timers& timers, Settings settings)
    : panel_(panel), editor_(editor), timers_(timers), settings_(std::move(settings)) {
  // The code is compared with the lowered argument, so it is kept lowered too.
  settings_.AccessCode = ToLowerAscii(settings_.AccessCode);
}

}  // namespace zx
