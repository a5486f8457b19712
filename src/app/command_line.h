// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the desktop program: an optional program file to open,
// --help and --version. Qt's own options are taken out by QApplication first.

#include <string>
#include <vector>

namespace zx {

struct CommandLine {
  enum class Action { Start, Help, Version, Usage };
  Action action = Action::Start;
  std::string file;   // the program file to open at the start; empty for none
  std::string error;  // for Usage: what was wrong
};

inline constexpr const char* kZeichnixUsage =
    "usage: zeichnix [FILE.prg]\n"
    "       zeichnix --help | --version\n"
    "\n"
    "Starts Zeichnix, the simulator of a small numerically controlled drawing\n"
    "machine, and opens the program FILE.prg if one is given. Qt's own options\n"
    "(-platform, -style, ...) are understood as well.\n";

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The arguments without Qt's own options (those QApplication takes out, such
// as -platform NAME, -style=NAME, -reverse, -display HOST), so that ours can
// be checked before the application object looks for a display.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args);

}  // namespace zx
