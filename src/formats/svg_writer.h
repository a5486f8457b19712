// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recorded drawing as SVG for plotter drivers and vector editors: sizes
// in millimetres, a viewBox in sheet pixels, one layer per pen colour.

#include <string>

#include "core/machine/tool_path.h"

namespace zx {

struct SvgOptions {
  // The page the sheet is centred on, and the least margin around it. A4
  // landscape has nearly the sheet's own proportions (1.414 against 1.416),
  // so the sheet fills it but for the margin; 10 mm is what common printers
  // and plotters cannot reach at the edge, with room to spare.
  double page_width_mm = 297;
  double page_height_mm = 210;
  double margin_mm = 10;
  bool german = true;  // the layers' names
};

// Millimetres per sheet pixel: the largest scale that keeps the margin.
double SvgScale(const SvgOptions& options);

// The whole document; a drawing that overflowed its record is not written.
std::string WriteSvg(const ToolPath& path, const SvgOptions& options);

}  // namespace zx
