#pragma once
// The program editor as a string with CR LF line breaks and a format per
// character, so positions count exactly as the window's editor counts them.

#include <string>
#include <vector>

#include "ports.h"

namespace zx {

struct CharFormat {
  bool bold = false;
  Color color = 0;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

class MemoryEditor : public ProgramEditor {
 public:
  // Lines end at CR LF, a lone LF or a lone CR; they are kept with CR LF.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }

  int LineCount() const override;
  std::string Line(int index) const override;
  void ReplaceLine(int index, const std::string& text) override;
  void PlaceCaret(int position) override;
  void Select(int position, int length) override;
  void SetSelectionBold(bool bold) override;
  void SetSelectionColor(Color color) override;
  int CaretColumn() const override;
  void Focus() override { ++focus_count; }
  int LineStart(int index) const override;

  int SelectionStart() const { return selection_start_; }
  int SelectionLength() const { return selection_end_ - selection_start_; }
  CharFormat FormatAt(int position) const {
    return formats_.at(static_cast<std::size_t>(position));
  }
  CharFormat TypingFormat() const { return typing_format_; }
  // Inserts typed text at the caret, in the typing format.
  void Type(std::string_view text);

  int focus_count = 0;

 private:
  // [start, end) of line `index` in text_, or false outside the text.
  bool LineSpan(int index, int& start, int& end) const;
  int Length() const { return static_cast<int>(text_.size()); }
  // Every change of the text goes through here, so the line index stays right.
  void Changed() { line_starts_.clear(); }
  const std::vector<int>& LineStarts() const;

  std::string text_;
  std::vector<CharFormat> formats_;
  CharFormat typing_format_;
  int selection_start_ = 0;
  int selection_end_ = 0;  // the caret
  mutable std::vector<int> line_starts_;  // built on demand; empty when stale
};

}  // namespace zx
