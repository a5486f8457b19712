// The learner's manual and the example programs, run as a learner would run
// them: every example of help/help_*.rtf and every program of examples/ goes
// through zeichnix-run.
//
// The manuals mark their examples for this test: a group that opens with \f1
// holds an example that must run clean, a group that opens with \f2 one that
// must be reported as faulty; \line separates its lines.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Takes the examples out of the RTF manuals, runs each as a program file through the command line
// program and judges the JSON text it prints; the example programs go the same way, and their PNG
// pictures are checked too. ScanRtf feeds both the checks on a manual as a whole and the list of
// single example tests. The test lists are built from the files under kSource before a test body
// runs, so a file that yields nothing adds no case there. RunZeichnix starts each process, and
// RanClean and WasReported read its result.
const fs::path kSource = ZEICHNIX_SOURCE_DIR;

// Binary mode keeps CR LF as it stands in the file. A file that cannot be opened gives an empty
// string, not an error, so a caller that needs the file must test for that.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------------------
// A scan of an RTF file, just deep enough to find the marked examples and to
// check that the file keeps to the subset our help viewer renders.

struct ManualExample {
  std::string text;  // lines joined by CR LF, as a program file holds them
  // Set by the mark \f2; it decides whether WasReported or RanClean judges the run.
  bool faulty = false;
};

struct RtfScan {
  std::vector<ManualExample> examples;
  // Names without backslash and number: \fs24 is kept as "fs". A control symbol is kept as its one
  // character.
  std::set<std::string> control_words;
  bool balanced = true;
  bool ascii_only = true;
};

// One pass over the bytes that tracks only the group depth, so nested groups inside an example add
// their text to it. For instance {\f1 wt 5\line neu} gives one clean example with the text "wt 5",
// CR LF, "neu".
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
      // This must come before the search for marks: an entry of the font table can itself open
      // with \f1 and would otherwise count as an example.
      if (table_depth == 0 &&
          (rtf.compare(i + 1, 8, "\\fonttbl") == 0 || rtf.compare(i + 1, 9, "\\colortbl") == 0))
        table_depth = depth;
      for (const char mark : {'1', '2'}) {
        if (table_depth != 0) break;
        const std::string opener = std::string("\\f") + mark;
        // A mark inside an open example starts no new one. The digit test keeps \f10 or \f12 from
        // being read as \f1 followed by text.
        if (!example_open() && rtf.compare(i + 1, opener.size(), opener) == 0 &&
            (i + 1 + opener.size() >= rtf.size() ||
             !std::isdigit(static_cast<unsigned char>(rtf[i + 1 + opener.size()])))) {
          example_depth = depth;
          current = {"", mark == '2'};
        }
      }
    } else if (c == '}') {
      // Both depths were noted after the opening brace had been counted, so they are compared
      // before depth is lowered. The brace of an inner group has a greater depth and leaves the
      // example open.
      if (depth == example_depth) {
        scan.examples.push_back(current);
        example_depth = 0;
      }
      if (depth == table_depth) table_depth = 0;
      // A surplus closing brace stays recorded even if a later opening brace brings the depth back
      // to 0.
      if (--depth < 0) scan.balanced = false;
    } else if (c == '\\' && i + 1 < rtf.size()) {
      const char next = rtf[i + 1];
      // Two hex digits stand for one Windows-1252 byte, the form a program file needs: \'e4 adds
      // the byte 0xE4. Skipping 3 here and 1 in the loop passes all four characters.
      if (next == '\'' && i + 3 < rtf.size()) {
        const int byte = std::stoi(rtf.substr(i + 2, 2), nullptr, 16);
        if (example_open()) current.text += static_cast<char>(byte);
        i += 3;
      } else if (next == '\\' || next == '{' || next == '}') {
        // An escaped brace or backslash is text. It is skipped here so that the loop does not
        // count the brace as a group.
        if (example_open()) current.text += next;
        ++i;
      } else if (std::isalpha(static_cast<unsigned char>(next))) {
        // A control word is its letters, an optional minus, digits and at most one space. A second
        // space is text and would reach the example.
        std::size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        if (end < rtf.size() && rtf[end] == '-') ++end;
        while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;  // the delimiter belongs to the word
        scan.control_words.insert(word);
        if (example_open() && (word == "line" || word == "par")) current.text += "\r\n";
        // The loop's own step then lands on the first character after the word.
        i = end - 1;
      } else {
        // Other symbols are recorded too, so that the subset check can refuse them.
        scan.control_words.insert(std::string(1, next));
        ++i;
      }
    } else if (c != '\r' && c != '\n' && example_open()) {
      // Raw line breaks in the RTF source are mere layout and are dropped; \line and \par make the
      // breaks of an example.
      current.text += static_cast<char>(c);
    }
  }
  if (depth != 0) scan.balanced = false;
  return scan;
}

// Gives at least one entry, even for an empty text, so callers may use front(). A text that ends
// in CR LF gives an empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// A line without a space is taken whole, and one that begins with a space gives an empty word.
// Lower case lets an example write a keyword in capitals and still match kKeywords.
std::string FirstWord(const std::string& line) {
  std::string word = line.substr(0, line.find(' '));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// ---------------------------------------------------------------------------
// Running zeichnix-run.

struct RunResult {
  // Stays -1 when the process could not be started or did not exit by itself, which fails both
  // RanClean and WasReported.
  int status = -1;
  std::string json;
};

// A folder for one test, removed with its contents when the object goes. It takes its name from
// the running test, so it can only be made inside a test body.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Names of parameterised tests hold slashes, which would otherwise make nested folders, and
    // the destructor would remove only the innermost.
    std::replace(name.begin(), name.end(), '/', '-');
    // The process number keeps test processes that run side by side out of each other's folders.
    path_ =
        fs::temp_directory_path() / ("zeichnix-content-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The quotes keep a path with spaces one argument for the shell.
std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// An empty `png` asks for no picture. With all options the command reads: zeichnix-run --english
// --png 'sheet.png' 'house.prg' 2>&1.
RunResult RunZeichnix(const fs::path& program, bool english, const fs::path& png) {
  std::string command = std::string(ZEICHNIX_RUN_PATH) + (english ? " --english" : "");
  if (!png.empty()) command += " --png " + Quoted(png);
  // Standard error joins the JSON text, so a failed expectation shows what the program complained
  // about.
  command += " " + Quoted(program) + " 2>&1";
  RunResult run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.json.append(buffer, n);
  // The pipe has been read to its end by now, so the program is not cut off while writing. The raw
  // value is a wait status, from which the exit status must be extracted.
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// Looks for the exact text of two empty arrays, so it depends on JSON written without spaces.
bool RanClean(const RunResult& run) {
  return run.status == 0 && run.json.find("\"errors\":[]") != std::string::npos &&
         run.json.find("\"messages\":[]") != std::string::npos;
}

// Not the opposite of RanClean: a run that crashes or ends with another status is neither clean
// nor reported, so a crash cannot pass for a reported mistake.
bool WasReported(const RunResult& run) {
  return run.status == 0 && (run.json.find("\"errors\":[]") == std::string::npos ||
                             run.json.find("\"messages\":[]") == std::string::npos);
}

// ---------------------------------------------------------------------------
// The manuals.

struct Manual {
  const char* file;
  // Chooses the --english option for the runs and the second column of kKeywords.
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

// GoogleTest finds this by argument type and uses it to name the parameter in its output.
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
  // The code page must be 1252 because ScanRtf passes the bytes of \'hh on to the program
  // unchanged.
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
    // A keyword counts as shown only by an example that must run clean.
    if (example.faulty) continue;
    for (const std::string& line : Lines(example.text)) {
      const std::string word = FirstWord(line);
      first_words.insert(word);
      // Only the first character matters here, since a comment's sign may be followed directly by
      // its text.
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
  // Counts from 1 within one manual, clean and faulty examples together.
  std::size_t index;
  ManualExample example;
};

// An unreadable manual adds no cases here; it is ManualTest that fails on an empty file.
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
  // The temporary stream closes the file at the end of this statement, so the text is complete on
  // disk before the program reads it. Binary mode keeps the CR LF pairs.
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
                           // The index keeps the names distinct, as in GermanFaulty7. Names may
                           // hold only letters, digits and underscores.
                           return std::string(c.manual.english ? "English" : "German") +
                                  (c.example.faulty ? "Faulty" : "") + std::to_string(c.index);
                         });

// ---------------------------------------------------------------------------
// The example programs.

struct Picture {
  QImage image;
  // Red + 256 * green + 65536 * blue, as the JSON gives it; -1 until read, a value no pixel can
  // have.
  long background = -1;
};

// Uses EXPECT because ASSERT cannot leave a function that returns a value. If no picture can be
// loaded the image stays null, and the caller has to check it.
Picture Draw(const fs::path& program, bool english, const fs::path& png) {
  const RunResult run = RunZeichnix(program, english, png);
  EXPECT_TRUE(RanClean(run)) << program << "\n" << run.json;
  Picture picture;
  picture.image.load(QString::fromStdString(png.string()), "PNG");
  std::smatch match;
  if (std::regex_search(run.json, match, std::regex("\"backgroundColor\":(\\d+)")))
    picture.background = std::stol(match[1]);
  return picture;
}

struct ExampleProgram {
  std::string language;  // the folder: de or en
  std::string name;
};

// A missing language folder adds nothing. Sorting is needed because a directory is listed in no
// fixed order, and the tests should keep theirs.
std::vector<ExampleProgram> AllExamplePrograms() {
  std::vector<ExampleProgram> programs;
  for (const char* language : {"de", "en"}) {
    const fs::path folder = kSource / "examples" / language;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".prg")
        programs.push_back({language, entry.path().filename().string()});
  }
  std::sort(programs.begin(), programs.end(),
            [](const auto& a, const auto& b) { return a.language + a.name < b.language + b.name; });
  return programs;
}

void PrintTo(const ExampleProgram& p, std::ostream* out) {
  *out << p.language << "/" << p.name;
}

class ExampleProgramTest : public ::testing::TestWithParam<ExampleProgram> {};

TEST_P(ExampleProgramTest, RunsCleanAndDrawsOnTheSheet) {
  const ExampleProgram& p = GetParam();
  const fs::path program = kSource / "examples" / p.language / p.name;
  const std::string bytes = ReadBytes(program);
  // A program file: Windows-1252 text whose lines end in CR LF.
  bool crlf_only = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Both directions are checked: this finds an LF without a CR before it, the next line a CR
    // without an LF after it, also at the very end.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) crlf_only = false;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) crlf_only = false;
  }
  EXPECT_TRUE(crlf_only) << "every line must end in CR LF";
  TempDir dir;
  const Picture picture = Draw(program, p.language == "en", dir.path() / "sheet.png");
  // A picture that failed to load has width 0 and ends the test here, before its pixels are
  // counted.
  ASSERT_EQ(picture.image.width(), 851);
  ASSERT_EQ(picture.image.height(), 601);
  // Something drawn: a good part of the sheet is not background.
  long drawn = 0;
  for (int y = 0; y < picture.image.height(); ++y)
    for (int x = 0; x < picture.image.width(); ++x) {
      const QRgb c = picture.image.pixel(x, y);
      // Red is the lowest byte, to match the background number: pure red is 255, pure blue
      // 16711680.
      const long value = qRed(c) + 256L * qGreen(c) + 65536L * qBlue(c);
      drawn += value != picture.background;
    }
  // The sheet has 851 * 601 = 511451 pixels, so about one in a hundred must differ.
  EXPECT_GT(drawn, 5000) << "only " << drawn << " pixels differ from the background";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProgramTest, ::testing::ValuesIn(AllExamplePrograms()),
                         [](const auto& info) {
                           // The dot of the file name is not allowed in a test name: haus.prg
                           // becomes de_haus_prg.
                           std::string name = info.param.language + "_" + info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Each example exists in both languages and draws the same picture in both.
constexpr const char* kTwins[][2] = {
    {"haus.prg", "house.prg"},
    {"stern.prg", "star.prg"},
    {"spirale.prg", "spiral.prg"},
    {"blume.prg", "flower.prg"},
    {"ellipsen_und_boegen.prg", "ellipses_and_arcs.prg"},
    {"buntglasfenster.prg", "stained_glass.prg"},
    {"ampel.prg", "traffic_light.prg"},
};

TEST(ExampleTwins, EveryExampleHasATwinThatDrawsTheSamePicture) {
  std::set<std::string> listed;
  for (const auto& twin : kTwins)
    listed.insert({"de/" + std::string(twin[0]), "en/" + std::string(twin[1])});
  std::set<std::string> present;
  for (const ExampleProgram& p : AllExamplePrograms()) present.insert(p.language + "/" + p.name);
  // Comparing whole sets fails both for a program on disk that kTwins does not list and for a
  // listed one that is not there. A new example therefore needs its pair in kTwins.
  EXPECT_EQ(present, listed);

  TempDir dir;
  for (const auto& twin : kTwins) {
    const Picture german =
        Draw(kSource / "examples" / "de" / twin[0], false, dir.path() / "de.png");
    const Picture english =
        Draw(kSource / "examples" / "en" / twin[1], true, dir.path() / "en.png");
    // Two null images compare equal, so without this check a pair that drew nothing would pass as
    // the same picture.
    EXPECT_FALSE(german.image.isNull());
    EXPECT_TRUE(german.image == english.image) << twin[0] << " and " << twin[1] << " differ";
  }
}

}  // namespace
