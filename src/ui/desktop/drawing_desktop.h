// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What saving, copying and printing the drawing ask of the desktop: a save
// dialog, the clipboard and a print dialog, behind an interface so tests
// answer them without modal dialogs.

#include <QRect>
#include <QString>

#include "ui/desktop/gcode_dialog.h"

class QImage;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace zx::ui {

struct PrintModule;

class DrawingDesktop {
 public:
  virtual ~DrawingDesktop() = default;
  // A save dialog for a PNG file, opened at `suggested_path`, asking before
  // it overwrites; the chosen path, or empty when the user cancelled.
  virtual QString AskSavePath(QWidget* parent, const QString& title, const QString& filter,
                              const QString& suggested_path) = 0;
  virtual void CopyImage(const QImage& image) = 0;
  // Lets the user choose and set up `printer`, by default in the print
  // dialog of `module`; false when cancelled.
  virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer, const PrintModule& module) = 0;
  // The G-code dialog, opened with `choice`, which takes its values; false when cancelled.
  virtual bool AskGcodeOptions(QWidget* parent, GcodeChoice& choice, bool german) = 0;
};

class QtDrawingDesktop : public DrawingDesktop {
 public:
  QString AskSavePath(QWidget* parent, const QString& title, const QString& filter,
                      const QString& suggested_path) override;
  void CopyImage(const QImage& image) override;
  bool SetUpPrinter(QWidget* parent, QPrinter& printer, const PrintModule& module) override;
  bool AskGcodeOptions(QWidget* parent, GcodeChoice& choice, bool german) override;
};

// The largest rectangle of the image's aspect that fits into `page`,
// centred in it.
QRect FitKeepingAspect(QSize image, QRect page);

// Prints the image on one page of `printer` (a printer or a PDF), as large as the printable area
// allows with its aspect kept; false when the printer cannot be started.
bool PrintImage(QPaintDevice& printer, const QImage& image);

}  // namespace zx::ui
