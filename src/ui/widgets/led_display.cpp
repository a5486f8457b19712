// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/led_display.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "ui/widgets/colors.h"
#include "ui/widgets/led_font.h"

namespace zx::ui {

namespace {

using namespace seg;

// Where the bars of one cell lie, in pixels from the cell's top left. The
// upright bars stand in three columns and the level bars lie in three rows,
// each `t` pixels thick; where a column meets a row is a joint.
struct Geometry {
  int width, height;  // the cell
  int t;
  int bevel;             // how far a bevelled corner cuts into its two bars, from the outer corner
  std::array<int, 3> x;  // left edges of the columns: left, centre, right
  std::array<int, 3> y;  // top edges of the rows: top, middle, bottom
  int umlaut_y;
};

// Glyphs of 14 x 22 pixels, 4 apart; 7 x 13, 3 apart, in the small cells.
constexpr Geometry kLarge{18, 26, 2, 4, {1, 7, 13}, {2, 12, 22}, -3};
constexpr Geometry kSmall{10, 15, 1, 3, {1, 4, 7}, {1, 7, 13}, 0};

const Geometry& GeometryOf(LedStyle style) {
  return style == LedStyle::Large ? kLarge : kSmall;
}

struct Joint {
  int col, row;
};

struct Bar {
  LedPattern bit;
  Joint from, to;  // left to right, or top to bottom
  bool level() const { return from.row == to.row; }
};

constexpr Bar kBarTable[] = {
    {A1, {0, 0}, {1, 0}}, {A2, {1, 0}, {2, 0}}, {B, {2, 0}, {2, 1}}, {C, {2, 1}, {2, 2}},
    {D2, {1, 2}, {2, 2}}, {D1, {0, 2}, {1, 2}}, {E, {0, 1}, {0, 2}}, {F, {0, 0}, {0, 1}},
    {G1, {0, 1}, {1, 1}}, {G2, {1, 1}, {2, 1}}, {I, {1, 0}, {1, 1}}, {L, {1, 1}, {1, 2}},
};

struct Corner {
  LedPattern round;
  Joint at;
};
constexpr Corner kCorners[] = {
    {RoundTL, {0, 0}}, {RoundTR, {2, 0}}, {RoundML, {0, 1}}, {RoundMR, {2, 1}},
    {RoundBL, {0, 2}}, {RoundBR, {2, 2}}, {RoundTC, {1, 0}}, {RoundBC, {1, 2}},
};

bool Meets(const Bar& bar, Joint j) {
  return (bar.from.col == j.col && bar.from.row == j.row) ||
         (bar.to.col == j.col && bar.to.row == j.row);
}

// A bevel applies where a round corner has a lit level bar and a lit upright one.
bool Bevelled(LedPattern bits, Joint j) {
  for (const Corner& c : kCorners) {
    if (c.at.col != j.col || c.at.row != j.row || !(bits & c.round)) continue;
    bool level = false, upright = false;
    for (const Bar& bar : kBarTable)
      if ((bits & bar.bit) && Meets(bar, j)) (bar.level() ? level : upright) = true;
    return level && upright;
  }
  return false;
}

// The slanted stroke of a bevel between the level bar and the upright bar at
// joint `j`; `toward_x` and `toward_y` (+1 or -1) point from the joint along
// each bar.
QPolygonF BevelStroke(const Geometry& g, Joint j, int toward_x, int toward_y) {
  const double t = g.t, b = g.bevel, widen = 0.4 * t;
  // Drawn for a top-right corner (level bar to the left, upright bar below),
  // relative to the joint square, then mirrored into place.
  const QPointF shape[] = {{t - b, 0}, {t, b}, {0, b + widen}, {t - b - widen, t}};
  QPolygonF stroke;
  for (QPointF p : shape) {
    if (toward_x > 0) p.setX(t - p.x());
    if (toward_y < 0) p.setY(t - p.y());
    stroke << p + QPointF(g.x[j.col], g.y[j.row]);
  }
  return stroke;
}

void DrawBars(QPainter& p, const Geometry& g, LedPattern bits, const QColor& color) {
  const int t = g.t;
  const int cut = g.bevel - t;  // what a bevel takes off a bar beyond its joint
  for (const Bar& bar : kBarTable) {
    if (!(bits & bar.bit)) continue;
    const bool round_from = Bevelled(bits, bar.from), round_to = Bevelled(bits, bar.to);
    if (bar.level()) {
      const int left = g.x[bar.from.col] + t + (round_from ? cut : 0);
      const int right = g.x[bar.to.col] - (round_to ? cut : 0);
      p.fillRect(left, g.y[bar.from.row], right - left, t, color);
    } else {
      const int top = g.y[bar.from.row] + t + (round_from ? cut : 0);
      const int bottom = g.y[bar.to.row] - (round_to ? cut : 0);
      p.fillRect(g.x[bar.from.col], top, t, bottom - top, color);
    }
  }
  // A joint where two lit bars meet is lit, so strokes read as one line; a
  // bevelled one is replaced by its slanted strokes.
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) {
      const Joint j{col, row};
      int lit = 0;
      for (const Bar& bar : kBarTable) lit += (bits & bar.bit) && Meets(bar, j);
      if (!Bevelled(bits, j)) {
        if (lit >= 2) p.fillRect(g.x[col], g.y[row], t, t, color);
        continue;
      }
      for (const Bar& level : kBarTable) {
        if (!(bits & level.bit) || !level.level() || !Meets(level, j)) continue;
        for (const Bar& upright : kBarTable) {
          if (!(bits & upright.bit) || upright.level() || !Meets(upright, j)) continue;
          const int toward_x = level.from.col == col ? 1 : -1;
          const int toward_y = upright.from.row == row ? 1 : -1;
          QPainterPath path;
          path.addPolygon(BevelStroke(g, j, toward_x, toward_y));
          p.fillPath(path, color);
        }
      }
    }
  }
  // Diagonals run from the middle of a corner joint to the middle of the
  // centre joint, so an X or a K reads as one stroke through the cell.
  const double half = g.t / 2.0;
  auto middle = [&](int col, int row) { return QPointF(g.x[col] + half, g.y[row] + half); };
  const struct {
    LedPattern bit;
    QPointF corner;
  } diagonals[] = {{H, middle(0, 0)}, {J, middle(2, 0)}, {K, middle(0, 2)}, {M, middle(2, 2)}};
  p.setPen(QPen(color, t > 1 ? t * 1.35 : 1.0, Qt::SolidLine, Qt::FlatCap));
  // One-pixel diagonals stay crisp without smoothing.
  p.setRenderHint(QPainter::Antialiasing, t > 1);
  for (const auto& [bit, corner] : diagonals)
    if (bits & bit) p.drawLine(corner, middle(1, 1));
  p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawMarks(QPainter& p, const Geometry& g, LedPattern bits, const QColor& color) {
  const int t = g.t, dot = t + 1;  // dots a little heavier than the bars
  const int centre_x = g.x[1] + t / 2 - dot / 2;
  const int upper_dot_y = (g.y[0] + g.y[1] + t) / 2 - dot / 2;
  const int lower_dot_y = (g.y[1] + g.y[2] + t) / 2 - dot / 2;
  if (bits & DotHigh) p.fillRect(centre_x, upper_dot_y, dot, dot, color);
  if (bits & DotLow) p.fillRect(centre_x, lower_dot_y, dot, dot, color);
  if (bits & IDot) p.fillRect(g.x[1], g.y[1] - 2 * t - 1, t, t + 1, color);
  if (bits & Period) p.fillRect(centre_x, g.y[2] + t - dot, dot, dot, color);
  if (bits & (UmlautHigh | UmlautLow)) {
    const int y = (bits & UmlautHigh) ? g.umlaut_y : upper_dot_y;
    p.fillRect(g.x[0] + t, y, t, t, color);
    p.fillRect(g.x[2] - t, y, t, t, color);
  }
  if (bits & Tick) p.fillRect(g.x[1], g.y[0], t, (g.y[1] - g.y[0]) / 2 + t, color);
  p.setRenderHint(QPainter::Antialiasing, t > 1);
  const QPen pen(color, t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  const double half = t / 2.0;
  auto stroke = [&](std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it) path.lineTo(*it);
    p.strokePath(path, pen);
  };
  const double left = g.x[0] + half, centre = g.x[1] + half, right = g.x[2] + half;
  const double y0 = g.y[0], y1 = g.y[1], y2 = g.y[2], u = g.umlaut_y, w = t;
  const double top = y0 + half, middle = y1 + half, bottom = y2 + half;
  if (bits & Accent) stroke({{centre - w, u - half}, {centre + w, u + w + half}});
  if (bits & CommaTail) stroke({{centre + half, y2 + w}, {centre - w, y2 + 3 * w}});
  if (bits & Less) stroke({{right, y0 + w}, {left, middle}, {right, y2}});
  if (bits & Greater) stroke({{left, y0 + w}, {right, middle}, {left, y2}});
  if (bits & VeeHigh) stroke({{left, y0}, {centre, bottom}, {right, y0}});
  if (bits & VeeLow) stroke({{left, y1}, {centre, bottom}, {right, y1}});
  if (bits & Hash) {
    // Two slanted uprights and two level bars a third of the way in.
    const double across = right - left, down = bottom - top;
    const double upper = top + down * 0.3, lower = top + down * 0.7;
    stroke({{left + across * 0.4, top}, {left + across * 0.25, bottom}});
    stroke({{left + across * 0.8, top}, {left + across * 0.65, bottom}});
    stroke({{left, upper}, {right, upper}});
    stroke({{left, lower}, {right, lower}});
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

LedDisplay::LedDisplay(LedStyle style, QWidget* parent)
    : QWidget(parent),
      style_(style),
      ground_(style == LedStyle::Large ? QColor(0, 0, 0) : kButtonFace),
      lit_(style == LedStyle::Large ? QColor(0, 255, 0) : QColor(0, 0, 0)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize LedDisplay::cellSize() const {
  const Geometry& g = GeometryOf(style_);
  return {g.width, g.height};
}

void LedDisplay::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void LedDisplay::setLitColor(const QColor& color) {
  if (color == lit_) return;
  lit_ = color;
  update();
}

void LedDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect all = rect();
  p.fillRect(all, ground_);
  // A thin sunken frame.
  p.setPen(QColor(128, 128, 128));
  p.drawLine(all.topLeft(), all.topRight());
  p.drawLine(all.topLeft(), all.bottomLeft());
  p.setPen(QColor(255, 255, 255));
  p.drawLine(all.bottomLeft(), all.bottomRight());
  p.drawLine(all.topRight(), all.bottomRight());

  const QRect inside = all.adjusted(1, 1, -1, -1);
  p.setClipRect(inside);
  const Geometry& g = GeometryOf(style_);
  const int top = inside.top() + (inside.height() - g.height) / 2;
  int left = inside.left() + 1;
  for (const QChar c : text_) {
    if (left >= inside.right() + 1) break;
    p.save();
    p.translate(left, top);
    const LedPattern bits = LedGlyph(c);
    DrawBars(p, g, bits, lit_);
    DrawMarks(p, g, bits, lit_);
    p.restore();
    left += g.width;
  }
}

}  // namespace zx::ui
