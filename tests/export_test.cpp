// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing exported by zeichnix-run: its SVG, rendered by rsvg-convert,
// looks like the sheet's PNG; its G-code, back-plotted by an independent
// reader (gcode-toolpath, in tests/gcode), draws where the sheet is inked;
// and every G-code file keeps the rules GRBL 1.1 reads by.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/gcode_writer.h"
#include "formats/svg_writer.h"
#include "run_command.h"
#include "zeichnix_run_process.h"

namespace {

using namespace zx_test;

constexpr int kW = 851, kH = 601;

struct Case {
  std::string name;
  std::string program;  // German keywords, lines joined by \n
  int widest = 3;       // the widest pen the program uses
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"arcs",
       "sa 400 300\nwe\nbr 100 90\nbl 50 180\nds l\nkr 80 30 200\nsa 200 200\nkr 60 10 350"},
      {"ellipses", "sa 300 300\nwe\nkr 200 80\nds l\nkr 40 120\nsa 700 150\nkr 90 50 45 300"},
      {"wide_pens",
       "wb 25\nsa 100 100\nwe\nfa 700 500\nwb 9\nwf 255 0 0\nsa 100 500\nfa 700 100\n"
       "wb 0\nwf 0 0 0\nsa 50 300\nfa 800 310",
       25},
      {"dots",
       "wb 15\nsa 100 100\nwe\nkr 0\nsa 300.5 200.5\nkr 0\nwb 1\nsa 400 300\nkr 0\nwb 6\n"
       "sa 849 599\nkr 0\nwb 3\nsa 500 300\nvw 1",
       15},
      {"fills_with_holes",
       "hf 255 255 255\nwf 0 0 0\nwb 3\nsa 100 100\nwe\nfa 500 100\nfa 500 400\nfa 100 400\n"
       "fa 100 100\nsa 250 250\nkr 40\nsa 400 200\nkr 30\nwf 0 160 0\nfl 150 150\nwf 200 0 0\n"
       "fl 250 250\nfl 600 500"},
      {"off_the_sheet",
       "sa -100 -50\nwe\nfa 950 700\nwb 11\nsa 800 -200\nfa 900 300\nsa 425 300\n"
       "kr 400\nsa 20 580\nkr 60 30",
       11},
  };
  for (const char* language : {"Beispiele", "Examples"}) {
    for (const char* name : {"haus.prg", "stern.prg", "house.prg", "star.prg"}) {
      const fs::path file = kSource / "examples" / language / name;
      if (!fs::exists(file)) continue;
      std::string text = ReadBytes(file);
      int widest = 3;
      const std::regex width("(^|\\n)\\s*(wb|pw)\\s+(\\d+)", std::regex::icase);
      for (auto it = std::sregex_iterator(text.begin(), text.end(), width);
           it != std::sregex_iterator(); ++it)
        widest = std::max(widest, std::stoi((*it)[3]));
      cases.push_back({std::string(language) + "_" + name, "", widest});
    }
  }
  return cases;
}

struct Sheet {
  std::vector<long> color = std::vector<long>(kW * kH);
  long background = 0;
  long At(int x, int y) const { return color[static_cast<std::size_t>(y) * kW + x]; }
};

long Value(QRgb c) {
  return qRed(c) + 256L * qGreen(c) + 65536L * qBlue(c);
}

// A rendered pixel as the blend of the two colours of the sheet's PNG that
// explain it best: rsvg-convert smooths edges, the sheet does not.
struct Blend {
  long solid = -1;       // the one colour it shows, or -1 for a mixture
  long candidates[2]{};  // the colours it may stand for
};

struct Rendered {
  std::vector<Blend> pixels = std::vector<Blend>(kW * kH);
  const Blend& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kW + x]; }
};

Blend Explain(QRgb c, const std::vector<long>& palette) {
  auto rgb = [](long p) {
    return std::array<double, 3>{double(p & 255), double((p >> 8) & 255), double((p >> 16) & 255)};
  };
  const std::array<double, 3> v{double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
  double best = 1e18, best_a = 1;
  long bp = palette[0], bq = palette[0];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    for (std::size_t j = i; j < palette.size(); ++j) {
      const auto p = rgb(palette[i]), q = rgb(palette[j]);
      // v = a * p + (1 - a) * q, a in [0, 1].
      double num = 0, den = 0;
      for (int k = 0; k < 3; ++k) {
        num += (v[k] - q[k]) * (p[k] - q[k]);
        den += (p[k] - q[k]) * (p[k] - q[k]);
      }
      const double a = den == 0 ? 1 : std::clamp(num / den, 0.0, 1.0);
      double residual = 0;
      for (int k = 0; k < 3; ++k) {
        const double d = v[k] - (a * p[k] + (1 - a) * q[k]);
        residual += d * d;
      }
      if (residual < best - 1e-9) best = residual, best_a = a, bp = palette[i], bq = palette[j];
    }
  }
  Blend blend;
  blend.candidates[0] = best_a >= 0.2 ? bp : bq;
  blend.candidates[1] = best_a <= 0.8 ? bq : bp;
  if (best_a >= 0.75) blend.solid = bp;
  if (best_a <= 0.25) blend.solid = bq;
  return blend;
}

Rendered Classify(const QImage& image, int left, int top, const std::vector<long>& palette) {
  Rendered out;
  std::map<QRgb, Blend> known;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const QRgb c = image.pixel(left + x, top + y);
      auto it = known.find(c);
      if (it == known.end()) it = known.emplace(c, Explain(c, palette)).first;
      out.pixels[static_cast<std::size_t>(y) * kW + x] = it->second;
    }
  return out;
}

// Whether a pixel of `where` within one pixel of (x, y) is one that `match` accepts.
template <class Image, class Match>
bool Near(const Image& where, int x, int y, Match match) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kW && ny < kH && match(where.At(nx, ny))) return true;
    }
  return false;
}

// For every pixel, the distance to the nearest marked one, through the
// nearest mark passed along from neighbour to neighbour. Squared distances
// between pixels are whole numbers: compared as such, with a root only at
// the end.
std::vector<double> DistanceTo(const std::vector<char>& marked) {
  constexpr int kFar = std::numeric_limits<int>::max();
  std::vector<int> squared(marked.size(), kFar);
  std::vector<int> source(marked.size(), -1);
  // A queue that only grows: an index runs through it.
  std::vector<int> queue;
  queue.reserve(marked.size());
  for (int i = 0; i < kW * kH; ++i)
    if (marked[i]) squared[i] = 0, source[i] = i, queue.push_back(i);
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int i = queue[next];
    const int x = i % kW, y = i / kW, s = source[i], sx = s % kW, sy = s / kW;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
        const int n = ny * kW + nx;
        const int d = (nx - sx) * (nx - sx) + (ny - sy) * (ny - sy);
        if (d < squared[n]) {
          squared[n] = d, source[n] = s;
          queue.push_back(n);
        }
      }
  }
  std::vector<double> distance(marked.size(), 1e9);
  for (std::size_t i = 0; i < marked.size(); ++i)
    if (squared[i] != kFar) distance[i] = std::sqrt(static_cast<double>(squared[i]));
  return distance;
}

struct Exported {
  Sheet png;
  std::vector<long> palette;
  fs::path svg, gcode;
};

const char* const kProfiles[] = {"servo", "z", "laser"};

// The points where the back-plotted tool draws, every 0.05 mm along each
// stretch that tests/gcode/backplot.js prints, in pixels of the sheet.
std::vector<std::pair<double, double>> Sampled(const std::string& stretches, double scale) {
  constexpr double kStep = 0.05;
  std::vector<std::pair<double, double>> points;
  auto add = [&](double mx, double my) { points.push_back({mx / scale, (kH - 1) - my / scale}); };
  std::istringstream in(stretches);
  for (std::string kind; in >> kind;) {
    if (kind == "L") {
      double x1, y1, x2, y2;
      if (!(in >> x1 >> y1 >> x2 >> y2)) {
        ADD_FAILURE() << "backplot.js printed a line it did not finish";
        break;
      }
      const double length = std::hypot(x2 - x1, y2 - y1);
      const int n = std::max(1, static_cast<int>(std::ceil(length / kStep)));
      for (int i = 0; i <= n; ++i) add(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n);
    } else if (kind == "A") {
      double cx, cy, r, a1, a2;
      if (!(in >> cx >> cy >> r >> a1 >> a2)) {
        ADD_FAILURE() << "backplot.js printed an arc it did not finish";
        break;
      }
      const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(a2 - a1) * r / kStep)));
      for (int i = 0; i <= n; ++i) {
        const double a = a1 + (a2 - a1) * i / n;
        add(cx + r * std::cos(a), cy + r * std::sin(a));
      }
    } else {
      ADD_FAILURE() << "backplot.js printed '" << kind << "'";
      break;
    }
  }
  return points;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class ExportTest : public ::testing::TestWithParam<Case> {
 protected:
  // zeichnix-run's export of this case with `profile`, made when a test
  // first asks for it and kept for the suite's other tests, which only read
  // it: each drawing is run once per profile, not once per test. The PNG's
  // pixels and palette are read when a test first asks for them.
  const Exported& Export(const char* profile, bool pixels = true) {
    std::unique_ptr<Made>& made = made_[GetParam().name + "-" + profile];
    if (!made) made = Make(profile);
    EXPECT_EQ(made->status, 0) << made->out;
    EXPECT_TRUE(made->png_read);
    if (pixels && made->png_read && !made->pixels_read) ReadPixels(*made);
    return made->exported;
  }
  static void TearDownTestSuite() {
    made_.clear();
    if (!folder_.empty()) fs::remove_all(folder_);
    folder_.clear();
  }

 private:
  struct Made {
    int status = -1;
    std::string out;
    bool png_read = false;
    QImage image;  // the PNG, until its pixels are read
    bool pixels_read = false;
    Exported exported;
  };

  static void ReadPixels(Made& made) {
    Exported& out = made.exported;
    // The colours in the order they first appear; a pixel mostly has its
    // left neighbour's colour, which is in the palette already.
    long last = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const long v = Value(made.image.pixel(x, y));
        out.png.color[static_cast<std::size_t>(y) * kW + x] = v;
        if (v != last && std::find(out.palette.begin(), out.palette.end(), v) == out.palette.end())
          out.palette.push_back(v);
        last = v;
      }
    made.pixels_read = true;
    made.image = QImage();
  }

  // Runs the case through zeichnix-run with the settings of an empty folder.
  std::unique_ptr<Made> Make(const char* profile) {
    const Case& c = GetParam();
    if (folder_.empty()) {
      // Apart from every test's own TempDir, which is named after the test.
      std::string name = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
      std::replace(name.begin(), name.end(), '/', '-');
      folder_ = fs::temp_directory_path() /
                ("zeichnix-exports-" + std::to_string(::getpid()) + "-" + name);
    }
    const fs::path dir = folder_ / (std::to_string(made_.size()) + "-" + profile);
    fs::create_directories(dir);
    fs::path program = kSource / "examples" / c.name.substr(0, c.name.find('_')) /
                       c.name.substr(c.name.find('_') + 1);
    const bool english = c.name.starts_with("Examples");
    if (c.program.size()) {
      program = dir / "case.prg";
      std::string text = std::regex_replace(c.program, std::regex("\n"), "\r\n");
      std::ofstream(program, std::ios::binary) << text;
    }
    auto made = std::make_unique<Made>();
    Exported& out = made->exported;
    out.svg = dir / "sheet.svg";
    out.gcode = dir / "sheet.gcode";
    const fs::path png = dir / "sheet.png";
    const CommandResult run =
        RunCommand("env XDG_CONFIG_HOME=" + Quoted(dir) + " XDG_CONFIG_DIRS=" + Quoted(dir) + " " +
                   ZEICHNIX_RUN_PATH + (english ? " --english" : "") + " --png " + Quoted(png) +
                   " --svg " + Quoted(out.svg) + " --gcode " + Quoted(out.gcode) +
                   " --gcode-profile " + profile + " " + Quoted(program) + " 2>&1");
    made->status = run.status;
    made->out = run.out;
    made->png_read = made->image.load(QString::fromStdString(png.string()), "PNG");
    std::smatch match;
    if (std::regex_search(run.out, match, std::regex("\"backgroundColor\":(\\d+)")))
      out.png.background = std::stol(match[1]);
    return made;
  }

  static inline std::map<std::string, std::unique_ptr<Made>> made_;
  static inline fs::path folder_;
};

TEST_P(ExportTest, SvgRendersAsTheSheet) {
  const Exported& e = Export("servo");
  ASSERT_FALSE(e.palette.empty()) << "no sheet to compare with";
  TempDir dir;
  // One viewBox unit to a rendered pixel: the page at 25.4 / scale dots per inch.
  const zx::SvgOptions options;
  const double scale = zx::SvgScale(options);
  const std::string dpi = std::to_string(25.4 / scale);
  const fs::path rendered = dir.path() / "svg.png";
  const CommandResult run = RunCommand("rsvg-convert --dpi-x " + dpi + " --dpi-y " + dpi + " -o " +
                                       Quoted(rendered) + " " + Quoted(e.svg) + " 2>&1");
  ASSERT_EQ(run.status, 0) << "rsvg-convert (librsvg2-bin, scripts/install-deps test): " << run.out;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(rendered.string()), "PNG"));
  const int left = static_cast<int>(std::lround((options.page_width_mm / scale - kW) / 2));
  const int top = static_cast<int>(std::lround((options.page_height_mm / scale - kH) / 2));
  ASSERT_GE(image.width(), left + kW);
  ASSERT_GE(image.height(), top + kH);
  const Rendered svg = Classify(image, left, top, e.palette);
  // Every inked pixel of the PNG has a pixel of its colour (or blending it) within one pixel
  // in the SVG, and every pixel the SVG shows in one ink has that ink within one pixel in the PNG.
  std::vector<std::string> png_misses, svg_misses;
  const long background = e.png.background;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const long c = e.png.At(x, y);
      if (c != background && !Near(svg, x, y, [c](const Blend& b) {
            return b.candidates[0] == c || b.candidates[1] == c;
          }))
        png_misses.push_back(std::to_string(x) + "," + std::to_string(y));
      const long s = svg.At(x, y).solid;
      if (s >= 0 && s != background && !Near(e.png, x, y, [s](long p) { return p == s; }))
        svg_misses.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  }
  EXPECT_TRUE(png_misses.empty()) << png_misses.size() << " inked PNG pixels not in the SVG, first "
                                  << png_misses.front();
  EXPECT_TRUE(svg_misses.empty()) << svg_misses.size() << " inked SVG pixels not in the PNG, first "
                                  << svg_misses.front();
}

TEST_P(ExportTest, GcodeBackPlotsOntoTheInk) {
  const fs::path reader = kSource / "tests" / "gcode";
  ASSERT_TRUE(fs::exists(reader / "node_modules" / "gcode-toolpath"))
      << "the G-code reader is missing: scripts/install-deps test";
  // Each drawing with one of the profiles, the same one every time.
  const char* profile = kProfiles[std::hash<std::string>()(GetParam().name) % 3];
  const Exported& e = Export(profile);
  ASSERT_FALSE(e.palette.empty()) << "no sheet to compare with";
  const CommandResult run = RunCommand("node " + Quoted(reader / "backplot.js") + " " +
                                       Quoted(e.gcode) + " " + profile + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.out;
  const double scale = zx::GcodeOptions().mm_per_px;
  std::vector<char> drawn(kW * kH, 0), inked(kW * kH, 0);
  for (int i = 0; i < kW * kH; ++i) inked[i] = e.png.color[i] != e.png.background;
  const std::vector<std::pair<double, double>> plotted = Sampled(run.out, scale);
  ASSERT_FALSE(plotted.empty()) << "nothing drawn, with " << profile;
  const std::vector<double> to_ink = DistanceTo(inked);
  const double pen = zx::GcodeOptions().pen_width_mm / scale;
  int off_ink = 0;
  for (auto [x, y] : plotted) {
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    ASSERT_TRUE(px >= 0 && py >= 0 && px < kW && py < kH) << x << "," << y << " off the sheet";
    drawn[static_cast<std::size_t>(py) * kW + px] = 1;
    if (to_ink[static_cast<std::size_t>(py) * kW + px] > pen / 2 + 1) ++off_ink;
  }
  EXPECT_EQ(off_ink, 0) << "of " << plotted.size() << " drawn points, with " << profile;
  // Every inked pixel lies within the widest pen, or half the hatching's spacing, of the path.
  // Within the widest pen of the edge, a stroke whose middle runs off the sheet
  // leaves ink where the machine, kept on the page, cannot follow.
  const std::vector<double> to_path = DistanceTo(drawn);
  const double reach = std::max(GetParam().widest / 2.0, pen / 2) + 1.5;
  const int edge = GetParam().widest / 2 + 1;
  int far = 0;
  for (int i = 0; i < kW * kH; ++i) {
    const int x = i % kW, y = i / kW;
    const bool at_edge = x < edge || y < edge || x >= kW - edge || y >= kH - edge;
    if (inked[i] && to_path[i] > reach && !at_edge) ++far;
  }
  EXPECT_EQ(far, 0) << "inked pixels beyond " << reach << " pixels of the path, with " << profile;
}

// The rules GRBL 1.1 reads a file by, and the promises of the file's frame.
TEST_P(ExportTest, GcodeKeepsTheGrblRules) {
  for (const char* profile : kProfiles) {
    const Exported& e = Export(profile, /*pixels=*/false);
    std::istringstream in(ReadBytes(e.gcode));
    const double scale = zx::GcodeOptions().mm_per_px;
    const double max_x = (kW - 1) * scale + 5e-4, max_y = (kH - 1) * scale + 5e-4;
    bool units = false, absolute = false, feed = false, laser_note = false;
    double x = NAN, y = NAN;
    std::vector<std::string> blocks;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::string where =
          std::string(profile) + " block " + std::to_string(number) + ": " + line;
      ASSERT_LE(line.size(), 80u) << where;
      const std::size_t open = line.find('(');
      ASSERT_NE(open, std::string::npos) << "every block says where it comes from: " << where;
      ASSERT_EQ(line.back(), ')') << where;
      const std::string comment = line.substr(open + 1, line.size() - open - 2);
      ASSERT_EQ(comment.find_first_of("()"), std::string::npos) << where;
      for (unsigned char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << where;
      if (comment.find("$32=1") != std::string::npos) laser_note = true;
      const std::string code = line.substr(0, open);
      if (code.find_first_not_of(' ') == std::string::npos) continue;
      blocks.push_back(code.substr(0, code.find_last_not_of(' ') + 1));
      std::map<char, double> words;
      std::vector<int> g;
      std::istringstream words_in(code);
      for (std::string word; words_in >> word;) {
        ASSERT_NE(std::string("GMXYZIJFSP").find(word[0]), std::string::npos) << where;
        std::size_t used = 0;
        const double v = std::stod(word.substr(1), &used);
        ASSERT_EQ(used + 1, word.size()) << where;
        if (word[0] == 'G')
          g.push_back(static_cast<int>(v));
        else
          words[word[0]] = v;
      }
      for (int code_g : g) {
        ASSERT_TRUE(code_g == 0 || code_g == 1 || code_g == 2 || code_g == 3 || code_g == 4 ||
                    code_g == 17 || code_g == 21 || code_g == 90 || code_g == 94)
            << where;
        if (code_g == 21) units = true;
        if (code_g == 90) absolute = true;
        if (code_g <= 3 && (words.count('X') || words.count('Y') || words.count('Z'))) {
          ASSERT_TRUE(units && absolute) << "G21 and G90 first: " << where;
        }
        if (code_g >= 1 && code_g <= 3) {
          ASSERT_TRUE(feed) << "F before the first G1: " << where;
        }
      }
      if (words.count('F')) feed = true;
      if (words.count('M')) {
        ASSERT_TRUE(words['M'] == 0 || words['M'] == 2 || words['M'] == 3 || words['M'] == 4 ||
                    words['M'] == 5)
            << where;
      }
      if (words.count('M') && words['M'] == 4) {
        ASSERT_STREQ(profile, "laser") << "M4 only for the laser: " << where;
      }
      if (words.count('X') || words.count('Y')) {
        const double nx = words.count('X') ? words['X'] : x, ny = words.count('Y') ? words['Y'] : y;
        ASSERT_TRUE(nx >= 0 && nx <= max_x && ny >= 0 && ny <= max_y) << "off the page: " << where;
        if (!g.empty() && (g[0] == 2 || g[0] == 3)) {
          ASSERT_TRUE(words.count('I') && words.count('J')) << where;
          const double cx = x + words['I'], cy = y + words['J'];
          // GRBL's own test of an arc's end point against its radius.
          const double dr = std::fabs(std::hypot(nx - cx, ny - cy) - std::hypot(x - cx, y - cy));
          ASSERT_TRUE(dr <= 0.005 || (dr <= 0.5 && dr <= 0.001 * std::hypot(x - cx, y - cy)))
              << where;
        }
        x = nx, y = ny;
      }
    }
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_EQ(blocks.back(), "M2");
    EXPECT_EQ(blocks[blocks.size() - 2], "G0 X0 Y0");
    const std::string lift = blocks[blocks.size() - 3];
    if (std::string(profile) == "servo") {
      EXPECT_TRUE(lift.starts_with("G4 P")) << lift;
    }
    if (std::string(profile) == "z") {
      EXPECT_EQ(lift, "G0 Z5");
    }
    if (std::string(profile) == "laser") {
      EXPECT_EQ(lift, "M5");
      EXPECT_TRUE(laser_note);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ExportTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
