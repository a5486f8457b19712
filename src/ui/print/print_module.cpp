// SPDX-License-Identifier: GPL-3.0-or-later
// The module zeichnix-print: everything of the window that needs Qt's print support.

#include "ui/print/print_module.h"

#include <QPrintDialog>
#include <QPrinter>

namespace zx::ui {

namespace {

// Runs print jobs behind a table of two functions that one exported function returns. A job's own
// callbacks set up the printer and paint on it; a PDF print with a file name is not painted here,
// but described in the result for the caller to write.
bool AskPrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

PrintResult Print(const PrintJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  // The sheet is wider than high.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(job.document);
  PrintResult result;
  // A new result already says kCancelled, so it can be returned as it is.
  if (!job.set_up(printer)) return result;
  const QString file = printer.outputFileName();
  if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
    result.outcome =
        job.paint(printer) ? PrintResult::Outcome::kPrinted : PrintResult::Outcome::kNotStarted;
    return result;
  }
  result.outcome = PrintResult::Outcome::kToFile;
  result.file = file;
  // Read after set_up, so the page carries what was chosen there.
  result.layout = printer.pageLayout();
  result.resolution = printer.resolution();
  result.title = printer.docName();
  result.creator = printer.creator();
  return result;
}

constexpr PrintModule kModule{AskPrinter, Print};

}  // namespace

}  // namespace zx::ui

// C linkage keeps the name unmangled, as the lookup by kPrintModuleEntry needs.
extern "C" Q_DECL_EXPORT const zx::ui::PrintModule* zeichnix_print_module() {
  return &zx::ui::kModule;
}
