// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's final state as one JSON object, as zeichnix-run prints it;
// here so that every face without a window can print the same.

#include <cstdint>
#include <string>

#include "headless/headless_machine.h"

namespace zx {

// `virtual_ms`: the virtual time the run took.
std::string Report(const HeadlessMachine& machine, std::int64_t virtual_ms);

}  // namespace zx
