// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reasons for faulty lines and hints about silent mistakes, told from the
// command table: what a command takes, reads and checks. They explain what
// a run already did and never change it.

#include <optional>
#include <string>
#include <string_view>

#include "core/language/commands.h"
#include "core/language/parse.h"
#include "core/ports.h"
#include "core/session/machine_texts.h"

namespace zx {

// Why the evaluated line `p` (its values read, variables included) was
// reported. The note's line is left at 0.
LineNote ExplainFaultyLine(const ParsedLine& p, bool german);
// Why a loop or call error stopped the run: `message` is the one it showed.
LineNote ExplainFlowStop(MachineText message, bool german);

// Whether the line's text alone may earn a hint; cheap, so a run can ask it
// of every line it decodes.
bool MayHint(const ParsedLine& p);
// A hint for a line that ran without a report, or none.
std::optional<LineNote> HintFor(const ParsedLine& p, bool german);

// What can be told of a line without running it: an unknown word or an
// argument count that no value can mend. None for a line that may run well.
std::optional<LineNote> CheckWithoutRunning(std::string_view line, bool german);

// What a command does, in a word or two: "vorwärts", "forward".
std::string_view CommandMeaning(const Command& command, bool german);

// The number of single-character insertions, deletions, substitutions and
// swaps of neighbours that turn `a` into `b`.
int EditDistance(std::string_view a, std::string_view b);

}  // namespace zx
