// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/sheet_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zx::ui {

SheetView::SheetView(Sheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// A sheet colour (red in the lowest byte, the top byte unused) as opaque
// 0xAARRGGBB.
QRgb SheetRgb(Color color) {
  const auto v = static_cast<std::uint32_t>(color);
  return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// One row of sheet colours to opaque 0xAARRGGBB. Plain 32-bit lanes that do
// not overlap, so the compiler converts several pixels per instruction.
void SheetRowToRgb(const Color* __restrict source, QRgb* __restrict target, int count) {
  for (int i = 0; i < count; ++i) target[i] = SheetRgb(source[i]);
}

}  // namespace

void SheetView::Convert(const Rect& rect, QImage& to, QPoint at) const {
  const Raster& pixels = sheet_.Pixels();
  for (int y = rect.top; y < rect.bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(to.scanLine(y - rect.top + at.y())) + at.x();
    const Color* source = pixels.data() + static_cast<std::size_t>(y) * Sheet::kWidth + rect.left;
    SheetRowToRgb(source, line, rect.right - rect.left);
  }
}

QImage SheetView::image() const {
  QImage image(Sheet::kWidth, Sheet::kHeight, QImage::Format_RGB32);
  if (const std::optional<Color> sole = sheet_.SoleColor())
    image.fill(SheetRgb(*sole));
  else
    Convert({0, 0, Sheet::kWidth, Sheet::kHeight}, image, {0, 0});
  return image;
}

void SheetView::Sync() {
  const Rect changed = sheet_.TakeChangedRect();
  if (changed.Empty()) return;
  update(
      QRect(changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top));
}

void SheetView::paintEvent(QPaintEvent* event) {
  // The sheet's pixels are converted as they are painted, a band of rows at
  // a time: no second picture of the whole sheet to keep up to date.
  const QRect area = event->rect() & QRect(0, 0, Sheet::kWidth, Sheet::kHeight);
  if (area.isEmpty()) return;
  QPainter p(this);
  // A sheet of one colour, as at the start, is painted without reading its
  // raster, so the raster's memory stays untouched until it is drawn on.
  if (const std::optional<Color> sole = sheet_.SoleColor()) {
    p.fillRect(area, QColor(SheetRgb(*sole)));
    return;
  }
  if (band_.isNull()) band_ = QImage(Sheet::kWidth, kBandRows, QImage::Format_RGB32);
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    const int bottom = std::min(top + kBandRows, area.bottom() + 1);
    Convert({area.left(), top, area.right() + 1, bottom}, band_, {0, 0});
    p.drawImage(QPoint(area.left(), top), band_, QRect(0, 0, area.width(), bottom - top));
  }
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
