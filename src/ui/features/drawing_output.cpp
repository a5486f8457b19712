// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/drawing_output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>

#include "formats/files.h"
#include "png/png_writer.h"
#include "ui/desktop/desktop.h"
#include "ui/widgets/sheet_view.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

// Gives out the drawing as a PNG file, a clipboard image or a print. Copying and printing fetch
// the picture through SheetImage, which syncs the view first, while saving hands the sheet itself
// to the PNG writer. Dialogs, clipboard and message boxes are reached through the desktop, which
// is held by reference and must outlive this object. A cancelled dialog ends the operation without
// a message.
DrawingOutput::DrawingOutput(QWidget* parent, SheetView* sheet, const Desktop& desktop)
    : parent_(parent), sheet_(sheet), desktop_(desktop) {}

QImage DrawingOutput::SheetImage() {
  sheet_->Sync();
  return sheet_->image();
}

void DrawingOutput::Save(const std::optional<QString>& program_file, bool german) {
  // Only the last suffix is dropped: "haus.v2.txt" proposes "haus.v2.png".
  const QString name = program_file ? QFileInfo(*program_file).completeBaseName()
                                    : Text(WindowText::DrawingName, german);
  QString folder = folder_;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The remembered folder may have been removed since, and the pictures folder need not exist, so
  // the home folder is the last resort.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString path = desktop_.drawing->AskSavePath(
      parent_, Text(WindowText::SaveDrawingTitle, german), Text(WindowText::PngFilter, german),
      QDir(folder).filePath(name + QStringLiteral(".png")));
  if (path.isEmpty()) return;
  const std::string why = WritePngFile(sheet_->sheet(), QFile::encodeName(path).toStdString());
  if (why.empty()) {
    // Remembered only after a successful write, so a failed target does not become the next
    // proposal.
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
  QPrinter printer(QPrinter::HighResolution);
  // The sheet is wider than high.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("Zeichnix - ") + document);
  // File name and format are read after this call, because the setup may change them.
  if (!desktop_.drawing->SetUpPrinter(parent_, printer)) return;
  const QString file = printer.outputFileName();
  // A PDF without a file name also takes this direct path, as there is nothing to write it to.
  if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
    if (!PrintImage(printer, SheetImage()))
      desktop_.boxes->Show(parent_, Text(WindowText::PrinterNotStarted, german), true);
    return;
  }
  // Printing to a file: the PDF is made in memory with the printer's page
  // and written as every other file is, so a full disk keeps the old one.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer lives in its own block so that it is destroyed, and the PDF complete, before the
    // buffer's bytes are read.
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(printer.pageLayout());
    pdf.setResolution(printer.resolution());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    if (!PrintImage(pdf, SheetImage())) {
      desktop_.boxes->Show(parent_, Text(WindowText::PrinterNotStarted, german), true);
      return;
    }
  }
  const QByteArray& bytes = buffer.data();
  const std::string why = WriteFile(QFile::encodeName(file).toStdString(),
                                    std::string_view(bytes.constData(), bytes.size()));
  if (!why.empty())
    desktop_.boxes->Show(
        parent_,
        Text(WindowText::CannotCreate, german).arg(QDir::toNativeSeparators(file)) +
            QStringLiteral("\n") + QString::fromLocal8Bit(why),
        true);
}

}  // namespace zx::ui
