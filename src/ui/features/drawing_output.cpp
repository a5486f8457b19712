// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/drawing_output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStandardPaths>
#include <utility>

#include "formats/files.h"
#include "png/png_writer.h"
#include "ui/desktop/desktop.h"
#include "ui/print/print_loader.h"
#include "ui/print/print_module.h"
#include "ui/widgets/sheet_view.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

// Sends the sheet's drawing to a PNG file, the clipboard or a printer, with dialogs and message
// boxes reached through the desktop's interfaces. Copying and printing take their picture from one
// helper that syncs the sheet first, while saving hands the sheet itself to the PNG writer.
// Printing goes through a separately loaded module, whose result decides whether a PDF still has
// to be written here. The desktop is held by reference, so it must outlive this object.
DrawingOutput::DrawingOutput(QWidget* parent, SheetView* sheet, const Desktop& desktop,
                             QStringList print_module_folders)
    : parent_(parent),
      sheet_(sheet),
      desktop_(desktop),
      print_module_folders_(std::move(print_module_folders)) {}

QImage DrawingOutput::SheetImage() {
  sheet_->Sync();
  return sheet_->image();
}

void DrawingOutput::Save(const std::optional<QString>& program_file, bool german) {
  // Only the last suffix is dropped: "star.v2.txt" proposes "star.v2.png".
  const QString name = program_file ? QFileInfo(*program_file).completeBaseName()
                                    : Text(WindowText::DrawingName, german);
  QString folder = folder_;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // A remembered folder that has since vanished also ends here, so the proposal falls back to the
  // home folder and not to the pictures.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString path = desktop_.drawing->AskSavePath(
      parent_, Text(WindowText::SaveDrawingTitle, german), Text(WindowText::PngFilter, german),
      QDir(folder).filePath(name + QStringLiteral(".png")));
  if (path.isEmpty()) return;
  const std::string why = WritePngFile(sheet_->sheet(), QFile::encodeName(path).toStdString());
  if (why.empty()) {
    // Remembered only after a successful write; a cancelled or failed save leaves the next
    // proposal as it was.
    folder_ = QFileInfo(path).absolutePath();
  } else {
    desktop_.boxes->Show(
        parent_,
        Text(WindowText::DrawingNotSaved, german).arg(QDir::toNativeSeparators(path)) +
            QStringLiteral("\n") + QString::fromLocal8Bit(why),
        true);
  }
}

void DrawingOutput::Copy() {
  desktop_.drawing->CopyImage(SheetImage());
}

void DrawingOutput::Print(const QString& document, bool german) {
  // The pointer stays null after a failed load, so the next print searches the folders again; once
  // loaded, the module is reused.
  if (!print_module_) {
    QString why;
    print_module_ = LoadPrintModule(print_module_folders_, &why);
    if (!print_module_) {
      desktop_.boxes->Show(parent_, Text(WindowText::PrintModuleMissing, german).arg(why), true);
      return;
    }
  }
  const PrintModule& module = *print_module_;
  PrintJob job;
  job.parent = parent_;
  job.document = QStringLiteral("Zeichnix - ") + document;
  // Both callbacks capture locals of this call by reference, so they must not be called after it
  // returns.
  job.set_up = [&](QPrinter& printer) {
    return desktop_.drawing->SetUpPrinter(parent_, printer, module);
  };
  // The picture is taken when the module calls this, not when the job is built.
  job.paint = [&](QPaintDevice& printer) { return PrintImage(printer, SheetImage()); };
  const PrintResult result = module.print(job);
  switch (result.outcome) {
    case PrintResult::Outcome::kCancelled:
    case PrintResult::Outcome::kPrinted:
      return;
    case PrintResult::Outcome::kNotStarted:
      desktop_.boxes->Show(parent_, Text(WindowText::PrinterNotStarted, german), true);
      return;
    case PrintResult::Outcome::kToFile:
      break;
  }
  // Printing to a file: the PDF is made in memory with the printer's page
  // and written as every other file is, so a full disk keeps the old one.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer, which points at the buffer, before the finished bytes
    // are read below.
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(result.layout);
    pdf.setResolution(result.resolution);
    pdf.setTitle(result.title);
    pdf.setCreator(result.creator);
    if (!PrintImage(pdf, SheetImage())) {
      desktop_.boxes->Show(parent_, Text(WindowText::PrinterNotStarted, german), true);
      return;
    }
  }
  const QByteArray& bytes = buffer.data();
  const std::string why = WriteFile(QFile::encodeName(result.file).toStdString(),
                                    std::string_view(bytes.constData(), bytes.size()));
  if (!why.empty())
    desktop_.boxes->Show(
        parent_,
        Text(WindowText::CannotCreate, german).arg(QDir::toNativeSeparators(result.file)) +
            QStringLiteral("\n") + QString::fromLocal8Bit(why),
        true);
}

}  // namespace zx::ui
