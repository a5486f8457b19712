// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scroll bar painted in bands of rows.
//
// Qt's raster engine spreads a gradient fill of more than 95 rows over a pool
// of up to eight threads, which it starts at the first such fill: the
// editor's scroll bar, the one such fill of the window, started all eight at
// every start. Painted into a picture of a few rows at a time, the bar is the
// same on the painting thread alone: the style paints every pixel of it
// opaquely, so each band goes onto the widget as it is.

#include <QImage>
#include <QProxyStyle>

namespace zx::ui {

class BandedScrollBarStyle : public QProxyStyle {
 public:
  // Rows of one band: few enough that no band is spread over threads.
  static constexpr int kBandRows = 64;

  // Over the application's style.
  BandedScrollBarStyle();
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  mutable QImage band_;
};

}  // namespace zx::ui
