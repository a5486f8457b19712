// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program editor in memory: the text with CR LF line breaks, so positions
// count exactly as the window's editor counts them, an index of its lines,
// and the character formats kept per line (runs for the rare line whose
// characters differ).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "core/text/line_index.h"
#include "headless/gap_buffer.h"

namespace zx {

struct CharFormat {
  bool bold = false;
  Color color = 0;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

class MemoryEditor final : public ProgramEditor {
 public:
  MemoryEditor();

  // Lines end at CR LF, a lone LF or a lone CR; they are kept with CR LF.
  void SetText(std::string_view text);
  // The same, keeping the bytes themselves when every line already ends
  // with CR LF, so a long program is never held twice.
  void TakeText(std::string&& text);
  const std::string& Text() const { return text_.Whole(); }

  int LineCount() const override { return line_count_; }
  std::string Line(int index) const override;
  std::string_view LineView(int index, std::string& buffer) const override;
  void ReplaceLine(int index, const std::string& text) override;
  void PlaceCaret(int position) override;
  void Select(int position, int length) override;
  void SetSelectionBold(bool bold) override;
  void SetSelectionColor(Color color) override;
  int CaretColumn() const override;
  void Focus() override { ++focus_count; }
  int LineStart(int index) const override;
  int FindLine(std::string_view text) const override;
  // Both inline: a run takes and marks every line, mostly as the last time.
  Span TakeRunningLine(int index, std::size_t indent, std::string_view text) override {
    ++focus_count;
    // A line taken before, unchanged since (so still a line of the text),
    // and to be written back as it stands.
    if (!AnyMixed()) {
      const KnownStart& known = known_starts_[static_cast<std::size_t>(index) % kKept];
      if (known.version == TextVersion() && known.line == index &&
          SelectAsItStands(known, indent, text))
        return {selection_start_, SelectionLength()};
    }
    return TakeLineAnew(index, indent, text);
  }
  void MarkRanLine(bool bold, Color color) override {
    // The running line marked as it was the last time, waiting still.
    if (running_line_ >= 0 && selection_start_ != selection_end_ && !AnyMixed() &&
        mark_id_ != kMixed && mark_format_.bold == bold && mark_format_.color == color) {
      PendingMark& mark = pending_[static_cast<std::size_t>(running_line_) % kKept];
      if (mark.line == running_line_) {
        mark.format = mark_id_;
        return;
      }
    }
    MarkLineAnew(bold, color);
  }

  int SelectionStart() const { return selection_start_; }
  int SelectionLength() const { return selection_end_ - selection_start_; }
  // The format of the character at `position`; a line break has the format
  // of the last character before it.
  CharFormat FormatAt(int position) const;
  CharFormat TypingFormat() const { return typing_format_; }
  // Types `text` over the selection, in the typing format; CR LF, a lone LF
  // or a lone CR in it break the line.
  void Type(std::string_view text);

  int focus_count = 0;

 private:
  // A line's formats from column `at` on; the first run starts at 0.
  struct Run {
    std::uint32_t at = 0;
    std::uint32_t format = 0;  // index into palette_
  };
  using Runs = std::vector<Run>;
  // The tag of a line is a palette index, or this bit and an index into
  // mixed_ for a line whose characters differ.
  static constexpr std::uint32_t kMixed = 0x80000000u;
  static constexpr int kBreak = 2;  // CR LF

  // The line (of the index, which counts the empty line after a final line
  // break too) and where it begins, remembered for the next question.
  struct Spot {
    int line = -1;
    std::int64_t start = 0;
    LineIndex::Entry entry;
    LineIndex::Hint hint;
  };
  // Both answer with hot_, which the next question may change.
  const Spot& SpotOf(int line) const { return hot_.line == line ? hot_ : FindSpotOf(line); }
  const Spot& SpotAt(std::int64_t position) const {
    return hot_.line >= 0 && position >= hot_.start &&
                   position < hot_.start + hot_.entry.length + kBreak
               ? hot_
               : FindSpotAt(position);
  }
  const Spot& FindSpotOf(int line) const;
  const Spot& FindSpotAt(std::int64_t position) const;
  void Forget() const { hot_.line = -1; }

  int Length() const { return static_cast<int>(text_.Size()); }
  void Rebuild();
  void CountLines();
  std::uint32_t FormatId(const CharFormat& format);
  Runs RunsOf(const LineIndex::Entry& entry) const;
  CharFormat FormatOf(const LineIndex::Entry& entry, std::uint32_t column) const;
  // The tag for `runs` on a line of `length` characters; frees `old_tag`'s runs.
  std::uint32_t TagFor(Runs runs, std::uint32_t length, std::uint32_t old_tag);
  void Release(std::uint32_t tag);
  // The palette index of `format` changed by `change`, remembered for the
  // next line, which is mostly marked the same way.
  template <class Change>
  void Reformat(Change change, std::uint32_t (&memo)[2]);
  // Replaces [start, end) by `text`, which may hold CR LF line breaks.
  void Splice(std::int64_t start, std::int64_t end, std::string_view text);

  mutable GapBuffer text_;
  LineIndex lines_;
  int line_count_ = 0;
  std::vector<CharFormat> palette_;
  std::vector<Runs> mixed_;
  std::vector<std::uint32_t> free_mixed_;
  CharFormat typing_format_;
  int selection_start_ = 0;
  int selection_end_ = 0;  // the caret
  mutable Spot hot_;
  std::uint32_t bold_memo_[2] = {kMixed, 0};  // a format and its changed one
  std::uint32_t color_memo_[2] = {kMixed, 0};
  // The palette index of the format MarkRanLine gave last.
  CharFormat mark_format_;
  std::uint32_t mark_id_ = kMixed;

  // A run marks line after line, mostly the same lines again and again. The
  // marks wait here, one per line, until anything reads or changes formats
  // or lines; the line starts are remembered while the text stays the same.
  static constexpr std::size_t kKept = 1024;
  struct PendingMark {
    int line = -1;
    std::uint32_t format = 0;
  };
  struct KnownStart {
    std::uint64_t version = 0;
    int line = -1;
    std::uint32_t length = 0;
    std::uint32_t spaces = 0;  // blanks (' ') at its beginning
    std::int64_t start = 0;
  };
  // TakeRunningLine and MarkRanLine past their quick cases.
  [[gnu::noinline]] Span TakeLineAnew(int index, std::size_t indent, std::string_view text);
  [[gnu::noinline]] void MarkLineAnew(bool bold, Color color);
  // Selects the known line when it is `indent` blanks and `text` as it stands.
  bool SelectAsItStands(const KnownStart& known, std::size_t indent, std::string_view text) {
    // `text` is the line trimmed: the line is `indent` blanks and `text`
    // when it is that long and begins with that many blanks. A line known
    // ends within int's range.
    if (known.length != indent + text.size() || known.spaces < indent) return false;
    selection_start_ = static_cast<int>(known.start);
    selection_end_ = static_cast<int>(known.start + known.length);
    running_line_ = known.line;
    return true;
  }
  // Gives the waiting marks their lines.
  void FlushMarks() {
    if (pending_count_ > 0) ApplyMarks();
  }
  void ApplyMarks();
  void ApplyMark(PendingMark& mark);
  // Whether some line's characters differ in format.
  bool AnyMixed() const { return mixed_lines_ != 0; }
  std::size_t mixed_lines_ = 0;  // the slots of mixed_ in use
  std::vector<PendingMark> pending_ = std::vector<PendingMark>(kKept);  // by line, direct-mapped
  std::size_t pending_count_ = 0;
  std::vector<KnownStart> known_starts_ = std::vector<KnownStart>(kKept);  // the same
  int running_line_ = -1;  // the line TakeRunningLine selected, while it stays selected
  mutable std::string scratch_;
};

}  // namespace zx
