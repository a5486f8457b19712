#include "app/command_line.h"

namespace zx {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_end = false;
  for (const std::string& arg : args) {
    if (!options_end && (arg == "--help" || arg == "-h"))
      return {CommandLine::Action::Help, {}, {}};
    if (!options_end && arg == "--version") return {CommandLine::Action::Version, {}, {}};
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg.size() > 1 && arg.front() == '-') {
      line = {CommandLine::Action::Usage, {}, "unknown option " + arg};
    } else if (!line.file.empty() && line.action == CommandLine::Action::Start) {
      line = {CommandLine::Action::Usage, {}, "more than one file"};
    } else if (line.action == CommandLine::Action::Start) {
      line.file = arg;
    }
  }
  return line;
}

bool AsksForHelpOrVersion(const std::vector<std::string>& args, CommandLine& result) {
  result = ParseCommandLine(args);
  return result.action == CommandLine::Action::Help ||
         result.action == CommandLine::Action::Version;
}

}  // namespace zx
