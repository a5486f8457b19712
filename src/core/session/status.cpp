// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/status.h"

#include <charconv>

#include "core/machine/numeric.h"
#include "core/session/machine_texts.h"
#include "core/session/session.h"

namespace zx {

// Turns the machine's values into the short texts of the display fields and passes them to the
// panel one display at a time. The two Panel methods here build each text with the functions above
// them and send it through SetDisplayText, so a field's layout is decided in one place.
std::string FieldText(char letter, double value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, RoundToPixel(value));
  (void)ec;  // 24 characters hold every 64-bit number
  const std::size_t length = static_cast<std::size_t>(end - digits);
  std::string text(1, letter);
  if (length < 4) text.append(4 - length, ' ');
  text.append(digits, length);
  return text;
}

std::string StatusText(Display display, const StatusValues& v) {
  switch (display) {
    case Display::Led_X:
      return FieldText('X', v.X);
    case Display::Led_Y:
      return FieldText('Y', v.Y);
    case Display::Led_R:
      // The letter follows the interface language, unlike the fixed X and Y.
      return FieldText(MachineTextIn(MachineText::HeadingLetter, v.GermanUi).front(), v.Heading);
    case Display::Led_W:
      return std::string(
          MachineTextIn(v.ToolOn ? MachineText::ToolOn : MachineText::ToolOff, v.GermanUi));
    case Display::L_Speed:
      return v.HighSpeed ? "H" : "N";
    case Display::L_DS:
      // Any sense other than 1 shows as L.
      return v.RotationSense == 1 ? "R" : "L";
    case Display::L_Profi:
      return v.ProfessionalMode ? "P" : "A";
    default:
      return {};
  }
}

std::string RunningLineText(std::string_view line) {
  std::string text;
  text.reserve(line.size() + 20);
  text.append(line).append(20, ' ');
  return text;
}

std::string RunningLineNumber(std::int32_t number) {
  std::string digits = std::to_string(number);
  // The test guards an unsigned subtraction: 42 gets 8 blanks, while the 11 characters of
  // -2147483648 would make 10 - 11 wrap to a huge count.
  if (digits.size() < 10) digits.insert(0, 10 - digits.size(), ' ');
  return digits;
}

void Panel::ShowRunningLine(std::string_view text, std::int32_t number) {
  SetDisplayText(Display::Led_B, RunningLineText(text));
  SetDisplayText(Display::Led_L, RunningLineNumber(number));
}

void Panel::ShowStatus(const StatusValues& values) {
  for (const Display display : kStatusDisplays)
    SetDisplayText(display, StatusText(display, values));
}

}  // namespace zx
