// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zx {

// Sorts the arguments into one action, with a file or an error text, after a separate filter has
// dropped the options meant for Qt. The program chains the two before the application object
// exists, then parses once more what Qt has left. Both stop looking for options at "--". Neither
// touches the disk, so a file name is passed on unchecked.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_end = false;
  for (const std::string& arg : args) {
    // Returns at once, so help wins even over an error found in an earlier argument.
    if (!options_end && (arg == "--help" || arg == "-h"))
      return {CommandLine::Action::Help, {}, {}};
    if (!options_end && arg == "--version") return {CommandLine::Action::Version, {}, {}};
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg.size() > 1 && arg.front() == '-') {
      // Replacing the whole line also drops a file already taken. A lone "-" is too short to count
      // as an option and becomes the file.
      line = {CommandLine::Action::Usage, {}, "unknown option " + arg};
    } else if (!line.file.empty() && line.action == CommandLine::Action::Start) {
      line = {CommandLine::Action::Usage, {}, "more than one file"};
    } else if (line.action == CommandLine::Action::Start) {
      // Once the action is Usage, later plain arguments are ignored and the error stays.
      line.file = arg;
    }
  }
  return line;
}

std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args) {
  // QGuiApplication's, QApplication's and the X11 platform's options.
  static constexpr std::array<std::string_view, 14> kWithValue = {"-platform",
                                                                  "-platformpluginpath",
                                                                  "-platformtheme",
                                                                  "-plugin",
                                                                  "-qwindowgeometry",
                                                                  "-qwindowicon",
                                                                  "-qwindowtitle",
                                                                  "-session",
                                                                  "-display",
                                                                  "-geometry",
                                                                  "-name",
                                                                  "-style",
                                                                  "-stylesheet",
                                                                  "-title"};
  static constexpr std::array<std::string_view, 6> kFlags = {
      "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-testability"};
  std::vector<std::string> ours;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The mark itself is kept, since the parser needs it to take "-x" after it as a file.
    if (args[i] == "--") {
      ours.insert(ours.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    // Qt takes "--platform" as "-platform".
    std::string_view name = args[i];
    if (name.starts_with("--")) name.remove_prefix(1);
    const auto is = [name](std::string_view option) { return name == option; };
    // The "=" must follow directly: "-stylesheet=a" matches "-stylesheet" but not "-style".
    const auto joined = [name](std::string_view option) {
      return name.size() > option.size() && name.starts_with(option) && name[option.size()] == '=';
    };
    // Without a value after it, as in a final "-style", the option is kept and the parser reports
    // it as unknown.
    if (std::any_of(kWithValue.begin(), kWithValue.end(), is) && i + 1 < args.size()) {
      // Skips the value too, which would otherwise be taken for the file.
      ++i;
    } else if (std::none_of(kWithValue.begin(), kWithValue.end(), joined) &&
               std::none_of(kFlags.begin(), kFlags.end(), is) &&
               !name.starts_with("-qmljsdebugger=")) {
      ours.push_back(args[i]);
    }
  }
  return ours;
}

}  // namespace zx
