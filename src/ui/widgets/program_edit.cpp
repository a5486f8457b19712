// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <utility>

#include "core/text/cp1252.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/banded_style.h"
#include "ui/widgets/fonts.h"

namespace zx::ui {

namespace {

// The plain-text layout of Qt keeps the widest line's width for the
// horizontal scroll range, and when that line gets narrower, as the running
// line does on every tick when its bold mark goes, it lays out and measures
// every line of the document again. This layout lays out a changed line
// itself and lets the width only grow, so a mark or a typed letter costs the
// same in a long program as in a short one. It lays a line out as Qt's does.
class ProgramLayout : public QPlainTextDocumentLayout {
 public:
  explicit ProgramLayout(QTextDocument* document)
      : QPlainTextDocumentLayout(document), blocks_(document->blockCount()) {}

  QRectF blockBoundingRect(const QTextBlock& block) const override {
    if (block.isValid() && block.layout()->lineCount() == 0)
      const_cast<ProgramLayout*>(this)->LayOut(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }

  QSizeF documentSize() const override {
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    size.setWidth(std::max(size.width(), widest_));
    return size;
  }

 protected:
  void documentChanged(int from, int removed, int added) override {
    QTextDocument* document = this->document();
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(std::max(0, from + removed + added - 1));
    if (first == last && first.isValid() && first.length() > 0 &&
        document->blockCount() == blocks_) {
      // A change inside one line: only that line is laid out again.
      const qreal before = blockBoundingRect(first).height();
      LayOut(first);
      if (blockBoundingRect(first).height() == before) {
        emit updateBlock(first);
      } else {
        emit documentSizeChanged(documentSize());
        emit update(QRectF(0., -document->documentMargin(), 1000000000., 1000000000.));
      }
      return;
    }
    // Lines added or removed: Qt's layout clears the lines it touched and
    // lays them out when they are shown, through blockBoundingRect above.
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
    blocks_ = document->blockCount();
  }

 private:
  void LayOut(const QTextBlock& block) {
    const QTextDocument* document = this->document();
    const qreal margin = document->documentMargin();
    QTextLayout* layout = block.layout();
    const QTextOption option = document->defaultTextOption();
    layout->setTextOption(option);
    int extra_margin = 0;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
      extra_margin += QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    // The width the editor gave the layout, as Qt's layout reports it.
    qreal available = frameBoundingRect(document->rootFrame()).width();
    if (available <= 0) available = qreal(INT_MAX);
    available -= 2 * margin + extra_margin;
    qreal height = 0;
    qreal widest = 0;
    layout->beginLayout();
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLeadingIncluded(true);
      line.setLineWidth(available);
      line.setPosition(QPointF(margin, height));
      height += line.height();
      if (line.leading() < 0) height += qCeil(line.leading());
      widest = std::max(widest, line.naturalTextWidth() + 2 * margin);
    }
    layout->endLayout();
    const int lines_before = document->lineCount();
    const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    // As Qt's layout, which starts from the editor's width: wider lines widen it.
    const bool wider = widest > documentSize().width();
    if (wider) widest_ = widest;
    if (wider || document->lineCount() != lines_before) emit documentSizeChanged(documentSize());
  }

  int blocks_;
  qreal widest_ = 0;
};

// Plain text with every kind of line end as a paragraph break and the
// characters outside Windows-1252 left out; `dropped` tells whether any were.
QString Admissible(QString text, bool& dropped) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (FitsWin1252(Utf16(text))) {
    dropped = false;
    return text;
  }
  dropped = true;
  QString kept;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString piece = text.mid(i, length);
    if (FitsWin1252(Utf16(piece))) kept += piece;
    i += length;
  }
  return kept;
}

// The gutter's look: small grey numbers right-aligned beside a column for
// the breakpoint's dot, so a 159-pixel editor keeps most of its width.
constexpr int kGutterFontSize = 11;
constexpr int kDotColumn = 11;
constexpr int kDotDiameter = 8;
constexpr int kNumberGap = 3;
const QColor kGutterBackground(232, 232, 214);
const QColor kNumberColor(110, 110, 110);
const QColor kBreakpointRed(210, 0, 0);

int Digits(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

// Paints and takes clicks for its editor, which knows the lines.
class LineGutter : public QWidget {
 public:
  explicit LineGutter(ProgramEdit* edit) : QWidget(edit), edit_(edit) {
    setObjectName(QStringLiteral("lineGutter"));
    setFont(ArialFont(kGutterFontSize));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { edit_->PaintGutter(event); }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) edit_->ClickGutter(qRound(event->position().y()));
  }

 private:
  ProgramEdit* edit_;
};

HiddenRest::HiddenRest(std::string rest)
    : bytes(std::move(rest)),
      may_hold_label(bytes.starts_with(' ') || bytes.find("+ ") != std::string::npos) {}

const HiddenRest* HiddenRestOf(const QTextBlock& block) {
  return dynamic_cast<const HiddenRest*>(block.userData());
}

ProgramEdit::ProgramEdit(QWidget* parent) : QPlainTextEdit(parent) {
  auto* document = new QTextDocument(this);
  document->setDocumentLayout(new ProgramLayout(document));
  document->documentLayout()->setPaintDevice(viewport());
  document->setDefaultFont(font());
  setDocument(document);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // As high as the editor, the bar would start Qt's painting threads.
  auto* style = new BandedScrollBarStyle;
  style->setParent(this);
  verticalScrollBar()->setStyle(style);
  setTabChangesFocus(true);

  gutter_ = new LineGutter(this);
  // Its width follows the number of digits of the last line only; the
  // numbers themselves follow every repaint and scroll of the text.
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { FitGutter(); });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (!numbers_shown_) return;
    if (dy != 0)
      gutter_->scroll(0, dy);
    else
      gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  });
  FitGutter();
}

int ProgramEdit::GutterWidth() const {
  if (!numbers_shown_) return 0;
  const QFontMetrics metrics(gutter_->font());
  return kDotColumn + gutter_digits_ * metrics.horizontalAdvance(QLatin1Char('9')) + kNumberGap;
}

void ProgramEdit::SetLineNumbersShown(bool shown) {
  numbers_shown_ = shown;
  gutter_->setVisible(shown);
  gutter_digits_ = 0;
  FitGutter();
}

void ProgramEdit::FitGutter() {
  const int digits = std::max(2, Digits(blockCount()));
  if (digits == gutter_digits_ && viewportMargins().left() == GutterWidth()) return;
  gutter_digits_ = digits;
  setViewportMargins(GutterWidth(), 0, 0, 0);
  const QRect area = contentsRect();
  gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
  gutter_->update();
}

void ProgramEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
  if (extend_context_menu) {
    menu->addSeparator();
    extend_context_menu(*menu);
  }
  menu->exec(event->globalPos());
}

void ProgramEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

std::vector<ProgramEdit::GutterRow> ProgramEdit::GutterRows(const QRect& area) const {
  std::vector<GutterRow> rows;
  const QPointF offset = contentOffset();
  QTextBlock block = firstVisibleBlock();
  int line = block.blockNumber() + 1;
  for (; block.isValid(); block = block.next(), ++line) {
    const QRectF shape = blockBoundingGeometry(block).translated(offset);
    if (shape.top() > area.bottom()) break;
    if (shape.bottom() < area.top() || !block.isVisible()) continue;
    rows.push_back({line, qRound(shape.top()), qRound(shape.height())});
  }
  return rows;
}

void ProgramEdit::UpdateGutter() {
  gutter_->update();
}

void ProgramEdit::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), kGutterBackground);
  const int number_right = gutter_->width() - kNumberGap;
  const int line_height = QFontMetrics(gutter_->font()).height();
  for (const GutterRow& row : GutterRows(event->rect())) {
    if (has_breakpoint && has_breakpoint(row.line)) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(Qt::NoPen);
      painter.setBrush(kBreakpointRed);
      painter.drawEllipse(
          QRectF(1.5, row.top + (row.height - kDotDiameter) / 2.0, kDotDiameter, kDotDiameter));
      painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.setPen(kNumberColor);
    painter.drawText(QRect(kDotColumn, row.top + (row.height - line_height) / 2,
                           number_right - kDotColumn, line_height),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(row.line));
  }
}

void ProgramEdit::ClickGutter(int y) {
  const QTextBlock block = cursorForPosition(QPoint(0, y)).block();
  if (!block.isValid() || !on_gutter_click) return;
  // Below the last line nothing is hit.
  if (y > blockBoundingGeometry(block).translated(contentOffset()).bottom()) return;
  on_gutter_click(block.blockNumber() + 1);
}

void ProgramEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Delete types nothing here, though X11 gives it a character.
  const bool types = !text.isEmpty() && event->key() != Qt::Key_Delete;
  if (types && !FitsWin1252(Utf16(text))) {
    QApplication::beep();
    return;
  }
  if (types && on_character_key)
    on_character_key(static_cast<unsigned char>(Utf16ToWin1252(Utf16(text.left(1))).front()));
  // Shift+Enter would put a soft break inside a line; it ends the line instead.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier)) {
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    QStringLiteral("\r"), event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&plain);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ProgramEdit::inputMethodEvent(QInputMethodEvent* event) {
  bool dropped = false;
  const QString commit = Admissible(event->commitString(), dropped);
  if (dropped) QApplication::beep();
  if (!commit.isEmpty() && on_character_key)
    on_character_key(static_cast<unsigned char>(Utf16ToWin1252(Utf16(commit.left(1))).front()));
  if (!dropped) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&filtered);
}

void ProgramEdit::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  // A cut line ends in a mark at the right edge, over whatever it shows there.
  QPainter painter(viewport());
  const QFontMetrics metrics(font());
  const QString mark = QStringLiteral(" \u2026\u00BB");
  const int width = metrics.horizontalAdvance(mark) + 2;
  const QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF shape = blockBoundingGeometry(block).translated(offset);
    if (shape.top() > viewport()->height()) break;
    if (!HiddenRestOf(block)) continue;
    const QRect place(viewport()->width() - width, qRound(shape.top()), width,
                      qRound(shape.height()));
    painter.fillRect(place, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(place, Qt::AlignCenter, mark);
  }
}

void ProgramEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  bool dropped = false;
  const QString text = Admissible(source->text(), dropped);
  if (dropped) QApplication::beep();
  QTextCursor cursor = textCursor();
  // A line longer than shown comes only from a file, where it is cut: a
  // paste that would make one is refused, as the view could not lay it out.
  const QTextBlock first = document()->findBlock(cursor.selectionStart());
  const QTextBlock last = document()->findBlock(cursor.selectionEnd());
  const QString joined = first.text().left(cursor.selectionStart() - first.position()) + text +
                         last.text().mid(cursor.selectionEnd() - last.position());
  for (qsizetype start = 0; start <= joined.size();) {
    qsizetype end = joined.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = joined.size();
    if (end - start > kShownLineLength) {
      QApplication::beep();
      return;
    }
    start = end + 1;
  }
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace zx::ui
