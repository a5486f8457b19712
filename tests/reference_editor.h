// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simplest program editor there is, for comparison: the text as one
// string with a format per character, its line starts read again from the
// start of the text after every change, every question answered from those
// alone. The editors that index their lines must answer exactly as it does.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "headless/memory_editor.h"

namespace zx {

// Keeps the text, one format per character and a selection, and answers line and caret questions
// from them. Each method that changes the text edits the string and its formats by the same
// amounts, moves the selection, then has the line starts read again, so a line index from before a
// change may name another line after it. Positions are byte offsets in which a line break counts
// as two. Line lookups and line replacement both find their range through one helper, which
// rejects an index outside the text.
class ReferenceEditor : public ProgramEditor {
 public:
  void SetText(std::string_view text) {
    text_.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        text_ += "\r\n";
        // Takes the LF of a CR LF pair along with its CR, so the pair gives one break; "a\n\rb"
        // still gives two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        text_ += c;
      }
    }
    // The typing format outlives the old text and becomes the look of all the new text.
    formats_.assign(text_.size(), typing_format_);
    selection_start_ = selection_end_ = 0;
    ReadStarts();
  }
  const std::string& Text() const { return text_; }

  int LineCount() const override { return static_cast<int>(starts_.size()); }
  std::string Line(int index) const override {
    int start = 0, end = 0;
    if (!Span(index, start, end)) return {};
    return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  }
  // The new text takes the look of the line's first character, or the typing format if the line
  // was empty, and the caret ends up behind it. An index without a line changes nothing, not even
  // the selection.
  void ReplaceLine(int index, const std::string& text) override {
    int start = 0, end = 0;
    if (!Span(index, start, end)) return;
    const CharFormat format =
        end > start ? formats_[static_cast<std::size_t>(start)] : typing_format_;
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    formats_.erase(formats_.begin() + start, formats_.begin() + end);
    formats_.insert(formats_.begin() + start, text.size(), format);
    selection_start_ = selection_end_ = start + static_cast<int>(text.size());
    ReadStarts();
  }
  void PlaceCaret(int position) override {
    selection_start_ = selection_end_ = std::clamp(position, 0, Length());
  }
  void Select(int position, int length) override {
    selection_start_ = std::clamp(position, 0, Length());
    // The end counts from the position as given, not as clamped: position -2 with length 5 selects
    // 0 to 3. The sum is made in 64 bits so that a huge length cannot overflow.
    const long long end = static_cast<long long>(position) + std::max(length, 0);
    selection_end_ = static_cast<int>(std::clamp<long long>(end, selection_start_, Length()));
  }
  void SetSelectionBold(bool bold) override {
    // With nothing selected, only the look of text still to come changes; otherwise the typing
    // format stays as it is.
    if (selection_start_ == selection_end_) typing_format_.bold = bold;
    for (int i = selection_start_; i < selection_end_; ++i)
      formats_[static_cast<std::size_t>(i)].bold = bold;
  }
  void SetSelectionColor(Color color) override {
    if (selection_start_ == selection_end_) typing_format_.color = color;
    for (int i = selection_start_; i < selection_end_; ++i)
      formats_[static_cast<std::size_t>(i)].color = color;
  }
  int CaretColumn() const override {
    const std::size_t caret = static_cast<std::size_t>(selection_end_);
    // The search begins before the caret, and at 0 there is nothing before it, where caret - 1
    // would wrap around. In "ab\r\ncd" with the caret at 5, the LF at 3 gives column 1.
    const std::size_t line_start = caret == 0 ? std::string::npos : text_.rfind('\n', caret - 1);
    return static_cast<int>(line_start == std::string::npos ? caret : caret - line_start - 1);
  }
  void Focus() override {}

  int SelectionStart() const { return selection_start_; }
  int SelectionLength() const { return selection_end_ - selection_start_; }
  CharFormat FormatAt(int position) const {
    // A position outside the text, negative ones included, throws std::out_of_range.
    return formats_.at(static_cast<std::size_t>(position));
  }
  CharFormat TypingFormat() const { return typing_format_; }
  // Types over the selection; line breaks in `text` are CR LF.
  void Type(std::string_view text) {
    const auto start = static_cast<std::size_t>(selection_start_);
    text_.replace(start, static_cast<std::size_t>(selection_end_ - selection_start_), text);
    formats_.erase(formats_.begin() + selection_start_, formats_.begin() + selection_end_);
    formats_.insert(formats_.begin() + selection_start_, text.size(), typing_format_);
    // Moved only now, because both edits above still need the old range.
    selection_start_ = selection_end_ = selection_start_ + static_cast<int>(text.size());
    ReadStarts();
  }

 private:
  int Length() const { return static_cast<int>(text_.size()); }
  // Every change of the text goes through here before any question is asked.
  void ReadStarts() {
    starts_.clear();
    // An empty text has no lines at all, while a lone break makes one empty line.
    if (text_.empty()) return;
    starts_.push_back(0);
    for (std::size_t pos = text_.find("\r\n"); pos != std::string::npos;
         pos = text_.find("\r\n", pos + 2))
      starts_.push_back(static_cast<int>(pos + 2));
    if (text_.ends_with("\r\n")) starts_.pop_back();  // a final break opens no line
  }
  // Gives the line's range without its break; start and end stay untouched when it returns false.
  bool Span(int index, int& start, int& end) const {
    if (index < 0 || index >= static_cast<int>(starts_.size())) return false;
    start = starts_[static_cast<std::size_t>(index)];
    const std::size_t finish = text_.find("\r\n", static_cast<std::size_t>(start));
    end = finish == std::string::npos ? Length() : static_cast<int>(finish);
    return true;
  }

  std::string text_;
  std::vector<int> starts_;
  // Always as long as text_, since positions index both.
  std::vector<CharFormat> formats_;
  CharFormat typing_format_;
  // Kept so that 0 <= start <= end <= Length(); equal values mean a bare caret.
  int selection_start_ = 0;
  int selection_end_ = 0;
};

}  // namespace zx
