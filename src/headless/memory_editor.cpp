// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/memory_editor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <utility>

#include "core/language/label.h"

namespace zx {

namespace {

// Holds a program's text with CR LF breaks next to an index that gives each line's length, label
// flag and format tag. An edit changes the text, takes a new text version and then brings the
// index, the line count and the cached line hot_ into step; the version is what tells remembered
// line starts that they are out of date. Formats are palette indices, or slots of runs for lines
// whose characters differ. Marks on lines that ran wait in a small table, so code that changes
// lines or formats flushes them first.
bool IsNormalized(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return false;
    if (text[i] == '\r') {
      if (i + 1 == text.size() || text[i + 1] != '\n') return false;
      ++i;
    }
  }
  return true;
}

// Each CR LF, lone CR or lone LF becomes one CR LF: "a\rb\n\nc" gives the lines a, b, an empty one
// and c.
std::string Normalized(std::string_view text) {
  std::string out;
  out.reserve(2 * text.size());  // room for the editor to grow in, see GapBuffer
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Versions are unique among all editors, so one never takes another's for its own.
std::uint64_t NewVersion() {
  // The first version is 1, so 0 never matches a text and can stand for "nothing known" in
  // known_starts_.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Only the upper end is clamped; the value must not lie below int's range.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

MemoryEditor::MemoryEditor() {
  SetTextVersion(NewVersion());
  palette_.push_back(typing_format_);
  Rebuild();
}

void MemoryEditor::SetText(std::string_view text) {
  TakeText(Normalized(text));
}

void MemoryEditor::TakeText(std::string&& text) {
  // Waiting marks name lines of the old index; left waiting, they would later colour lines of the
  // new text.
  FlushMarks();
  running_line_ = -1;
  if (!IsNormalized(text)) text = Normalized(text);
  text_.Assign(std::move(text));
  SetTextVersion(NewVersion());
  // The old runs can go because Rebuild tags every line anew. The palette stays, so format numbers
  // held in the memos remain good.
  mixed_.clear();
  free_mixed_.clear();
  mixed_lines_ = 0;
  Rebuild();
  selection_start_ = selection_end_ = 0;
}

// Gives every line the typing format and reads the flags afresh. Even an empty text yields one
// entry, of length 0.
void MemoryEditor::Rebuild() {
  Forget();
  const std::uint32_t tag = FormatId(typing_format_);
  const std::string_view text = text_.View(0, text_.Size(), scratch_);
  LineIndex::Builder builder;
  std::size_t start = 0;
  for (;;) {
    // Looking for the CR alone is enough, as the text is normalized by now. "ab\r\nc" gives a line
    // of 2 at 0, then one of 1 at 4.
    const std::size_t end = text.find('\r', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    builder.Append({static_cast<std::uint32_t>(line.size()), MayHoldLabel(line), tag});
    if (end == std::string_view::npos) break;
    start = end + kBreak;
  }
  lines_ = builder.Finish();
  // The view above may lie in scratch_, so it is freed only after the last use of it; a copy of a
  // whole program is then not kept.
  scratch_.clear();
  scratch_.shrink_to_fit();
  CountLines();
}

void MemoryEditor::CountLines() {
  // A final line break opens no further line; an empty text has none.
  const int pieces = lines_.Size();
  // "ab\r\n" has pieces of length 2 and 0 and counts as one line; "ab\r\n\r\n" has three pieces
  // and counts as two.
  line_count_ = pieces - (lines_.Get(pieces - 1).length == 0 ? 1 : 0);
}

const MemoryEditor::Spot& MemoryEditor::FindSpotOf(int line) const {
  // The program clock mostly asks for the line after the last one.
  if (hot_.line >= 0 && hot_.line + 1 == line) {
    // Saved first, because GetNext overwrites the entry. A line of 5 characters at 10 puts the
    // next one at 10 + 5 + 2 = 17.
    const std::uint32_t before = hot_.entry.length;
    if (lines_.GetNext(hot_.hint, hot_.entry)) {
      hot_.start += before + kBreak;
      hot_.line = line;
      return hot_;
    }
  }
  hot_.line = line;
  hot_.entry = lines_.Get(line, hot_.hint);
  hot_.start = lines_.Start(line, kBreak);
  return hot_;
}

const MemoryEditor::Spot& MemoryEditor::FindSpotAt(std::int64_t position) const {
  const LineIndex::Place place = lines_.Locate(position, kBreak);
  // The hint stays at its default here, so code that uses it must check the answer and fall back
  // on the line number.
  hot_ = {place.line, place.start, place.entry, {}};
  return hot_;
}

std::string MemoryEditor::Line(int index) const {
  std::string buffer;
  return std::string(LineView(index, buffer));
}

// The view may point into the text or into `buffer`, so it holds only until either changes. An
// index out of range gives an empty view.
std::string_view MemoryEditor::LineView(int index, std::string& buffer) const {
  if (index < 0 || index >= line_count_) return {};
  const Spot& spot = SpotOf(index);
  return text_.View(static_cast<std::size_t>(spot.start), spot.entry.length, buffer);
}

// Palette entries are never removed or moved to another index, so a number once given stays valid
// for tags, memos and waiting marks.
std::uint32_t MemoryEditor::FormatId(const CharFormat& format) {
  for (std::size_t i = 0; i < palette_.size(); ++i)
    if (palette_[i] == format) return static_cast<std::uint32_t>(i);
  palette_.push_back(format);
  return static_cast<std::uint32_t>(palette_.size() - 1);
}

// Returns a copy, so a caller may release the line's slot and still use its runs.
MemoryEditor::Runs MemoryEditor::RunsOf(const LineIndex::Entry& entry) const {
  if (entry.tag & kMixed) return mixed_[entry.tag & ~kMixed];
  return {{0, entry.tag}};
}

CharFormat MemoryEditor::FormatOf(const LineIndex::Entry& entry, std::uint32_t column) const {
  if (!(entry.tag & kMixed)) return palette_[entry.tag];
  const Runs& runs = mixed_[entry.tag & ~kMixed];
  // Finds the first run beyond the column and steps back one: with runs at 0, 4 and 9, column 4
  // finds 9 and takes the run at 4. The run at 0 ensures there is one to step back to.
  const auto after = std::upper_bound(runs.begin(), runs.end(), column,
                                      [](std::uint32_t c, const Run& run) { return c < run.at; });
  return palette_[std::prev(after)->format];
}

void MemoryEditor::Release(std::uint32_t tag) {
  if (!(tag & kMixed)) return;
  // The slot is emptied but not erased, since erasing would shift the indices in other lines'
  // tags. A tag must be released only once, or its slot would be handed to two lines.
  mixed_[tag & ~kMixed] = {};
  free_mixed_.push_back(tag & ~kMixed);
  --mixed_lines_;
}

// Brings the runs to their shortest form before choosing a tag. With length 8, runs 0:A, 3:B, 3:C,
// 5:C become 0:A, 3:C. The runs must come ordered by column.
std::uint32_t MemoryEditor::TagFor(Runs runs, std::uint32_t length, std::uint32_t old_tag) {
  Runs merged;
  for (const Run& run : runs) {
    // Runs past the end cover no character. An empty line keeps its run, which is the format for
    // text typed there.
    if (length > 0 && run.at >= length) continue;
    if (!merged.empty() && merged.back().at == run.at)
      merged.back().format = run.format;  // of two runs at one column the later holds
    else
      merged.push_back(run);
    if (merged.size() >= 2 && merged[merged.size() - 2].format == merged.back().format)
      merged.pop_back();
  }
  if (merged.size() <= 1) {
    Release(old_tag);
    return merged.empty() ? FormatId(typing_format_) : merged.front().format;
  }
  // The line already owns a slot, so it is overwritten in place and the count of mixed lines stays
  // as it is.
  if (old_tag & kMixed) {
    mixed_[old_tag & ~kMixed] = std::move(merged);
    return old_tag;
  }
  if (!free_mixed_.empty()) {
    const std::uint32_t slot = free_mixed_.back();
    free_mixed_.pop_back();
    mixed_[slot] = std::move(merged);
    ++mixed_lines_;
    return slot | kMixed;
  }
  mixed_.push_back(std::move(merged));
  ++mixed_lines_;
  return static_cast<std::uint32_t>(mixed_.size() - 1) | kMixed;
}

void MemoryEditor::ReplaceLine(int index, const std::string& text) {
  FlushMarks();
  running_line_ = -1;
  // Even a call that changes nothing has by now flushed the marks and dropped the running line.
  if (index < 0 || index >= line_count_) return;
  const Spot& spot = SpotOf(index);
  const std::int64_t line_start = spot.start;
  const LineIndex::Entry old = spot.entry;
  const auto start = static_cast<std::size_t>(line_start);
  // The version does not change on this path, so remembered line starts stay usable. A mixed line
  // goes on below, as rewriting it gives it a single format.
  if (text.size() == old.length && !(old.tag & kMixed) &&
      text_.View(start, old.length, scratch_) == text) {
    // The same characters in the same format: as a program line is written
    // back on every pass through a loop.
    selection_start_ = selection_end_ = ClampToInt(line_start + old.length);
    return;
  }
  // New characters take the format of the first one they replace.
  const CharFormat format = old.length > 0 ? FormatOf(old, 0) : typing_format_;
  if (text.find_first_of("\r\n") != std::string::npos) {
    // Splice writes in the typing format, so the line's own format takes its place for the call
    // and is put back afterwards.
    const CharFormat typing = std::exchange(typing_format_, format);
    Splice(line_start, line_start + old.length, text);
    typing_format_ = typing;
    return;
  }
  text_.Replace(start, old.length, text);
  SetTextVersion(NewVersion());
  const std::uint32_t id = FormatId(format);
  Release(old.tag);
  const LineIndex::Entry entry{static_cast<std::uint32_t>(text.size()), MayHoldLabel(text), id};
  lines_.Set(index, entry);
  hot_.entry = entry;  // still the line at `index`, where it begins
  selection_start_ = selection_end_ =
      ClampToInt(line_start + static_cast<std::int64_t>(text.size()));
  // Only the last piece can change the count, by becoming empty or ceasing to be so.
  if (index == lines_.Size() - 1) CountLines();
}

ProgramEditor::Span MemoryEditor::TakeLineAnew(int index, std::size_t indent,
                                               std::string_view text) {
  // The unsigned comparison also turns away a negative index, which becomes a very large number.
  if (static_cast<unsigned>(index) < static_cast<unsigned>(line_count_) && !AnyMixed()) {
    // A line run again is mostly written back as it stands: then only the
    // selection changes, and the line's start is known from the last time.
    KnownStart& known = known_starts_[static_cast<std::size_t>(index) % kKept];
    if (known.version != TextVersion() || known.line != index) {
      const Spot& spot = SpotOf(index);
      known = {TextVersion(), index, spot.entry.length, 0, spot.start};
      const std::string_view line =
          text_.View(static_cast<std::size_t>(spot.start), spot.entry.length, scratch_);
      while (known.spaces < line.size() && line[known.spaces] == ' ') ++known.spaces;
      // Only a line that ends within int's range is known: its selection fits.
      if (spot.start + spot.entry.length > std::numeric_limits<int>::max()) known.version = 0;
    }
    if (known.version == TextVersion() && SelectAsItStands(known, indent, text))
      return {selection_start_, SelectionLength()};
  }
  // Written back as any editor does it (the port copies `text` first, as it
  // may lie in the text that the replacement changes).
  const Span span = WriteRunningLine(index, indent, text);
  const Spot& spot = SpotAt(selection_start_);
  // A mark given later covers the whole line, so the line counts as running only if the selection
  // is exactly that line, without its break.
  if (index >= 0 && index < line_count_ && spot.line == index && selection_start_ == spot.start &&
      selection_end_ == spot.start + spot.entry.length)
    running_line_ = index;
  return span;
}

void MemoryEditor::MarkLineAnew(bool bold, Color color) {
  if (running_line_ >= 0 && selection_start_ != selection_end_ && !AnyMixed()) {
    // The whole of one line in one format ends in exactly this one; it is
    // given when anything asks for formats or changes them.
    const CharFormat format{bold, color};
    // kMixed means that no format was given yet. The palette is searched only when the format
    // differs from the last one.
    if (mark_id_ == kMixed || !(mark_format_ == format)) {
      mark_format_ = format;
      mark_id_ = FormatId(format);
    }
    PendingMark& mark = pending_[static_cast<std::size_t>(running_line_) % kKept];
    if (mark.line != running_line_) {
      if (mark.line >= 0) ApplyMark(mark);
      mark.line = running_line_;
      ++pending_count_;
    }
    mark.format = mark_id_;
    return;
  }
  // With no selection, these two calls change the typing format instead.
  SetSelectionBold(bold);
  SetSelectionColor(color);
}

// Overwrites the tag without releasing runs. That holds because marks wait only while no line is
// mixed, and the functions that create mixed lines flush the marks first.
void MemoryEditor::ApplyMark(PendingMark& mark) {
  const Spot& spot = SpotOf(mark.line);
  if (spot.entry.tag != mark.format) {
    if (!lines_.SetTag(hot_.hint, mark.format)) lines_.SetTag(mark.line, mark.format);
    // Keeps the cached entry equal to the index, as SpotOf will go on answering from it.
    hot_.entry.tag = mark.format;
  }
  mark.line = -1;
  --pending_count_;
}

void MemoryEditor::ApplyMarks() {
  for (PendingMark& mark : pending_)
    if (mark.line >= 0) ApplyMark(mark);
}

void MemoryEditor::PlaceCaret(int position) {
  // The selection is no longer the running line, so a later mark must not be stored for that line.
  running_line_ = -1;
  selection_start_ = selection_end_ = std::clamp(position, 0, Length());
}

void MemoryEditor::Select(int position, int length) {
  running_line_ = -1;
  selection_start_ = std::clamp(position, 0, Length());
  // Added in a wider type, so a huge length cannot overflow. In a text of 10, position -3 with
  // length 5 selects 0 to 2.
  const long long end = static_cast<long long>(position) + std::max(length, 0);
  selection_end_ = static_cast<int>(std::clamp<long long>(end, selection_start_, Length()));
}

// Applies `change` to the selection, or to the typing format when nothing is selected. The memo
// holds a format number and its changed one, so `change` must give the same result for the same
// format as long as the memo is kept.
template <class Change>
void MemoryEditor::Reformat(Change change, std::uint32_t (&memo)[2]) {
  FlushMarks();
  if (selection_start_ == selection_end_) {
    typing_format_ = change(typing_format_);
    return;
  }
  const std::int64_t from = selection_start_;
  const std::int64_t to = selection_end_;
  auto changed = [&](std::uint32_t id) {
    if (memo[0] != id) {
      memo[0] = id;
      memo[1] = FormatId(change(palette_[id]));
    }
    return memo[1];
  };
  const Spot& hot = SpotAt(from);
  if (from == hot.start && to == hot.start + hot.entry.length && !(hot.entry.tag & kMixed)) {
    // The whole of one line, as the runner marks the line it ran.
    const std::uint32_t tag = changed(hot.entry.tag);
    if (tag != hot.entry.tag) {
      if (!lines_.SetTag(hot.hint, tag)) lines_.SetTag(hot.line, tag);
      hot_.entry.tag = tag;
    }
    return;
  }
  const Spot first = hot;  // a copy: hot_ changes below
  // With `to` itself, a selection ending where a line begins would take in that line. For
  // "ab\r\ncd" and 0 to 4, position 3 still belongs to the first line.
  const int last = lines_.Locate(to - 1, kBreak).line;
  std::int64_t start = first.start;
  lines_.ForRange(
      first.line, last + 1, [&](int, const LineIndex::Entry& entry, std::uint32_t& tag) {
        const std::int64_t length = entry.length;
        if (length == 0) {
          // An empty line has no characters, only the format it gives typed text.
          if (from <= start && start < to && !(tag & kMixed)) tag = changed(tag);
        } else {
          // Both ends are counted from the line's start. When the selection touches only the
          // line's break, begin is not below end and the line keeps its tag.
          const std::int64_t begin = std::max<std::int64_t>(from - start, 0);
          const std::int64_t end = std::min<std::int64_t>(to - start, length);
          if (begin == 0 && end == length && !(tag & kMixed)) {
            tag = changed(tag);
          } else if (begin < end) {
            Runs runs;
            const Runs old = RunsOf(entry);
            for (std::size_t i = 0; i < old.size(); ++i) {
              const std::int64_t run_begin = old[i].at;
              const std::int64_t run_end = i + 1 < old.size() ? old[i + 1].at : length;
              const std::uint32_t inner = changed(old[i].format);
              // Up to three pieces: before, inside and after the selection.
              const std::int64_t cuts[] = {run_begin, std::clamp(begin, run_begin, run_end),
                                           std::clamp(end, run_begin, run_end), run_end};
              for (int piece = 0; piece < 3; ++piece) {
                if (cuts[piece] >= cuts[piece + 1]) continue;
                runs.push_back(
                    {static_cast<std::uint32_t>(cuts[piece]), piece == 1 ? inner : old[i].format});
              }
            }
            tag = TagFor(std::move(runs), entry.length, tag);
          }
        }
        start += length + kBreak;
      });
  // The tags were changed in the index alone, so a cached entry from these lines would show the
  // old format.
  if (hot_.line >= first.line && hot_.line <= last) Forget();
}

void MemoryEditor::SetSelectionBold(bool bold) {
  // The memo was filled for the other boldness, so its answer would be wrong now. The changed
  // format itself shows which value it was made for.
  if (bold_memo_[0] != kMixed && palette_[bold_memo_[1]].bold != bold) bold_memo_[0] = kMixed;
  Reformat(
      [bold](CharFormat format) {
        format.bold = bold;
        return format;
      },
      bold_memo_);
}

void MemoryEditor::SetSelectionColor(Color color) {
  // The same check for the colour: a memo made for another colour is dropped.
  if (color_memo_[0] != kMixed && palette_[color_memo_[1]].color != color) color_memo_[0] = kMixed;
  Reformat(
      [color](CharFormat format) {
        format.color = color;
        return format;
      },
      color_memo_);
}

int MemoryEditor::CaretColumn() const {
  return ClampToInt(selection_end_ - SpotAt(selection_end_).start);
}

int MemoryEditor::LineStart(int index) const {
  if (index < 0) return 0;
  const int pieces = lines_.Size();
  if (index < pieces) return ClampToInt(SpotOf(index).start);
  // Past the last piece, each further index adds one break, as if empty lines followed.
  return ClampToInt(lines_.Start(pieces, kBreak) + std::int64_t{kBreak} * (index - pieces));
}

int MemoryEditor::FindLine(std::string_view text) const {
  // Lines without the label flag could hold such a text too, so the index cannot narrow the
  // search.
  if (!MayHoldLabel(text)) return ProgramEditor::FindLine(text);
  // Only lines holding "+ " can hold the text: the index walks just those.
  for (int line = lines_.NextMarked(0); line >= 0 && line < line_count_;
       line = lines_.NextMarked(line + 1)) {
    const std::int64_t start = lines_.Start(line, kBreak);
    const std::string_view view =
        text_.View(static_cast<std::size_t>(start), lines_.Get(line).length, scratch_);
    if (view.find(text) != std::string_view::npos) return line;
  }
  return -1;
}

// A const function cannot flush the marks, so it looks for one waiting on this line before reading
// the index.
CharFormat MemoryEditor::FormatAt(int position) const {
  const Spot& spot = SpotAt(std::clamp(position, 0, Length()));
  if (pending_count_ > 0) {
    // A waiting mark is the format of its whole line.
    const PendingMark& mark = pending_[static_cast<std::size_t>(spot.line) % kKept];
    if (mark.line == spot.line) return palette_[mark.format];
  }
  const LineIndex::Entry entry = lines_.Get(spot.line);
  if (entry.length == 0) return FormatOf(entry, 0);
  // A position in the break takes the last character: in a line of 3 starting at 10, position 14
  // gives column 4, held to 2.
  const std::int64_t column = std::min<std::int64_t>(position - spot.start, entry.length - 1);
  return FormatOf(entry, static_cast<std::uint32_t>(std::max<std::int64_t>(column, 0)));
}

void MemoryEditor::Type(std::string_view text) {
  Splice(selection_start_, selection_end_, text);
}

// Joins what stays of the first line, the new text and what stays of the last line, then replaces
// those index entries in one step. The new text takes the typing format, while the kept parts
// retain theirs.
void MemoryEditor::Splice(std::int64_t start, std::int64_t end, std::string_view text) {
  FlushMarks();
  running_line_ = -1;
  // A position between the CR and the LF of a break stands for the end of its line.
  auto into_line = [&](std::int64_t position) {
    const Spot& spot = SpotAt(position);
    return std::min<std::int64_t>(position, spot.start + spot.entry.length);
  };
  start = into_line(start);
  end = std::max(into_line(end), start);
  const std::string inserted = Normalized(text);
  // Copied, not referenced: the lookup for `end` may overwrite hot_.
  const Spot a = SpotAt(start);
  const LineIndex::Entry first = lines_.Get(a.line);
  const Spot b = SpotAt(end);
  const LineIndex::Entry last = lines_.Get(b.line);
  const auto head_length = static_cast<std::uint32_t>(start - a.start);
  const auto tail_from = static_cast<std::uint32_t>(end - b.start);
  Runs head, tail;
  for (const Run& run : RunsOf(first))
    if (run.at < head_length) head.push_back(run);
  const Runs last_runs = RunsOf(last);
  // Runs of the kept tail are shifted to begin at 0. For runs 0:A and 5:B in a line of 8 cut at 3,
  // the tail gets 0:A and 2:B.
  for (std::size_t i = 0; i < last_runs.size(); ++i) {
    const std::uint32_t run_end = i + 1 < last_runs.size() ? last_runs[i + 1].at : last.length;
    if (run_end <= tail_from) continue;
    tail.push_back({std::max(last_runs[i].at, tail_from) - tail_from, last_runs[i].format});
  }
  // The kept runs are copied by now, so the old slots can be freed and reused for the new lines
  // below.
  lines_.ForRange(a.line, b.line + 1,
                  [&](int, const LineIndex::Entry&, std::uint32_t& tag) { Release(tag); });
  text_.Replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
  SetTextVersion(NewVersion());

  const std::uint32_t typed = FormatId(typing_format_);
  std::vector<LineIndex::Entry> entries;
  std::int64_t line_start = a.start;
  std::size_t from = 0;
  // One turn for each resulting line. Typing "x\r\ny" between "ab" and "cd" gives "abx" and "ycd":
  // the first piece takes the head, the last one the tail.
  for (bool first_piece = true;; first_piece = false) {
    const std::size_t brk = inserted.find("\r\n", from);
    const bool last_piece = brk == std::string::npos;
    const std::size_t piece = (last_piece ? inserted.size() : brk) - from;
    Runs runs;
    std::uint32_t length = 0;
    if (first_piece) {
      runs = head;
      length = head_length;
    }
    if (piece > 0 || (first_piece && last_piece && head.empty() && tail.empty()))
      runs.push_back({length, typed});
    length += static_cast<std::uint32_t>(piece);
    if (last_piece) {
      for (const Run& run : tail) runs.push_back({length + run.at, run.format});
      length += last.length - tail_from;
    }
    if (runs.empty()) runs.push_back({0, typed});
    // Read back from the changed text, since a label may arise only where old and new characters
    // meet, as when a blank is typed after "+".
    const std::string_view line =
        text_.View(static_cast<std::size_t>(line_start), length, scratch_);
    // Old tag 0 names no slot, as the runs of the replaced lines were released above.
    entries.push_back({length, MayHoldLabel(line), TagFor(std::move(runs), length, 0)});
    if (last_piece) break;
    line_start += length + kBreak;
    from = brk + kBreak;
  }
  lines_.Replace(a.line, b.line - a.line + 1, entries);
  // Line numbers, starts and entries may all have changed, so the cached line must go before the
  // next lookup.
  Forget();
  CountLines();
  selection_start_ = selection_end_ =
      ClampToInt(start + static_cast<std::int64_t>(inserted.size()));
}

}  // namespace zx
