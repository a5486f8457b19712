#pragma once
// A small JSON writer for the batch runner's report.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/cp1252.h"

namespace zx {

// A JSON string literal of Windows-1252 text.
std::string JsonString(std::string_view win1252);
// A JSON number that reads back as the same double.
std::string JsonNumber(double value);

}  // namespace zx
