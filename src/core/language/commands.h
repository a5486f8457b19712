// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command table: one row per command with its German and English keyword,
// the shape of its arguments and its handler. Dispatch, the argument count
// check and the keyword lists that "eng" and "deu" translate with all come
// from it; a new command is a row and a handler in commands.cpp.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "core/language/parse.h"

namespace zx {

class Session;

// How many arguments a command takes: the first `required` must be there and
// none beyond the first `most`. Anything else makes the line faulty; the
// handler still runs.
struct ArgumentShape {
  int required = 0;
  int most = 4;
  bool Fits(const ParsedLine& p) const;
};

using CommandHandler = void (*)(Session&, const ParsedLine&);

// The values an argument may take; both ends included.
struct ValueRange {
  std::int32_t low = std::numeric_limits<std::int32_t>::min();
  std::int32_t high = std::numeric_limits<std::int32_t>::max();
  constexpr bool Holds(std::int32_t value) const { return value >= low && value <= high; }
};

// What the reasons for a faulty line and the hints tell of a command: how
// a right line looks, what the command reads and which values it checks.
struct CommandForm {
  std::string_view example;  // the arguments of a right line: "100" for "vw 100"
  int reads = 0;             // how many arguments the command looks at
  int checked = 0;           // how many of the first arguments must lie in `range`
  ValueRange range;
  bool words = false;        // its arguments are words (a name, "l" or "r"), not numbers
  bool bare_means = false;   // written without an argument it means something of its own
  bool finds_label = false;  // faulty, too, when no line holds its label
};

struct Command {
  std::string_view german;
  std::string_view english;
  ArgumentShape shape;
  CommandHandler handler;
  CommandForm form;
  // Part of the keyword lists that "eng" and "deu" translate a program with.
  bool translated = true;
};

// Every command, in the order of the keyword lists.
std::span<const Command> Commands();
// The command whose German or English keyword is `word` (lower case), or null.
const Command* FindCommand(std::string_view word);

// The keywords of the translated commands, blank-separated and aligned: a
// keyword's partner stands at the same place in the other list. The label
// mark "+" leads both.
std::string_view GermanKeywordList();
std::string_view EnglishKeywordList();

}  // namespace zx
