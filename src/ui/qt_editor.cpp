#include "qt_editor.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "colors.h"
#include "cp1252.h"
#include "step_focus.h"
#include "win1252.h"

namespace zx::ui {

namespace {

// The runner rewrites lines and marks on every program line; kept in the
// undo history they would grow without bound over a long run, and undoing
// them would mean nothing to the user. Edits by the core start a new history.
class WithoutUndo {
 public:
  explicit WithoutUndo(QTextDocument* document) : document_(document) {
    document_->setUndoRedoEnabled(false);
  }
  ~WithoutUndo() { document_->setUndoRedoEnabled(true); }
  WithoutUndo(const WithoutUndo&) = delete;
  WithoutUndo& operator=(const WithoutUndo&) = delete;

 private:
  QTextDocument* document_;
};

}  // namespace

QTextDocument* QtEditor::Document() const {
  return edit_->document();
}

int QtEditor::LineCount() const {
  const QTextDocument* document = Document();
  int count = document->blockCount();
  // A final line break opens no further line; an empty text has none.
  if (document->lastBlock().length() == 1) --count;
  return count;
}

std::string QtEditor::Line(int index) const {
  if (index < 0 || index >= LineCount()) return {};
  return ToWin1252(Document()->findBlockByNumber(index).text());
}

std::vector<std::string> QtEditor::Lines() const {
  // The raw text keeps every character as it is (toPlainText would turn a
  // no-break space into a blank) and ends each block with U+2029.
  const QString text = Document()->toRawText();
  std::vector<std::string> lines(1);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QChar::ParagraphSeparator) {
      lines.emplace_back();
      continue;
    }
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    const int byte = UnicodeToWin1252(c.unicode());
    lines.back() += byte >= 0 ? static_cast<char>(byte) : '?';
  }
  return lines;
}

void QtEditor::SetLines(const std::vector<std::string_view>& lines) {
  std::size_t size = lines.empty() ? 0 : lines.size() - 1;
  for (const std::string_view line : lines) size += line.size();
  QString text(static_cast<qsizetype>(size), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) *out++ = QLatin1Char('\n');
    for (const char byte : lines[i])
      *out++ = QChar(static_cast<char16_t>(Win1252ToUnicode(static_cast<unsigned char>(byte))));
  }
  // Replaces the text with no format at all and clears the undo history.
  Document()->setPlainText(text);
  edit_->setTextCursor(QTextCursor(Document()));
}

int QtEditor::Length() const {
  const QTextDocument* document = Document();
  // Each block but the last ends in one separator that counts two here.
  return document->characterCount() - 1 + document->blockCount() - 1;
}

int QtEditor::ToDocumentPosition(int position) const {
  int start = 0;  // of the current line, counted with two-character breaks
  for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next()) {
    const int length = block.length() - 1;
    // A position between the CR and the LF of a break counts as the line's end.
    if (position <= start + length + 1 || !block.next().isValid())
      return block.position() + std::min(std::max(position - start, 0), length);
    start += length + 2;
  }
  return 0;
}

int QtEditor::FromDocumentPosition(int document_position) const {
  return document_position + Document()->findBlock(document_position).blockNumber();
}

void QtEditor::ReplaceLine(int index, const std::string& text) {
  if (index < 0 || index >= LineCount()) return;
  QTextDocument* document = Document();
  const QTextBlock block = document->findBlockByNumber(index);
  const int start = block.position();
  const int end = start + block.length() - 1;
  // New characters take the format of the first one they replace.
  QTextCharFormat format = edit_->currentCharFormat();
  if (end > start) {
    QTextCursor probe(document);
    probe.setPosition(start + 1);
    format = probe.charFormat();
  }
  WithoutUndo guard(document);
  QTextCursor cursor(document);
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.insertText(FromWin1252(text), format);
  edit_->setTextCursor(cursor);
}

void QtEditor::PlaceCaret(int position) {
  QTextCursor cursor(Document());
  cursor.setPosition(ToDocumentPosition(std::clamp(position, 0, Length())));
  edit_->setTextCursor(cursor);
}

void QtEditor::Select(int position, int length) {
  const int total = Length();
  const int start = std::clamp(position, 0, total);
  const long long end_value = static_cast<long long>(position) + std::max(length, 0);
  const int end = static_cast<int>(std::clamp<long long>(end_value, start, total));
  QTextCursor cursor(Document());
  cursor.setPosition(ToDocumentPosition(start));
  cursor.setPosition(ToDocumentPosition(end), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
  edit_->ensureCursorVisible();
}

void QtEditor::SetSelectionBold(bool bold) {
  QTextCharFormat format;
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(false);
  format.setFontUnderline(false);
  format.setFontStrikeOut(false);
  WithoutUndo guard(Document());
  // With a selection this formats it; without one, the text typed next.
  edit_->mergeCurrentCharFormat(format);
}

void QtEditor::SetSelectionColor(Color color) {
  QTextCharFormat format;
  format.setForeground(ToQColor(color));
  WithoutUndo guard(Document());
  edit_->mergeCurrentCharFormat(format);
}

int QtEditor::CaretColumn() const {
  const int end = edit_->textCursor().selectionEnd();
  return end - Document()->findBlock(end).position();
}

int QtEditor::LineStart(int index) const {
  if (index < 0) return 0;
  if (index >= LineCount()) return ProgramEditor::LineStart(index);
  // Every block before it adds one character for its break.
  return Document()->findBlockByNumber(index).position() + index;
}

void QtEditor::Focus() {
  GiveStepFocus(edit_);
}

}  // namespace zx::ui
