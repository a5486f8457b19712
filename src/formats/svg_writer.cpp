// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "formats/export_geometry.h"
#include "formats/region_outline.h"

namespace zx {

namespace {

constexpr double kSheetWidth = Sheet::kWidth;
constexpr double kSheetHeight = Sheet::kHeight;

// The path data of a stroke, clipped to the sheet widened by the pen, so
// nothing that shows is cut and nothing far away is written.
std::string StrokeData(const PathEntry& e) {
  const double reach = std::max(e.width, 1) / 2.0 + 2;
  std::vector<Pixel> pixels = StrokePixels(e);
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  // A stroke that never leaves its pixel is a round dot, as a wide pen paints it.
  if (pixels.size() == 1) pixels.push_back(pixels[0]);
  std::string d;
  Point last{NAN, NAN};
  for (std::size_t i = 0; i + 1 < pixels.size(); ++i) {
    Point a{static_cast<double>(pixels[i].x), static_cast<double>(pixels[i].y)};
    Point b{static_cast<double>(pixels[i + 1].x), static_cast<double>(pixels[i + 1].y)};
    if (!ClipSegment(a, b, -reach, -reach, kSheetWidth - 1 + reach, kSheetHeight - 1 + reach))
      continue;
    // Pixel (x, y) spans x..x+1 in the viewBox, so its centre is x + 0.5.
    if (!(a == last)) d.append("M").append(Number(a.x + 0.5)).append(" ").append(Number(a.y + 0.5));
    d.append("L").append(Number(b.x + 0.5)).append(" ").append(Number(b.y + 0.5));
    last = b;
  }
  return d;
}

std::string OutlineData(std::span<const FillRun> runs) {
  std::string d;
  for (const std::vector<GridPoint>& loop : TraceOutline(runs)) {
    for (std::size_t i = 0; i < loop.size(); ++i)
      d.append(i == 0 ? "M" : "L")
          .append(std::to_string(loop[i].x))
          .append(" ")
          .append(std::to_string(loop[i].y));
    d += "Z";
  }
  return d;
}

std::string Layer(const std::string& id, const std::string& label, const std::string& attributes) {
  return "  <g inkscape:groupmode=\"layer\" id=\"" + id + "\" inkscape:label=\"" + label + "\"" +
         attributes + ">\n";
}

}  // namespace

double SvgScale(const SvgOptions& o) {
  const double room_x = std::max(o.page_width_mm - 2 * o.margin_mm, 1.0);
  const double room_y = std::max(o.page_height_mm - 2 * o.margin_mm, 1.0);
  return std::min(room_x / kSheetWidth, room_y / kSheetHeight);
}

std::string WriteSvg(const ToolPath& path, const SvgOptions& o) {
  const double scale = SvgScale(o);
  const double view_w = o.page_width_mm / scale, view_h = o.page_height_mm / scale;
  // The sheet centred, on whole pixels of the viewBox.
  const double left = std::round((view_w - kSheetWidth) / 2);
  const double top = std::round((view_h - kSheetHeight) / 2);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg +=
      "<!-- Zeichnix: the sheet of 851 x 601 pixels at " + Number(scale, 4) + " mm per pixel -->\n";
  svg +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\"\n"
      "     width=\"" +
      Number(o.page_width_mm) + "mm\" height=\"" + Number(o.page_height_mm) + "mm\" viewBox=\"" +
      Number(-left) + " " + Number(-top) + " " + Number(view_w, 4) + " " + Number(view_h, 4) +
      "\">\n";
  svg +=
      "  <defs><clipPath id=\"sheet\"><rect x=\"0\" y=\"0\" width=\"851\" height=\"601\"/>"
      "</clipPath></defs>\n";

  svg += Layer("background", o.german ? "Hintergrund" : "Background", "");
  svg += "    <rect x=\"0\" y=\"0\" width=\"851\" height=\"601\" fill=\"" +
         HexColor(path.Background()) + "\"/>\n  </g>\n";

  const std::vector<PathEntry>& entries = path.Entries();
  const std::vector<FillRun>& runs = path.FillRuns();
  svg += Layer("fills", o.german ? "Füllungen" : "Fills",
               " clip-path=\"url(#sheet)\" stroke=\"none\"");
  for (const PathEntry& e : entries) {
    if (e.kind != PathEntry::Kind::kFill || e.run_count == 0) continue;
    // Outlined in its own colour, one pixel wide: the smoothed edge of a
    // stroke beside it may end up to a pixel short of the region's staircase,
    // where the background would show through. Strokes lie on top of it.
    const std::string hex = HexColor(e.color);
    svg += "    <path fill=\"" + hex + "\" stroke=\"" + hex + "\" stroke-width=\"2\" d=\"" +
           OutlineData(std::span(runs).subspan(e.first_run, e.run_count)) + "\"/>\n";
  }
  svg += "  </g>\n";

  // The pen colours in the order first used.
  std::vector<Color> colors;
  for (const PathEntry& e : entries)
    if (StrokePaints(e) && std::find(colors.begin(), colors.end(), e.color) == colors.end())
      colors.push_back(e.color);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::string hex = HexColor(colors[i]);
    svg += Layer("pen" + std::to_string(i + 1), (o.german ? "Stift " : "Pen ") + hex,
                 " clip-path=\"url(#sheet)\" fill=\"none\" stroke=\"" + hex +
                     "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
    for (const PathEntry& e : entries) {
      if (e.color != colors[i] || !StrokePaints(e)) continue;
      const std::string width = std::to_string(std::max(e.width, 1));
      const Pixel at = e.straight.to;
      if (e.kind == PathEntry::Kind::kDot && e.straight.from == at) {
        if (at.x < -e.width || at.y < -e.width || at.x > Sheet::kWidth + e.width ||
            at.y > Sheet::kHeight + e.width)
          continue;
        svg += "    <circle cx=\"" + Number(e.straight.to.x + 0.5) + "\" cy=\"" +
               Number(e.straight.to.y + 0.5) + "\" r=\"" + Number(e.width / 2.0) + "\" fill=\"" +
               hex + "\" stroke=\"none\"/>\n";
        continue;
      }
      const std::string d = StrokeData(e);
      if (!d.empty()) svg += "    <path stroke-width=\"" + width + "\" d=\"" + d + "\"/>\n";
    }
    svg += "  </g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace zx
