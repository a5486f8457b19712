// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/sheet_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace zx::ui {

SheetView::SheetView(Sheet& sheet, QWidget* parent)
    : QWidget(parent), sheet_(sheet), image_(Sheet::kWidth, Sheet::kHeight, QImage::Format_RGB32) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  Copy({0, 0, Sheet::kWidth, Sheet::kHeight});
}

void SheetView::Copy(const Rect& rect) {
  const Raster& pixels = sheet_.Pixels();
  for (int y = rect.top; y < rect.bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    const Color* source = pixels.data() + static_cast<std::size_t>(y) * Sheet::kWidth;
    for (int x = rect.left; x < rect.right; ++x) {
      const auto v = static_cast<std::uint32_t>(source[x]);
      line[x] = qRgb(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                     static_cast<int>((v >> 16) & 0xFF));
    }
  }
}

void SheetView::Sync() {
  const Rect changed = sheet_.TakeChangedRect();
  if (changed.Empty()) return;
  Copy(changed);
  update(
      QRect(changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top));
}

void SheetView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect area = event->rect();
  p.drawImage(area.topLeft(), image_, area);
}

namespace {

SheetMouseEvent ToSheetEvent(const QMouseEvent* event) {
  // A fractional position (scaled screens) lies in the pixel that holds it.
  const QPointF at = event->position();
  return {event->button(), event->modifiers(),
          QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())))};
}

}  // namespace

void SheetView::mousePressEvent(QMouseEvent* event) {
  if (on_mouse_down) on_mouse_down(ToSheetEvent(event));
}

void SheetView::mouseReleaseEvent(QMouseEvent* event) {
  // Qt keeps the mouse for every button until its release. Only the left
  // button holds on to the sheet; the others count only when released over it.
  const SheetMouseEvent sheet_event = ToSheetEvent(event);
  if (event->button() != Qt::LeftButton && !rect().contains(sheet_event.point)) return;
  if (on_mouse_up) on_mouse_up(sheet_event);
}

void SheetView::contextMenuEvent(QContextMenuEvent* event) {
  if (on_context_menu) on_context_menu(event->globalPos(), event->modifiers());
}

}  // namespace zx::ui
