// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/line_notes.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "core/language/reasons.h"
#include "core/text/cp1252.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/program_edit.h"

namespace zx::ui {

namespace {

// A run of a long loop marks the same lines again and again; beyond this
// many marks the oldest go, so a repaint stays cheap.
constexpr std::size_t kMostMarks = 500;

QString FromWin1252(const std::string& text) {
  return ToQString(Win1252ToUtf16(text));
}

QTextCharFormat MarkFormat(LineNotes::Kind kind) {
  QTextCharFormat format;
  if (kind == LineNotes::Kind::Hint) {
    // Milder than a fault: a dotted line in a quiet blue.
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(QColor(0, 110, 200));
  } else {
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(220, 0, 0));
  }
  return format;
}

}  // namespace

QString NoteText(const LineNote& note) {
  QString text = FromWin1252(note.reason);
  if (!note.suggestion.empty()) text += QLatin1Char('\n') + FromWin1252(note.suggestion);
  return text;
}

LineNotes::LineNotes(Context context) : c_(std::move(context)) {
  c_.editor->viewport()->installEventFilter(this);
  connect(c_.editor->document(), &QTextDocument::contentsChange, this,
          [this](int position, int removed, int added) { TextChanged(position, removed, added); });
  connect(c_.editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { CaretMoved(); });
}

void LineNotes::TakeHint(const LineNote& note, bool direct_mode) {
  const QString text = NoteText(note);
  if (!direct_mode) {
    Add(Kind::Hint, note.line - 1, text);
    return;
  }
  // Below the entry's own tooltip, and shown at once under the entry.
  ForgetEntryHint();
  const QString own = c_.entry->toolTip();
  entry_hint_ = own.isEmpty() ? text : QLatin1Char('\n') + text;
  c_.entry->setToolTip(own + entry_hint_);
  // Above the entry, over the editor: below it lies the window's edge.
  QToolTip::showText(c_.entry->mapToGlobal(QPoint(0, -56)), text, c_.entry);
}

void LineNotes::ForgetEntryHint() {
  // A change of language since has put the entry's own tooltip back already.
  const QString tooltip = c_.entry->toolTip();
  if (!entry_hint_.isEmpty() && tooltip.endsWith(entry_hint_))
    c_.entry->setToolTip(tooltip.chopped(entry_hint_.size()));
  entry_hint_.clear();
}

void LineNotes::ShowFault(int line, const QString& text) {
  Add(Kind::Fault, line - 1, text);
  Refresh();
  // After the double click's last release, which would close a tooltip at once.
  QTimer::singleShot(200, this, [this, text] {
    const QRect caret = c_.editor->cursorRect();
    QToolTip::showText(c_.editor->viewport()->mapToGlobal(caret.bottomRight() + QPoint(4, 2)), text,
                       c_.editor->viewport());
  });
}

void LineNotes::ClearMarks() {
  marks_.clear();
  ScheduleRefresh();
}

QString LineNotes::MarkText(int line, Kind kind) const {
  for (const Mark& m : marks_)
    if (m.kind == kind && m.line.block().blockNumber() == line - 1) return m.text;
  return {};
}

void LineNotes::Add(Kind kind, int block_number, const QString& text) {
  const QTextBlock block = c_.editor->document()->findBlockByNumber(block_number);
  if (!block.isValid()) return;
  Remove(kind, block_number);
  if (marks_.size() >= kMostMarks) marks_.erase(marks_.begin());
  QTextCursor line(block);
  line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  // A line broken at its end keeps its mark on the part before the break.
  line.setKeepPositionOnInsert(true);
  marks_.push_back({kind, line, text, block.text()});
  ScheduleRefresh();
}

void LineNotes::Remove(Kind kind, int block_number) {
  const auto gone = std::erase_if(marks_, [&](const Mark& m) {
    return m.kind == kind && m.line.block().blockNumber() == block_number;
  });
  if (gone) ScheduleRefresh();
}

void LineNotes::ScheduleRefresh() {
  // A run marks line after line; the editor takes the marks once per turn
  // of the event loop.
  if (refresh_pending_) return;
  refresh_pending_ = true;
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

void LineNotes::Refresh() {
  refresh_pending_ = false;
  QList<QTextEdit::ExtraSelection> selections;
  selections.reserve(static_cast<qsizetype>(marks_.size()));
  for (const Mark& m : marks_) selections.push_back({m.line, MarkFormat(m.kind)});
  c_.editor->setExtraSelections(selections);
}

void LineNotes::TextChanged(int position, int removed, int added) {
  // Typing changes the text's length or replaces a selection; a run's
  // marks of colour and weight change as many characters as they keep.
  if (!c_.running() && removed != added) {
    const QTextBlock block = c_.editor->document()->findBlock(position);
    if (block.isValid()) edited_block_ = block.blockNumber();
  }
  if (marks_.empty()) return;
  // A mark goes when its line's text changes; a change of colour or
  // weight alone, as a run makes, leaves it.
  const QTextBlock first = c_.editor->document()->findBlock(position);
  const QTextBlock last = c_.editor->document()->findBlock(position + std::max(removed, added));
  const int from = first.isValid() ? first.blockNumber() : 0;
  const int to = last.isValid() ? last.blockNumber() : c_.editor->document()->blockCount();
  const auto gone = std::erase_if(marks_, [&](const Mark& m) {
    const QTextBlock block = m.line.block();
    const int number = block.blockNumber();
    return number >= from && number <= to && block.text() != m.line_text;
  });
  if (gone) ScheduleRefresh();
}

void LineNotes::CaretMoved() {
  if (edited_block_ < 0) return;
  const int now = c_.editor->textCursor().blockNumber();
  if (now == edited_block_) return;
  const int left = edited_block_;
  edited_block_ = -1;
  CheckLine(left);
}

void LineNotes::CheckLine(int block_number) {
  const QTextBlock block = c_.editor->document()->findBlockByNumber(block_number);
  if (!block.isValid()) return;
  Remove(Kind::Typed, block_number);
  const std::string line = Utf16ToWin1252(Utf16(block.text()));
  if (const std::optional<LineNote> note = CheckWithoutRunning(line, c_.german()))
    Add(Kind::Typed, block_number, NoteText(*note));
}

bool LineNotes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip || marks_.empty())
    return QObject::eventFilter(watched, event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QTextCursor at = c_.editor->cursorForPosition(help->pos());
  const int block_number = at.blockNumber();
  QString text;
  // A fault's reason before a hint's, the run's before the typing's.
  for (const Kind kind : {Kind::Fault, Kind::Typed, Kind::Hint}) {
    for (const Mark& m : marks_)
      if (m.kind == kind && m.line.block().blockNumber() == block_number) {
        if (!text.isEmpty()) text += QLatin1String("\n\n");
        text += m.text;
        break;
      }
  }
  if (text.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), text, c_.editor->viewport());
  return true;
}

}  // namespace zx::ui
