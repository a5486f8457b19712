// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the reasons' texts, written in UTF-8 and kept as
// Windows-1252, as every text of the core.

#include "core/language/reason_texts.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/text/cp1252.h"

namespace zx::reason_texts {

namespace {

// Holds the German and English wording of the explanations and hints about a line, and hands it
// out by text or by command. The first call to TextIn or WordsOf builds one constant table with
// all strings converted; later calls only index into it. Reason texts are placed by their enum
// value, command words by the command's position in Commands(), and in both the German string
// comes directly before the English one. The views returned point into that table and stay valid
// for the rest of the run. Placeholders in braces are returned as they stand, for the caller to
// fill in.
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
// A new text without a row here stops the build. Only the number of rows is checked: a text listed
// twice in place of another would pass, and the one left out would read as empty in both
// languages.
static_assert(std::size(kTexts) == static_cast<std::size_t>(Text::Count));

// What each command does and takes, in words, by its German keyword.
struct CommandWords {
  // The key that joins a row to its command. It must equal the command's German keyword exactly,
  // also for the English wording, or the command finds no words.
  std::string_view keyword;
  // A short gloss of the command, without a full stop, so that it can stand inside a longer
  // sentence or a list.
  std::string_view meaning_de, meaning_en;
  // Empty for a command that takes nothing, such as "lb". The wording has to fit the templates:
  // "{kw} braucht {takes}." with "eine Zahl (die Breite)" reads as a whole sentence, and the same
  // phrase must also fit after "nimmt nur" and "liest nur".
  std::string_view takes_de, takes_en;          // what it takes, after "braucht"/"needs"
  // One name for each checked argument, in the order of the arguments: "Rot|Grün|Blau" names
  // three. The German names stand after "für" in the templates and so are in the accusative, as in
  // "den Takt". Left empty where no name is given.
  std::string_view args_de, args_en;            // the checked arguments' names, split by "|"
  // Only "kr" sets these, because without a radius it draws a dot. The defaults let the other rows
  // end after the argument names.
  std::string_view bare_de = {}, bare_en = {};  // a hint of its own without an argument
};

// The order of the rows is free, as they are looked up by keyword; if a keyword stood here twice,
// the first row would win. The fields are filled by position, so a string left out would shift the
// ones after it into the wrong field.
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
  // Two places for each text: the text with value 5 has its German string at 10 and its English
  // one at 11.
  std::array<std::string, 2 * static_cast<std::size_t>(Text::Count)> texts;
  // Eight strings for each command, as four pairs of German and English: meaning, what it takes,
  // argument names, hint without an argument. The order must match the places that the values of
  // Word stand for.
  std::vector<std::array<std::string, 8>> words;  // by the row of the command table
};

// Building on first use means that no conversion happens before a text is needed.
const Converted& Tables() {
  // A local static is initialised once, even when two threads arrive together, and is constant
  // afterwards, so reading it needs no lock. Should the building throw, the next call starts it
  // again.
  static const Converted tables = [] {
    Converted c;
    for (const TextPair& pair : kTexts) {
      // The place comes from the text's value and not from the row's position, so rows of kTexts
      // can be moved freely.
      const auto at = 2 * static_cast<std::size_t>(pair.text);
      // The lengths change here: an opening quotation mark takes three bytes in UTF-8 and one in
      // Windows-1252. Lengths and positions therefore have to be taken from the converted strings,
      // not from the literals above.
      c.texts[at] = Utf8ToWin1252(pair.german);
      c.texts[at + 1] = Utf8ToWin1252(pair.english);
    }
    // Goes through the commands rather than the rows of kWords, so that the finished table has the
    // same order as Commands(), on which WordsOf relies.
    for (const Command& command : Commands()) {
      // A plain search from the top for each command is enough, as it happens only while the table
      // is built.
      const auto row =
          std::find_if(std::begin(kWords), std::end(kWords),
                       [&](const CommandWords& w) { return w.keyword == command.german; });
      std::array<std::string, 8> words;
      // A command without a row keeps eight empty strings, so asking for its words gives empty
      // text instead of failing.
      if (row != std::end(kWords))
        words = {Utf8ToWin1252(row->meaning_de), Utf8ToWin1252(row->meaning_en),
                 Utf8ToWin1252(row->takes_de),   Utf8ToWin1252(row->takes_en),
                 Utf8ToWin1252(row->args_de),    Utf8ToWin1252(row->args_en),
                 Utf8ToWin1252(row->bare_de),    Utf8ToWin1252(row->bare_en)};
      // Added even when no row was found. Leaving a command out would shift the words of those
      // after it by one.
      c.words.push_back(std::move(words));
    }
    return c;
  }();
  return tables;
}

}  // namespace

// `text` has to be a real text: Text::Count is only the number of them, and its place would lie
// behind the end of the array, which is not checked.
std::string_view TextIn(Text text, bool german) {
  return Tables().texts[2 * static_cast<std::size_t>(text) + (german ? 0 : 1)];
}

// `command` must be an element of Commands() itself, not a copy, because its row is worked out
// from its address.
std::string_view WordsOf(const Command& command, Word word, bool german) {
  // The distance from the first element is the command's index: the third command gives 2, the row
  // that was added third in Tables().
  const auto row = static_cast<std::size_t>(&command - Commands().data());
  // Unlike in TextIn, the value of `word` is not doubled, so the values of Word have to be the
  // even places 0, 2, 4 and 6. With 2, German reads what the command takes at place 2 and English
  // at place 3.
  return Tables().words[row][static_cast<std::size_t>(word) + (german ? 0 : 1)];
}
}  // namespace zx::reason_texts
