// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the real window, not asserted anywhere:
//   ui_measure timing  - an animated "vw 300" from Enter until Ready, at vz 3
//                        and vz 1, under the window's own QTimers;
//   ui_measure memory  - resident memory after start-up and after a program
//                        that takes ten minutes of machine time, run in the
//                        window on the virtual clock;
//   ui_measure open    - a program file of 500,000 lines (10 MB) opened with
//                        B_Laden, from the dialog's OK until the editor has
//                        painted the text and the window takes input again,
//                        and saved again with B_Speichern.
//   ui_measure pace LINES [COUNT] - the program clock at bt 1 (10 ms) under
//                        the window's own QTimers: COUNT lines run at the top,
//                        the middle and the bottom of a LINES-line program;
//   ui_measure whole LINES - a whole LINES-line program at bt 1;
//   ui_measure typing LINES - one typed letter at the top, the middle and the
//                        bottom of a LINES-line program, painting included,
//                        and the key that leaves a line just typed in, which
//                        checks and marks the line;
//   ui_measure start LINES - a click on Start, painting included;
//   ui_measure procedure LINES [CALLS] - ticks that call a procedure whose
//                        label stands below LINES lines, at bt 1;
//   ui_measure position LINES - the editor port's LineStart and Select of the
//                        last line of a LINES-line text.
// Hostile files, each with the longest stall of the event loop (the worst
// wait of a click), the idle CPU share over 3 s afterwards and the peak RSS:
//   ui_measure longline BYTES - a one-line program of BYTES bytes opened with
//                        B_Laden, saved again (compared with the file), then
//                        run with B_Start to its end;
//   ui_measure help PARAGRAPHS|FOLDER - B_Hilfe with a help file of
//                        PARAGRAPHS paragraphs of ever other font sizes, or
//                        with the help files in FOLDER (help/ of the sources);
//   ui_measure lines LINES - a program file of LINES lines of "vw 1" opened
//                        with B_Laden.

#include <sys/resource.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless/virtual_clock.h"
#include "ui/desktop/file_dialogs.h"
#include "ui/ports/qt_editor.h"
#include "ui/ports/qt_timers.h"
#include "ui/widgets/direct_entry.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/two_line_button.h"
#include "ui/window/main_window.h"

namespace {

using zx::TimerId;
using zx::ui::MainWindow;

// VmRSS and VmHWM of this process in kB.
std::pair<long, long> Memory() {
  std::ifstream status("/proc/self/status");
  long rss = 0, peak = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::stol(line.substr(6));
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
  }
  return {rss, peak};
}

void Enter(MainWindow& window, const char* line) {
  auto* entry = window.findChild<zx::ui::DirectEntry*>("E_Direktmode");
  entry->selectAll();
  QTest::keyClicks(entry, line);
  QTest::keyClick(entry, Qt::Key_Return);
}

void WaitUntilReady(MainWindow& window) {
  while (!window.session().Ready()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int Timing(int runs) {
  MainWindow window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::mouseClick(window.findChild<QRadioButton*>("RB_D"), Qt::LeftButton);
  Enter(window, "we");
  for (const int pace : {3, 1}) {
    Enter(window, pace == 3 ? "vz 3" : "vz 1");
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      const std::int64_t before = window.qtTimers()->Delivered(TimerId::Timer1);
      QElapsedTimer clock;
      clock.start();
      Enter(window, i % 2 ? "vw -300" : "vw 300");
      WaitUntilReady(window);
      ms.push_back(clock.nsecsElapsed() / 1e6);
      if (window.qtTimers()->Delivered(TimerId::Timer1) - before != 300)
        std::printf("  (run %d took %lld ticks)\n", i,
                    static_cast<long long>(window.qtTimers()->Delivered(TimerId::Timer1) - before));
    }
    std::sort(ms.begin(), ms.end());
    const double ideal = 300.0 * pace;
    double sum = 0;
    for (double m : ms) sum += m;
    const double mean = sum / runs;
    std::printf(
        "vw 300 at vz %d: mean %.1f ms, min %.1f, median %.1f, max %.1f (ideal %.0f ms) "
        "ratio %.3f\n",
        pace, mean, ms.front(), ms[ms.size() / 2], ms.back(), ideal, mean / ideal);
  }
  return 0;
}

int MemoryUse() {
  zx::VirtualClock clock;
  zx::ui::WindowOptions options;
  options.timers = &clock;
  MainWindow window(options);
  clock.SetTickHandler([&](TimerId id) { window.OnTimer(id); });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const auto [rss0, peak0] = Memory();
  std::printf("after start-up: RSS %ld kB, peak %ld kB\n", rss0, peak0);

  // A star drawn over and over: 1,700 passes of a 300-step move and a turn
  // at vz 1 with the shortest cycle time, about ten minutes of machine time.
  auto* editor = window.findChild<zx::ui::ProgramEdit*>("RE_Programm");
  editor->setPlainText(
      "vz 1\nbt 1\nwe\nwh 1700\n  vw 300\n  dr 144\n  wf v_1 100 200\n  vu 1 1\n---\n");
  QTest::mouseClick(window.findChild<QPushButton*>("B_Start"), Qt::LeftButton);
  std::int64_t next_events = 0;
  while (clock.Active(TimerId::Timer2)) {
    if (!clock.FireNext(clock.Now() + 60'000)) break;
    if (clock.Now() >= next_events) {  // let the window paint about every 20 ms of machine time
      QCoreApplication::processEvents();
      next_events = clock.Now() + 20;
    }
  }
  const auto [rss1, peak1] = Memory();
  std::printf("after %.1f min of machine time (%lld lines): RSS %ld kB, peak %ld kB\n",
              clock.Now() / 60000.0, static_cast<long long>(window.session().LinesRun()), rss1,
              peak1);
  return 0;
}

// Dialogs that choose at once and start the stopwatch at their OK.
class StopwatchDialogs : public zx::ui::FileDialogs {
 public:
  QString ChooseFileToOpen(QWidget*, const QString&, const QString&, const QStringList&) override {
    watch.start();
    return open;
  }
  QString ChooseFileToSave(QWidget*, const QString&) override {
    watch.start();
    return save;
  }
  QString open, save;
  QElapsedTimer watch;
};

int OpenTiming(int runs) {
  QTemporaryDir folder;
  StopwatchDialogs dialogs;
  dialogs.open = folder.filePath("gross.prg");
  dialogs.save = folder.filePath("kopie.prg");
  {
    // 500,000 lines of 18 characters and CR LF: 10,000,000 bytes.
    std::string bytes;
    bytes.reserve(10'000'000);
    char line[32];
    for (int i = 0; i < 500'000; ++i) {
      std::snprintf(line, sizeof line, "vw %3d # Nr %06d\r\n", i % 1000, i);
      bytes += line;
    }
    QFile file(dialogs.open);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    std::printf("file: %zu bytes, 500000 lines\n", bytes.size());
  }
  zx::VirtualClock clock;
  zx::ui::WindowOptions options;
  options.timers = &clock;
  options.desktop.dialogs = &dialogs;
  MainWindow window(options);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  auto* editor = window.findChild<zx::ui::ProgramEdit*>("RE_Programm");
  for (int i = 0; i < runs; ++i) {
    editor->document()->setPlainText(QStringLiteral("we"));
    QCoreApplication::processEvents();
    window.B_LadenClick();
    const double filled = dialogs.watch.nsecsElapsed() / 1e6;
    editor->viewport()->repaint();
    const double painted = dialogs.watch.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    const double idle = dialogs.watch.nsecsElapsed() / 1e6;
    std::printf(
        "open: text in the editor %.0f ms, painted %.0f ms, events done %.0f ms (%d blocks)\n",
        filled, painted, idle, editor->document()->blockCount());
    window.B_SpeichernClick();
    std::printf("save: %.0f ms (%lld bytes)\n", dialogs.watch.nsecsElapsed() / 1e6,
                static_cast<long long>(QFile(dialogs.save).size()));
  }
  return 0;
}

// Median, mean and maximum of a sample, in milliseconds.
struct Summary {
  double median = 0, mean = 0, max = 0;
};
Summary Summarize(std::vector<double> ms) {
  Summary s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  s.median = ms[ms.size() / 2];
  s.mean = sum / static_cast<double>(ms.size());
  s.max = ms.back();
  return s;
}

QString Lines(int count, const char* text) {
  QString lines;
  for (int i = 0; i < count; ++i) lines += QLatin1String(text) + u'\n';
  return lines;
}

// Lets the window paint whatever is pending.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A shown window with its own timers, whose Timer2 ticks are timed.
class TimedWindow {
 public:
  TimedWindow() {
    window.show();
    window.qtTimers()->SetTickHandler([this](TimerId id) {
      QElapsedTimer busy;
      busy.start();
      window.OnTimer(id);
      if (id == TimerId::Timer2 && on_clock_tick) on_clock_tick(busy.nsecsElapsed() / 1e6);
    });
  }
  bool Exposed() { return QTest::qWaitForWindowExposed(&window); }
  zx::ui::ProgramEdit* Editor() { return window.findChild<zx::ui::ProgramEdit*>("RE_Programm"); }
  void SetProgram(const QString& text) {
    Editor()->setPlainText(text);
    Settle();
  }
  void Start() { QTest::mouseClick(window.findChild<QPushButton*>("B_Start"), Qt::LeftButton); }
  bool Running() { return window.qtTimers()->Active(TimerId::Timer2); }
  void RunToEnd() {
    while (Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  MainWindow window;
  // Called after each program-clock tick with the time the tick took.
  std::function<void(double busy_ms)> on_clock_tick;
};

// COUNT lines of "vu 1 1" run at bt 1, placed at the top, the middle or the
// bottom of a LINES-line program; a procedure call reaches the lower ones.
int Pace(int lines, int count) {
  TimedWindow t;
  if (!t.Exposed()) return 1;
  std::printf("pace at bt 1 (10 ms), %d lines run of a %d-line program:\n", count, lines);
  for (const char* where : {"top", "middle", "bottom"}) {
    const std::string w = where;
    int first = 0;  // the number of the first timed line
    QString program = QStringLiteral("bt 1\n");
    if (w == "top") {
      first = 2;
      program += Lines(count, "vu 1 1") + u'\n' + Lines(lines - count - 2, "vu 1 1");
    } else {
      const int above = w == "middle" ? lines / 2 : lines - count - 5;
      first = 3 + above + 2;
      program += QStringLiteral("pr m\n\n") + Lines(above, "vu 1 1") + QStringLiteral("+ m\n") +
                 Lines(count, "vu 1 1") + QStringLiteral("+++\n") +
                 Lines(lines - count - above - 5, "vu 1 1");
    }
    t.SetProgram(program);
    std::vector<double> busy;
    QElapsedTimer clock;
    double first_at = 0, last_at = 0, longest_gap = 0;
    std::size_t longest_at = 0;
    clock.start();
    t.on_clock_tick = [&](double ms) {
      const int line = t.window.session().Position().CurrentLine;
      if (line < first || line >= first + count) return;
      const double now = clock.nsecsElapsed() / 1e6;
      if (busy.empty()) first_at = now;
      if (!busy.empty() && now - last_at > longest_gap) {
        longest_gap = now - last_at;
        longest_at = busy.size();
      }
      last_at = now;
      busy.push_back(ms);
    };
    t.Start();
    t.RunToEnd();
    t.on_clock_tick = nullptr;
    const Summary b = Summarize(busy);
    const double period = busy.size() > 1 ? (last_at - first_at) / (busy.size() - 1) : 0;
    std::printf(
        "  %-6s: %.2f ms per line (ratio %.3f); the tick itself: median %.3f ms, mean %.3f, "
        "max %.3f; longest gap between ticks %.1f ms (before line %zu of them)\n",
        where, period, period / 10.0, b.median, b.mean, b.max, longest_gap, longest_at + 1);
    std::fflush(stdout);
  }
  return 0;
}

// A whole program of LINES lines of "vu 1 1" at bt 1, from its second line
// to its end.
int Whole(int lines) {
  TimedWindow t;
  if (!t.Exposed()) return 1;
  t.SetProgram(QStringLiteral("bt 1\n") + Lines(lines - 1, "vu 1 1"));
  QElapsedTimer clock;
  double first_at = -1, last_at = 0;
  std::vector<double> busy;
  t.on_clock_tick = [&](double ms) {
    const double now = clock.nsecsElapsed() / 1e6;
    if (first_at < 0) first_at = now;  // "bt 1" has set the clock
    last_at = now;
    busy.push_back(ms);
  };
  clock.start();
  t.Start();
  t.RunToEnd();
  const Summary b = Summarize(busy);
  std::printf(
      "the whole %d-line program at bt 1: %.1f s for %zu ticks (ideal %.1f s), %.2f ms per "
      "line; the tick itself: median %.3f ms, max %.3f\n",
      lines, (last_at - first_at) / 1e3, busy.size(), (busy.size() - 1) / 100.0,
      (last_at - first_at) / static_cast<double>(busy.size() - 1), b.median, b.max);
  return 0;
}

// One typed letter with its painting, at three places of a long program.
int Typing(int lines) {
  TimedWindow t;
  if (!t.Exposed()) return 1;
  zx::ui::ProgramEdit* editor = t.Editor();
  t.SetProgram(Lines(lines, "vu 1 1"));
  editor->setFocus();
  std::printf("typing a letter in a %d-line program (painting included):\n", lines);
  for (const auto& [where, line] :
       {std::pair{"top", 0}, std::pair{"middle", lines / 2}, std::pair{"bottom", lines - 1}}) {
    QTextCursor cursor(editor->document()->findBlockByNumber(line));
    editor->setTextCursor(cursor);
    Settle();
    std::vector<double> ms;
    for (int i = 0; i < 41; ++i) {
      QElapsedTimer clock;
      clock.start();
      QTest::keyClick(editor, i % 2 ? Qt::Key_Backspace : Qt::Key_X);
      Settle();
      ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    const Summary s = Summarize(ms);
    std::printf("  %-6s: median %.3f ms, mean %.3f, max %.3f\n", where, s.median, s.mean, s.max);
  }
  // Leaving a line just typed in checks it: each line gets a wrong word and
  // the key Down is timed, with the line's new mark painted.
  std::printf("leaving a line just typed in (checked and marked, painting included):\n");
  for (const auto& [where, line] :
       {std::pair{"top", 0}, std::pair{"middle", lines / 2}, std::pair{"bottom", lines - 42}}) {
    QTextCursor cursor(editor->document()->findBlockByNumber(line));
    editor->setTextCursor(cursor);
    Settle();
    std::vector<double> ms;
    for (int i = 0; i < 41; ++i) {
      QTest::keyClick(editor, Qt::Key_X);
      Settle();
      QElapsedTimer clock;
      clock.start();
      QTest::keyClick(editor, Qt::Key_Down);
      Settle();
      ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    const Summary s = Summarize(ms);
    std::printf("  %-6s: median %.3f ms, mean %.3f, max %.3f\n", where, s.median, s.mean, s.max);
  }
  return 0;
}

// A click on Start with the painting that follows, five times.
int StartClick(int lines) {
  TimedWindow t;
  if (!t.Exposed()) return 1;
  t.SetProgram(Lines(lines, "vu 1 1"));
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer clock;
    clock.start();
    t.Start();
    Settle();
    ms.push_back(clock.nsecsElapsed() / 1e6);
    QTest::mouseClick(t.window.findChild<QPushButton*>("B_Stop"), Qt::LeftButton);
    Settle();
  }
  const Summary s = Summarize(ms);
  std::printf("Start on a %d-line program: median %.1f ms, mean %.1f, max %.1f\n", lines, s.median,
              s.mean, s.max);
  return 0;
}

// CALLS calls from a loop at the top to a procedure below LINES lines.
int Procedure(int lines, int calls) {
  TimedWindow t;
  if (!t.Exposed()) return 1;
  t.SetProgram(QStringLiteral("bt 1\nwh %1\npr unten\n---\n\n").arg(calls) +
               Lines(lines, "vu 1 1") + QStringLiteral("+ unten\nvu 2 1\n+++\n"));
  const int label = 5 + lines + 1;
  std::vector<double> call_ms, other_ms;
  QElapsedTimer clock;
  double first_at = -1, last_at = 0;
  t.on_clock_tick = [&](double ms) {
    // From the tick after "bt 1", which sets the 10 ms clock.
    if (first_at < 0) {
      first_at = clock.nsecsElapsed() / 1e6;
      return;
    }
    last_at = clock.nsecsElapsed() / 1e6;
    (t.window.session().Position().CurrentLine == label ? call_ms : other_ms).push_back(ms);
  };
  clock.start();
  t.Start();
  t.RunToEnd();
  const double total = last_at - first_at;
  const Summary c = Summarize(call_ms), o = Summarize(other_ms);
  std::printf(
      "procedure below %d lines, %zu calls at bt 1: the calling tick median %.3f ms, mean %.3f, "
      "max %.3f; other ticks median %.3f ms; %.2f ms per line (ideal 10)\n",
      lines, call_ms.size(), c.median, c.mean, c.max, o.median,
      total / static_cast<double>(call_ms.size() + other_ms.size()));
  return 0;
}

// The editor port alone: where the last line begins, and selecting it.
int Position(int lines) {
  zx::ui::ProgramEdit edit;
  edit.setPlainText(Lines(lines, "vu 1 1"));
  zx::ui::QtEditor port;
  port.Attach(&edit);
  const int last = port.LineCount() - 1;
  constexpr int kRounds = 2000;
  QElapsedTimer clock;
  clock.start();
  long long sum = 0;
  for (int i = 0; i < kRounds; ++i) sum += port.LineStart(last - i % 7);
  const double line_start_us = clock.nsecsElapsed() / 1e3 / kRounds;
  clock.restart();
  for (int i = 0; i < kRounds; ++i) port.Select(port.LineStart(last - i % 7), 6);
  const double select_us = clock.nsecsElapsed() / 1e3 / kRounds;
  std::printf(
      "%d lines: LineStart of a line at the end %.2f us, LineStart + Select %.2f us (%lld)\n",
      lines, line_start_us, select_us, sum % 10);
  return 0;
}

// The longest time the event loop went without turning, measured by a
// timer that wants to fire every 5 ms: what a click would have waited.
class StallWatch {
 public:
  StallWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Turned(); });
    timer_.start();
    clock_.start();
  }
  double LongestMs() {
    Turned();
    return longest_;
  }

 private:
  void Turned() {
    const double now = clock_.nsecsElapsed() / 1e6;
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  double last_ = 0, longest_ = 0;
};

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The share of one core the window uses while it waits `ms` for nothing.
double IdleCpuPercent(int ms) {
  Settle();
  const double cpu = CpuSeconds();
  QElapsedTimer clock;
  clock.start();
  QTest::qWait(ms);
  return 100.0 * (CpuSeconds() - cpu) / (clock.nsecsElapsed() / 1e9);
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void PrintMemory() {
  const auto [rss, peak] = Memory();
  std::printf("  RSS %ld MB, peak %ld MB\n", rss / 1024, peak / 1024);
}

// Opens `bytes` as a program file with B_Laden and reports how long the
// window was busy; the window is left open for more.
struct OpenedWindow {
  QTemporaryDir folder;
  StopwatchDialogs dialogs;
  zx::ui::WindowOptions options;
  std::unique_ptr<MainWindow> window;

  bool Open(const std::string& bytes) {
    dialogs.open = folder.filePath("feindlich.prg");
    dialogs.save = folder.filePath("kopie.prg");
    WriteFile(dialogs.open, bytes);
    options.desktop.dialogs = &dialogs;
    window = std::make_unique<MainWindow>(options);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    Settle();
    StallWatch stall;
    window->B_LadenClick();
    Settle();
    std::printf("  open: %.0f ms until painted and idle; longest stall %.0f ms\n",
                dialogs.watch.nsecsElapsed() / 1e6, stall.LongestMs());
    // The caret blinks in the editor, as after a click into it.
    window->findChild<zx::ui::ProgramEdit*>("RE_Programm")->setFocus();
    return true;
  }
};

int LongLine(long long bytes) {
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes) + 2);
  while (static_cast<long long>(text.size()) < bytes) text += "vw 10 dr 5 ";
  text.resize(static_cast<std::size_t>(bytes));
  text += "\r\n";
  std::printf("a one-line program of %lld bytes:\n", bytes);
  OpenedWindow o;
  if (!o.Open(text)) return 1;
  std::printf("  idle after opening: %.1f %% CPU\n", IdleCpuPercent(3000));
  {
    StallWatch stall;
    o.window->B_SpeichernClick();
    Settle();
    std::printf("  save: %.0f ms, longest stall %.0f ms, file %s\n",
                o.dialogs.watch.nsecsElapsed() / 1e6, stall.LongestMs(),
                ReadFile(o.dialogs.save) == text ? "byte-identical" : "DIFFERENT");
  }
  {
    StallWatch stall;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(o.window->findChild<QPushButton*>("B_Start"), Qt::LeftButton);
    Settle();
    const double click = clock.nsecsElapsed() / 1e6;
    while (o.window->qtTimers()->Active(TimerId::Timer2) && clock.elapsed() < 120'000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Settle();
    std::printf(
        "  Start: the click answered after %.0f ms, run ended after %.0f ms, longest "
        "stall %.0f ms (%lld lines run)\n",
        click, clock.nsecsElapsed() / 1e6, stall.LongestMs(),
        static_cast<long long>(o.window->session().LinesRun()));
  }
  std::printf("  idle after the run: %.1f %% CPU\n", IdleCpuPercent(3000));
  PrintMemory();
  return 0;
}

// A help file of `paragraphs` paragraphs, each in another font size.
std::string HostileHelp(int paragraphs) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
  for (int i = 0; i < paragraphs; ++i)
    rtf += "\\pard\\fs" + std::to_string(2 + (i * 37) % 3275) + " Absatz " + std::to_string(i) +
           "\\par\n";
  return rtf + "}\n";
}

int Help(int paragraphs, const QString& help_folder) {
  QTemporaryDir folder;
  zx::ui::WindowOptions options;
  options.executable_folder = folder.path();
  if (paragraphs > 0) {
    const std::string rtf = HostileHelp(paragraphs);
    QDir(folder.path()).mkdir("help");
    for (const char* name : {"help/help_ger.rtf", "help/help_eng.rtf"})
      WriteFile(folder.filePath(name), rtf);
    options.installed_help_folder = folder.filePath("none");
    std::printf("a help file of %d paragraphs in other font sizes (%zu bytes):\n", paragraphs,
                rtf.size());
  } else {
    options.installed_help_folder = help_folder;
    std::printf("the help files in %s:\n", qPrintable(help_folder));
  }
  MainWindow window(options);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  Settle();
  for (int i = 0; i < 3; ++i) {
    StallWatch stall;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window.findChild<zx::ui::TwoLineButton*>("B_Hilfe"), Qt::LeftButton);
    Settle();
    std::printf("  B_Hilfe (%s): answered and painted after %.0f ms, longest stall %.0f ms\n",
                i % 2 ? "hide" : "show", clock.nsecsElapsed() / 1e6, stall.LongestMs());
    if (i == 0)
      std::printf("  idle with the help shown (%d paragraphs): %.1f %% CPU\n",
                  window.findChild<QTextEdit*>("RE_Hilfe")->document()->blockCount(),
                  IdleCpuPercent(3000));
  }
  PrintMemory();
  return 0;
}

int ManyLines(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 6);
  for (int i = 0; i < lines; ++i) text += "vw 1\r\n";
  std::printf("a program of %d lines (%zu bytes):\n", lines, text.size());
  OpenedWindow o;
  if (!o.Open(text)) return 1;
  std::printf("  %d blocks in the editor\n",
              o.window->findChild<zx::ui::ProgramEdit*>("RE_Programm")->document()->blockCount());
  std::printf("  idle after opening: %.1f %% CPU\n", IdleCpuPercent(3000));
  PrintMemory();
  return 0;
}

int Number(int argc, char* argv[], int index, int fallback) {
  return argc > index ? std::atoi(argv[index]) : fallback;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const std::string what = argc > 1 ? argv[1] : "timing";
  if (what == "timing") return Timing(argc > 2 ? std::atoi(argv[2]) : 10);
  if (what == "memory") return MemoryUse();
  if (what == "open") return OpenTiming(argc > 2 ? std::atoi(argv[2]) : 3);
  if (what == "pace") return Pace(Number(argc, argv, 2, 20000), Number(argc, argv, 3, 300));
  if (what == "whole") return Whole(Number(argc, argv, 2, 20000));
  if (what == "typing") return Typing(Number(argc, argv, 2, 20000));
  if (what == "start") return StartClick(Number(argc, argv, 2, 20000));
  if (what == "procedure")
    return Procedure(Number(argc, argv, 2, 20000), Number(argc, argv, 3, 200));
  if (what == "position") return Position(Number(argc, argv, 2, 100000));
  if (what == "longline") return LongLine(argc > 2 ? std::atoll(argv[2]) : 10'000'000);
  if (what == "help")
    return Help(Number(argc, argv, 2, 0), QString::fromLocal8Bit(argc > 2 ? argv[2] : "help"));
  if (what == "lines") return ManyLines(Number(argc, argv, 2, 1'000'000));
  std::fprintf(stderr,
               "usage: ui_measure timing [runs] | memory | open [runs] | pace LINES [COUNT] |\n"
               "                  whole LINES | typing LINES | start LINES |\n"
               "                  procedure LINES [CALLS] | position LINES |\n"
               "                  longline BYTES | help PARAGRAPHS|FOLDER | lines LINES\n");
  return 2;
}
