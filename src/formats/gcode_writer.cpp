// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/gcode_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

#include "formats/export_geometry.h"

namespace zx {

namespace {

// GRBL reads blocks of up to 80 characters; comments are cut to fit.
constexpr std::size_t kMaxBlock = 80;
// Pixel centres of the sheet: a plotter is never sent beyond them.
constexpr double kRight = Sheet::kWidth - 1;
// Xy() also flips Y around this value, so pixel row kBottom becomes Y0.
constexpr double kBottom = Sheet::kHeight - 1;

// Printable ASCII for a comment: GRBL ends a comment at the first ')'.
std::string CommentText(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case 0xE4:
        out += "ae";
        break;
      case 0xF6:
        out += "oe";
        break;
      case 0xFC:
        out += "ue";
        break;
      case 0xC4:
        out += "Ae";
        break;
      case 0xD6:
        out += "Oe";
        break;
      case 0xDC:
        out += "Ue";
        break;
      case 0xDF:
        out += "ss";
        break;
      case '(':
        out += '[';
        break;
      case ')':
        out += ']';
        break;
      default:
        // Tabs and line breaks turn into '?' too, so a comment cannot run over into a new block.
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // With trailing blanks gone, a text of spaces alone is empty here, and Block() then writes no
  // brackets.
  return out;
}

// Builds the text of one G-code file and tracks where the pen is and whether it is down, so that
// strokes that meet are joined without a lift. Header() comes first, then the drawing calls,
// Footer() and Take(). The options and the line text are held by reference and must outlive the
// writer.
class Writer {
 public:
  Writer(const GcodeOptions& o, const ProgramLineText& line_text) : o_(o), line_text_(line_text) {}

  std::string Take() { return std::move(out_); }

  // A block with its comment, the whole cut to kMaxBlock characters.
  void Block(const std::string& code, const std::string& comment) {
    std::string text = CommentText(comment);
    std::string line = code;
    if (!text.empty()) {
      // The 3 stands for the blank and the two brackets: "G21" leaves 80 - 6 = 74 characters of
      // comment. The min() keeps the unsigned subtraction from wrapping when the code alone nearly
      // fills the block.
      const std::size_t room = kMaxBlock - std::min(kMaxBlock, line.size() + 3);
      if (text.size() > room) text.resize(room);
      line += (code.empty() ? "(" : " (") + text + ")";
    }
    out_ += line + "\n";
  }
  void Comment(const std::string& text) { Block("", text); }

  // The comment that ties a block to the program line which drew it. Line numbers of 0 or below
  // mean direct mode, and an unset line_text_ leaves just the number.
  std::string Source(std::int32_t line) {
    if (line <= 0) return o_.german ? "Direktmodus" : "direct mode";
    std::string text = line_text_ ? line_text_(line) : std::string();
    const std::size_t start = text.find_first_not_of(" \t");
    text = start == std::string::npos ? "" : text.substr(start);
    return (o_.german ? "Zeile " : "line ") + std::to_string(line) + ": " + text;
  }

  void Header(std::string_view what) {
    const bool de = o_.german;
    const char* profile = o_.profile == GcodeProfile::kServo ? (de ? "Servo-Stift" : "servo pen")
                          : o_.profile == GcodeProfile::kZ   ? (de ? "Z-Stift" : "Z pen")
                                                             : "Laser";
    Comment(std::string("Zeichnix, GRBL 1.1, ") + profile + std::string(what));
    // The size in millimetres runs between the centres of the outer pixels: at 0.2 mm per pixel,
    // 850 x 600 steps give 170 x 120 mm.
    Comment((de ? "Blatt 851 x 601 Pixel, " : "sheet 851 x 601 pixels, ") +
            Number(o_.mm_per_px, 4) + (de ? " mm/Pixel: " : " mm/pixel: ") +
            Number(kRight * o_.mm_per_px, 1) + " x " + Number(kBottom * o_.mm_per_px, 1) + " mm");
    Comment(de ? "Ursprung links unten, Y nach oben" : "origin at the bottom left, Y up");
    const bool laser = o_.profile == GcodeProfile::kLaser;
    const std::string width = Number(o_.pen_width_mm) + " mm";
    Comment(
        de ? (laser ? "Stiftbreiten des Programms zeichnet der Laser: " + width
                    : "Stiftbreiten des Programms zeichnet der Plotterstift: " + width)
           : (laser ? "pen widths of the program are drawn with the laser's " + width + " line"
                    : "pen widths of the program are drawn with the plotter's " + width + " pen"));
    Comment(de ? "Kreise als G2/G3: hoechstens 0.71 Pixel neben dem Blatt"
               : "circles as G2/G3: within 0.71 pixels of the sheet");
    if (laser)
      Comment(de ? "GRBL-Lasermodus muss an sein: $32=1" : "GRBL's laser mode must be on: $32=1");
    // The modes that the later blocks count on: Xy() writes absolute millimetres, and the arcs lie
    // in the XY plane.
    Block("G21", de ? "Millimeter" : "millimetres");
    Block("G90", de ? "absolut" : "absolute");
    Block("G17 G94", de ? "XY-Ebene, Vorschub pro Minute" : "XY plane, feed per minute");
    PenUp(de ? "Start" : "start");
    // The feed must be set before the first G1, G2 or G3. The lift above can precede it, as its Z
    // move is a G0.
    Block(std::string("F").append(Number(o_.feed, 1)), de ? "Vorschub mm/min" : "feed mm/min");
  }

  // The pen is lifted before the way home, so that travel draws nothing. The move bypasses pos_,
  // so no stroke may follow.
  void Footer() {
    const std::string end = o_.german ? "Ende" : "end";
    PenUp(end);
    Block("G0 X0 Y0", end);
    Block("M2", end);
  }

  void PenColor(Color color, std::size_t index, bool pause) {
    const std::string text =
        (o_.german ? "Stift " : "pen ") + std::to_string(index + 1) + ": " + HexColor(color);
    // The pen is lifted before M0, so it does not rest on the paper while the machine waits. The
    // next stroke lowers it again through MoveTo().
    if (pause) {
      PenUp(text);
      Block("M0", (o_.german ? "Pause, jetzt " : "pause, now ") + text);
    } else {
      Comment(text);
    }
  }

  // A polyline in sheet pixels, clipped to the sheet.
  void Polyline(std::span<const Point> points, const std::string& source) {
    // Each segment is clipped by itself. Where one starts at the end of the last, MoveTo() writes
    // nothing and the pen stays down; where the line left the sheet and comes back, it lifts and
    // travels to the point of entry. Fewer than two points write nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      Point a = points[i], b = points[i + 1];
      if (!ClipSegment(a, b, 0, 0, kRight, kBottom)) continue;
      MoveTo(a, source);
      if (!(b == pos_)) Block("G1 " + Xy(b), source);
      pos_ = b;
    }
  }

  // A circular arc from `from` to `to` around `centre` (all exact, in pixels).
  void CircularArc(Point centre, Point from, Point to, bool clockwise, const std::string& source) {
    MoveTo(from, source);
    Block(std::string(clockwise ? "G2 " : "G3 ") + Xy(to) + " I" +
              Number((centre.x - from.x) * o_.mm_per_px) + " J" +
              Number(-(centre.y - from.y) * o_.mm_per_px),
          source);
    pos_ = to;
  }

  // A pen touch: a dot the size of the pen.
  void Dot(Point at, const std::string& source) {
    // A dot off the sheet is dropped, not moved to the edge.
    if (at.x < 0 || at.y < 0 || at.x > kRight || at.y > kBottom) return;
    MoveTo(at, source);
    // A laser burns only while moving: a dash of one pixel.
    if (o_.profile == GcodeProfile::kLaser) {
      // At the right edge the dash goes left, from 850 to 849, to stay on the sheet.
      Point next{at.x < kRight ? at.x + 1 : at.x - 1, at.y};
      Block("G1 " + Xy(next), source);
      pos_ = next;
    }
  }

  void PenUp(const std::string& source) {
    // An unknown state does not equal false, so the lift is written then as well.
    if (pen_down_ == false) return;
    pen_down_ = false;
    switch (o_.profile) {
      case GcodeProfile::kServo:
        // A negative servo_up lifts by switching the spindle output off instead of sending a
        // position.
        Block(o_.servo_up < 0 ? "M5" : "M3 S" + std::to_string(o_.servo_up), source);
        // The dwell gives the servo time to arrive before the next move starts.
        Block("G4 P" + Number(o_.servo_dwell_s, 2), source);
        break;
      case GcodeProfile::kZ:
        Block("G0 Z" + Number(o_.z_up), source);
        break;
      case GcodeProfile::kLaser:
        Block("M5", source);
        break;
    }
  }

 private:
  std::string Xy(Point p) const {
    // At 0.2 mm per pixel, pixel (100, 50) becomes X20 Y110, as (600 - 50) * 0.2 = 110.
    return std::string("X")
        .append(Number(p.x * o_.mm_per_px))
        .append(" Y")
        .append(Number((kBottom - p.y) * o_.mm_per_px));
  }

  void PenDown(const std::string& source) {
    if (pen_down_ == true) return;
    pen_down_ = true;
    switch (o_.profile) {
      case GcodeProfile::kServo:
        Block("M3 S" + std::to_string(o_.servo_down), source);
        Block("G4 P" + Number(o_.servo_dwell_s, 2), source);
        break;
      case GcodeProfile::kZ:
        // The pen goes down at the feed rate with G1, while PenUp() raises it with a rapid G0.
        Block("G1 Z" + Number(o_.z_down), source);
        break;
      case GcodeProfile::kLaser:
        // M4 scales the power with the speed in GRBL's laser mode, so a laser standing still does
        // not burn.
        Block("M4 S" + std::to_string(o_.laser_power), source);
        break;
    }
  }

  // To `p` with the pen down: a travel with the pen up unless it is there already.
  void MoveTo(Point p, const std::string& source) {
    // If the pen is down at `p` already, nothing is written; if it is up there, it is only
    // lowered; anywhere else it lifts, travels and lowers.
    if (!(p == pos_) || pen_down_ != true) {
      if (!(p == pos_)) {
        PenUp(source);
        Block("G0 " + Xy(p), source);
        pos_ = p;
      }
      PenDown(source);
    }
  }

  const GcodeOptions& o_;
  const ProgramLineText& line_text_;
  std::string out_;
  // NAN equals no point, so the first MoveTo() always writes its travel.
  Point pos_{NAN, NAN};
  // Unknown at the start, so the first lift is written.
  std::optional<bool> pen_down_ = std::nullopt;
};

Point ToPoint(Pixel p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// An arc of a circle wholly on the sheet goes out as one G2/G3 block.
bool CircleOnSheet(const PathEntry::Arc& arc) {
  // The whole circle is tested even for a short arc, since CircularArc() does not clip. Ellipses
  // and a radius of 0 are left to StrokePixels(). Two equal negative radii only turn the arc by
  // 180 degrees, so their size is what counts.
  const double r = std::fabs(static_cast<double>(arc.rx));
  return arc.rx == arc.ry && arc.rx != 0 && arc.cx - r >= 0 && arc.cy - r >= 0 &&
         arc.cx + r <= kRight && arc.cy + r <= kBottom;
}

Point ArcPoint(const PathEntry::Arc& arc, std::int64_t angle) {
  // Degrees run clockwise from the top: around (100, 100) with radius 10, angle 0 is (100, 90) and
  // 90 is (110, 100).
  const double a = static_cast<double>(angle) / 180 * std::numbers::pi;
  return {arc.cx + std::sin(a) * arc.rx, arc.cy - std::cos(a) * arc.ry};
}

void WriteStroke(Writer& w, const PathEntry& e) {
  const std::string source = w.Source(e.line);
  if (e.kind == PathEntry::Kind::kArc && CircleOnSheet(e.arc) && e.arc.steps != 0) {
    // Whole turns split in halves: readers differ on a block that ends where it starts.
    const std::int64_t end = std::int64_t{e.arc.start} + e.arc.steps;
    const bool clockwise = e.arc.steps > 0;
    const Point centre{e.arc.cx, e.arc.cy};
    if (std::abs(e.arc.steps) >= 360) {
      // A start of 0 with 360 steps gives 0 to 180 and 180 to 360. The second half starts at the
      // point where the first ended, so the pen stays down between them.
      const std::int64_t middle = std::int64_t{e.arc.start} + e.arc.steps / 2;
      w.CircularArc(centre, ArcPoint(e.arc, e.arc.start), ArcPoint(e.arc, middle), clockwise,
                    source);
      w.CircularArc(centre, ArcPoint(e.arc, middle), ArcPoint(e.arc, end), clockwise, source);
    } else {
      w.CircularArc(centre, ArcPoint(e.arc, e.arc.start), ArcPoint(e.arc, end), clockwise, source);
    }
    return;
  }
  std::vector<Point> points;
  for (Pixel p : StrokePixels(e)) points.push_back(ToPoint(p));
  // Repeated neighbours are dropped, so a stroke that never leaves its pixel shrinks to one point
  // and becomes a dot; Polyline() would write nothing for it.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() == 1) {
    w.Dot(points[0], source);
    return;
  }
  w.Polyline(points, source);
}

void WriteHatching(Writer& w, const PathEntry& e, std::span<const FillRun> runs,
                   const GcodeOptions& o) {
  if (runs.empty()) return;
  const std::string source = w.Source(e.line);
  const double spacing_mm = o.hatch_spacing_mm > 0 ? o.hatch_spacing_mm : o.pen_width_mm;
  // At least one pixel row, as runs exist only on whole rows. A spacing of 0.5 mm at 0.2 mm per
  // pixel is 2.5 rows: from top 10, y is 11.25, 13.75 and 16.25, which hatches rows 11, 13 and 16.
  const double spacing = std::max(spacing_mm / o.mm_per_px, 1.0);
  std::vector<FillRun> sorted(runs.begin(), runs.end());
  // The order by row is what the binary searches below need, and the order by x0 makes a reversed
  // row run from right to left.
  std::sort(sorted.begin(), sorted.end(), [](const FillRun& a, const FillRun& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  const std::int32_t top = sorted.front().y, bottom = sorted.back().y;
  bool forward = true;
  std::int32_t last_row = top - 1;
  for (double y = top + spacing / 2;; y += spacing) {
    auto row = static_cast<std::int32_t>(std::floor(y));
    if (row > bottom) break;
    if (row == last_row) continue;
    last_row = row;
    auto first = std::lower_bound(sorted.begin(), sorted.end(), row,
                                  [](const FillRun& r, std::int32_t v) { return r.y < v; });
    auto end = std::upper_bound(first, sorted.end(), row,
                                [](std::int32_t v, const FillRun& r) { return v < r.y; });
    if (first == end) continue;
    // To and fro, so the pen travels little between the lines.
    std::vector<FillRun> line(first, end);
    if (!forward) std::reverse(line.begin(), line.end());
    for (const FillRun& r : line) {
      // Runs 10-20 and 30-40 go 10 to 20, 30 to 40 on the way out, and 40 to 30, 20 to 10 on the
      // way back.
      const double from = forward ? r.x0 : r.x1, to = forward ? r.x1 : r.x0;
      // A run one pixel wide has no length, and Polyline() would give it no G1, so a laser would
      // burn nothing.
      if (from == to) {
        w.Dot({from, static_cast<double>(row)}, source);
      } else {
        const Point points[] = {{from, static_cast<double>(row)}, {to, static_cast<double>(row)}};
        w.Polyline(points, source);
      }
    }
    // Rows without runs were skipped above and do not turn the direction.
    forward = !forward;
  }
}

// Decides both which colours get a pen and which entries are written, so a colour whose entries
// all fail here gets neither a pause nor a file.
bool Drawn(const PathEntry& e, const GcodeOptions& o) {
  if (e.kind == PathEntry::Kind::kFill) return o.hatch && e.run_count > 0;
  return StrokePaints(e);
}

}  // namespace

std::vector<GcodeFile> WriteGcode(const ToolPath& path, const GcodeOptions& o,
                                  const ProgramLineText& line_text) {
  const std::vector<PathEntry>& entries = path.Entries();
  // Pens are numbered in the order in which their colours first appear among the drawn entries.
  std::vector<Color> colors;
  for (const PathEntry& e : entries)
    if (Drawn(e, o) && std::find(colors.begin(), colors.end(), e.color) == colors.end())
      colors.push_back(e.color);

  std::vector<GcodeFile> files;
  auto write_color = [&](Writer& w, Color color) {
    // Fills first, as the sheet shows them below the strokes.
    for (const PathEntry& e : entries)
      if (e.color == color && e.kind == PathEntry::Kind::kFill && Drawn(e, o))
        WriteHatching(w, e, std::span(path.FillRuns()).subspan(e.first_run, e.run_count), o);
    for (const PathEntry& e : entries)
      if (e.color == color && e.kind != PathEntry::Kind::kFill && Drawn(e, o)) WriteStroke(w, e);
  };
  if (o.file_per_color) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      Writer w(o, line_text);
      w.Header((o.german ? ", Stift " : ", pen ") + std::to_string(i + 1) + " " +
               HexColor(colors[i]));
      w.PenColor(colors[i], i, false);
      write_color(w, colors[i]);
      w.Footer();
      files.push_back({colors[i], w.Take()});
    }
    // With nothing drawn, control falls through to the single file below, so the caller gets a
    // file of header and footer, not an empty list.
    if (!colors.empty()) return files;
  }
  Writer w(o, line_text);
  w.Header("");
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // The first pen is taken to be in place already; each later one waits at a pause.
    w.PenColor(colors[i], i, i > 0);
    write_color(w, colors[i]);
  }
  w.Footer();
  files.push_back({colors.empty() ? path.Background() : colors.front(), w.Take()});
  return files;
}

std::string GcodeFileName(const std::string& path, std::size_t index, Color color) {
  const std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // A dot in a folder name is no extension: "out.d/plot" gets its suffix at the end, while
  // "plot.gcode" with index 0 and #102030 becomes "plot-1-102030.gcode".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(index + 1) + "-" + HexColor(color).substr(1) +
         path.substr(dot);
}

// Names must match exactly, in lower case; for any other name `profile` keeps its value.
bool ParseGcodeProfile(std::string_view name, GcodeProfile& profile) {
  if (name == "servo")
    profile = GcodeProfile::kServo;
  else if (name == "z")
    profile = GcodeProfile::kZ;
  else if (name == "laser")
    profile = GcodeProfile::kLaser;
  else
    return false;
  return true;
}

}  // namespace zx
