// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's manuals, help/help_ger.rtf and help/help_eng.rtf: they keep
// to the RTF subset the help viewer renders, show every keyword, and every
// example in them runs through zeichnix-run as the manual says.
//
// The manuals mark their examples for this test: a group that opens with \f1
// holds an example that must run clean, a group that opens with \f2 one line
// that must be reported as faulty; \line separates the lines of an example.

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "zeichnix_run_process.h"

namespace {

using namespace zx_test;

// A scan of an RTF file, just deep enough to find the marked examples and to
// check that the file keeps to the subset our help viewer renders.

struct ManualExample {
  std::string text;  // lines joined by CR LF, as a program file holds them
  bool faulty = false;
};

struct RtfScan {
  std::vector<ManualExample> examples;
  std::set<std::string> control_words;
  bool balanced = true;
  bool ascii_only = true;
};

RtfScan ScanRtf(const std::string& rtf) {
  RtfScan scan;
  int depth = 0;
  int example_depth = 0;  // depth of the open example group, 0 when none
  int table_depth = 0;    // depth of the font or colour table, 0 outside it
  ManualExample current;
  auto example_open = [&] { return example_depth != 0; };
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    if (c >= 0x80) scan.ascii_only = false;
    if (c == '{') {
      ++depth;
      if (table_depth == 0 &&
          (rtf.compare(i + 1, 8, "\\fonttbl") == 0 || rtf.compare(i + 1, 9, "\\colortbl") == 0))
        table_depth = depth;
      for (const char mark : {'1', '2'}) {
        if (table_depth != 0) break;
        const std::string opener = std::string("\\f") + mark;
        if (!example_open() && rtf.compare(i + 1, opener.size(), opener) == 0 &&
            (i + 1 + opener.size() >= rtf.size() ||
             !std::isdigit(static_cast<unsigned char>(rtf[i + 1 + opener.size()])))) {
          example_depth = depth;
          current = {"", mark == '2'};
        }
      }
    } else if (c == '}') {
      if (depth == example_depth) {
        scan.examples.push_back(current);
        example_depth = 0;
      }
      if (depth == table_depth) table_depth = 0;
      if (--depth < 0) scan.balanced = false;
    } else if (c == '\\' && i + 1 < rtf.size()) {
      const char next = rtf[i + 1];
      if (next == '\'' && i + 3 < rtf.size()) {
        const int byte = std::stoi(rtf.substr(i + 2, 2), nullptr, 16);
        if (example_open()) current.text += static_cast<char>(byte);
        i += 3;
      } else if (next == '\\' || next == '{' || next == '}') {
        if (example_open()) current.text += next;
        ++i;
      } else if (std::isalpha(static_cast<unsigned char>(next))) {
        std::size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        if (end < rtf.size() && rtf[end] == '-') ++end;
        while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;  // the delimiter belongs to the word
        scan.control_words.insert(word);
        if (example_open() && (word == "line" || word == "par")) current.text += "\r\n";
        i = end - 1;
      } else {
        scan.control_words.insert(std::string(1, next));
        ++i;
      }
    } else if (c != '\r' && c != '\n' && example_open()) {
      current.text += static_cast<char>(c);
    }
  }
  if (depth != 0) scan.balanced = false;
  return scan;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Blanks before it are the indentation of a loop's lines.
std::string FirstWord(const std::string& line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  std::string word = line.substr(start, line.find(' ', start) - start);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

struct Manual {
  const char* file;
  bool english;
};

constexpr Manual kManuals[] = {{"help_ger.rtf", false}, {"help_eng.rtf", true}};

// Every keyword of the language, German and English.
constexpr const char* kKeywords[][2] = {
    {"neu", "new"}, {"lb", "ep"},   {"wa", "pu"},   {"we", "pd"},        {"wb", "pw"},
    {"wf", "pc"},   {"hf", "bc"},   {"fl", "fl"},   {"ds", "rs"},        {"bt", "cc"},
    {"vz", "rt"},   {"eng", "eng"}, {"deu", "deu"}, {"gb", "uc"},        {"kb", "lc"},
    {"wh", "rp"},   {"---", "---"}, {"pr", "pr"},   {"+++", "+++"},      {"va", "va"},
    {"vu", "vr"},   {"wt", "wt"},   {"fa", "gt"},   {"fax", "gtx"},      {"fay", "gty"},
    {"ri", "di"},   {"kr", "ci"},   {"sa", "sa"},   {"sax", "sax"},      {"say", "say"},
    {"fu", "go"},   {"fux", "gox"}, {"fuy", "goy"}, {"dl", "tl"},        {"dr", "tr"},
    {"vw", "fw"},   {"rw", "bw"},   {"br", "br"},   {"bl", "bl"},        {"su", "sr"},
    {"sux", "srx"}, {"suy", "sry"}, {"+", "+"},     {"autor", "author"}, {"profi", "profi"},
};

void PrintTo(const Manual& manual, std::ostream* out) {
  *out << manual.file;
}

class ManualTest : public ::testing::TestWithParam<Manual> {
 protected:
  RtfScan Scan() const { return ScanRtf(ReadBytes(kSource / "help" / GetParam().file)); }
};

TEST_P(ManualTest, KeepsToTheRtfSubsetTheViewerRenders) {
  const std::string rtf = ReadBytes(kSource / "help" / GetParam().file);
  ASSERT_FALSE(rtf.empty());
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
  const RtfScan scan = Scan();
  EXPECT_TRUE(scan.balanced);
  EXPECT_TRUE(scan.ascii_only) << "letters beyond ASCII must be written as \\'hh";
  const std::set<std::string> allowed = {
      "rtf", "ansi", "ansicpg", "deff", "fonttbl", "colortbl", "red", "green", "blue",
      "f",   "fs",   "b",       "i",    "ul",      "ulnone",   "cf",  "par",   "line",
      "tab", "u",    "uc",      "\\",   "{",       "}",        "'"};
  for (const std::string& word : scan.control_words)
    EXPECT_TRUE(allowed.contains(word)) << "\\" << word << " is outside the subset";
}

TEST_P(ManualTest, ShowsEveryKeywordOfItsLanguageInAnExample) {
  const RtfScan scan = Scan();
  std::set<std::string> first_words;
  std::set<char> comment_signs;
  for (const ManualExample& example : scan.examples) {
    if (example.faulty) continue;
    for (const std::string& line : Lines(example.text)) {
      const std::string word = FirstWord(line);
      first_words.insert(word);
      if (!word.empty()) comment_signs.insert(word.front());
    }
  }
  for (const auto& pair : kKeywords) {
    const std::string keyword = pair[GetParam().english ? 1 : 0];
    EXPECT_TRUE(first_words.contains(keyword)) << "no example begins with " << keyword;
  }
  for (const char sign : std::string("[<(/#{"))
    EXPECT_TRUE(comment_signs.contains(sign)) << "no comment example begins with " << sign;
}

INSTANTIATE_TEST_SUITE_P(Help, ManualTest, ::testing::ValuesIn(kManuals), [](const auto& info) {
  return std::string(info.param.english ? "English" : "German");
});

struct ExampleCase {
  Manual manual;
  std::size_t index;
  ManualExample example;
};

std::vector<ExampleCase> AllManualExamples() {
  std::vector<ExampleCase> cases;
  for (const Manual& manual : kManuals) {
    const RtfScan scan = ScanRtf(ReadBytes(kSource / "help" / manual.file));
    for (std::size_t i = 0; i < scan.examples.size(); ++i)
      cases.push_back({manual, i + 1, scan.examples[i]});
  }
  return cases;
}

void PrintTo(const ExampleCase& c, std::ostream* out) {
  *out << c.manual.file << " example " << c.index << ": " << Lines(c.example.text).front();
}

class ManualExampleTest : public ::testing::TestWithParam<ExampleCase> {};

// A clean example runs without an error entry or a message; an example of a
// faulty line is reported, so the manual cannot show a mistake that is none.
TEST_P(ManualExampleTest, RunsAsTheManualSays) {
  const ExampleCase& c = GetParam();
  TempDir dir;
  const fs::path program = dir.path() / "example.prg";
  std::ofstream(program, std::ios::binary) << c.example.text;
  const RunResult run = RunZeichnix(program, c.manual.english, {});
  if (c.example.faulty) {
    EXPECT_TRUE(WasReported(run)) << c.example.text << "\n" << run.json;
  } else {
    EXPECT_TRUE(RanClean(run)) << c.example.text << "\n" << run.json;
  }
}

INSTANTIATE_TEST_SUITE_P(Help, ManualExampleTest, ::testing::ValuesIn(AllManualExamples()),
                         [](const auto& info) {
                           const ExampleCase& c = info.param;
                           return std::string(c.manual.english ? "English" : "German") +
                                  (c.example.faulty ? "Faulty" : "") + std::to_string(c.index);
                         });

}  // namespace
