// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small JSON writer for the batch runner's report.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/cp1252.h"

namespace zx {

// A JSON string literal of Windows-1252 text.
std::string JsonString(std::string_view win1252);
// A JSON number that reads back as the same double.
std::string JsonNumber(double value);

// The shortest text that reads back as `value`, as std::to_chars(double)
// writes it: with std::to_chars where the standard library has it for
// double (libc++ 14 has not), else ShortestDoubleFallback.
std::string ShortestDouble(double value);
// The same text made with snprintf and strtod; compiled everywhere, so it can
// be compared with std::to_chars where both exist.
std::string ShortestDoubleFallback(double value);

}  // namespace zx
