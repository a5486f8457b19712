// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label that draws its text as segmented LED characters in fixed cells,
// from the left inside a thin frame; what does not fit is cut off. Only the
// lit segments are drawn: unlit ones, even faint, made a row of blanks read
// as "88888" and a line of text look like noise.

#include <QColor>
#include <QString>
#include <QWidget>

namespace zx::ui {

enum class LedStyle {
  Large,  // black ground, cells 18 x 26
  Small,  // button-face ground, cells 10 x 15
};

class LedDisplay : public QWidget {
 public:
  explicit LedDisplay(LedStyle style, QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setLitColor(const QColor& color);
  const QColor& litColor() const { return lit_; }
  const QColor& groundColor() const { return ground_; }
  LedStyle style() const { return style_; }
  QSize cellSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LedStyle style_;
  QString text_;
  QColor ground_;
  QColor lit_;
};

}  // namespace zx::ui
