// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/machine_texts.h"

#include <array>
#include <cstddef>

namespace zx {

namespace {

// Keeps the machine's texts in one compile-time table whose row number is the MachineText value,
// so a lookup is a plain index with no search. Static checks tie the table to the enum, and
// ModeCaption builds its caption from the same lookup.
struct TextPair {
  MachineText text;
  std::string_view german;
  std::string_view english;
};

// The end and stop messages are padded to 20 characters, as are the German
// flow-control errors; their English forms have 19.
constexpr TextPair kTexts[] = {
    {MachineText::FaultyInput, "Fehlerhafte Eingabe !!!", "wrong code !!!"},
    {MachineText::ProgramEnded, "ENDE                ", "END                 "},
    {MachineText::ProgramStopped, "ABBRUCH             ", "BREAK               "},
    {MachineText::RepeatTooDeep, "Fehler: WH zu tief  ", "Error: RP too deep  "},
    {MachineText::LoopEndTooEarly, "Fehler: --- vor WH  ", "Error: --- bevor RP"},
    {MachineText::CallTooDeep, "Fehler: PR zu tief  ", "Error: PR too deep  "},
    {MachineText::ReturnTooEarly, "Fehler: +++ vor PR  ", "Error: +++ bevor PR"},
    {MachineText::ProgramMode, "Programm", "program"},
    {MachineText::DirectMode, "Direkt", "live"},
    {MachineText::ToolOn, "EIN", "ON"},
    {MachineText::ToolOff, "AUS", "OFF"},
    {MachineText::HeadingLetter, "R", "D"},
    {MachineText::Author, "bL0RG5 VaXuM", "bL0RG5 VaXuM"},
    {MachineText::NotAnInteger, "' ist kein g\xFCltiger Integerwert",
     "' ist kein g\xFCltiger Integerwert"},
};

// Count comes last in the enum, so its value is the number of texts, 14 here; a text added without
// its row stops the build.
static_assert(std::size(kTexts) == static_cast<std::size_t>(MachineText::Count));

// Row i must hold the text of value i: DirectMode is 8, so it stands in row 8.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (kTexts[i].text != static_cast<MachineText>(i)) return false;
  return true;
}
static_assert(InOrder(), "one row per text, in the order of MachineText");

}  // namespace

// Count is not a valid argument, as it would index one past the last row. The view points into a
// string literal and stays valid.
std::string_view MachineTextIn(MachineText text, bool german) {
  const TextPair& pair = kTexts[static_cast<std::size_t>(text)];
  return german ? pair.german : pair.english;
}

// German direct mode gives "Direkt-mode" and the blanks, 23 characters; the length varies with the
// name.
std::string ModeCaption(bool german, bool direct_mode) {
  std::string caption(
      MachineTextIn(direct_mode ? MachineText::DirectMode : MachineText::ProgramMode, german));
  return caption.append("-mode").append(12, ' ');
}

}  // namespace zx
