// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing on the sheet, saved as a PNG file, copied to the clipboard or
// printed: what the sheet's context menu offers.

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace zx::ui {

class SheetView;
struct Desktop;
struct PrintModule;

class DrawingOutput {
 public:
  // The print module is looked for in `print_module_folders` at the first print.
  DrawingOutput(QWidget* parent, SheetView* sheet, const Desktop& desktop,
                QStringList print_module_folders);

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
  QStringList print_module_folders_;
  const PrintModule* print_module_ = nullptr;  // loaded at the first print
};

}  // namespace zx::ui
