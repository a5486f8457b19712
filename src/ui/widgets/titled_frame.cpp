// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/titled_frame.h"

#include <QPainter>

namespace zx::ui {

namespace {

constexpr int kTitleLeft = 8;  // where the title interrupts the top line
constexpr int kTitlePad = 2;   // the gap in the line on either side of the title

}  // namespace

int TitledFrame::topLineY() const {
  return fontMetrics().height() / 2;
}

QRect TitledFrame::titleRect() const {
  const QFontMetrics metrics = fontMetrics();
  return {kTitleLeft + kTitlePad, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void TitledFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int top = topLineY();
  const QRect box(0, top, width() - 1, height() - 1 - top);
  // An etched line: a shadow with a light line beside it.
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Light));
  p.drawRect(box.adjusted(1, 1, 0, 0));
  if (title().isEmpty()) return;
  const QRect text = titleRect();
  p.fillRect(text.adjusted(-kTitlePad, 0, kTitlePad, 0), palette().color(QPalette::Window));
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
}

}  // namespace zx::ui
