// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program editor port over a QPlainTextEdit. Positions count every line
// break as two characters (CR LF), as the core expects; QTextDocument counts
// one. An index of the lines, kept up to date from the document's change
// notices, turns positions into lines in O(log n) and knows the lines that
// may hold a procedure's label.
//
// A line too long to lay out cheaply is shown cut (see ProgramEdit): the
// document holds its first characters and the block the rest. The core sees
// the whole line; in the document the cut stands for the line's end. While
// any line is cut the widget takes no typing, so no edit can split a line
// from its hidden rest.

#include <QMetaObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "core/text/line_index.h"

class QPlainTextEdit;
class QTextBlock;
class QTextDocument;

namespace zx::ui {

class QtEditor : public ProgramEditor {
 public:
  QtEditor() = default;
  ~QtEditor() override;
  QtEditor(const QtEditor&) = delete;
  QtEditor& operator=(const QtEditor&) = delete;

  // The editor widget is set once the window has created it.
  void Attach(QPlainTextEdit* edit);

  int LineCount() const override;
  std::string Line(int index) const override;
  std::string_view LineView(int index, std::string& buffer) const override;
  void ReplaceLine(int index, const std::string& text) override;
  void PlaceCaret(int position) override;
  void Select(int position, int length) override;
  void SetSelectionBold(bool bold) override;
  void SetSelectionColor(Color color) override;
  int CaretColumn() const override;
  void Focus() override;
  int LineStart(int index) const override;
  int FindLine(std::string_view text) const override;

  // The whole text as program lines of Windows-1252 bytes, and replaced by
  // them in the editor's plain default look, with a fresh undo history.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string_view>& lines);

  // Conversions between the core's positions and the document's.
  int Length() const;
  int ToDocumentPosition(int position) const;
  int FromDocumentPosition(int document_position) const;
  // Told after an edit of the text that added or removed line breaks, with
  // the line (from 1) and column where it began; not told of the marks of a
  // run, which change formats only.
  std::function<void(int line, int column, int removed_breaks, int added_breaks)> on_lines_changed;

  // The number of lines shown cut.
  int CutLines() const { return cut_lines_; }

 private:
  QTextDocument* Document() const;
  static LineIndex::Entry EntryOf(const QTextBlock& block);
  // The column in the whole line of a position in the block.
  static int WholeColumn(const QTextBlock& block, int document_position);
  void IndexAll() const;
  // The index, made anew if the widget was given another document.
  const LineIndex& Index() const;
  void OnContentsChange(int from, int removed, int added);
  // The widget takes typing only while no line is cut.
  void FollowCutLines() const;
  // Merges a character format into the selection, or the typing format.
  template <class Merge>
  void MergeFormat(Merge merge);

  QPlainTextEdit* edit_ = nullptr;
  mutable QTextDocument* watched_ = nullptr;
  mutable QMetaObject::Connection watch_;
  mutable LineIndex lines_;  // a line per block: its length and whether it holds "+ "
  bool formatting_ = false;  // a change of formats only, which leaves the index as it is
  mutable int cut_lines_ = 0;
};

}  // namespace zx::ui
