// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recorded drawing as G-code for GRBL 1.1 on a pen plotter (servo or Z
// pen) or a laser engraver, each block with the program line it came from.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/machine/tool_path.h"

namespace zx {

enum class GcodeProfile { kServo, kZ, kLaser };

// Every value has a default that is safe on an unknown machine: the pen
// lifted well clear, a slow feed, a laser at a tenth of its power.
struct GcodeOptions {
  GcodeProfile profile = GcodeProfile::kServo;
  // As the SVG's default: the sheet on A4 landscape within a 10 mm margin.
  double mm_per_px = 190.0 / 601;
  double feed = 500;            // mm/min while drawing
  double pen_width_mm = 0.5;    // the plotter's pen, or the laser's line
  bool hatch = true;            // fills as horizontal lines
  double hatch_spacing_mm = 0;  // 0: the pen's width
  bool file_per_color = false;
  // Servo pen: "M3 S<servo_down>" lowers it; it is lifted by "M5", or by
  // "M3 S<servo_up>" when that is 0 or more; each change waits servo_dwell_s.
  int servo_down = 1000;
  int servo_up = -1;
  double servo_dwell_s = 0.3;
  // Z pen: heights in mm.
  double z_up = 5;
  double z_down = 0;
  // Laser: "M4 S<laser_power>" while drawing, of GRBL's default maximum 1000.
  int laser_power = 100;
  bool german = true;  // the comments' language
};

struct GcodeFile {
  Color color = 0;  // the pen colour of a file per colour
  std::string text;
};

// The text of a program line (Windows-1252), by its number from 1.
using ProgramLineText = std::function<std::string(std::int32_t line)>;

// One file, or one per pen colour in the order first used.
std::vector<GcodeFile> WriteGcode(const ToolPath& path, const GcodeOptions& options,
                                  const ProgramLineText& line_text);

// "house.gcode" for colour 2 of #ff0000: "house-2-ff0000.gcode".
std::string GcodeFileName(const std::string& path, std::size_t index, Color color);

// "servo", "z", "laser"; false for anything else.
bool ParseGcodeProfile(std::string_view name, GcodeProfile& profile);

}  // namespace zx
