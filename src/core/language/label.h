// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A procedure's label: a line holding "+ " and the procedure's name. "pr"
// jumps to the first such line; the editors index the lines that may hold one.

#include <string>
#include <string_view>

namespace zx {

inline constexpr std::string_view kLabelMark = "+ ";

// What a line holds when it is the label of procedure `name`.
inline std::string LabelText(std::string_view name) {
  std::string text(kLabelMark);
  text.append(name);
  return text;
}

// Only lines for which this holds can be a label; the editors' label search
// reads only these.
inline bool MayHoldLabel(std::string_view line) {
  return line.find(kLabelMark) != std::string_view::npos;
}

}  // namespace zx
