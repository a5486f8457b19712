// SPDX-License-Identifier: GPL-3.0-or-later
// The example programs of examples/Beispiele and examples/Examples: each runs clean
// through zeichnix-run and draws on the sheet, and each has a twin in the
// other language that draws the same picture.

#include <QImage>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "zeichnix_run_process.h"

namespace {

using namespace zx_test;

// Turns an example program into a picture and judges it by its pixels. Draw runs the program in a
// separate process, loads the PNG written by it and takes the background colour from its JSON
// report. AllExamplePrograms reads the folders, so a new program is picked up by the parameterised
// test on its own, but the twin test fails until the program is also entered in kTwins.
struct Picture {
  QImage image;
  // Stays -1 if the report names no background colour, a value no packed pixel can have.
  long background = -1;
};

Picture Draw(const fs::path& program, bool english, const fs::path& png) {
  const RunResult run = RunZeichnix(program, english, png);
  // EXPECT, not ASSERT, because ASSERT can only be used in functions returning void. After a
  // failure the function goes on and may return an empty image, so the callers check it
  // themselves.
  EXPECT_TRUE(RanClean(run)) << program << "\n" << run.json;
  Picture picture;
  picture.image.load(QString::fromStdString(png.string()), "PNG");
  std::smatch match;
  if (std::regex_search(run.json, match, std::regex("\"backgroundColor\":(\\d+)")))
    picture.background = std::stol(match[1]);
  return picture;
}

struct ExampleProgram {
  std::string language;  // the folder: Beispiele (German) or Examples (English)
  std::string name;
};

std::vector<ExampleProgram> AllExamplePrograms() {
  std::vector<ExampleProgram> programs;
  for (const char* language : {"Beispiele", "Examples"}) {
    const fs::path folder = kSource / "examples" / language;
    // The list is built while tests are being registered; iterating over a missing folder would
    // throw there, before any test could report it.
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".prg")
        programs.push_back({language, entry.path().filename().string()});
  }
  // A directory is listed in no particular order; sorting keeps the order of the tests the same
  // everywhere.
  std::sort(programs.begin(), programs.end(),
            [](const auto& a, const auto& b) { return a.language + a.name < b.language + b.name; });
  return programs;
}

// GoogleTest finds this function by the parameter's type and prints the path-like name instead of
// raw bytes.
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
    // Checked from both sides: a lone LF fails here, a lone CR on the next line. A last line
    // without any ending passes.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) crlf_only = false;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) crlf_only = false;
  }
  EXPECT_TRUE(crlf_only) << "every line must end in CR LF";
  TempDir dir;
  const Picture picture = Draw(program, p.language == "Examples", dir.path() / "sheet.png");
  ASSERT_EQ(picture.image.width(), 851);
  ASSERT_EQ(picture.image.height(), 601);
  // Something drawn: a good part of the sheet is not background.
  long drawn = 0;
  for (int y = 0; y < picture.image.height(); ++y)
    for (int x = 0; x < picture.image.width(); ++x) {
      const QRgb c = picture.image.pixel(x, y);
      // Packs red lowest, like the reported background, so that the two compare directly: (1, 2,
      // 3) gives 1 + 512 + 196608 = 197121.
      const long value = qRed(c) + 256L * qGreen(c) + 65536L * qBlue(c);
      drawn += value != picture.background;
    }
  // The sheet has 851 * 601 = 511,451 pixels, so the limit is just under one percent.
  EXPECT_GT(drawn, 5000) << "only " << drawn << " pixels differ from the background";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProgramTest, ::testing::ValuesIn(AllExamplePrograms()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so haus.prg
                           // in Beispiele becomes Beispiele_haus_prg.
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
    listed.insert({"Beispiele/" + std::string(twin[0]), "Examples/" + std::string(twin[1])});
  std::set<std::string> present;
  for (const ExampleProgram& p : AllExamplePrograms()) present.insert(p.language + "/" + p.name);
  // Equal sets catch both a program without an entry in the table and an entry whose file is gone.
  EXPECT_EQ(present, listed);

  TempDir dir;
  for (const auto& twin : kTwins) {
    const Picture german =
        Draw(kSource / "examples" / "Beispiele" / twin[0], false, dir.path() / "de.png");
    const Picture english =
        Draw(kSource / "examples" / "Examples" / twin[1], true, dir.path() / "en.png");
    // Needed because two images that failed to load would compare as equal.
    EXPECT_FALSE(german.image.isNull());
    EXPECT_TRUE(german.image == english.image) << twin[0] << " and " << twin[1] << " differ";
  }
}

}  // namespace
