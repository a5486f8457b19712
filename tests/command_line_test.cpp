// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of zeichnix and zeichnix-run: help, version, usage and
// their exit statuses.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/licence.h"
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
  // One file a test: ctest runs the tests of this file side by side.
  const std::string err_file = testing::TempDir() + "command_line_err-" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() +
                               ".txt";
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

TEST(CommandLineTest, QtsOwnOptionsAreLeftToQt) {
  const struct {
    std::vector<std::string> args, ours;
  } cases[] = {
      {{"-platform", "offscreen", "a.prg"}, {"a.prg"}},
      {{"--platform", "xcb", "-style=Fusion", "-reverse", "a.prg"}, {"a.prg"}},
      {{"-display", ":1", "-geometry", "10x10", "--bogus"}, {"--bogus"}},
      {{"-qmljsdebugger=port:1", "-stylesheet", "s.qss", "-widgetcount"}, {}},
      {{"a.prg", "--", "-platform"}, {"a.prg", "--", "-platform"}},
      // A value that is missing is Qt's to report; ours see the option.
      {{"-platform"}, {"-platform"}},
      {{"-platformx", "-styles=x"}, {"-platformx", "-styles=x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutQtOptions(c.args), c.ours) << c.args.front();
}

TEST(CommandLineTest, BothProgramsAnswerHelpVersionAndUsage) {
  // Help and version need no display: none is offered here.
  const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  const std::string offscreen = "env QT_QPA_PLATFORM=offscreen ";
  const struct {
    std::string command;
    int status;
    std::string out;  // the start of standard output
    bool usage_on_error;
  } cases[] = {
      {no_display + ZEICHNIX_PATH " --help", 0, "usage: zeichnix [FILE.prg]\n", false},
      {no_display + ZEICHNIX_PATH " --version", 0,
       "zeichnix " ZEICHNIX_VERSION "\n" + std::string(kLicenceNotice), false},
      {no_display + ZEICHNIX_PATH " --bogus", 2, "", true},
      {no_display + ZEICHNIX_PATH " a.prg b.prg", 2, "", true},
      {no_display + ZEICHNIX_PATH " -platform offscreen a.prg -x", 2, "", true},
      {offscreen + ZEICHNIX_PATH " --bogus", 2, "", true},
      {ZEICHNIX_RUN_PATH " --help", 0, "usage: zeichnix-run", false},
      {ZEICHNIX_RUN_PATH " --version", 0,
       "zeichnix-run " ZEICHNIX_VERSION "\n" + std::string(kLicenceNotice), false},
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

// Both programs read their settings through the one reader: a settings file
// that cannot be read is skipped with the same warning by each, and the
// window gives it before it looks for a display.
TEST(CommandLineTest, BothProgramsSkipAnUnreadableSettingsFileWithAWarning) {
  namespace fs = std::filesystem;
  const std::string config = testing::TempDir() + "unreadable-settings";
  const std::string file = config + "/Zeichnix/Zeichnix.conf";
  const std::string env =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME=" + config + " ";
  const std::string program = testing::TempDir() + "settings-program.prg";
  std::ofstream(program) << "profi kwz";
  const struct {
    std::function<void()> make;
    std::string why;
  } cases[] = {
      {[&] { fs::create_directories(file); }, "Is a directory"},
      // Neither waits for a FIFO's writer nor reads /dev/zero without end.
      {[&] { ::mkfifo(file.c_str(), 0600); }, "its data did not end in time"},
      {[&] { fs::create_symlink("/dev/zero", file); },
       "more than 65536 bytes (64 KiB), the most a settings file may hold"},
  };
  for (const auto& c : cases) {
    fs::create_directories(config + "/Zeichnix");
    c.make();
    for (const std::string binary : {ZEICHNIX_PATH, ZEICHNIX_RUN_PATH}) {
      const Outcome run = RunCommand(env + binary + " " + program);
      const std::string name = fs::path(binary).filename().string();
      EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                name + ": settings file " + file + " skipped: " + c.why + "\n")
          << run.err;
    }
    fs::remove_all(config);
  }
  fs::remove(program);
}

}  // namespace
}  // namespace zx
