// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ports/qt_editor.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/language/label.h"
#include "core/text/cp1252.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/colors.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/step_focus.h"

namespace zx::ui {

namespace {

constexpr int kCoreBreak = 2;      // CR LF
constexpr int kDocumentBreak = 1;  // the paragraph separator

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

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

QtEditor::~QtEditor() {
  QObject::disconnect(watch_);
}

void QtEditor::Attach(QPlainTextEdit* edit) {
  edit_ = edit;
  IndexAll();
}

const LineIndex& QtEditor::Index() const {
  if (edit_->document() != watched_) IndexAll();
  return lines_;
}

QTextDocument* QtEditor::Document() const {
  return edit_->document();
}

LineIndex::Entry QtEditor::EntryOf(const QTextBlock& block) {
  const std::uint32_t shown = static_cast<std::uint32_t>(block.length() - 1);
  const bool label = block.text().contains(
      QLatin1String(kLabelMark.data(), static_cast<qsizetype>(kLabelMark.size())));
  if (const HiddenRest* rest = HiddenRestOf(block))
    return {shown + static_cast<std::uint32_t>(rest->bytes.size()), label || rest->may_hold_label,
            0};
  return {shown, label, 0};
}

void QtEditor::FollowCutLines() const {
  const bool cut = cut_lines_ > 0;
  if (edit_->isReadOnly() == cut) return;
  edit_->setReadOnly(cut);
  // The caret stays, and moves with the keys, in a text that cannot be changed.
  if (cut) edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void QtEditor::IndexAll() const {
  if (edit_->document() != watched_) {
    QObject::disconnect(watch_);
    watched_ = edit_->document();
    watch_ = QObject::connect(watched_, &QTextDocument::contentsChange, edit_,
                              [this](int from, int removed, int added) {
                                const_cast<QtEditor*>(this)->OnContentsChange(from, removed, added);
                              });
  }
  LineIndex::Builder builder;
  cut_lines_ = 0;
  for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next()) {
    builder.Append(EntryOf(block));
    if (block.userData() && HiddenRestOf(block)) ++cut_lines_;
  }
  lines_ = builder.Finish();
  FollowCutLines();
}

void QtEditor::OnContentsChange(int from, int removed, int added) {
  if (formatting_) return;
  const QTextDocument* document = Document();
  if (cut_lines_ > 0) {
    // The index counts whole lines, so it cannot find document positions:
    // the blocks tell the line. A change within one line is taken as it is;
    // others come only from a new text and are indexed anew.
    const QTextBlock block = document->findBlock(from);
    if (block.isValid() && document->blockCount() == lines_.Size() &&
        block == document->findBlock(std::min(from + added, document->characterCount() - 1))) {
      lines_.Set(block.blockNumber(), EntryOf(block));
      return;
    }
    IndexAll();
    return;
  }
  // The lines that held the changed characters are replaced by the blocks
  // that hold them now; the lines before and after stay as they are.
  const std::int64_t old_end = lines_.Characters() + lines_.Size() - 1;
  const int first = lines_.Locate(from, kDocumentBreak).line;
  const int old_last =
      lines_.Locate(std::min<std::int64_t>(std::int64_t{from} + removed, old_end), kDocumentBreak)
          .line;
  const QTextBlock first_block = document->findBlock(from);
  const QTextBlock last_block =
      document->findBlock(std::min(from + added, document->characterCount() - 1));
  const int new_count = last_block.blockNumber() - first + 1;
  if (!first_block.isValid() || !last_block.isValid() || first_block.blockNumber() != first ||
      new_count < 1 ||
      lines_.Size() - (old_last - first + 1) + new_count != document->blockCount()) {
    IndexAll();  // a notice that does not fit what the index holds
    return;
  }
  std::vector<LineIndex::Entry> entries;
  entries.reserve(static_cast<std::size_t>(new_count));
  for (QTextBlock block = first_block;; block = block.next()) {
    entries.push_back(EntryOf(block));
    if (block == last_block) break;
  }
  lines_.Replace(first, old_last - first + 1, entries);
  if (on_lines_changed && (old_last != first || new_count != 1))
    on_lines_changed(first + 1, from - first_block.position(), old_last - first, new_count - 1);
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
  const QTextBlock block = Document()->findBlockByNumber(index);
  std::string line = Utf16ToWin1252(Utf16(block.text()));
  if (const HiddenRest* rest = HiddenRestOf(block)) line += rest->bytes;
  return line;
}

std::vector<std::string> QtEditor::Lines() const {
  // The raw text keeps every character as it is (toPlainText would turn a
  // no-break space into a blank) and ends each block with U+2029.
  const QString text = Document()->toRawText();
  std::vector<std::string> lines(1);
  QTextBlock block = Document()->begin();
  const auto add_rest = [&] {
    if (cut_lines_ == 0) return;
    if (const HiddenRest* rest = HiddenRestOf(block)) lines.back() += rest->bytes;
    block = block.next();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QChar::ParagraphSeparator) {
      add_rest();
      lines.emplace_back();
      continue;
    }
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    const int byte = UnicodeToWin1252(c.unicode());
    lines.back() += byte >= 0 ? static_cast<char>(byte) : '?';
  }
  add_rest();
  return lines;
}

void QtEditor::SetLines(const std::vector<std::string_view>& lines) {
  constexpr std::size_t kShown = kShownLineLength;
  std::size_t size = lines.empty() ? 0 : lines.size() - 1;
  std::vector<int> cut;  // the lines longer than shown
  for (std::size_t i = 0; i < lines.size(); ++i) {
    size += std::min(lines[i].size(), kShown);
    if (lines[i].size() > kShown) cut.push_back(static_cast<int>(i));
  }
  QString text(static_cast<qsizetype>(size), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) *out++ = QLatin1Char('\n');
    for (const char byte : lines[i].substr(0, kShown))
      *out++ = QChar(static_cast<char16_t>(Win1252ToUnicode(static_cast<unsigned char>(byte))));
  }
  // Replaces the text with no format at all and clears the undo history.
  Document()->setPlainText(text);
  if (!cut.empty()) {
    for (const int line : cut)
      Document()->findBlockByNumber(line).setUserData(
          new HiddenRest(std::string(lines[static_cast<std::size_t>(line)].substr(kShown))));
    IndexAll();
  }
  edit_->setTextCursor(QTextCursor(Document()));
}

std::string_view QtEditor::LineView(int index, std::string& buffer) const {
  buffer = Line(index);
  return buffer;
}

int QtEditor::Length() const {
  if (cut_lines_ > 0) {
    const LineIndex& lines = Index();
    return ClampToInt(lines.Characters() + std::int64_t{kCoreBreak} * (lines.Size() - 1));
  }
  const QTextDocument* document = Document();
  // Each block but the last ends in one separator that counts two here.
  return document->characterCount() - 1 + document->blockCount() - 1;
}

int QtEditor::ToDocumentPosition(int position) const {
  const LineIndex::Place place = Index().Locate(position, kCoreBreak);
  // A position between the CR and the LF of a break counts as the line's end.
  const std::int64_t column =
      std::clamp<std::int64_t>(position - place.start, 0, place.entry.length);
  if (cut_lines_ > 0) {
    // A position in the hidden rest is the cut, where the line ends in the view.
    const QTextBlock block = Document()->findBlockByNumber(place.line);
    return ClampToInt(block.position() + std::min<std::int64_t>(column, block.length() - 1));
  }
  return ClampToInt(place.start - place.line + column);
}

int QtEditor::FromDocumentPosition(int document_position) const {
  if (cut_lines_ > 0) {
    const QTextBlock block = Document()->findBlock(document_position);
    return LineStart(block.blockNumber()) + WholeColumn(block, document_position);
  }
  return document_position + Index().Locate(document_position, kDocumentBreak).line;
}

int QtEditor::WholeColumn(const QTextBlock& block, int document_position) {
  const int column = document_position - block.position();
  const HiddenRest* rest = HiddenRestOf(block);
  // The cut stands for the line's end.
  if (rest && column >= block.length() - 1)
    return ClampToInt(std::int64_t{column} + static_cast<std::int64_t>(rest->bytes.size()));
  return column;
}

void QtEditor::ReplaceLine(int index, const std::string& text) {
  if (index < 0 || index >= LineCount()) return;
  QTextDocument* document = Document();
  QTextBlock block = document->findBlockByNumber(index);
  const std::size_t shown = std::min(text.size(), std::size_t{kShownLineLength});
  const bool was_cut = HiddenRestOf(block) != nullptr;
  const bool cut = shown < text.size();
  // The rest is counted before the edit and the one it replaces after it, so
  // the index follows the edit by blocks while either is there.
  if (cut || was_cut) block.setUserData(cut ? new HiddenRest(text.substr(shown)) : nullptr);
  if (cut) ++cut_lines_;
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
  cursor.insertText(ToQString(Win1252ToUtf16(std::string_view(text).substr(0, shown))), format);
  edit_->setTextCursor(cursor);
  if (was_cut) --cut_lines_;
  FollowCutLines();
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
  // A line the machine selects (the running line, a label's target) is shown
  // from its beginning: scrolled to its end, a long comment hides every
  // line's first characters.
  const int document_start = ToDocumentPosition(start);
  if (Document()->findBlock(document_start).position() == document_start)
    edit_->horizontalScrollBar()->setValue(0);
}

template <class Merge>
void QtEditor::MergeFormat(Merge merge) {
  QTextCharFormat format;
  merge(format);
  WithoutUndo guard(Document());
  formatting_ = true;
  // With a selection this formats it; without one, the text typed next.
  edit_->mergeCurrentCharFormat(format);
  formatting_ = false;
}

void QtEditor::SetSelectionBold(bool bold) {
  MergeFormat([bold](QTextCharFormat& format) {
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
  });
}

void QtEditor::SetSelectionColor(Color color) {
  MergeFormat([color](QTextCharFormat& format) { format.setForeground(ToQColor(color)); });
}

int QtEditor::CaretColumn() const {
  const int end = edit_->textCursor().selectionEnd();
  return WholeColumn(Document()->findBlock(end), end);
}

int QtEditor::LineStart(int index) const {
  if (index < 0) return 0;
  const LineIndex& lines = Index();
  const int blocks = lines.Size();
  if (index <= blocks) return ClampToInt(lines.Start(index, kCoreBreak));
  return ClampToInt(lines.Start(blocks, kCoreBreak) + std::int64_t{kCoreBreak} * (index - blocks));
}

int QtEditor::FindLine(std::string_view text) const {
  if (!MayHoldLabel(text)) return ProgramEditor::FindLine(text);
  // Only lines holding "+ " can hold the text: the index walks just those.
  const int count = LineCount();
  const LineIndex& lines = Index();
  for (int line = lines.NextMarked(0); line >= 0 && line < count;
       line = lines.NextMarked(line + 1)) {
    if (Line(line).find(text) != std::string::npos) return line;
  }
  return -1;
}

void QtEditor::Focus() {
  GiveStepFocus(edit_);
}

}  // namespace zx::ui
