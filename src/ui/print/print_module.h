// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing needs Qt's print support, whose loading would cost every start of
// the window time and memory; it lives in a module of its own, zeichnix-print,
// which the window loads at its first print. This is what the two share.

#include <QPageLayout>
#include <QString>
#include <functional>

class QPaintDevice;
class QPrinter;
class QWidget;

namespace zx::ui {

// One print of the drawing.
struct PrintJob {
  QWidget* parent = nullptr;
  QString document;  // the print job's name
  // Lets the user choose and set up the printer; false when cancelled.
  std::function<bool(QPrinter&)> set_up;
  // Paints the drawing on the device; false when the device cannot be started.
  std::function<bool(QPaintDevice&)> paint;
};

// Where a print went. A print to a PDF file is left to the window, which
// writes every file of its own as one atomic write.
struct PrintResult {
  enum class Outcome { kCancelled, kPrinted, kNotStarted, kToFile };
  Outcome outcome = Outcome::kCancelled;
  // With kToFile: the file and the page the printer was set up for.
  QString file;
  QPageLayout layout;
  int resolution = 0;
  QString title;
  QString creator;
};

// The module's functions, returned by its one exported function.
struct PrintModule {
  // Qt's print dialog for `printer`; false when cancelled.
  bool (*ask_printer)(QWidget* parent, QPrinter& printer);
  // A landscape printer named after the job and set up by it, then printed
  // on, unless it was set up to print to a file.
  PrintResult (*print)(const PrintJob& job);
};

// The exported function: extern "C" const PrintModule* zeichnix_print_module().
inline constexpr char kPrintModuleEntry[] = "zeichnix_print_module";

}  // namespace zx::ui
