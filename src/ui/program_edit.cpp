/*
 * A plain-text edit widget that holds what the user enters to the characters of Windows-1252.
 * Typed keys, input method commits and pasted text each pass a check before they reach the
 * document, with a beep when something is refused. A key with an unfit character is rejected
 * whole, while commits and pastes lose just the unfit characters. For keys and commits,
 * on_character_key hears the first byte before the text changes.
 */
#include "program_edit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "win1252.h"

namespace zx::ui {

namespace {

// Plain text with every kind of line end as a paragraph break and the
// characters outside Windows-1252 left out; `dropped` tells whether any were.
QString Admissible(QString text, bool& dropped) {
  // The pair goes first: were single CRs replaced before it, "a\r\nb" would become "a\n\nb" and
  // gain an empty line.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (FitsWin1252(text)) {
    dropped = false;
    return text;
  }
  dropped = true;
  QString kept;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is tested as one piece of two units, so it is kept or dropped whole. A high
    // surrogate at the very end counts as one.
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString piece = text.mid(i, length);
    if (FitsWin1252(piece)) kept += piece;
    i += length;
  }
  return kept;
}

}  // namespace

ProgramEdit::ProgramEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
}

void ProgramEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Delete types nothing here, though X11 gives it a character.
  const bool types = !text.isEmpty() && event->key() != Qt::Key_Delete;
  if (types && !FitsWin1252(text)) {
    QApplication::beep();
    return;
  }
  if (types && on_character_key)
    on_character_key(static_cast<unsigned char>(ToWin1252(text.left(1)).front()));
  // Shift+Enter would put a soft break inside a line; it ends the line instead.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier)) {
    // The other modifiers, the repeat flag and the count carry over, so just Shift is lost.
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    QStringLiteral("\r"), event->isAutoRepeat(), event->count());
    QTextEdit::keyPressEvent(&plain);
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void ProgramEdit::inputMethodEvent(QInputMethodEvent* event) {
  bool dropped = false;
  const QString commit = Admissible(event->commitString(), dropped);
  if (dropped) QApplication::beep();
  if (!commit.isEmpty() && on_character_key)
    on_character_key(static_cast<unsigned char>(ToWin1252(commit.left(1)).front()));
  if (!dropped) {
    QTextEdit::inputMethodEvent(event);
    return;
  }
  // Sent even when nothing is left to commit, since the event also updates the preedit text and
  // may replace a range.
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
  QTextEdit::inputMethodEvent(&filtered);
}

void ProgramEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  bool dropped = false;
  const QString text = Admissible(source->text(), dropped);
  if (dropped) QApplication::beep();
  QTextCursor cursor = textCursor();
  // Replaces the selection, if there is one. Setting the cursor back then moves the visible caret
  // behind the inserted text.
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace zx::ui
