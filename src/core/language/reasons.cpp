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

namespace zx {

namespace {

// The texts are written here in UTF-8 and kept as Windows-1252, as every
// text of the core; they hold only characters that Windows-1252 has.
std::string ToWin1252(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const int length = c >= 0xE0 ? 3 : 2;
    std::uint32_t code = length == 3 ? c & 0x0Fu : c & 0x1Fu;
    for (int k = 1; k < length; ++k)
      code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    i += static_cast<std::size_t>(length);
    switch (code) {
      case 0x201E:
        out.push_back('\x84');
        break;  // „
      case 0x201C:
        out.push_back('\x93');
        break;  // “
      case 0x201D:
        out.push_back('\x94');
        break;  // ”
      case 0x2013:
        out.push_back('\x96');
        break;  // –
      default:
        out.push_back(static_cast<char>(code));  // Latin-1
    }
  }
  return out;
}

enum class Text {
  Unknown,
  DidYouMean,
  Or,
  Glued,
  Write,
  Empty,
  EmptyWrite,
  LabelReached,
  LabelReachedWrite,
  TooFew,
  TooMany,
  NothingAfter,
  TooBig,
  TooSmall,
  TooBigVia,
  TooSmallVia,
  Takes,
  AtLeast,
  NotANumberFaulty,
  NoSuchVariable,
  NoSuchVariableWrite,
  NoLabel,
  NoLabelWrite,
  LoopEndTooEarly,
  LoopEndTooEarlyWrite,
  ReturnTooEarly,
  ReturnTooEarlyWrite,
  RepeatTooDeep,
  CallTooDeep,
  DoesNotFit,
  NotANumber,
  WhyComma,
  WhyPoint,
  WhyLetter,
  WhyTooLong,
  WhyOther,
  NotRead,
  Bare,
  CommentVariable,
  Count
};

struct TextPair {
  Text text;
  std::string_view german;
  std::string_view english;
};

// {kw} the command word as typed, {word} an unknown word, {text} an argument
// as typed, {value} its value, {arg} the argument's name, {takes} what the
// command takes, {form} a right line, {list} keywords with their meaning.
constexpr TextPair kTexts[] = {
    {Text::Unknown, "„{word}“ ist kein Befehl.", "“{word}” is not a command."},
    {Text::DidYouMean, "Meintest du {list}?", "Did you mean {list}?"},
    {Text::Or, " oder ", " or "},
    {Text::Glued, "„{word}“ ist kein Befehl: Zwischen Befehl und Zahl gehört ein Leerzeichen.",
     "“{word}” is not a command: put a space between the command and the number."},
    {Text::Write, "Schreib: {form}", "Write: {form}"},
    {Text::Empty, "Die Zeile ist leer.", "The line is empty."},
    {Text::EmptyWrite, "Schreib einen Befehl, zum Beispiel: vw 100",
     "Write a command, for example: fw 100"},
    {Text::LabelReached, "„{word}“ ist der Anfang einer Prozedur. Das Programm ist hineingelaufen.",
     "“{word}” is where a procedure begins. The program ran into it."},
    {Text::LabelReachedWrite, "Setz eine leere Zeile vor die Prozeduren: Dort endet das Programm.",
     "Put an empty line before the procedures: the program ends there."},
    {Text::TooFew, "{kw} braucht {takes}.", "{kw} needs {takes}."},
    {Text::TooMany, "{kw} nimmt nur {takes}. „{text}“ ist zu viel.",
     "{kw} takes only {takes}. “{text}” is too much."},
    {Text::NothingAfter, "Hinter {kw} darf nichts stehen. „{text}“ ist zu viel.",
     "Nothing may follow {kw}. “{text}” is too much."},
    {Text::TooBig, "{value} ist zu groß", "{value} is too big"},
    {Text::TooSmall, "{value} ist zu klein", "{value} is too small"},
    {Text::TooBigVia, "{text} ist {value}, das ist zu groß", "{text} is {value}, which is too big"},
    {Text::TooSmallVia, "{text} ist {value}, das ist zu klein",
     "{text} is {value}, which is too small"},
    {Text::Takes, ": {kw} nimmt für {arg} nur {low} bis {high}.",
     ": {kw} takes only {low} to {high} for {arg}."},
    {Text::AtLeast, ": {kw} braucht für {arg} mindestens {low}.",
     ": {kw} needs at least {low} for {arg}."},
    {Text::NotANumberFaulty, "„{text}“ ist keine Zahl ({why}) und zählt als 0",
     "“{text}” is not a number ({why}) and counts as 0"},
    {Text::NoSuchVariable, "Die Variable {text} gibt es nicht. Es gibt nur v_1 bis v_100.",
     "There is no variable {text}. There are only v_1 to v_100."},
    {Text::NoSuchVariableWrite, "Schreib eine Nummer von 1 bis 100, zum Beispiel: v_1",
     "Write a number from 1 to 100, for example: v_1"},
    {Text::NoLabel, "Keine Zeile hat „+ {text}“: Die Prozedur {text} gibt es nicht.",
     "No line holds “+ {text}”: there is no procedure {text}."},
    {Text::NoLabelWrite,
     "Schreib die Prozedur hinter eine leere Zeile und beginne sie mit: + {text}",
     "Write the procedure after an empty line and begin it with: + {text}"},
    {Text::LoopEndTooEarly, "--- beendet eine Wiederholung, aber keine ist offen: Davor fehlt wh.",
     "--- ends a repeat, but none is open: rp is missing before it."},
    {Text::LoopEndTooEarlyWrite, "Schreib vor die Zeilen, die sich wiederholen sollen: wh 4",
     "Write before the lines that are to repeat: rp 4"},
    {Text::ReturnTooEarly, "+++ beendet eine Prozedur, aber keine wurde mit pr gerufen.",
     "+++ ends a procedure, but none was called with pr."},
    {Text::ReturnTooEarlyWrite,
     "Setz eine leere Zeile vor die Prozeduren: Dort endet das Programm.",
     "Put an empty line before the procedures: the program ends there."},
    {Text::RepeatTooDeep, "Schon 100 Wiederholungen sind offen: Einer fehlt ihr ---.",
     "100 repeats are open already: one is missing its ---."},
    {Text::CallTooDeep,
     "Schon 100 Prozeduren sind gerufen und nicht fertig: Ruft sich eine selbst auf?",
     "100 procedures are called and not finished: does one call itself?"},
    {Text::DoesNotFit, "So passt {kw} nicht.", "{kw} does not fit like this."},
    {Text::NotANumber, "„{text}“ ist keine Zahl ({why}) und zählt als 0.",
     "“{text}” is not a number ({why}) and counts as 0."},
    {Text::WhyComma, "Zahlen haben hier kein Komma", "numbers have no comma here"},
    {Text::WhyPoint, "Zahlen haben hier keinen Punkt", "numbers have no point here"},
    {Text::WhyLetter, "ein Buchstabe ist darin", "there is a letter in it"},
    {Text::WhyTooLong, "sie ist zu groß", "it is too big"},
    {Text::WhyOther, "ein Zeichen passt nicht", "a character does not fit"},
    {Text::NotRead, "{kw} liest nur {takes}. „{text}“ wird nicht gelesen.",
     "{kw} reads only {takes}. “{text}” is not read."},
    {Text::Bare, "{kw} ohne Zahl rechnet mit 0.", "{kw} without a number counts 0."},
    {Text::CommentVariable,
     "Auch im Kommentar liest Zeichnix „{text}“ als Variable. Ohne Nummer hinter v_ hält das "
     "Programm an.",
     "Even in a comment Zeichnix reads “{text}” as a variable. Without a number after v_ the "
     "program stops."},
};
static_assert(std::size(kTexts) == static_cast<std::size_t>(Text::Count));

// What each command does and takes, in words, by its German keyword.
struct CommandWords {
  std::string_view keyword;
  std::string_view meaning_de, meaning_en;
  std::string_view takes_de, takes_en;          // what it takes, after "braucht"/"needs"
  std::string_view args_de, args_en;            // the checked arguments' names, split by "|"
  std::string_view bare_de = {}, bare_en = {};  // a hint of its own without an argument
};

constexpr CommandWords kWords[] = {
    {"+++", "Ende der Prozedur", "end of procedure", "", "", "", ""},
    {"---", "Ende der Wiederholung", "end of repeat", "", "", "", ""},
    {"neu", "alles neu", "start anew", "höchstens ein Wort (s)", "at most one word (s)", "", ""},
    {"lb", "Bild löschen", "erase picture", "", "", "", ""},
    {"wa", "Werkzeug aus", "tool off", "", "", "", ""},
    {"we", "Werkzeug ein", "tool on", "", "", "", ""},
    {"wb", "Werkzeug-Breite", "tool width", "eine Zahl (die Breite)", "one number (the width)",
     "die Breite", "the width"},
    {"wf", "Werkzeug-Farbe", "tool colour", "drei Zahlen (rot, grün, blau)",
     "three numbers (red, green, blue)", "Rot|Grün|Blau", "red|green|blue"},
    {"hf", "Hintergrund-Farbe", "background colour", "drei Zahlen (rot, grün, blau)",
     "three numbers (red, green, blue)", "Rot|Grün|Blau", "red|green|blue"},
    {"fl", "füllen", "fill", "zwei Zahlen (x und y)", "two numbers (x and y)", "", ""},
    {"ds", "Drehsinn", "rotation sense", "ein Wort (l oder r)", "one word (l or r)", "", ""},
    {"bt", "Takt", "clock", "eine Zahl (den Takt)", "one number (the clock)", "den Takt",
     "the clock"},
    {"vz", "Tempo", "speed", "eine Zahl (das Tempo)", "one number (the speed)", "", ""},
    {"eng", "auf Englisch umschreiben", "rewrite in English", "", "", "", ""},
    {"deu", "auf Deutsch umschreiben", "rewrite in German", "", "", "", ""},
    {"gb", "Großbuchstaben", "capitals", "", "", "", ""},
    {"kb", "Kleinbuchstaben", "small letters", "", "", "", ""},
    {"wh", "wiederholen", "repeat", "eine Zahl (wie oft)", "one number (how often)", "wie oft",
     "how often"},
    {"pr", "Prozedur rufen", "call procedure", "einen Namen", "a name", "", ""},
    {"va", "Variable setzen", "set variable", "zwei Zahlen (Nummer und Wert)",
     "two numbers (number and value)", "die Nummer der Variablen", "the variable's number"},
    {"vu", "Variable ändern", "change variable", "zwei Zahlen (Nummer und wie viel dazu)",
     "two numbers (number and how much to add)", "die Nummer der Variablen",
     "the variable's number"},
    {"wt", "warten", "wait", "eine Zahl (Zehntelsekunden)", "one number (tenths of a second)",
     "die Wartezeit", "the waiting time"},
    {"fa", "fahre zu", "go to", "zwei Zahlen (x und y)", "two numbers (x and y)", "", ""},
    {"fax", "fahre zu x", "go to x", "eine Zahl (x)", "one number (x)", "", ""},
    {"fay", "fahre zu y", "go to y", "eine Zahl (y)", "one number (y)", "", ""},
    {"ri", "Richtung", "direction", "eine Zahl (den Winkel)", "one number (the angle)", "", ""},
    {"kr", "Kreis", "circle", "ein bis vier Zahlen", "one to four numbers", "", "",
     "{kw} ohne Radius malt nur einen Punkt, und nur mit eingeschaltetem Werkzeug.",
     "{kw} without a radius only draws a dot, and only with the tool on."},
    {"sa", "setze auf", "set to", "zwei Zahlen (x und y)", "two numbers (x and y)", "", ""},
    {"sax", "setze auf x", "set to x", "eine Zahl (x)", "one number (x)", "", ""},
    {"say", "setze auf y", "set to y", "eine Zahl (y)", "one number (y)", "", ""},
    {"fu", "fahre um", "go by", "zwei Zahlen (dx und dy)", "two numbers (dx and dy)", "", ""},
    {"fux", "fahre um x", "go by x", "eine Zahl (dx)", "one number (dx)", "", ""},
    {"fuy", "fahre um y", "go by y", "eine Zahl (dy)", "one number (dy)", "", ""},
    {"dl", "drehe links", "turn left", "eine Zahl (den Winkel)", "one number (the angle)", "", ""},
    {"dr", "drehe rechts", "turn right", "eine Zahl (den Winkel)", "one number (the angle)", "",
     ""},
    {"vw", "vorwärts", "forward", "eine Zahl (die Strecke)", "one number (the distance)", "", ""},
    {"rw", "rückwärts", "backward", "eine Zahl (die Strecke)", "one number (the distance)", "", ""},
    {"br", "Bogen rechts", "arc right", "zwei Zahlen (Radius und Winkel)",
     "two numbers (radius and angle)", "", ""},
    {"bl", "Bogen links", "arc left", "zwei Zahlen (Radius und Winkel)",
     "two numbers (radius and angle)", "", ""},
    {"su", "schiebe um", "shift by", "zwei Zahlen (dx und dy)", "two numbers (dx and dy)", "", ""},
    {"sux", "schiebe um x", "shift by x", "eine Zahl (dx)", "one number (dx)", "", ""},
    {"suy", "schiebe um y", "shift by y", "eine Zahl (dy)", "one number (dy)", "", ""},
    {"autor", "Autor zeigen", "show author", "", "", "", ""},
    {"profi", "Profi-Modus", "professional mode", "ein Wort (den Code)", "one word (the code)", "",
     ""},
};

// The texts of both tables in Windows-1252, made once.
struct Converted {
  std::array<std::string, 2 * static_cast<std::size_t>(Text::Count)> texts;
  std::vector<std::array<std::string, 8>> words;  // by the row of the command table
};

const Converted& Tables() {
  static const Converted tables = [] {
    Converted c;
    for (const TextPair& pair : kTexts) {
      const auto at = 2 * static_cast<std::size_t>(pair.text);
      c.texts[at] = ToWin1252(pair.german);
      c.texts[at + 1] = ToWin1252(pair.english);
    }
    for (const Command& command : Commands()) {
      const auto row =
          std::find_if(std::begin(kWords), std::end(kWords),
                       [&](const CommandWords& w) { return w.keyword == command.german; });
      std::array<std::string, 8> words;
      if (row != std::end(kWords))
        words = {ToWin1252(row->meaning_de), ToWin1252(row->meaning_en), ToWin1252(row->takes_de),
                 ToWin1252(row->takes_en),   ToWin1252(row->args_de),    ToWin1252(row->args_en),
                 ToWin1252(row->bare_de),    ToWin1252(row->bare_en)};
      c.words.push_back(std::move(words));
    }
    return c;
  }();
  return tables;
}

std::string_view TextIn(Text text, bool german) {
  return Tables().texts[2 * static_cast<std::size_t>(text) + (german ? 0 : 1)];
}

enum class Word { Meaning = 0, Takes = 2, Args = 4, Bare = 6 };

std::string_view WordsOf(const Command& command, Word word, bool german) {
  const auto row = static_cast<std::size_t>(&command - Commands().data());
  return Tables().words[row][static_cast<std::size_t>(word) + (german ? 0 : 1)];
}

// The name of argument `index` among the checked ones.
std::string ArgumentName(const Command& command, int index, bool german) {
  std::string_view names = WordsOf(command, Word::Args, german);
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
  std::string out;
  for (const std::string* text : {&p.ArgText1, &p.ArgText2, &p.ArgText3, &p.ArgText4})
    if (Present(*text)) out.append(" ").append(*text);
  return out;
}

const std::string& ArgText(const ParsedLine& p, int i) {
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
  int count = 0;
  while (count < 4 && Present(ArgText(p, count))) ++count;
  return count;
}

std::string WriteForm(const Command& command, std::string_view keyword, bool german) {
  std::string form(keyword);
  if (!command.form.example.empty()) form.append(" ").append(command.form.example);
  return Fill(TextIn(Text::Write, german), {{"form", form}});
}

LineNote Note(std::string reason, std::string suggestion = {}) {
  LineNote note;
  note.reason = std::move(reason);
  note.suggestion = std::move(suggestion);
  return note;
}

bool IsCommentWord(std::string_view word) {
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
  if (text.find(',') != std::string_view::npos) return Text::WhyComma;
  if (text.find('.') != std::string_view::npos) return Text::WhyPoint;
  const bool hex = text.starts_with("$") || text.starts_with("x") || text.starts_with("0x");
  const std::string_view digits = text.substr(text.starts_with("-") || text.starts_with("+"));
  if (!digits.empty() &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Text::WhyTooLong;
  if (!hex && std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return Text::WhyLetter;
  return Text::WhyOther;
}

// The whole number a text not a number begins with, as "10" of "10,5".
std::string LeadingNumber(std::string_view text) {
  std::size_t end = text.starts_with("-") ? 1 : 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const std::string_view lead = text.substr(0, end);
  return ParseNumber(lead) ? std::string(lead) : std::string();
}

// --- Unknown words.

struct Near {
  const Command* command;
  std::string_view keyword;
  int distance;
};

std::vector<Near> NearestKeywords(std::string_view word, bool german) {
  const int limit = word.size() >= 3 ? 2 : 1;
  std::vector<Near> found;
  for (const Command& command : Commands()) {
    const std::string_view first = german ? command.german : command.english;
    const std::string_view second = german ? command.english : command.german;
    const int d1 = EditDistance(word, first);
    const int d2 = EditDistance(word, second);
    const int best = std::min(d1, d2);
    if (best <= limit) found.push_back({&command, d1 <= d2 ? first : second, best});
  }
  // The nearest first and, as near, those that begin alike.
  auto rank = [&](const Near& n) { return 2 * n.distance + (n.keyword.front() != word.front()); };
  std::stable_sort(found.begin(), found.end(),
                   [&](const Near& a, const Near& b) { return rank(a) < rank(b); });
  std::erase_if(found, [&](const Near& n) { return n.distance > found.front().distance; });
  if (found.size() > 3) found.resize(3);
  return found;
}

// A keyword with a number glued to it, as "vw100" or a tab in place of the
// blank: the keyword and the rest.
std::optional<std::pair<std::string_view, std::string_view>> GluedNumber(std::string_view word) {
  for (std::size_t k = std::min<std::size_t>(word.size() - 1, 7); k >= 1; --k) {
    const std::string_view keyword = word.substr(0, k);
    const std::string_view rest = Trim(word.substr(k));
    if (!FindCommand(keyword) || rest.empty()) continue;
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
  if (word == kLabelMark.substr(0, 1)) {
    const std::string label = std::string(kLabelMark) + p.ArgText1;
    return Note(Fill(TextIn(Text::LabelReached, german), {{"word", label}}),
                std::string(TextIn(Text::LabelReachedWrite, german)));
  }
  if (const auto glued = GluedNumber(word)) {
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
  const int count = PresentCount(p);
  const std::string suggestion = WriteForm(command, kw, german);
  const std::string_view takes = WordsOf(command, Word::Takes, german);
  if (count < shape.required)
    return Note(Fill(TextIn(Text::TooFew, german), {{"kw", kw}, {"takes", takes}}), suggestion);
  const std::string& extra = ArgText(p, shape.most);
  const Text text = shape.most == 0 ? Text::NothingAfter : Text::TooMany;
  return Note(Fill(TextIn(text, german), {{"kw", kw}, {"takes", takes}, {"text", extra}}),
              suggestion);
}

std::optional<LineNote> ExplainRange(const ParsedLine& p, const Command& command, bool german) {
  const CommandForm& form = command.form;
  const std::string_view kw = p.CommandWord;
  for (int i = 0; i < form.checked; ++i) {
    const std::int32_t value = ArgValue(p, i);
    if (form.range.Holds(value)) continue;
    const std::string& text = ArgText(p, i);
    const std::string suggestion = WriteForm(command, kw, german);
    if (!Present(text))
      return Note(Fill(TextIn(Text::TooFew, german),
                       {{"kw", kw}, {"takes", WordsOf(command, Word::Takes, german)}}),
                  suggestion);
    const std::string number = std::to_string(value);
    const bool big = value > form.range.high;
    std::string what;
    if (NotANumber(text))
      what = Fill(TextIn(Text::NotANumberFaulty, german),
                  {{"text", text}, {"why", TextIn(WhyNotANumber(text), german)}});
    else if (text == number)
      what = Fill(TextIn(big ? Text::TooBig : Text::TooSmall, german), {{"value", number}});
    else
      what = Fill(TextIn(big ? Text::TooBigVia : Text::TooSmallVia, german),
                  {{"text", text}, {"value", number}});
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
  for (int i = 0; i < 4; ++i) {
    const std::string& text = ArgText(p, i);
    if (!IsVariableReference(text)) continue;
    const std::optional<std::int32_t> n = ParseNumber(std::string_view(text).substr(2));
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
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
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
  if (auto note = ExplainVariables(p, german)) return *note;
  if (auto note = ExplainCount(p, *command, german)) return *note;
  if (auto note = ExplainRange(p, *command, german)) return *note;
  if (command->form.finds_label)
    return Note(Fill(TextIn(Text::NoLabel, german), {{"text", p.ArgText1}}),
                Fill(TextIn(Text::NoLabelWrite, german), {{"text", p.ArgText1}}));
  return Note(Fill(TextIn(Text::DoesNotFit, german), {{"kw", p.CommandWord}}),
              WriteForm(*command, p.CommandWord, german));
}

LineNote ExplainFlowStop(FlowStop stop, bool german) {
  switch (stop) {
    case FlowStop::LoopEndTooEarly:
      return Note(std::string(TextIn(Text::LoopEndTooEarly, german)),
                  std::string(TextIn(Text::LoopEndTooEarlyWrite, german)));
    case FlowStop::ReturnTooEarly:
      return Note(std::string(TextIn(Text::ReturnTooEarly, german)),
                  std::string(TextIn(Text::ReturnTooEarlyWrite, german)));
    case FlowStop::RepeatTooDeep:
      return Note(std::string(TextIn(Text::RepeatTooDeep, german)));
    case FlowStop::CallTooDeep:
      break;
  }
  return Note(std::string(TextIn(Text::CallTooDeep, german)));
}

bool MayHint(const ParsedLine& p) {
  const Command* command = FindCommand(p.CommandWord);
  if (!command) {
    if (!IsCommentWord(p.CommandWord)) return false;
    for (int i = 0; i < 4; ++i)
      if (IsVariableReference(ArgText(p, i))) return true;
    return false;
  }
  const CommandForm& form = command->form;
  const int count = PresentCount(p);
  if (count > form.reads) return true;
  if (count == 0) return form.reads > 0 && !form.bare_means;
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
    if (count > form.reads) {
      unread = ArgText(p, form.reads);
      for (int i = form.reads; i < 4; ++i) ArgText(cut, i).clear();
    } else if (const std::size_t blank = p.ArgText4.find(' '); blank != std::string::npos) {
      unread = p.ArgText4.substr(blank + 1);
      cut.ArgText4.resize(blank);
    }
    if (!unread.empty())
      note = Note(
          Fill(TextIn(Text::NotRead, german),
               {{"kw", kw}, {"takes", WordsOf(*command, Word::Takes, german)}, {"text", unread}}),
          Fill(TextIn(Text::Write, german), {{"form", std::string(kw) + Arguments(cut)}}));
    for (int i = 0; i < std::min(count, form.reads) && !form.words && !note; ++i) {
      const std::string& text = ArgText(p, i);
      if (!NotANumber(text)) continue;
      std::string suggestion;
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
  return ExplainCount(p, *command, german);
}

}  // namespace zx
