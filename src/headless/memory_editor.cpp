#include "memory_editor.h"

#include <algorithm>

namespace zx {

void MemoryEditor::SetText(std::string_view text) {
  text_.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      text_ += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      text_ += c;
    }
  }
  formats_.assign(text_.size(), typing_format_);
  selection_start_ = selection_end_ = 0;
  Changed();
}

const std::vector<int>& MemoryEditor::LineStarts() const {
  if (line_starts_.empty() && !text_.empty()) {
    line_starts_.push_back(0);
    for (std::size_t pos = text_.find("\r\n"); pos != std::string::npos;
         pos = text_.find("\r\n", pos + 2))
      line_starts_.push_back(static_cast<int>(pos + 2));
    // A final line break opens no further line.
    if (text_.ends_with("\r\n")) line_starts_.pop_back();
  }
  return line_starts_;
}

int MemoryEditor::LineCount() const { return static_cast<int>(LineStarts().size()); }

int MemoryEditor::LineStart(int index) const {
  const std::vector<int>& starts = LineStarts();
  if (index < 0) return 0;
  if (index < static_cast<int>(starts.size())) return starts[static_cast<std::size_t>(index)];
  return ProgramEditor::LineStart(index);
}

bool MemoryEditor::LineSpan(int index, int& start, int& end) const {
  const std::vector<int>& starts = LineStarts();
  if (index < 0 || index >= static_cast<int>(starts.size())) return false;
  start = starts[static_cast<std::size_t>(index)];
  const std::size_t finish = text_.find("\r\n", static_cast<std::size_t>(start));
  end = finish == std::string::npos ? Length() : static_cast<int>(finish);
  return true;
}

std::string MemoryEditor::Line(int index) const {
  int start = 0, end = 0;
  if (!LineSpan(index, start, end)) return {};
  return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void MemoryEditor::ReplaceLine(int index, const std::string& text) {
  int start = 0, end = 0;
  if (!LineSpan(index, start, end)) return;
  // New characters take the format of the first one they replace.
  const CharFormat format =
      end > start ? formats_[static_cast<std::size_t>(start)] : typing_format_;
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
  if (static_cast<int>(text.size()) != end - start) Changed();
  formats_.erase(formats_.begin() + start, formats_.begin() + end);
  formats_.insert(formats_.begin() + start, text.size(), format);
  selection_start_ = selection_end_ = start + static_cast<int>(text.size());
}

void MemoryEditor::PlaceCaret(int position) {
  selection_start_ = selection_end_ = std::clamp(position, 0, Length());
}

void MemoryEditor::Select(int position, int length) {
  selection_start_ = std::clamp(position, 0, Length());
  const long long end = static_cast<long long>(position) + std::max(length, 0);
  selection_end_ = static_cast<int>(std::clamp<long long>(end, selection_start_, Length()));
}

void MemoryEditor::SetSelectionBold(bool bold) {
  if (selection_start_ == selection_end_) {
    typing_format_.bold = bold;
    return;
  }
  for (int i = selection_start_; i < selection_end_; ++i)
    formats_[static_cast<std::size_t>(i)].bold = bold;
}

void MemoryEditor::SetSelectionColor(Color color) {
  if (selection_start_ == selection_end_) {
    typing_format_.color = color;
    return;
  }
  for (int i = selection_start_; i < selection_end_; ++i)
    formats_[static_cast<std::size_t>(i)].color = color;
}

int MemoryEditor::CaretColumn() const {
  const std::size_t caret = static_cast<std::size_t>(selection_end_);
  const std::size_t line_start = caret == 0 ? std::string::npos : text_.rfind('\n', caret - 1);
  return static_cast<int>(line_start == std::string::npos ? caret : caret - line_start - 1);
}

void MemoryEditor::Type(std::string_view text) {
  const auto start = static_cast<std::size_t>(selection_start_);
  text_.replace(start, static_cast<std::size_t>(selection_end_ - selection_start_), text);
  Changed();
  formats_.erase(formats_.begin() + selection_start_, formats_.begin() + selection_end_);
  formats_.insert(formats_.begin() + selection_start_, text.size(), typing_format_);
  selection_start_ = selection_end_ = selection_start_ + static_cast<int>(text.size());
}

}  // namespace zx
