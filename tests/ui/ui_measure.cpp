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

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "direct_entry.h"
#include "file_dialogs.h"
#include "main_window.h"
#include "program_edit.h"
#include "qt_timers.h"
#include "virtual_clock.h"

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
  while (!window.engine().State().Ready)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
  auto* editor = window.findChild<QTextEdit*>("RE_Programm");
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
              clock.Now() / 60000.0, static_cast<long long>(window.engine().LinesRun()), rss1,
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
  options.dialogs = &dialogs;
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

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const std::string what = argc > 1 ? argv[1] : "timing";
  if (what == "timing") return Timing(argc > 2 ? std::atoi(argv[2]) : 10);
  if (what == "memory") return MemoryUse();
  if (what == "open") return OpenTiming(argc > 2 ? std::atoi(argv[2]) : 3);
  std::fprintf(stderr, "usage: ui_measure timing [runs] | memory | open [runs]\n");
  return 2;
}
