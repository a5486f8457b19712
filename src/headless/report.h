// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's final state as one JSON object, as zeichnix-run prints it;
// here so that every face without a window can print the same.

#include <cstdint>
#include <optional>
#include <string>

#include "headless/headless_machine.h"

namespace zx {

// What a report tells beyond the machine's state, when asked.
struct ReportQuestions {
  // The pixel whose line the report names as "lineAt" (zeichnix-run --line-at).
  std::optional<Pixel> line_at;
};

// `virtual_ms`: the virtual time the run took. A run paused before a line
// adds "paused" and "nextLine".
std::string Report(const HeadlessMachine& machine, std::int64_t virtual_ms,
                   const ReportQuestions& questions = {});

}  // namespace zx
