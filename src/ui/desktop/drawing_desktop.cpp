// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/drawing_desktop.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ui/print/print_module.h"

namespace zx::ui {

// Runs the dialogs, clipboard copy and printing for the drawing. The dialogs built here block
// until closed, and a cancel returns false or an empty path; `choice` is assigned only on
// acceptance. PrintImage relies on FitKeepingAspect to place the picture on the page.
bool QtDrawingDesktop::AskGcodeOptions(QWidget* parent, GcodeChoice& choice, bool german) {
  GcodeDialog dialog(parent, choice, german);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Result();
  return true;
}

QString QtDrawingDesktop::AskSavePath(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& suggested_path) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  // A name typed without an extension still gives a .png file.
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(suggested_path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void QtDrawingDesktop::CopyImage(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

bool QtDrawingDesktop::SetUpPrinter(QWidget* parent, QPrinter& printer, const PrintModule& module) {
  return module.ask_printer(parent, printer);
}

QRect FitKeepingAspect(QSize image, QRect page) {
  if (image.isEmpty() || page.isEmpty()) return {};
  const QSize fitted = image.scaled(page.size(), Qt::KeepAspectRatio);
  // Half the leftover space goes before the image on each axis, offset by the page's own origin: a
  // 200 x 100 image on a 400 x 400 page at (10, 10) becomes 400 x 200 at (10, 110).
  return {page.x() + (page.width() - fitted.width()) / 2,
          page.y() + (page.height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

bool PrintImage(QPaintDevice& printer, const QImage& image) {
  QPainter painter;
  // The page size below comes from the painter's viewport, which needs an active painter.
  if (!painter.begin(&printer)) return false;
  // Without smoothing each sheet pixel stays a sharp square on paper.
  const QRect page = painter.viewport();
  painter.drawImage(FitKeepingAspect(image.size(), page), image);
  // Ending explicitly, not in the destructor, lets the caller see its result.
  return painter.end();
}

}  // namespace zx::ui
