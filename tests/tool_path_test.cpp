// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the drawing: one entry per drawing command with its program
// line, erased with the sheet, bounded; and the outline of a fill's region.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/machine/numeric.h"
#include "core/machine/tool_path.h"
#include "formats/gcode_writer.h"
#include "formats/region_outline.h"
#include "formats/svg_writer.h"
#include "headless/headless_machine.h"

namespace zx {
namespace {

using Kind = PathEntry::Kind;

// Runs a program (lines joined with CR LF) while recording; the record stays valid with `path`.
void RunRecorded(HeadlessMachine& m, ToolPath& path, const std::string& program,
                 std::int64_t limit_ms = 3'600'000) {
  m.session.machine().RecordPath(&path);
  m.StartUp();
  m.editor.TakeText(std::string(program));
  m.RunProgram(limit_ms);
}

std::vector<std::pair<Kind, std::int32_t>> KindsAndLines(const ToolPath& path) {
  std::vector<std::pair<Kind, std::int32_t>> out;
  for (const PathEntry& e : path.Entries()) out.emplace_back(e.kind, e.line);
  return out;
}

TEST(ToolPath, OneEntryPerDrawingCommandWithItsLine) {
  struct Case {
    const char* program;
    std::vector<std::pair<Kind, std::int32_t>> entries;
  };
  const Case cases[] = {
      {"vw 100\r\nwe\r\nvw 100", {{Kind::kTravel, 1}, {Kind::kLine, 3}}},
      {"we\r\nkr 50\r\nwa\r\nkr 20", {{Kind::kArc, 2}, {Kind::kTravel, 4}}},
      // "lb" and "neu" erase what was drawn; "hf" paints over it.
      {"we\r\nvw 50\r\nlb\r\nrw 20", {{Kind::kLine, 4}}},
      {"we\r\nvw 50\r\nneu\r\nwe\r\nkr 0", {{Kind::kDot, 5}}},
      {"we\r\nvw 50\r\nhf 0 0 0\r\nfl 5 5", {{Kind::kFill, 4}}},
      // A loop's body makes an entry per pass, each with the body's line.
      {"we\r\nwh 3\r\nvw 10\r\n---", {{Kind::kLine, 3}, {Kind::kLine, 3}, {Kind::kLine, 3}}},
  };
  for (const Case& c : cases) {
    HeadlessMachine m;
    ToolPath path;
    RunRecorded(m, path, c.program);
    EXPECT_EQ(KindsAndLines(path), c.entries) << c.program;
  }
}

TEST(ToolPath, KeepsColourWidthAndGeometry) {
  HeadlessMachine m;
  ToolPath path;
  RunRecorded(m, path, "sa 10 20\r\nwf 255 0 0\r\nwb 7\r\nwe\r\nfa 110 20\r\nds l\r\nkr 30 15");
  ASSERT_EQ(path.Entries().size(), 2u);
  const PathEntry& line = path.Entries()[0];
  EXPECT_EQ(line.color, 255);
  EXPECT_EQ(line.width, 7);
  EXPECT_EQ(line.straight.from, (Pixel{10, 20}));
  EXPECT_EQ(line.straight.to, (Pixel{110, 20}));
  const PathEntry& arc = path.Entries()[1];
  EXPECT_EQ(arc.arc.rx, 30);
  EXPECT_EQ(arc.arc.ry, 15);
  EXPECT_EQ(arc.arc.steps, -360);  // counter-clockwise, a whole turn
  // The arc's points are those the sheet was painted through.
  for (Pixel p : ArcPixels(arc.arc))
    EXPECT_EQ(m.session.GetSheet().PixelAt(p.x, p.y), std::optional<Color>(255));
}

// A run stopped in the middle of a move keeps in the record what the sheet shows.
TEST(ToolPath, StoppedMotionEndsWhereTheToolStopped) {
  for (const char* program : {"we\r\nvz 10\r\nvw 500", "we\r\nvz 10\r\nkr 250"}) {
    HeadlessMachine m;
    ToolPath path;
    RunRecorded(m, path, program, 4'500);  // the third line starts at 3 s
    m.session.B_StopClick();
    ASSERT_EQ(path.Entries().size(), 1u) << program;
    const PathEntry& e = path.Entries()[0];
    const Pixel tool{RoundToPixel(m.session.State().X), RoundToPixel(m.session.State().Y)};
    const Pixel end = e.kind == Kind::kArc ? ArcPixels(e.arc).back() : e.straight.to;
    EXPECT_EQ(end, tool) << program;
  }
}

TEST(ToolPath, FullRecordOverflowsUntilCleared) {
  ToolPath path(3);
  path.Clear(0);
  PathEntry entry;
  for (int i = 0; i < 3; ++i) EXPECT_GE(path.Add(entry), 0);
  EXPECT_FALSE(path.Overflowed());
  EXPECT_LT(path.Add(entry), 0);
  EXPECT_TRUE(path.Overflowed());
  path.Clear(0);
  path.AddFill(entry, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}});  // one entry and three runs
  EXPECT_TRUE(path.Overflowed());
  EXPECT_TRUE(path.Entries().empty());
  path.Clear(0);
  EXPECT_FALSE(path.Overflowed());
}

// The loops, filled by the even-odd rule at every pixel centre, give the region back.
TEST(RegionOutline, FillsBackToTheRegion) {
  const std::vector<std::vector<FillRun>> regions = {
      {{0, 0, 0}},
      {{0, 0, 4}, {1, 0, 0}, {1, 2, 2}, {1, 4, 4}, {2, 0, 4}},  // two holes
      {{0, 0, 0}, {1, 1, 1}},                                   // touching at a corner
      {{5, 3, 9}, {6, 1, 3}, {6, 9, 12}, {7, 0, 12}, {8, 4, 4}, {9, 2, 6}},
      {{0, 1, 1}, {1, 0, 0}, {1, 2, 2}, {2, 1, 1}},  // four pixels around an empty one
  };
  for (const std::vector<FillRun>& runs : regions) {
    std::set<std::pair<int, int>> want;
    for (const FillRun& r : runs)
      for (int x = r.x0; x <= r.x1; ++x) want.insert({x, r.y});
    const auto loops = TraceOutline(runs);
    std::set<std::pair<int, int>> got;
    for (int y = -1; y < 12; ++y) {
      for (int x = -1; x < 14; ++x) {
        // Crossings of a ray from the centre to the right with vertical sides.
        int crossings = 0;
        for (const auto& loop : loops) {
          for (std::size_t i = 0; i < loop.size(); ++i) {
            const GridPoint a = loop[i], b = loop[(i + 1) % loop.size()];
            if (a.x == b.x && a.x > x && std::min(a.y, b.y) <= y && std::max(a.y, b.y) > y)
              ++crossings;
          }
        }
        if (crossings % 2) got.insert({x, y});
      }
    }
    EXPECT_EQ(got, want) << "region of " << runs.size() << " runs";
    // Corners only: no two sides in a row run the same way.
    for (const auto& loop : loops) {
      ASSERT_GE(loop.size(), 4u);
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const GridPoint a = loop[i], b = loop[(i + 1) % loop.size()],
                        c = loop[(i + 2) % loop.size()];
        EXPECT_FALSE((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y));
      }
    }
  }
}

// Pen layers in the order first used, fills below them, the background lowest.
TEST(SvgWriter, LayersInTheirOrder) {
  HeadlessMachine m;
  ToolPath path;
  RunRecorded(m, path,
              "we\r\nwf 0 255 0\r\nvw 50\r\nwf 255 0 0\r\nkr 10\r\nwf 0 255 0\r\nrw 20\r\n"
              "fl 400 400");
  const std::string svg = WriteSvg(path, {});
  const auto at = [&](const std::string& text) { return svg.find(text); };
  EXPECT_NE(at("width=\"297mm\" height=\"210mm\""), std::string::npos);
  EXPECT_LT(at("inkscape:label=\"Hintergrund\""), at("inkscape:label=\"Füllungen\""));
  EXPECT_LT(at("inkscape:label=\"Füllungen\""), at("inkscape:label=\"Stift #00ff00\""));
  EXPECT_LT(at("inkscape:label=\"Stift #00ff00\""), at("inkscape:label=\"Stift #ff0000\""));
  EXPECT_EQ(svg.find("Stift #00ff00", at("Stift #00ff00") + 1), std::string::npos);
}

TEST(GcodeWriter, OneFilePerColourOrPausesBetweenThem) {
  HeadlessMachine m;
  ToolPath path;
  RunRecorded(m, path, "sa 100 100\r\nwe\r\nvw 50\r\nwf 255 0 0\r\nkr 10");
  GcodeOptions o;
  const auto one = WriteGcode(path, o, {});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NE(one[0].text.find("M0 (Pause, jetzt Stift 2: #ff0000)"), std::string::npos);
  o.file_per_color = true;
  const auto two = WriteGcode(path, o, {});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].color, 255);
  EXPECT_EQ(two[1].text.find("M0"), std::string::npos);
  EXPECT_EQ(GcodeFileName("/a.b/haus.gcode", 1, 255), "/a.b/haus-2-ff0000.gcode");
  EXPECT_EQ(GcodeFileName("/a.b/haus", 0, 61680), "/a.b/haus-1-f0f000");
}

}  // namespace
}  // namespace zx
