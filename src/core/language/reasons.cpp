// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons and hints: one table of their texts in both languages, one of
// what each command does and takes in words, and the rules that pick a text
// from the command table's shapes, forms and ranges.

#include "core/language/reasons.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/language/label.h"
#include "core/language/reason_texts.h"

namespace zx {

namespace {

using reason_texts::Text;
using reason_texts::TextIn;
using reason_texts::Word;
using reason_texts::WordsOf;

// The name of argument `index` among the checked ones.
std::string ArgumentName(const Command& command, int index, bool german) {
  std::string_view names = WordsOf(command, Word::Args, german);
  // If the list holds fewer names than `index` needs, the last one serves for the later arguments:
  // "a|b" gives "b" for index 1 and for index 2.
  for (int i = 0; i < index; ++i) {
    const std::size_t bar = names.find('|');
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return std::string(names.substr(0, names.find('|')));
}

// Fills the placeholders "{name}" of `pattern`.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '{') {
      const std::size_t end = pattern.find('}', i);
      const std::string_view name = pattern.substr(i + 1, end - i - 1);
      // A name with no matching key leaves nothing in its place. Values are appended without being
      // scanned again, so a '{' in the user's own text comes out as typed.
      for (const auto& [key, value] : values)
        if (key == name) out.append(value);
      i = end + 1;
      continue;
    }
    out.push_back(pattern[i++]);
  }
  return out;
}

std::string Arguments(const ParsedLine& p) {
  // Each argument brings its own leading blank, so the result can be put straight after a keyword
  // and is empty when there are none.
  std::string out;
  for (const std::string* text : {&p.ArgText1, &p.ArgText2, &p.ArgText3, &p.ArgText4})
    if (Present(*text)) out.append(" ").append(*text);
  return out;
}

const std::string& ArgText(const ParsedLine& p, int i) {
  // `i` must be 0 to 3, counted from zero although the fields count from 1; nothing checks it
  // here.
  const std::string* texts[] = {&p.ArgText1, &p.ArgText2, &p.ArgText3, &p.ArgText4};
  return *texts[i];
}

std::string& ArgText(ParsedLine& p, int i) {
  std::string* texts[] = {&p.ArgText1, &p.ArgText2, &p.ArgText3, &p.ArgText4};
  return *texts[i];
}

std::int32_t ArgValue(const ParsedLine& p, int i) {
  const std::int32_t values[] = {p.Arg1, p.Arg2, p.Arg3, p.Arg4};
  return values[i];
}

int PresentCount(const ParsedLine& p) {
  // Stops at the first absent argument, so one that follows a gap is not counted. The result is 0
  // to 4.
  int count = 0;
  while (count < 4 && Present(ArgText(p, count))) ++count;
  return count;
}

std::string WriteForm(const Command& command, std::string_view keyword, bool german) {
  // Callers pass the keyword as the user typed it, so the suggestion keeps that spelling whatever
  // the interface language is.
  std::string form(keyword);
  if (!command.form.example.empty()) form.append(" ").append(command.form.example);
  return Fill(TextIn(Text::Write, german), {{"form", form}});
}

LineNote Note(std::string reason, std::string suggestion = {}) {
  // The hint mark is not set here; HintFor adds it at its end, which is what tells its notes from
  // those about faults.
  LineNote note;
  note.reason = std::move(reason);
  note.suggestion = std::move(suggestion);
  return note;
}

bool IsCommentWord(std::string_view word) {
  // The first character alone decides, so "#" and "#note" both count.
  return !word.empty() && std::string_view("[<(/#{").find(word.front()) != std::string_view::npos;
}

bool IsVariableReference(std::string_view text) {
  return text.starts_with("v_");
}

// A text that counts as 0 because it is no number, though it looks meant as one.
bool NotANumber(std::string_view text) {
  return !text.empty() && !IsVariableReference(text) && !ParseNumber(text);
}

Text WhyNotANumber(std::string_view text) {
  // Expects a text that ParseNumber has refused. The comma is tested before the point, so
  // "1,000.5" is explained by its comma.
  if (text.find(',') != std::string_view::npos) return Text::WhyComma;
  if (text.find('.') != std::string_view::npos) return Text::WhyPoint;
  const bool hex = text.starts_with("$") || text.starts_with("x") || text.starts_with("0x");
  // The comparison yields 0 or 1, which drops one sign. As the text was already refused, nothing
  // but digits after the sign means too many of them, as in "-99999999999".
  const std::string_view digits = text.substr(text.starts_with("-") || text.starts_with("+"));
  if (!digits.empty() &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Text::WhyTooLong;
  // Letters are no explanation after a hexadecimal prefix: "12a" gives WhyLetter, but "$zz" falls
  // through to WhyOther.
  if (!hex && std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return Text::WhyLetter;
  return Text::WhyOther;
}

// The whole number a text not a number begins with, as "10" of "10,5".
std::string LeadingNumber(std::string_view text) {
  // For "10,5" `end` stops at 2 and the lead is "10". A run of digits that ParseNumber refuses
  // gives an empty string, and HintFor then makes no suggestion.
  std::size_t end = text.starts_with("-") ? 1 : 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const std::string_view lead = text.substr(0, end);
  return ParseNumber(lead) ? std::string(lead) : std::string();
}

// --- Unknown words.

struct Near {
  // Address of an element of Commands(), not owned.
  const Command* command;
  // The German or the English spelling, whichever came nearer to the word.
  std::string_view keyword;
  int distance;
};

std::vector<Near> NearestKeywords(std::string_view word, bool german) {
  // `word` must not be empty, since its first character is compared below. Words of one or two
  // characters may differ by one edit, as two would turn them into almost anything.
  const int limit = word.size() >= 3 ? 2 : 1;
  std::vector<Near> found;
  for (const Command& command : Commands()) {
    const std::string_view first = german ? command.german : command.english;
    const std::string_view second = german ? command.english : command.german;
    const int d1 = EditDistance(word, first);
    const int d2 = EditDistance(word, second);
    const int best = std::min(d1, d2);
    // Both languages are searched whatever the interface shows; on a tie the interface language's
    // spelling is kept.
    if (best <= limit) found.push_back({&command, d1 <= d2 ? first : second, best});
  }
  // The nearest first and, as near, those that begin alike.
  auto rank = [&](const Near& n) { return 2 * n.distance + (n.keyword.front() != word.front()); };
  // Doubling the distance lets the initial settle ties alone: distance 1 with another initial
  // ranks 3, distance 2 with the same initial ranks 4. Commands still equal stay in the order of
  // Commands().
  std::stable_sort(found.begin(), found.end(),
                   [&](const Near& a, const Near& b) { return rank(a) < rank(b); });
  // The front element is never farther than itself, so it stays in place while the others are
  // compared with it.
  std::erase_if(found, [&](const Near& n) { return n.distance > found.front().distance; });
  if (found.size() > 3) found.resize(3);
  return found;
}

// A keyword with a number glued to it, as "vw100" or a tab in place of the
// blank: the keyword and the rest.
std::optional<std::pair<std::string_view, std::string_view>> GluedNumber(std::string_view word) {
  // Tries the longest keyword first, up to 7 characters, and leaves at least one for the rest.
  // "vw100" is cut as "vw10", "vw1" and then "vw" with the rest "100". The word must not be empty,
  // or size() - 1 would wrap around. Both returned views point into `word`.
  for (std::size_t k = std::min<std::size_t>(word.size() - 1, 7); k >= 1; --k) {
    const std::string_view keyword = word.substr(0, k);
    const std::string_view rest = Trim(word.substr(k));
    if (!FindCommand(keyword) || rest.empty()) continue;
    // A leading digit or minus is enough, so "vw10,5" is split too, although its rest is no whole
    // number.
    if (ParseNumber(rest) || IsVariableReference(rest) || rest.front() == '-' ||
        (rest.front() >= '0' && rest.front() <= '9'))
      return std::pair{keyword, rest};
  }
  return std::nullopt;
}

LineNote ExplainUnknownWord(const ParsedLine& p, bool german) {
  const std::string& word = p.CommandWord;
  if (word.empty())
    return Note(std::string(TextIn(Text::Empty, german)),
                std::string(TextIn(Text::EmptyWrite, german)));
  // Must come before the search for similar keywords: a word of one character could lie within one
  // edit of a short keyword and be taken for a misspelling.
  if (word == kLabelMark.substr(0, 1)) {
    const std::string label = std::string(kLabelMark) + p.ArgText1;
    return Note(Fill(TextIn(Text::LabelReached, german), {{"word", label}}),
                std::string(TextIn(Text::LabelReachedWrite, german)));
  }
  if (const auto glued = GluedNumber(word)) {
    // Arguments that stood after the glued word are kept: "vw100 5" becomes "vw 100 5".
    const std::string form =
        std::string(glued->first) + " " + std::string(glued->second) + Arguments(p);
    return Note(Fill(TextIn(Text::Glued, german), {{"word", word}}),
                Fill(TextIn(Text::Write, german), {{"form", form}}));
  }
  const std::string reason = Fill(TextIn(Text::Unknown, german), {{"word", word}});
  const std::vector<Near> near = NearestKeywords(word, german);
  if (near.empty()) return Note(reason);
  std::string list;
  for (std::size_t i = 0; i < near.size(); ++i) {
    // The Or text goes before the last entry and a comma before those between, so three entries
    // are joined by one of each.
    if (i > 0) list.append(i + 1 == near.size() ? TextIn(Text::Or, german) : ", ");
    list.append(near[i].keyword)
        .append(" (")
        .append(CommandMeaning(*near[i].command, german))
        .append(")");
  }
  return Note(reason, Fill(TextIn(Text::DidYouMean, german), {{"list", list}}));
}

// --- Argument counts and values.

std::optional<LineNote> ExplainCount(const ParsedLine& p, const Command& command, bool german) {
  const ArgumentShape& shape = command.shape;
  if (shape.Fits(p)) return std::nullopt;
  const std::string_view kw = p.CommandWord;
  // Counts without gaps, so an argument missing in the middle is told as too few even when later
  // ones are present.
  const int count = PresentCount(p);
  const std::string suggestion = WriteForm(command, kw, german);
  const std::string_view takes = WordsOf(command, Word::Takes, german);
  if (count < shape.required)
    return Note(Fill(TextIn(Text::TooFew, german), {{"kw", kw}, {"takes", takes}}), suggestion);
  // Indexes count from zero, so the argument at `most` is the first one too many.
  const std::string& extra = ArgText(p, shape.most);
  const Text text = shape.most == 0 ? Text::NothingAfter : Text::TooMany;
  return Note(Fill(TextIn(text, german), {{"kw", kw}, {"takes", takes}, {"text", extra}}),
              suggestion);
}

std::optional<LineNote> ExplainRange(const ParsedLine& p, const Command& command, bool german) {
  const CommandForm& form = command.form;
  const std::string_view kw = p.CommandWord;
  // Reports the first checked argument that is out of range; later ones wait until it is mended.
  for (int i = 0; i < form.checked; ++i) {
    const std::int32_t value = ArgValue(p, i);
    if (form.range.Holds(value)) continue;
    const std::string& text = ArgText(p, i);
    const std::string suggestion = WriteForm(command, kw, german);
    // An absent argument still has a value, and if the range refuses that value, the real reason
    // is that the argument is missing.
    if (!Present(text))
      return Note(Fill(TextIn(Text::TooFew, german),
                       {{"kw", kw}, {"takes", WordsOf(command, Word::Takes, german)}}),
                  suggestion);
    const std::string number = std::to_string(value);
    const bool big = value > form.range.high;
    std::string what;
    // Tested first, because such a text counts as 0 and a message about the size of 0 would hide
    // the cause. After that, "900" typed as such is named alone, while a v_3 that holds 900 is
    // shown with its value.
    if (NotANumber(text))
      what = Fill(TextIn(Text::NotANumberFaulty, german),
                  {{"text", text}, {"why", TextIn(WhyNotANumber(text), german)}});
    else if (text == number)
      what = Fill(TextIn(big ? Text::TooBig : Text::TooSmall, german), {{"value", number}});
    else
      what = Fill(TextIn(big ? Text::TooBigVia : Text::TooSmallVia, german),
                  {{"text", text}, {"value", number}});
    // A `high` left at its default means no upper limit, so the text names the lower one and not a
    // huge number.
    const bool open_above = form.range.high == ValueRange{}.high;
    const std::string low = std::to_string(form.range.low);
    const std::string high = std::to_string(form.range.high);
    const std::string name = ArgumentName(command, i, german);
    what += Fill(TextIn(open_above ? Text::AtLeast : Text::Takes, german),
                 {{"kw", kw}, {"arg", name}, {"low", low}, {"high", high}});
    return Note(what, suggestion);
  }
  return std::nullopt;
}

std::optional<LineNote> ExplainVariables(const ParsedLine& p, bool german) {
  // Looks at all four arguments without stopping at a gap.
  for (int i = 0; i < 4; ++i) {
    const std::string& text = ArgText(p, i);
    if (!IsVariableReference(text)) continue;
    const std::optional<std::int32_t> n = ParseNumber(std::string_view(text).substr(2));
    // Variables run from 1 to 100, so v_0 and v_101 are reported. A name such as v_abc gives no
    // number and is left to the other rules.
    if (n && (*n < 1 || *n > 100))
      return Note(Fill(TextIn(Text::NoSuchVariable, german), {{"text", text}}),
                  std::string(TextIn(Text::NoSuchVariableWrite, german)));
  }
  return std::nullopt;
}

}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
  // Rows of the optimal string alignment distance; the words are short.
  std::vector<int> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Row 0: from an empty text, the first j characters of `b` take j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // A swap of neighbours costs one edit on top of the row two back: "vw" to "wv" gives
      // before[0] + 1 = 1, where two substitutions would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Rotates the rows: `previous` becomes `before`, `current` becomes `previous`, and the oldest
    // is overwritten next. Exchanging the two swaps would lose that order.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  // The rotation has moved the last finished row here. For an empty `a` it is still row 0, giving
  // the length of `b`.
  return previous[b.size()];
}

std::string_view CommandMeaning(const Command& command, bool german) {
  return WordsOf(command, Word::Meaning, german);
}

LineNote ExplainFaultyLine(const ParsedLine& p, bool german) {
  const Command* command = FindCommand(p.CommandWord);
  if (!command) {
    if (IsCommentWord(p.CommandWord)) {
      if (auto note = ExplainVariables(p, german)) return *note;
    }
    return ExplainUnknownWord(p, german);
  }
  // The order matters: a variable that does not exist is named before count and range, which would
  // otherwise blame its value.
  if (auto note = ExplainVariables(p, german)) return *note;
  if (auto note = ExplainCount(p, *command, german)) return *note;
  if (auto note = ExplainRange(p, *command, german)) return *note;
  // Count and range fit by now, so for a command that looks for a label the label is what is left
  // to blame.
  if (command->form.finds_label)
    return Note(Fill(TextIn(Text::NoLabel, german), {{"text", p.ArgText1}}),
                Fill(TextIn(Text::NoLabelWrite, german), {{"text", p.ArgText1}}));
  return Note(Fill(TextIn(Text::DoesNotFit, german), {{"kw", p.CommandWord}}),
              WriteForm(*command, p.CommandWord, german));
}

LineNote ExplainFlowStop(MachineText message, bool german) {
  switch (message) {
    case MachineText::LoopEndTooEarly:
      return Note(std::string(TextIn(Text::LoopEndTooEarly, german)),
                  std::string(TextIn(Text::LoopEndTooEarlyWrite, german)));
    case MachineText::ReturnTooEarly:
      return Note(std::string(TextIn(Text::ReturnTooEarly, german)),
                  std::string(TextIn(Text::ReturnTooEarlyWrite, german)));
    case MachineText::RepeatTooDeep:
      return Note(std::string(TextIn(Text::RepeatTooDeep, german)));
    default:  // CallTooDeep
      break;
  }
  return Note(std::string(TextIn(Text::CallTooDeep, german)));
}

bool MayHint(const ParsedLine& p) {
  const Command* command = FindCommand(p.CommandWord);
  // An unknown word earns a hint just when it opens a comment that holds a variable reference.
  if (!command) {
    if (!IsCommentWord(p.CommandWord)) return false;
    for (int i = 0; i < 4; ++i)
      if (IsVariableReference(ArgText(p, i))) return true;
    return false;
  }
  const CommandForm& form = command->form;
  const int count = PresentCount(p);
  if (count > form.reads) return true;
  // No hint when the command reads nothing or when standing alone has a meaning of its own.
  if (count == 0) return form.reads > 0 && !form.bare_means;
  // Placed after the count tests, so commands that take words can still be hinted for surplus or
  // missing arguments.
  if (form.words) return false;
  for (int i = 0; i < std::min(count, form.reads); ++i)
    if (NotANumber(ArgText(p, i))) return true;
  return false;
}

std::optional<LineNote> HintFor(const ParsedLine& p, bool german) {
  if (!MayHint(p)) return std::nullopt;
  std::optional<LineNote> note;
  const Command* command = FindCommand(p.CommandWord);
  const std::string_view kw = p.CommandWord;
  if (!command) {
    for (int i = 0; i < 4 && !note; ++i)
      if (IsVariableReference(ArgText(p, i)))
        note = Note(Fill(TextIn(Text::CommentVariable, german), {{"text", ArgText(p, i)}}));
  } else {
    const CommandForm& form = command->form;
    const int count = PresentCount(p);
    // Words that no command reads: beyond those it reads, or after the
    // fourth argument's first word, which alone can be its number.
    ParsedLine cut = p;
    std::string unread;
    // Quotes the first unread argument and clears it and all after it in `cut`, so the suggestion
    // is the line without them.
    if (count > form.reads) {
      unread = ArgText(p, form.reads);
      for (int i = form.reads; i < 4; ++i) ArgText(cut, i).clear();
    } else if (const std::size_t blank = p.ArgText4.find(' '); blank != std::string::npos) {
      // A fourth argument "5 foo" is split into "5", which stays, and "foo", which is quoted.
      unread = p.ArgText4.substr(blank + 1);
      cut.ArgText4.resize(blank);
    }
    if (!unread.empty())
      note = Note(
          Fill(TextIn(Text::NotRead, german),
               {{"kw", kw}, {"takes", WordsOf(*command, Word::Takes, german)}, {"text", unread}}),
          Fill(TextIn(Text::Write, german), {{"form", std::string(kw) + Arguments(cut)}}));
    // Skipped when unread words have already given a note, as a line gets one hint at most.
    for (int i = 0; i < std::min(count, form.reads) && !form.words && !note; ++i) {
      const std::string& text = ArgText(p, i);
      if (!NotANumber(text)) continue;
      std::string suggestion;
      // With "10,5" the suggestion repeats the line with "10" in that place; with no leading
      // number it stays empty.
      if (const std::string lead = LeadingNumber(text); !lead.empty()) {
        ParsedLine mended = p;
        ArgText(mended, i) = lead;
        suggestion =
            Fill(TextIn(Text::Write, german), {{"form", std::string(kw) + Arguments(mended)}});
      }
      note = Note(Fill(TextIn(Text::NotANumber, german),
                       {{"text", text}, {"why", TextIn(WhyNotANumber(text), german)}}),
                  suggestion);
    }
    // MayHint has already turned away commands that may stand alone, so a bare one here lacks
    // something it reads.
    if (!note && count == 0) {
      const std::string_view own = WordsOf(*command, Word::Bare, german);
      note = Note(Fill(own.empty() ? TextIn(Text::Bare, german) : own, {{"kw", kw}}),
                  WriteForm(*command, kw, german));
    }
  }
  if (note) note->hint = true;
  return note;
}

std::optional<LineNote> CheckWithoutRunning(std::string_view line, bool german) {
  const ParsedLine p = SplitLine(line);
  if (p.CommandWord.empty() || IsCommentWord(p.CommandWord) ||
      p.CommandWord == kLabelMark.substr(0, 1))
    return std::nullopt;
  const Command* command = FindCommand(p.CommandWord);
  if (!command) return ExplainUnknownWord(p, german);
  // The range is not checked, since a variable's value is unknown before the run.
  return ExplainCount(p, *command, german);
}

}  // namespace zx
