// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// I_Maschine: shows the core's sheet raster and repaints only what changed.
// Reports mouse presses and releases in sheet pixels, and requests for its
// context menu.

#include <QImage>
#include <QWidget>
#include <functional>

#include "core/machine/sheet.h"

namespace zx::ui {

struct SheetMouseEvent {
  Qt::MouseButton button;
  Qt::KeyboardModifiers modifiers;
  QPoint point;  // sheet pixels; a release may lie outside the sheet
};

class SheetView : public QWidget {
 public:
  SheetView(Sheet& sheet, QWidget* parent = nullptr);

  // Schedules the repaint of the rectangle the sheet changed since the last call.
  void Sync();
  // The sheet as it is now, as a picture of its own.
  QImage image() const;
  const Sheet& sheet() const { return sheet_; }

  std::function<void(const SheetMouseEvent&)> on_mouse_down;
  std::function<void(const SheetMouseEvent&)> on_mouse_up;
  // The context menu is asked for at this screen position (right button or menu key).
  std::function<void(QPoint global, Qt::KeyboardModifiers modifiers)> on_context_menu;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  static constexpr int kBandRows = 32;
  // Converts the sheet's pixels in `rect` into `to`, the rectangle's top left at `at`.
  void Convert(const Rect& rect, QImage& to, QPoint at) const;

  Sheet& sheet_;
  QImage band_;  // a few rows of the sheet on their way to the screen
};

}  // namespace zx::ui
