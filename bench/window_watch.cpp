// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a window program and prints the milliseconds from its start until its
// first top-level window is mapped, then, after a pause, its memory and the
// CPU time it took until then (user and system, all its threads):
//
//   window_watch SETTLE_MS PROGRAM [ARGS...]   ->  "MAP_MS RSS_KB PSS_KB CPU_MS"
//
// The CPU time counts the start-up's first paint too; unlike the time to the
// map it hardly changes with the machine's load.
//
// The X server reports the map (MapNotify on the root window), so every
// program is timed the same way without changing it.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Rss and Pss in kB from /proc/PID/smaps_rollup.
void Memory(pid_t pid, long* rss, long* pss) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  std::string unit;
  while (in >> key) {
    if (key == "Rss:" && in >> value >> unit)
      *rss = value;
    else if (key == "Pss:" && in >> value >> unit)
      *pss = value;
    else
      in.ignore(1 << 20, '\n');
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_watch SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int settle_ms = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_watch: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  alarm(20);  // a program that never maps a window ends the watch
  double mapped = -1;
  while (mapped < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
      mapped = Now();
  }
  usleep(static_cast<useconds_t>(settle_ms) * 1000);
  long rss = -1, pss = -1;
  Memory(pid, &rss, &pss);
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  std::printf("%.3f %ld %ld %.3f\n", mapped - start, rss, pss,
              ms(usage.ru_utime) + ms(usage.ru_stime));
  XCloseDisplay(display);
  return 0;
}
