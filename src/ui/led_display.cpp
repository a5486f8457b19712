#include "led_display.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "colors.h"
#include "led_font.h"

namespace zx::ui {

namespace {

// Where the bars of one cell lie, in pixels from the cell's top left. Each
// bar is `t` pixels thick and starts at the given column or row; the box is
// split by the centre column `xc` and the middle row `ym`.
struct Geometry {
  int width, height;
  int t;
  int xl, xc, xr;
  int yt, ym, yb;
  int dp_x;
  int umlaut_y;
  bool unlit_inner;  // unlit centre bars and diagonals; too fine for the small cells
};

constexpr Geometry kLarge{18, 26, 2, 1, 7, 13, 4, 13, 22, 15, 1, true};
constexpr Geometry kSmall{10, 15, 1, 0, 4, 8, 1, 7, 13, 9, 0, false};

const Geometry& GeometryOf(LedStyle style) {
  return style == LedStyle::Large ? kLarge : kSmall;
}

struct Bar {
  std::uint32_t bit;
  bool horizontal;
  int from, to;  // the lines it runs between: columns for a horizontal bar, rows else
  int at;        // its row or column
};

// Lit bars fill their width; unlit ones are drawn a pixel thinner where the
// bars are wide enough, so the lit shape stands out from the unlit pattern.
void DrawBars(QPainter& p, const Geometry& g, std::uint32_t bits, const QColor& color, bool lit) {
  using namespace seg;
  const Bar bars[] = {
      {A1, true, g.xl, g.xc, g.yt}, {A2, true, g.xc, g.xr, g.yt}, {B, false, g.yt, g.ym, g.xr},
      {C, false, g.ym, g.yb, g.xr}, {D2, true, g.xc, g.xr, g.yb}, {D1, true, g.xl, g.xc, g.yb},
      {E, false, g.ym, g.yb, g.xl}, {F, false, g.yt, g.ym, g.xl}, {G1, true, g.xl, g.xc, g.ym},
      {G2, true, g.xc, g.xr, g.ym}, {I, false, g.yt, g.ym, g.xc}, {L, false, g.ym, g.yb, g.xc},
  };
  // Small cells show their unlit segments as a plain eight.
  if (!lit && !g.unlit_inner) bits &= ~(H | I | J | K | L | M);
  const int thickness = lit ? g.t : std::max(1, g.t - 1);
  const int inset = (g.t - thickness + 1) / 2;
  for (const Bar& bar : bars) {
    if (!(bits & bar.bit)) continue;
    const int start = bar.from + g.t;
    const int length = bar.to - start;
    if (bar.horizontal)
      p.fillRect(start, bar.at + inset, length, thickness, color);
    else
      p.fillRect(bar.at + inset, start, thickness, length, color);
  }
  // Diagonals run from the inner corner of a quadrant to the centre joint.
  const double half = g.t / 2.0;
  const QPointF centre(g.xc + half, g.ym + half);
  const QPointF corners[] = {
      {g.xl + g.t + 0.5, g.yt + g.t + 0.5},  // H: top left
      {g.xr - 0.5, g.yt + g.t + 0.5},        // J: top right
      {g.xl + g.t + 0.5, g.yb - 0.5},        // K: bottom left
      {g.xr - 0.5, g.yb - 0.5},              // M: bottom right
  };
  const std::uint32_t diagonals[] = {H, J, K, M};
  QPen pen(color, lit ? g.t * 0.9 : g.t * 0.5, Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  // One-pixel diagonals stay crisp without smoothing.
  p.setRenderHint(QPainter::Antialiasing, g.t > 1);
  for (int i = 0; i < 4; ++i) {
    if (!(bits & diagonals[i])) continue;
    // Stop short of the centre so the bars meeting there stay apart.
    const QPointF towards = centre - corners[i];
    p.drawLine(corners[i], corners[i] + towards * 0.82);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  if (bits & DP) p.fillRect(g.dp_x, g.yb, g.t, g.t, color);
}

// Joints where two bars meet are lit when at least two of them are, so that
// strokes read as one line.
void DrawJoints(QPainter& p, const Geometry& g, std::uint32_t bits, const QColor& color) {
  using namespace seg;
  struct Joint {
    int x, y;
    std::uint32_t bars;
  };
  const Joint joints[] = {
      {g.xl, g.yt, A1 | F},     {g.xc, g.yt, A1 | A2 | I},     {g.xr, g.yt, A2 | B},
      {g.xl, g.ym, F | E | G1}, {g.xc, g.ym, G1 | G2 | I | L}, {g.xr, g.ym, B | C | G2},
      {g.xl, g.yb, E | D1},     {g.xc, g.yb, D1 | D2 | L},     {g.xr, g.yb, C | D2},
  };
  for (const Joint& joint : joints) {
    const std::uint32_t lit = bits & joint.bars;
    if (lit && (lit & (lit - 1))) p.fillRect(joint.x, joint.y, g.t, g.t, color);
  }
}

void DrawMarks(QPainter& p, const Geometry& g, std::uint32_t bits, const QColor& color) {
  using namespace seg;
  const int upper_dot_y = (g.yt + g.ym) / 2;
  const int lower_dot_y = (g.ym + g.yb) / 2 + 1;
  if (bits & DotHigh) p.fillRect(g.xc, upper_dot_y, g.t, g.t, color);
  if (bits & DotLow) p.fillRect(g.xc, lower_dot_y, g.t, g.t, color);
  if (bits & (UmlautHigh | UmlautLow)) {
    const int y = (bits & UmlautHigh) ? g.umlaut_y : upper_dot_y;
    p.fillRect(g.xl + g.t, y, g.t, g.t, color);
    p.fillRect(g.xr - g.t, y, g.t, g.t, color);
  }
  if (bits & Accent) p.fillRect(g.xc, g.umlaut_y, g.t, g.t, color);
  if (bits & (Less | Greater)) {
    const double half = g.t / 2.0;
    const double left = g.xl + half, right = g.xr + half;
    const double tip = (bits & Less) ? left : right, open = (bits & Less) ? right : left;
    QPainterPath chevron;
    chevron.moveTo(open, g.yt + g.t);
    chevron.lineTo(tip, g.ym + half);
    chevron.lineTo(open, g.yb);
    p.setRenderHint(QPainter::Antialiasing, g.t > 1);
    p.strokePath(chevron, QPen(color, g.t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setRenderHint(QPainter::Antialiasing, false);
  }
}

}  // namespace

LedDisplay::LedDisplay(LedStyle style, QWidget* parent)
    : QWidget(parent),
      style_(style),
      ground_(style == LedStyle::Large ? QColor(0, 0, 0) : kButtonFace),
      lit_(style == LedStyle::Large ? QColor(0, 255, 0) : QColor(0, 0, 0)),
      unlit_(0, 128, 0) {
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
    const std::uint32_t bits = LedGlyph(c);
    DrawBars(p, g, (seg::kBars | seg::DP) & ~bits, unlit_, false);
    DrawBars(p, g, bits, lit_, true);
    DrawJoints(p, g, bits, lit_);
    DrawMarks(p, g, bits, lit_);
    p.restore();
    left += g.width;
  }
}

}  // namespace zx::ui
