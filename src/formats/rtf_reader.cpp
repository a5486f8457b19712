// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>

#include "core/text/cp1252.h"
#include "formats/program_file.h"

namespace zx {

// Turns bytes into paragraphs of styled runs: input without the RTF prefix goes through
// ReadPlainText, the rest through a Reader. The Reader walks the bytes once; braces push and pop a
// GroupState, and control words change the top state or fill the font and colour tables. Text
// joins surrogate pairs and hands each character to Append, which starts a new run when SameLook
// finds that the look has changed. Fonts and colours are looked up as text is appended, so a table
// must come before the text that uses it.
bool RtfRun::SameLook(const RtfRun& other) const {
  return bold == other.bold && italic == other.italic && underline == other.underline &&
         half_points == other.half_points && color == other.color && font == other.font &&
         fixed_pitch == other.fixed_pitch;
}

namespace {

constexpr int kDefaultHalfPoints = 24;
// Word's own limits for a font size.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;
// Real documents nest a few dozen groups; deeper groups share the state of
// the deepest one kept, so any depth costs no memory.
constexpr std::size_t kMaxKeptDepth = 1024;

// Destinations whose text is not part of the document.
constexpr std::string_view kSkippedDestinations[] = {"annotation",
                                                     "atnauthor",
                                                     "atnid",
                                                     "background",
                                                     "colorschememapping",
                                                     "datastore",
                                                     "docvar",
                                                     "filetbl",
                                                     "fldinst",
                                                     "footer",
                                                     "footerf",
                                                     "footerl",
                                                     "footerr",
                                                     "footnote",
                                                     "generator",
                                                     "header",
                                                     "headerf",
                                                     "headerl",
                                                     "headerr",
                                                     "info",
                                                     "latentstyles",
                                                     "listoverridetable",
                                                     "listtable",
                                                     "nonshppict",
                                                     "object",
                                                     "pict",
                                                     "pn",
                                                     "revtbl",
                                                     "rsidtbl",
                                                     "stylesheet",
                                                     "themedata",
                                                     "xmlnstbl",
                                                     "userprops"};

// Control words that stand for one character.
struct Symbol {
  std::string_view word;
  char32_t code_point;
};
// A cell ends in a tab and \row ends the paragraph, so a table row of plain cells reads as one
// paragraph with tabs.
constexpr Symbol kSymbols[] = {
    {"tab", U'\t'},        {"line", 0x2028},    {"emdash", 0x2014},  {"endash", 0x2013},
    {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
    {"cell", U'\t'},
};

enum class Destination { Text, Skip, FontTable, ColorTable };

struct CharacterFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int half_points = kDefaultHalfPoints;
  int color = -1;  // index into the colour table; -1 is the automatic colour
  int font = -1;   // index into the font table; -1 is the document's default
};

// OpenGroup copies the state and CloseGroup drops the copy, so up to kMaxKeptDepth a change made
// inside a group, even of the destination, ends with that group.
struct GroupState {
  CharacterFormat format;
  RtfAlignment alignment = RtfAlignment::Left;
  Destination destination = Destination::Text;
  int unicode_skip = 1;  // fallback characters that follow a \u
};

struct Font {
  std::string name;
  bool fixed_pitch = false;
};

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Gives -1 for a character that is no hex digit, which is also how ControlSymbol finds where the
// digits stop.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Good for one Read, which moves the result out of document_. in_ is only a view, so the bytes
// must outlive the Reader.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}

  RtfDocument Read() {
    document_.rich = true;
    // The opening brace of the document's group.
    pos_ = 1;
    // The state of the document's own group. CloseGroup leaves it on the stack, since EndParagraph
    // still needs State() when the input is finished.
    stack_.push_back(GroupState{});
    while (pos_ < in_.size() && !finished_) Step();
    // A high surrogate still waiting would be lost if the last paragraph were closed first.
    FlushSurrogate();
    // Text after the last \par still makes a paragraph, while a document ending in \par gets no
    // extra empty one. Input without text gives one empty paragraph.
    if (!paragraph_.runs.empty() || document_.paragraphs.empty()) EndParagraph();
    return std::move(document_);
  }

 private:
  GroupState& State() { return stack_.back(); }

  // Takes at least one byte per call, which is what ends the loop in Read on any input.
  void Step() {
    const char c = in_[pos_++];
    switch (c) {
      case '{':
        OpenGroup();
        break;
      case '}':
        CloseGroup();
        break;
      case '\\':
        Control();
        break;
      case '\r':
      case '\n':
        break;  // line ends in RTF source carry no meaning
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') break;
        Character(Win1252ToUnicode(static_cast<unsigned char>(c)), c);
    }
  }

  void OpenGroup() {
    pending_skip_ = 0;
    if (stack_.size() < kMaxKeptDepth)
      stack_.push_back(State());
    else
      ++excess_depth_;
  }

  void CloseGroup() {
    pending_skip_ = 0;
    // Braces close the innermost groups first, so the levels without a state are used up before
    // stack_ is popped.
    if (excess_depth_ > 0) {
      --excess_depth_;
      return;
    }
    // An entry of a table may end with its group instead of a ';'.
    const Destination closed = State().destination;
    // After a ';' font_index_ is -1 and color_given_ is false, so an entry already ended is not
    // added twice.
    if ((closed == Destination::FontTable && font_index_ >= 0) ||
        (closed == Destination::ColorTable && color_given_))
      EndTableEntry(closed);
    // The document's group is closed: what follows is not part of it.
    if (stack_.size() == 1)
      finished_ = true;
    else
      stack_.pop_back();
  }

  void Control() {
    if (pos_ >= in_.size()) return;  // a lone backslash at the end
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    std::optional<int> parameter;
    // A '-' is a sign only before a digit; otherwise, as in \b-x, it stays in the input and is
    // read as a character.
    const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1]);
    if (negative) ++pos_;
    if (pos_ < in_.size() && IsDigit(in_[pos_])) {
      long long value = 0;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        // The cap keeps a long row of digits from overflowing, yet lies above INT32_MAX, so the
        // clamp below still yields the limit.
        value = std::min<long long>(value * 10 + (in_[pos_] - '0'), 1LL << 40);
        ++pos_;
      }
      if (negative) value = -value;
      parameter = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    // As fallback, a whole control word with its parameter counts as one character and has no
    // effect.
    if (pending_skip_ > 0 && State().destination == Destination::Text) {
      --pending_skip_;
      return;
    }
    ControlWord(word, parameter);
  }

  void ControlSymbol(char c) {
    if (c == '\'') {
      int value = 0, digits = 0;
      // Takes one or two digits: \'e4 gives 14 * 16 + 4 = 228, which is U+00E4. Without a digit
      // nothing is added.
      while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
        value = value * 16 + HexValue(in_[pos_++]);
        ++digits;
      }
      if (digits > 0) Character(Win1252ToUnicode(static_cast<unsigned char>(value)), char(value));
      return;
    }
    // These go through Character rather than Text, so they count as fallback and land in the name
    // when they stand in a font table.
    if (c == '\\' || c == '{' || c == '}') {
      Character(static_cast<unsigned char>(c), c);
      return;
    }
    if (pending_skip_ > 0 && State().destination == Destination::Text) {
      --pending_skip_;
      return;
    }
    switch (c) {
      case '*':
        // An optional destination: none of them is one this reader knows.
        State().destination = Destination::Skip;
        break;
      case '~':
        Text(0x00A0);
        break;
      case '_':
        Text(U'-');
        break;
      case '\r':
      case '\n':
        Paragraph();
        break;
      default:
        break;  // \- (optional hyphen), \: and others show nothing
    }
  }

  void ControlWord(std::string_view word, std::optional<int> parameter) {
    GroupState& state = State();
    // Tested before the Skip destination, because skipped pictures can hold such data, and a brace
    // byte in it would otherwise open or close a group.
    if (word == "bin") {
      // Binary data of the given length, never text.
      const auto length = static_cast<std::size_t>(std::max(parameter.value_or(0), 0));
      // A length past the end stops at the end, so pos_ stays within in_.size() and the
      // subtraction cannot wrap.
      pos_ += std::min(length, in_.size() - pos_);
      return;
    }
    if (state.destination == Destination::Skip) return;
    if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
        std::end(kSkippedDestinations)) {
      state.destination = Destination::Skip;
      return;
    }
    if (word == "fonttbl") {
      state.destination = Destination::FontTable;
      return;
    }
    if (word == "colortbl") {
      state.destination = Destination::ColorTable;
      color_ = {};
      color_given_ = false;
      return;
    }
    if (state.destination == Destination::FontTable) {
      FontTableWord(word, parameter);
      return;
    }
    if (state.destination == Destination::ColorTable) {
      ColorTableWord(word, parameter);
      return;
    }
    TextWord(word, parameter);
  }

  void TextWord(std::string_view word, std::optional<int> parameter) {
    CharacterFormat& format = State().format;
    const bool on = parameter.value_or(1) != 0;
    if (word == "par" || word == "sect" || word == "page" || word == "row") {
      Paragraph();
    } else if (word == "b") {
      format.bold = on;
    } else if (word == "i") {
      format.italic = on;
    } else if (word == "ulnone") {
      // Must come before the test for the "ul" prefix, which would take this word as switching
      // underline on.
      format.underline = false;
    } else if (word.starts_with("ul") && word != "ulc") {
      format.underline = on;  // \ul and its kinds: \uldb, \ulw, \ulwave ...
    } else if (word == "fs") {
      // A missing, zero or negative size gives the default of 24; \fs1 is raised to 2 and \fs9999
      // lowered to 3276.
      const int size = parameter.value_or(0);
      format.half_points =
          size > 0 ? std::clamp(size, kMinHalfPoints, kMaxHalfPoints) : kDefaultHalfPoints;
    } else if (word == "cf") {
      format.color = std::max(parameter.value_or(0), -1);
    } else if (word == "f") {
      format.font = std::max(parameter.value_or(0), 0);
    } else if (word == "deff") {
      // Kept for the whole document, not in the group's state, so it outlives the group it stands
      // in.
      default_font_ = std::max(parameter.value_or(0), 0);
    } else if (word == "plain") {
      // Sets the font back to -1, which LookOf resolves to default_font_. The alignment is not
      // part of the format and stays.
      format = CharacterFormat{};
    } else if (word == "pard") {
      State().alignment = RtfAlignment::Left;
    } else if (word == "ql") {
      State().alignment = RtfAlignment::Left;
    } else if (word == "qc") {
      State().alignment = RtfAlignment::Center;
    } else if (word == "qr") {
      State().alignment = RtfAlignment::Right;
    } else if (word == "qj") {
      State().alignment = RtfAlignment::Justified;
    } else if (word == "uc") {
      State().unicode_skip = std::max(parameter.value_or(1), 0);
    } else if (word == "u") {
      if (!parameter) return;
      int value = *parameter;
      if (value < 0) value += 65536;
      Text(value >= 0 && value <= 0xFFFF ? static_cast<char32_t>(value) : 0xFFFD);
      pending_skip_ = State().unicode_skip;
    } else {
      for (const Symbol& symbol : kSymbols)
        if (symbol.word == word) Text(symbol.code_point);
    }
  }

  void FontTableWord(std::string_view word, std::optional<int> parameter) {
    if (word == "f") {
      font_index_ = std::max(parameter.value_or(0), 0);
      font_ = {};
    } else if (word == "fmodern" || (word == "fprq" && parameter.value_or(0) == 1)) {
      font_.fixed_pitch = true;
    }
  }

  void ColorTableWord(std::string_view word, std::optional<int> parameter) {
    // Clamped before narrowing, so \red300 gives 255 and not 44.
    const auto value = static_cast<std::uint8_t>(std::clamp(parameter.value_or(0), 0, 255));
    if (word == "red") {
      color_.red = value;
    } else if (word == "green") {
      color_.green = value;
    } else if (word == "blue") {
      color_.blue = value;
    } else {
      return;
    }
    color_given_ = true;
  }

  // A character of the source text: raw, escaped or given by \'hh.
  void Character(char32_t code_point, char byte) {
    if (pending_skip_ > 0 && State().destination == Destination::Text) {
      --pending_skip_;
      return;
    }
    switch (State().destination) {
      case Destination::Text:
        Text(code_point);
        break;
      case Destination::FontTable:
        if (byte == ';') {
          EndTableEntry(Destination::FontTable);
        } else {
          AppendUtf8(font_.name, code_point);
        }
        break;
      case Destination::ColorTable:
        if (byte == ';') EndTableEntry(Destination::ColorTable);
        break;
      case Destination::Skip:
        break;
    }
  }

  // Ends the font or colour being defined, at ';' or at the end of its group.
  void EndTableEntry(Destination table) {
    if (table == Destination::FontTable) {
      // Characters without a preceding \f have no index to be stored under and are dropped. A font
      // number defined again replaces the earlier entry.
      if (font_index_ >= 0) fonts_[font_index_] = {Trimmed(font_.name), font_.fixed_pitch};
      font_index_ = -1;
      font_ = {};
    } else {
      // An empty entry is stored as none so that later indices stay right: in \colortbl;\red255;
      // index 0 is none and index 1 is red.
      colors_.push_back(color_given_ ? std::optional<RtfColor>(color_) : std::nullopt);
      color_ = {};
      color_given_ = false;
    }
  }

  void Text(char32_t code_point) {
    if (code_point >= 0xD800 && code_point < 0xDC00) {
      FlushSurrogate();
      high_surrogate_ = code_point;
      return;
    }
    if (code_point >= 0xDC00 && code_point < 0xE000) {
      if (high_surrogate_ != 0) {
        // For 0xD83D and 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        const char32_t joined =
            0x10000 + ((high_surrogate_ - 0xD800) << 10) + (code_point - 0xDC00);
        high_surrogate_ = 0;
        Append(joined);
      } else {
        Append(0xFFFD);
      }
      return;
    }
    FlushSurrogate();
    Append(code_point);
  }

  void FlushSurrogate() {
    if (high_surrogate_ == 0) return;
    high_surrogate_ = 0;
    Append(0xFFFD);
  }

  void Append(char32_t code_point) {
    if (code_point < 0x20 && code_point != U'\t') return;
    RtfRun look = LookOf(State().format);
    // A run is made only when a character arrives, so format changes without text leave no empty
    // runs.
    if (paragraph_.runs.empty() || !paragraph_.runs.back().SameLook(look))
      paragraph_.runs.push_back(std::move(look));
    AppendUtf8(paragraph_.runs.back().text, code_point);
  }

  // Resolves the indices against the tables as they stand now. An index outside the colour table
  // gives no colour, and an unknown font number leaves the name empty.
  RtfRun LookOf(const CharacterFormat& format) const {
    RtfRun run;
    run.bold = format.bold;
    run.italic = format.italic;
    run.underline = format.underline;
    run.half_points = format.half_points;
    if (format.color >= 0 && static_cast<std::size_t>(format.color) < colors_.size())
      run.color = colors_[static_cast<std::size_t>(format.color)];
    const auto font = fonts_.find(format.font >= 0 ? format.font : default_font_);
    if (font != fonts_.end()) {
      run.font = font->second.name;
      run.fixed_pitch = font->second.fixed_pitch;
    }
    return run;
  }

  void Paragraph() {
    FlushSurrogate();
    EndParagraph();
  }

  void EndParagraph() {
    // The alignment in force at the end counts, so \qc may stand anywhere in the paragraph.
    paragraph_.alignment = State().alignment;
    document_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = {};
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  // Open groups beyond kMaxKeptDepth, which have no state of their own.
  std::size_t excess_depth_ = 0;
  bool finished_ = false;
  int pending_skip_ = 0;
  // 0 while no high surrogate is waiting.
  char32_t high_surrogate_ = 0;

  std::map<int, Font> fonts_;
  // -1 while no font entry is open.
  int font_index_ = -1;
  Font font_;
  int default_font_ = 0;
  // The position is the index that \cf uses; none stands for the automatic colour.
  std::vector<std::optional<RtfColor>> colors_;
  RtfColor color_;
  // Tells black given as \red0 from an entry without components, which is automatic.
  bool color_given_ = false;

  RtfParagraph paragraph_;
  RtfDocument document_;
};

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    // The smallest code point that needs this many bytes. A lower result is an overlong form and
    // is refused, such as C0 80 for 0.
    char32_t min = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, min = 0x10000;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(length) > bytes.size()) return false;
    // Keeps the lead byte's own bits, with mask 0x1F, 0x0F or 0x07. C3 A4 gives 3, then 3 * 64 +
    // 36 = 228, or U+00E4.
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// One check decides for the whole input, so a single malformed byte has every line read as
// Windows-1252.
RtfDocument ReadPlainText(std::string_view bytes) {
  RtfDocument document;
  const bool utf8 = IsUtf8(bytes);
  // Left in place, the byte order mark would become a U+FEFF at the start of the first line.
  if (utf8 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  for (std::string& line : ReadProgramLines(bytes)) {
    RtfParagraph paragraph;
    // An empty line becomes a paragraph without runs, so paragraphs and lines match one to one.
    if (!line.empty()) {
      paragraph.runs.emplace_back();
      paragraph.runs.back().text = utf8 ? std::move(line) : Win1252ToUtf8(line);
    }
    document.paragraphs.push_back(std::move(paragraph));
  }
  return document;
}

}  // namespace

RtfDocument ReadRtf(std::string_view bytes) {
  // The Reader relies on this test: it starts at the second byte, taking the first as the opening
  // brace.
  if (!bytes.starts_with("{\\rtf")) return ReadPlainText(bytes);
  return Reader(bytes).Read();
}

}  // namespace zx
