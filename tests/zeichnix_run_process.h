// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs zeichnix-run as a separate process, as a learner's program would run,
// for the tests of the manuals and of the example programs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_command.h"

namespace zx_test {

namespace fs = std::filesystem;

inline const fs::path kSource = ZEICHNIX_SOURCE_DIR;

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
// just like an empty file.
inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The json field holds standard error as well, since RunZeichnix merges both streams.
struct RunResult {
  int status = -1;
  std::string json;
};

// A folder for one test, removed with the object. Create it only while a test runs, as its name
// comes from the current test.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have '/' in their names, which would make nested folders: "A/B" becomes
    // "A-B".
    std::replace(name.begin(), name.end(), '/', '-');
    path_ =
        fs::temp_directory_path() / ("zeichnix-content-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// An empty png path leaves out the --png option.
inline RunResult RunZeichnix(const fs::path& program, bool english, const fs::path& png) {
  std::string command = std::string(ZEICHNIX_RUN_PATH) + (english ? " --english" : "");
  if (!png.empty()) command += " --png " + Quoted(png);
  command += " " + Quoted(program) + " 2>&1";
  const CommandResult run = RunCommand(command);
  return {run.status, run.out};
}

// Status 0 alone is not enough, because a program with faulty lines also ends with it.
inline bool RanClean(const RunResult& run) {
  return run.status == 0 && run.json.find("\"errors\":[]") != std::string::npos &&
         run.json.find("\"messages\":[]") != std::string::npos;
}

// Not the opposite of RanClean: for a non-zero status both are false.
inline bool WasReported(const RunResult& run) {
  return run.status == 0 && (run.json.find("\"errors\":[]") == std::string::npos ||
                             run.json.find("\"messages\":[]") == std::string::npos);
}

}  // namespace zx_test
