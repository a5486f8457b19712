// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/ports.h"

namespace zx {

// A display field: its letter, blanks up to four characters of number, and
// the value rounded half to even ("X   0", "R 117", "X-1234").
std::string FieldText(char letter, double value);

// The status displays in the order UpdateStatusDisplay writes them.
inline constexpr Display kStatusDisplays[] = {Display::Led_X,  Display::Led_Y,   Display::Led_R,
                                              Display::Led_W,  Display::L_Speed, Display::L_DS,
                                              Display::L_Profi};

// The text of status display `display` for `values`; empty for any other display.
std::string StatusText(Display display, const StatusValues& values);

// Led_B's text for a running program line: the line and 20 blanks.
std::string RunningLineText(std::string_view line);
// Led_L's text: the line number right-aligned in a field of 10 characters.
std::string RunningLineNumber(std::int32_t number);

}  // namespace zx
