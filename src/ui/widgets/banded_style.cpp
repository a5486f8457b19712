// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/banded_style.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionComplex>
#include <algorithm>
#include <cmath>

namespace zx::ui {

namespace {

// Bands are pictures in the device's own pixels: only for a painter that
// maps the widget's pixels one to one onto whole device pixels.
bool OneToOne(const QPainter* painter) {
  const QTransform& t = painter->deviceTransform();
  return painter->device()->devicePixelRatio() == 1 && t.type() <= QTransform::TxTranslate &&
         t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

}  // namespace

// Passing the name makes a separate base style; QProxyStyle would take ownership of the
// application's own object.
BandedScrollBarStyle::BandedScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

void BandedScrollBarStyle::drawComplexControl(ComplexControl control,
                                              const QStyleOptionComplex* option, QPainter* painter,
                                              const QWidget* widget) const {
  const QRect bar = option->rect;
  if (control != CC_ScrollBar || bar.height() <= kBandRows || !OneToOne(painter)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // The picture is kept between paints and made anew only when the bar's width changes.
  if (band_.width() != bar.width())
    band_ = QImage(bar.width(), kBandRows, QImage::Format_ARGB32_Premultiplied);
  for (int top = bar.top(); top <= bar.bottom(); top += kBandRows) {
    band_.fill(Qt::transparent);
    {
      // The inner scope ends this painter before band_ is drawn from below.
      QPainter band(&band_);
      // Each pass draws the whole bar, shifted so that row top lands on row 0; the picture's edges
      // clip the rest.
      band.translate(-bar.left(), -top);
      QProxyStyle::drawComplexControl(control, option, &band, widget);
    }
    // The last band may be shorter: a bar of 150 rows from 0 gives bands of 64, 64 and 22.
    const int rows = std::min(kBandRows, bar.bottom() + 1 - top);
    painter->drawImage(QPoint(bar.left(), top), band_, QRect(0, 0, bar.width(), rows));
  }
}

}  // namespace zx::ui
