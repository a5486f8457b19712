#pragma once
// I_Maschine: shows the core's sheet raster and repaints only what changed.

#include <QImage>
#include <QWidget>

#include "machine/sheet.h"

namespace zx::ui {

class SheetView : public QWidget {
 public:
  SheetView(Sheet& sheet, QWidget* parent = nullptr);

  // Copies the rectangle the sheet changed since the last call and schedules
  // its repaint.
  void Sync();
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Copy(const Rect& rect);

  Sheet& sheet_;
  QImage image_;
};

}  // namespace zx::ui
