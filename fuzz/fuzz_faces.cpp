// SPDX-License-Identifier: GPL-3.0-or-later
// The same lines typed in direct mode and run as a program leave the machine,
// its displays and the sheet alike, and report the same number of faulty
// lines. Only lines on which the two modes should agree take part: no flow
// control, waits or text commands (they act on the program itself), no
// blank lines (they end a program), no carriage returns (they split one)
// and none longer than the entry holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"

using namespace zx;

namespace {

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32) line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.remove_suffix(1);
  return line;
}

bool TakesPart(std::string_view line) {
  // The entry would cut a longer line, the editor would not.
  if (line.size() > static_cast<std::size_t>(kEntryMaxLength)) return false;
  if (line.find('\r') != std::string_view::npos) return false;
  line = Trimmed(line);
  if (line.empty()) return false;
  std::string word(line.substr(0, line.find(' ')));
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  static const char* const kLeftOut[] = {"wh",  "rp", "---", "pr", "+++", "wt",    "eng",
                                         "deu", "gb", "uc",  "kb", "lc",  "autor", "author"};
  return std::none_of(std::begin(kLeftOut), std::end(kLeftOut),
                      [&](const char* left_out) { return word == left_out; });
}

struct Result {
  fuzz::Snapshot snapshot;
  std::size_t reports = 0;  // faulty lines and general error reports
  bool complete = false;
};

void Compare(const Result& direct, const Result& program) {
  const fuzz::Snapshot& d = direct.snapshot;
  const fuzz::Snapshot& p = program.snapshot;
  auto same = [](double a, double b) { return a == b || (a != a && b != b); };
  if (!same(d.state.X, p.state.X) || !same(d.state.Y, p.state.Y) ||
      !same(d.state.Heading, p.state.Heading) || d.state.RotationSense != p.state.RotationSense ||
      d.state.ToolOn != p.state.ToolOn || d.state.HighSpeed != p.state.HighSpeed)
    fuzz::Fail("direct mode and program mode leave different machine states");
  if (d.tool_color != p.tool_color || d.tool_width != p.tool_width || d.background != p.background)
    fuzz::Fail("direct mode and program mode leave different tools or backgrounds");
  for (Display shown : {Display::Led_X, Display::Led_Y, Display::Led_R, Display::Led_W,
                        Display::L_Speed, Display::L_DS, Display::L_Profi}) {
    const auto i = static_cast<std::size_t>(shown);
    if (d.displays[i] != p.displays[i])
      fuzz::Fail("direct mode and program mode show different displays");
  }
  if (d.variables != p.variables) fuzz::Fail("direct mode and program mode differ in variables");
  if (direct.reports != program.reports)
    fuzz::Fail("direct mode and program mode report different numbers of faulty lines");
  if (d.pixels != p.pixels) fuzz::Fail("direct mode and program mode draw different sheets");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzMachine machine(20'000, 3'600'000);
  static Result direct, program;
  std::vector<std::string_view> lines =
      fuzz::Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  std::erase_if(lines, [](std::string_view line) { return !TakesPart(line); });
  if (lines.empty()) return 0;

  HeadlessMachine& m = machine.Fresh();
  m.RB_DClick();
  direct.complete = true;
  for (std::string_view line : lines) {
    if (!m.EnterLine(line)) fuzz::Fail("the entry of direct mode took no key while idle");
    if (!m.RunUntilEntryReady(machine.Left())) {
      direct.complete = false;
      break;
    }
  }
  direct.snapshot.Take(m);
  direct.reports = m.panel.messages.size() + m.panel.messages_left_out;

  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  machine.Fresh().editor.SetText(text);
  program.complete = m.RunProgram(machine.Left());
  program.snapshot.Take(m);
  program.reports = m.panel.errors.size() + m.panel.errors_left_out + m.panel.messages.size() +
                    m.panel.messages_left_out;
  fuzz::CheckInvariants(m);

  if (direct.complete && program.complete) Compare(direct, program);
  return 0;
}
