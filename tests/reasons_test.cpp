// SPDX-License-Identifier: GPL-3.0-or-later
// Reasons for faulty lines and hints about silent mistakes: what a pupil is
// told for each kind of mistake, in both languages and both modes, and that
// telling it never changes a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/language/reasons.h"
#include "core/text/cp1252.h"
#include "headless/headless_machine.h"

namespace zx {
namespace {

// Notes carry their text in Windows-1252, while the tables below are written in UTF-8. Comparing
// without this conversion would fail at the first umlaut or typographic quote.
std::string Utf8(const std::string& win1252) {
  return Win1252ToUtf8(win1252);
}

// Runs `program` (lines split by "\n") in program mode or, with `direct`,
// line by line in direct mode, with hints on.
void RunWithHints(HeadlessMachine& m, const std::string& program, bool direct, bool german,
                  bool hints = true, bool must_end = true) {
  m.session.SetGermanUi(german);
  m.session.SetHints(hints);
  m.StartUp();
  if (!direct) {
    m.editor.TakeText(std::string(program));
    // The limit keeps a program that loops for long from hanging the test. Callers whose programs
    // may not finish pass must_end as false and look at the state reached so far. A failed ASSERT
    // leaves only this helper, so the caller still goes on to its own checks.
    const bool ended = m.RunProgram(100'000);
    if (must_end) {
      ASSERT_TRUE(ended);
    }
    return;
  }
  m.RB_DClick();
  std::size_t from = 0;
  // Enters one line per round and leaves after the last, so an empty program still enters one
  // empty line. The case "Die Zeile ist leer." depends on that. For "vw 10\nkt 20" the first round
  // takes 5 characters from 0, and the second starts at 6.
  for (;;) {
    const std::size_t end = program.find('\n', from);
    // On the last line end is npos. The length npos - from is then far too large, and substr cuts
    // it to what is left.
    ASSERT_TRUE(m.EnterLine(program.substr(from, end - from)));
    // The next line is entered only after this wait, so that the one before can finish first.
    const bool ready = m.RunUntilEntryReady(100'000);
    if (must_end) {
      ASSERT_TRUE(ready);
    }
    if (end == std::string::npos) break;
    from = end + 1;
  }
}

// One faulty program with the first report it must give. An empty suggestion means that the note
// must offer none, and line is 0 in direct mode.
struct Told {
  const char* program;
  bool direct;
  bool german;
  int line;  // of the reported line in program mode
  const char* reason;
  const char* suggestion;
};

// The first report of each program and what it says.
const Told kFaultyLines[] = {
    // Unknown words: the nearest keywords of either language, a glued number.
    {"vww 100", false, true, 1, "„vww“ ist kein Befehl.", "Meintest du vw (vorwärts)?"},
    {"fww 100", true, false, 0, "“fww” is not a command.", "Did you mean fw (forward)?"},
    {"vw 10\nkt 20", false, true, 2, "„kt“ ist kein Befehl.",
     "Meintest du kb (Kleinbuchstaben), kr (Kreis) oder bt (Takt)?"},
    {"vw100", false, true, 1,
     "„vw100“ ist kein Befehl: Zwischen Befehl und Zahl gehört ein Leerzeichen.",
     "Schreib: vw 100"},
    {"fw\t$64", true, false, 0,
     "“fw\t$64” is not a command: put a space between the command and the number.",
     "Write: fw $64"},
    {"wf255 0 0", false, false, 1,
     "“wf255” is not a command: put a space between the command and the number.",
     "Write: wf 255 0 0"},
    {"hallo", false, true, 1, "„hallo“ ist kein Befehl.", ""},
    {"", true, true, 0, "Die Zeile ist leer.", "Schreib einen Befehl, zum Beispiel: vw 100"},
    {"vw 10\n+ haus\n+++", false, true, 2,
     "„+ haus“ ist der Anfang einer Prozedur. Das Programm ist hineingelaufen.",
     "Setz eine leere Zeile vor die Prozeduren: Dort endet das Programm."},
    // Argument counts, with the form from the table.
    {"wf 255 0", false, true, 1, "wf braucht drei Zahlen (rot, grün, blau).",
     "Schreib: wf 255 0 0"},
    {"vw 10 20", true, false, 0, "vw takes only one number (the distance). “20” is too much.",
     "Write: vw 100"},
    {"we 1", false, true, 1, "Hinter we darf nichts stehen. „1“ ist zu viel.", "Schreib: we"},
    {"pr", false, false, 1, "pr needs a name.", "Write: pr haus"},
    {"bt", true, true, 0, "bt braucht eine Zahl (den Takt).", "Schreib: bt 10"},
    // Values out of range, after variables and hexadecimal numbers are read.
    {"wf 300 0 0", false, true, 1, "300 ist zu groß: wf nimmt für Rot nur 0 bis 255.",
     "Schreib: wf 255 0 0"},
    {"va 3 300\nwf 0 0 v_3", false, true, 2,
     "v_3 ist 300, das ist zu groß: wf nimmt für Blau nur 0 bis 255.", "Schreib: wf 255 0 0"},
    {"pc $12c 0 0", true, false, 0,
     "$12c is 300, which is too big: pc takes only 0 to 255 for red.", "Write: pc 255 0 0"},
    {"rp 1", false, false, 1, "1 is too small: rp needs at least 2 for how often.", "Write: rp 4"},
    {"wt 30000", false, false, 1,
     "30000 is too big: wt takes only 0 to 20000 for the waiting time.", "Write: wt 10"},
    {"va 101 5", false, true, 1,
     "101 ist zu groß: va nimmt für die Nummer der Variablen nur 1 bis 100.", "Schreib: va 1 50"},
    // A text that is no number counts 0, which the check then refuses.
    {"wh 2,5", false, true, 1,
     "„2,5“ ist keine Zahl (Zahlen haben hier kein Komma) und zählt als 0: wh braucht für wie "
     "oft mindestens 2.",
     "Schreib: wh 4"},
    {"cc 1.5", false, false, 1,
     "“1.5” is not a number (numbers have no point here) and counts as 0: cc takes only 1 to "
     "2000 for the clock.",
     "Write: cc 10"},
    // Variables that do not exist.
    {"vw v_0", false, true, 1, "Die Variable v_0 gibt es nicht. Es gibt nur v_1 bis v_100.",
     "Schreib eine Nummer von 1 bis 100, zum Beispiel: v_1"},
    {"fw V_$65", true, false, 0, "There is no variable v_$65. There are only v_1 to v_100.",
     "Write a number from 1 to 100, for example: v_1"},
    // The errors that stop a run, and a call with no label.
    {"vw 10\n---", false, true, 2,
     "--- beendet eine Wiederholung, aber keine ist offen: Davor fehlt wh.",
     "Schreib vor die Zeilen, die sich wiederholen sollen: wh 4"},
    {"+++", true, false, 0, "+++ ends a procedure, but none was called with pr.",
     "Put an empty line before the procedures: the program ends there."},
    {"pr haus", false, true, 1, "Keine Zeile hat „+ haus“: Die Prozedur haus gibt es nicht.",
     "Schreib die Prozedur hinter eine leere Zeile und beginne sie mit: + haus"},
};

TEST(Reasons, EveryKindOfFaultyLineIsToldWhyAndHowToWriteIt) {
  for (const Told& c : kFaultyLines) {
    SCOPED_TRACE(c.program);
    // A new machine for each case, so variables set by one, such as v_3 = 300, cannot reach the
    // next.
    HeadlessMachine m;
    RunWithHints(m, c.program, c.direct, c.german);
    // The ASSERT has to come before front(), which is undefined on an empty list.
    ASSERT_FALSE(m.panel.error_details.empty());
    const LineNote& note = m.panel.error_details.front();
    // Reports and hints share the type LineNote; this flag tells them apart.
    EXPECT_FALSE(note.hint);
    EXPECT_EQ(note.line, c.line);
    EXPECT_EQ(Utf8(note.reason), c.reason);
    EXPECT_EQ(Utf8(note.suggestion), c.suggestion);
  }
}

// A faulty "---" with nothing open is listed twice: for the stop and for its argument.
TEST(Reasons, OneNotePerReportInItsOrder) {
  HeadlessMachine m;
  RunWithHints(m, "vw 10\n--- 5", false, false);
  ASSERT_EQ(m.panel.errors, (std::vector<std::string>{"2", "2"}));
  ASSERT_EQ(m.panel.error_details.size(), 2u);
  EXPECT_EQ(Utf8(m.panel.error_details[0].reason),
            "--- ends a repeat, but none is open: rp is missing before it.");
  EXPECT_EQ(Utf8(m.panel.error_details[1].reason), "Nothing may follow ---. “5” is too much.");
}

// A line that runs without a report but probably not as meant. It has no mode field because each
// is run in both modes.
struct Hinted {
  const char* line;
  bool german;
  const char* reason;
  const char* suggestion;
};

// A text that is no number counts as 0, and where 0 is allowed this gives only a hint. In "wh 2,5"
// above, 0 is out of range, so the same mistake becomes a report. The suggestion keeps the leading
// digits, 10 from "10,5" and 12 from "12px"; "$" has none, so nothing is suggested. For surplus
// arguments it repeats the line without them.
const Hinted kHints[] = {
    {"vw 10,5", true, "„10,5“ ist keine Zahl (Zahlen haben hier kein Komma) und zählt als 0.",
     "Schreib: vw 10"},
    {"fw 12px", false, "“12px” is not a number (there is a letter in it) and counts as 0.",
     "Write: fw 12"},
    {"sa 10 $", false, "“$” is not a number (a character does not fit) and counts as 0.", ""},
    {"kr", true, "kr ohne Radius malt nur einen Punkt, und nur mit eingeschaltetem Werkzeug.",
     "Schreib: kr 100"},
    {"fw", false, "fw without a number counts 0.", "Write: fw 100"},
    {"wf 1 2 3 4", true, "wf liest nur drei Zahlen (rot, grün, blau). „4“ wird nicht gelesen.",
     "Schreib: wf 1 2 3"},
    {"gt 10 20 30", false, "gt reads only two numbers (x and y). “30” is not read.",
     "Write: gt 10 20"},
    {"kr 50 30 120 200 300", true, "kr liest nur ein bis vier Zahlen. „300“ wird nicht gelesen.",
     "Schreib: kr 50 30 120 200"},
    {"# v_3 mal", true,
     "Auch im Kommentar liest Zeichnix „v_3“ als Variable. Ohne Nummer hinter v_ hält das "
     "Programm an.",
     ""},
};

TEST(Reasons, SilentMistakesGetAHintAndNoReport) {
  for (const Hinted& c : kHints) {
    for (const bool direct : {false, true}) {
      SCOPED_TRACE(std::string(c.line) + (direct ? " direct" : " program"));
      HeadlessMachine m;
      RunWithHints(m, c.line, direct, c.german);
      // Hints go only into warnings. An entry in any of these three lists would mean that the
      // mistake was reported as an error.
      EXPECT_TRUE(m.panel.errors.empty());
      EXPECT_TRUE(m.panel.messages.empty());
      EXPECT_TRUE(m.panel.error_details.empty());
      ASSERT_EQ(m.panel.warnings.size(), 1u);
      EXPECT_TRUE(m.panel.warnings[0].hint);
      EXPECT_EQ(m.panel.warnings[0].line, direct ? 0 : 1);
      EXPECT_EQ(Utf8(m.panel.warnings[0].reason), c.reason);
      EXPECT_EQ(Utf8(m.panel.warnings[0].suggestion), c.suggestion);
    }
  }
}

// Right lines, words meant as words and a bare command that means something get none.
TEST(Reasons, RightLinesGetNoHint) {
  HeadlessMachine m;
  // "kr 0" states its radius and gets no hint, unlike the bare "kr" in kHints. The letters after
  // neu and ds are no numbers either, but are accepted as words. The empty line ends the main
  // program before the procedure.
  RunWithHints(m, "neu s\nds l\nvz\npr haus\nvw 100\n\n+ haus\nkr 0\n+++", false, true);
  EXPECT_TRUE(m.panel.errors.empty());
  EXPECT_TRUE(m.panel.warnings.empty());
}

struct Checked {
  const char* line;
  const char* reason;  // empty: nothing can be told before running
};

// Some of these lines do get a note when run: "wf 300 0 0" a report, "kr" a hint, and the empty
// line a report in direct mode. Here they must stay silent.
const Checked kChecked[] = {
    {"vww 100", "„vww“ ist kein Befehl."},
    {"wf 1 2", "wf braucht drei Zahlen (rot, grün, blau)."},
    {"vw 1 2", "vw nimmt nur eine Zahl (die Strecke). „2“ ist zu viel."},
    {"wf 300 0 0", ""},  // a value is known only when the line runs
    {"wh v_1", ""},
    {"+ haus", ""},
    {"# egal was", ""},
    {"", ""},
    {"kr", ""},
};

TEST(Reasons, WithoutRunningOnlyWordsAndCountsAreTold) {
  for (const Checked& c : kChecked) {
    SCOPED_TRACE(c.line);
    // No note is compared as an empty text, which is why the table uses "" for nothing to tell.
    // The expected texts are German, so the second argument is true.
    const std::optional<LineNote> note = CheckWithoutRunning(c.line, true);
    EXPECT_EQ(note ? Utf8(note->reason) : "", c.reason);
  }
}

// A command without its words would be named with an empty meaning.
TEST(Reasons, EveryCommandHasItsMeaningInBothLanguages) {
  for (const Command& command : Commands()) {
    EXPECT_FALSE(CommandMeaning(command, true).empty()) << command.german;
    EXPECT_FALSE(CommandMeaning(command, false).empty()) << command.english;
  }
}

// Swapping two neighbours costs 1, so "wv" is as near to "vw" as "vww" is; counted as two
// replacements it would cost 2. The other pairs cover insertion into an empty word, three
// deletions from "kreis", equal words and one replacement.
TEST(Reasons, EditDistanceCountsSwapsAsOne) {
  struct Pair {
    const char* a;
    const char* b;
    int distance;
  };
  for (const Pair& p : {Pair{"vww", "vw", 1}, Pair{"wv", "vw", 1}, Pair{"", "kr", 2},
                        Pair{"kreis", "kr", 3}, Pair{"fa", "fa", 0}, Pair{"sux", "fux", 1}})
    EXPECT_EQ(EditDistance(p.a, p.b), p.distance) << p.a << " " << p.b;
}

// Random programs of right, faulty and silently wrong lines: every report
// has its reason, and the run is the same with hints on and off.
TEST(Reasons, HintsNeverChangeARunAndEveryReportHasAReason) {
  const char* words[] = {"vw", "fw", "dr", "kr", "wf", "wb",  "wh",    "---", "pr", "+++", "va",
                         "vu", "fa", "sa", "we", "wa", "vww", "vw100", "#",   "ds", "bl",  "neu"};
  const char* args[] = {"10",  "-5",  "300", "0", "2", "$ff", "10,5",
                        "v_1", "v_2", "v_0", "x", "a", "1.5", "255"};
  // The fixed seed gives the same 40 programs on every run, so a failure can be repeated.
  // SCOPED_TRACE prints the program that caused it.
  std::mt19937 random(20);
  for (int round = 0; round < 40; ++round) {
    std::string program = "neu s\n";
    for (int line = 0; line < 30; ++line) {
      program += words[random() % std::size(words)];
      // Each line gets 0 to 4 arguments whatever its word needs, so missing, surplus and
      // unsuitable ones all occur.
      for (int n = static_cast<int>(random() % 5); n > 0; --n)
        program += std::string(" ") + args[random() % std::size(args)];
      program += "\n";
    }
    // The text already ends in a line end, so this one makes an empty line. It ends the main
    // program before the procedure, which "pr a" can still find.
    program += "\n+ a\nvw 5\n+++";
    SCOPED_TRACE(program);
    HeadlessMachine with, without;
    for (const bool direct : {false, true}) {
      // Both machines serve both modes, so each is restarted to give the two runs the same
      // starting point.
      with.Restart();
      without.Restart();
      // The two calls differ only in the hints argument. Random repeats may run past the limit, so
      // must_end is false and the states are compared wherever both runs stopped.
      RunWithHints(with, program, direct, round % 2 == 0, true, false);
      RunWithHints(without, program, direct, round % 2 == 0, false, false);
      EXPECT_EQ(with.panel.errors, without.panel.errors);
      EXPECT_EQ(with.panel.messages.size(), without.panel.messages.size());
      EXPECT_EQ(with.session.State().X, without.session.State().X);
      EXPECT_EQ(with.session.State().Heading, without.session.State().Heading);
      // This form of std::equal takes no end for the second range and relies on both sheets having
      // the same number of pixels.
      EXPECT_TRUE(std::equal(with.session.GetSheet().Pixels().begin(),
                             with.session.GetSheet().Pixels().end(),
                             without.session.GetSheet().Pixels().begin()));
      EXPECT_TRUE(without.panel.warnings.empty());
      // Counts what needs a reason: each listed error and each message box that is not itself an
      // error report. Boxes marked error_report add nothing, as they would count an error twice.
      // With 3 errors and 2 boxes, one of them marked, 3 + 1 = 4 details are expected.
      std::size_t reports = with.panel.errors.size();
      for (const MessageBox& box : with.panel.messages) reports += box.error_report ? 0 : 1;
      ASSERT_EQ(with.panel.error_details.size(), reports);
      for (const LineNote& note : with.panel.error_details) EXPECT_FALSE(note.reason.empty());
      for (const LineNote& note : with.panel.warnings) EXPECT_FALSE(note.reason.empty());
    }
  }
}

}  // namespace
}  // namespace zx
