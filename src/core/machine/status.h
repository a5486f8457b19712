#pragma once

#include <string>

namespace zx {

// A display field: its letter, blanks up to four characters of number, and
// the value rounded half to even ("X   0", "R 117", "X-1234").
std::string FieldText(char letter, double value);

}  // namespace zx
