// The command lines of zeichnix and zeichnix-run: help, version, usage and
// their exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "run_command.h"

namespace zx {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, ReadsOneFileHelpVersionAndFaults) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string file;
  } cases[] = {
      {{}, Action::Start, ""},
      {{"haus.prg"}, Action::Start, "haus.prg"},
      {{"--", "-minus.prg"}, Action::Start, "-minus.prg"},
      {{"-"}, Action::Start, "-"},
      {{"--help"}, Action::Help, ""},
      {{"x.prg", "-h"}, Action::Help, ""},
      {{"--bogus", "--help"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--", "--help"}, Action::Start, "--help"},
      {{"--bogus"}, Action::Usage, ""},
      {{"-x", "a.prg"}, Action::Usage, ""},
      {{"a.prg", "b.prg"}, Action::Usage, ""},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string shown = c.args.empty() ? "(none)" : c.args.front() + " ...";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.file, c.file) << shown;
    EXPECT_EQ(line.error.empty(), c.action != Action::Usage) << shown;
  }
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line; standard output and error kept apart.
Outcome RunCommand(const std::string& command) {
  const std::string err_file = testing::TempDir() + "command_line_err.txt";
  const zx_test::CommandResult result = zx_test::RunCommand(command + " 2>" + err_file);
  Outcome run{result.status, result.out, {}};
  char buffer[4096];
  std::size_t n;
  if (FILE* err = std::fopen(err_file.c_str(), "r")) {
    while ((n = std::fread(buffer, 1, sizeof buffer, err)) > 0) run.err.append(buffer, n);
    std::fclose(err);
  }
  return run;
}

TEST(CommandLineTest, BothProgramsAnswerHelpVersionAndUsage) {
  // Help and version need no display: none is offered here.
  const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
  const std::string offscreen = "env QT_QPA_PLATFORM=offscreen ";
  const struct {
    std::string command;
    int status;
    std::string out;  // the start of standard output
    bool usage_on_error;
  } cases[] = {
      {no_display + ZEICHNIX_PATH " --help", 0, "usage: zeichnix [FILE.prg]\n", false},
      {no_display + ZEICHNIX_PATH " --version", 0, "zeichnix " ZEICHNIX_VERSION "\n", false},
      {offscreen + ZEICHNIX_PATH " --bogus", 2, "", true},
      {offscreen + ZEICHNIX_PATH " a.prg b.prg", 2, "", true},
      {ZEICHNIX_RUN_PATH " --help", 0, "usage: zeichnix-run", false},
      {ZEICHNIX_RUN_PATH " --version", 0, "zeichnix-run " ZEICHNIX_VERSION "\n", false},
      {ZEICHNIX_RUN_PATH " --bogus", 2, "", true},
  };
  for (const auto& c : cases) {
    const Outcome run = RunCommand(c.command);
    EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.command;
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "") << c.command;
    }
    EXPECT_EQ(run.err.find("usage: ") != std::string::npos, c.usage_on_error) << c.command << "\n"
                                                                              << run.err;
  }
}

}  // namespace
}  // namespace zx
