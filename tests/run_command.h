// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a shell command line and keeps what it writes to standard output,
// for the tests that run the programs as a user would.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zx_test {

struct CommandResult {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string out;
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int raw = ::pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace zx_test
