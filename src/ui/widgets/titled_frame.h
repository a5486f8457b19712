// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RG_Mode and GB_Fehler: a titled frame drawn as the layout places it. The
// frame starts at the control's top, its etched line runs through the middle
// of the title, and the title is set into that line at the left, so the
// controls inside, placed below the title, stay clear of the line.

#include <QGroupBox>

namespace zx::ui {

class TitledFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  // Where the top line runs and where the title stands, in the frame's own
  // coordinates.
  int topLineY() const;
  QRect titleRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zx::ui
