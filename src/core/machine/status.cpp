/*
 * Turns the engine's state into the short texts of the panel's displays, setting them one after
 * another on each call.
 */
#include "machine/status.h"

#include <charconv>

#include "engine.h"
#include "machine/numeric.h"

namespace zx {

std::string FieldText(char letter, double value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, RoundToPixel(value));
  (void)ec;  // 24 characters hold every 64-bit number
  const std::size_t length = static_cast<std::size_t>(end - digits);
  std::string text(1, letter);
  // The blanks go between letter and number: 117 has three digits and gets one blank, "R 117".
  // -1234 has five characters and gets none; the test also keeps the unsigned 4 - length from
  // wrapping.
  if (length < 4) text.append(4 - length, ' ');
  text.append(digits, length);
  return text;
}

void Engine::UpdateStatusDisplay() {
  panel_.SetDisplayText(Display::Led_X, FieldText('X', state_.X));
  panel_.SetDisplayText(Display::Led_Y, FieldText('Y', state_.Y));
  panel_.SetDisplayText(Display::Led_R, FieldText(german_ui_ ? 'R' : 'D', state_.Heading));
  panel_.SetDisplayText(Display::Led_W,
                        state_.ToolOn ? (german_ui_ ? "EIN" : "ON") : (german_ui_ ? "AUS" : "OFF"));
  panel_.SetDisplayText(Display::L_Speed, state_.HighSpeed ? "H" : "N");
  // A sense other than 1 shows as L.
  panel_.SetDisplayText(Display::L_DS, state_.RotationSense == 1 ? "R" : "L");
  panel_.SetDisplayText(Display::L_Profi, professional_mode_ ? "P" : "A");
}

}  // namespace zx
