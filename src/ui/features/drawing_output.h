// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing on the sheet, saved as a PNG file, copied to the clipboard or
// printed: what the sheet's context menu offers.

#include <QImage>
#include <QString>
#include <optional>

class QWidget;

namespace zx::ui {

class SheetView;
struct Desktop;

class DrawingOutput {
 public:
  DrawingOutput(QWidget* parent, SheetView* sheet, const Desktop& desktop);

  // Named after the program's file, or after the drawing while the program
  // has none, and proposed in the folder of the last drawing saved, else in
  // the user's pictures.
  void Save(const std::optional<QString>& program_file, bool german);
  void Copy();
  // `document` names the print job.
  void Print(const QString& document, bool german);

 private:
  // The sheet as it is now, as a picture.
  QImage SheetImage();

  QWidget* parent_;
  SheetView* sheet_;
  const Desktop& desktop_;
  QString folder_;  // where the last drawing was saved
};

}  // namespace zx::ui
