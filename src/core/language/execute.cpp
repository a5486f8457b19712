// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation of one command line: normalise, split, convert, dispatch, refresh, report.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/language/reasons.h"
#include "core/session/session.h"

namespace zx {

namespace {

constexpr int kEnterKey = 13;

// Only the first character decides, so "#abc" is a comment as much as "# abc". A blank line gives
// an empty word, which is neither a comment nor a command.
bool IsCommentWord(const std::string& word) {
  if (word.empty()) return false;
  switch (word.front()) {
    case '[':
    case '<':
    case '(':
    case '/':
    case '#':
    case '{':
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {

// The text is fixed when the error is built, and it is the German one whatever german_ui_ says,
// because the language flag is passed as true.
std::string ConversionMessage(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message.append(MachineTextIn(MachineText::NotAnInteger, true));
  return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(ConversionMessage(text)) {}

void Session::ReportConversionError(const ConversionError& error) {
  panel_.ShowErrorReport(std::string(error.what()) + ".");
}

namespace {

// A quick hash of a short text.
std::size_t ShortHash(std::string_view text) {
  std::uint64_t hash = text.size();
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  // The caller keeps only the remainder modulo 256, that is the low bits, which a multiplication
  // never fills from higher ones. The shift folds the high bits in.
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// Only for texts that begin with "v_": the two characters are cut off, so "v_abc" is reported as
// "abc".
[[noreturn]] void ThrowNotANumber(const std::string& text) {
  throw ConversionError(std::string_view(text).substr(2));
}

}  // namespace

// The result refers to a shared slot, or to decoded_long_ for texts over 64 characters. A later
// decode that lands there overwrites it, so don't hold it across decodes.
Session::DecodedLine& Session::Decode(std::string_view line_text) {
  constexpr std::size_t kSlots = 256;
  constexpr std::size_t kLongestKept = 64;
  DecodedLine* line = &decoded_long_;
  if (line_text.size() <= kLongestKept) {
    // Sized once and not again, since decoded_at_ keeps pointers to the slots.
    if (decoded_.empty()) decoded_.resize(kSlots);
    line = &decoded_[ShortHash(line_text) % kSlots];
    // The hash only picks the slot; the text comparison settles a collision. Without `used`, an
    // empty line would match a slot that was never filled.
    if (line->used && line->text == line_text) return *line;
    line->used = true;
    line->text.assign(line_text);
    const std::string_view trimmed = Trim(line_text);
    line->lead = static_cast<std::uint32_t>(trimmed.data() - line_text.data());
    line->trimmed = static_cast<std::uint32_t>(trimmed.size());
  }
  // A refilled slot gets a new number, so the older one noted in decoded_at_ no longer matches it.
  line->generation = ++decodes_;
  ParsedLine& p = line->parsed;
  SplitLine(line_text, p);
  const Command* command = FindCommand(p.CommandWord);
  line->handler = command ? command->handler : nullptr;
  const bool comment = IsCommentWord(p.CommandWord);
  // No command begins like a comment, so a line is at most one of them.
  line->status = {command || comment, command && !command->shape.Fits(p), comment};
  line->may_hint = MayHint(p);
  const std::string* texts[] = {&p.ArgText1, &p.ArgText2, &p.ArgText3, &p.ArgText4};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string& text = *texts[i];
    using Argument = DecodedLine::Argument;
    // "v_" never begins a number, so a text is either a number or a reference.
    if (!text.starts_with("v_")) {
      line->kinds[i] = Argument::kNumber;
      // A missing or unreadable plain number silently becomes 0; only a "v_" reference can raise a
      // conversion error.
      line->values[i] = ParseNumber(text).value_or(0);
      continue;
    }
    const std::optional<std::int32_t> number = ParseNumber(std::string_view(text).substr(2));
    // "v_3" is a variable, "v_0" no such variable and "v_x" not a number. The outcome is just
    // recorded here; the fault or the exception comes from ConvertArgument.
    line->kinds[i] = !number                                     ? Argument::kNotANumber
                     : *number >= 1 && *number <= kVariableCount ? Argument::kVariable
                                                                 : Argument::kNoSuchVariable;
    line->values[i] = number.value_or(0);
  }
  line->constant = std::all_of(line->kinds.begin(), line->kinds.end(),
                               [](auto kind) { return kind == DecodedLine::Argument::kNumber; });
  // Without references the values can't change between runs, so they are filled in once. Other
  // lines need ConvertArguments before each run.
  if (line->constant) {
    p.Arg1 = line->values[0];
    p.Arg2 = line->values[1];
    p.Arg3 = line->values[2];
    p.Arg4 = line->values[3];
  }
  return *line;
}

Session::DecodedLine& Session::DecodeProgramLine(int index) {
  const std::uint64_t version = editor_.TextVersion();
  if (DecodedLine* known = KnownProgramLine(index, version)) return *known;
  DecodedLine& line = Decode(editor_.LineView(index, line_buffer_));
  // A longer line keeps no text of its own to be read again.
  if (version != 0 && index >= 0 && &line != &decoded_long_) {
    if (decoded_at_.empty()) decoded_at_.resize(kDecodedAtSlots);
    // Lines whose indexes differ by a multiple of kDecodedAtSlots share an entry and replace each
    // other, hence the index is stored too.
    decoded_at_[static_cast<std::size_t>(index) % kDecodedAtSlots] = {version, index, &line,
                                                                      line.generation};
  }
  return line;
}

std::int32_t Session::ConvertArgument(const DecodedLine& line, std::size_t i,
                                      const std::string& text) {
  switch (line.kinds[i]) {
    case DecodedLine::Argument::kNumber:
      break;
    case DecodedLine::Argument::kVariable:
      // Read at conversion time, so the line sees the variable's current value. Variables count
      // from 1: "v_1" reads element 0.
      return variables_[static_cast<std::size_t>(line.values[i] - 1)];
    case DecodedLine::Argument::kNoSuchVariable:
      // There is no such variable: the line is faulty and the argument 0.
      status_.Faulty = true;
      return 0;
    case DecodedLine::Argument::kNotANumber:
      ThrowNotANumber(text);
  }
  return line.values[i];
}

// Writes into the cached line itself. A reference that is not a number throws and ends the
// conversion there, while a missing variable lets the remaining arguments follow.
void Session::ConvertArguments(DecodedLine& line) {
  ParsedLine& p = line.parsed;
  p.Arg1 = ConvertArgument(line, 0, p.ArgText1);
  p.Arg2 = ConvertArgument(line, 1, p.ArgText2);
  p.Arg3 = ConvertArgument(line, 2, p.ArgText3);
  p.Arg4 = ConvertArgument(line, 3, p.ArgText4);
}

void Session::ExecuteLine(std::string_view line_text) {
  // The line text may be the editor's own storage, which a command can
  // rewrite: it is read only here.
  ExecuteDecoded(Decode(line_text));
}

void Session::HintAt(std::int32_t line_number, const ParsedLine& line) {
  if (std::optional<LineNote> hint = HintFor(line, german_ui_)) {
    hint->line = line_number;
    panel_.ExplainLine(*hint);
  }
}

void Session::ReportFaultyLine(std::int32_t line_number, const ParsedLine& line) {
  LineNote note = ExplainFaultyLine(line, german_ui_);
  note.line = line_number;
  panel_.ExplainLine(note);
  // The explanation is given in both modes. A typed line then gets a message, a program line has
  // its number added to the errors.
  if (direct_mode_)
    panel_.ShowMessage(std::string(MachineTextIn(MachineText::FaultyInput, german_ui_)));
  else
    panel_.AppendError(std::to_string(line_number));
}

void Session::RunLineGuarded(std::string_view line) {
  Guarded([&] { ExecuteLine(line); });
}

void Session::E_DirektmodeKeyDown(int key) {
  if (key != kEnterKey) return;
  machine_.GetSheet().SetPaintingLine(0);  // no program line
  Guarded([&] {
    // If the line throws, the selection below is skipped.
    ExecuteLine(panel_.EntryText());
    panel_.SelectEntryText();
  });
}

}  // namespace zx
