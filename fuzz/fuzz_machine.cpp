// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_machine.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zx::fuzz {

// Gives the fuzz targets their checks, their bounded runs and the comparison of outcomes. Fresh
// wires the clock to a handler that counts each tick, hands it to the session and runs
// CheckInvariants, so a broken rule aborts through Fail at the tick that caused it. Pass and
// WaitForEntry then drive that clock until their goal is reached or the budget is spent. Snapshot
// copies a run's outcome, and Difference names the first part in which two runs disagree.
void Fail(const std::string& what) {
  std::fprintf(stderr, "zeichnix fuzz: %s\n", what.c_str());
  std::abort();
}

void CheckInvariants(const HeadlessMachine& m) {
  const Session& e = m.session;
  const MachineState& s = e.State();
  auto require = [](bool holds, const char* what) {
    if (!holds) Fail(what);
  };
  require(e.LoopStack().Depth() >= 0 && e.LoopStack().Depth() <= kStackFrames,
          "loop stack depth outside 0..100");
  require(e.CallStack().Depth() >= 0 && e.CallStack().Depth() <= kStackFrames,
          "call stack depth outside 0..100");
  // Both ends are allowed, so 0 and 360 can each stand for the same direction; a NaN fails the
  // comparison too.
  require(s.Heading >= 0 && s.Heading <= 360, "heading outside 0..360");
  require(s.RotationSense == 1 || s.RotationSense == -1, "rotation sense neither +1 nor -1");
  require(std::isfinite(s.X) && std::isfinite(s.Y), "position not finite");
  require(e.ToolWidth() >= 0 && e.ToolWidth() <= 850, "tool width outside 0..850");
  const VirtualClock& c = m.clock;
  require(!(c.Active(TimerId::Timer1) && c.Active(TimerId::Timer3)),
          "a straight move and an arc step at once");
  // A busy machine has a timer that will make it ready again.
  require(e.Ready() || c.Active(TimerId::Timer1) || c.Active(TimerId::Timer3) ||
              c.Active(TimerId::Timer4),
          "busy with no timer to end it");
  const int interval = c.Interval(TimerId::Timer2);
  require(interval >= 10 && interval <= 20000 && interval % 10 == 0,
          "program clock interval outside 10..20000 ms");
  for (TimerId id : {TimerId::Timer1, TimerId::Timer3})
    require(c.Interval(id) >= 1 && c.Interval(id) <= 50, "step interval outside 1..50 ms");
  // Every report has its reason, and nothing else has one.
  const MemoryPanel& p = m.panel;
  for (const LineNote& note : p.error_details)
    require(!note.reason.empty(), "a report without a reason");
  for (const LineNote& note : p.warnings) require(!note.reason.empty(), "a hint without a reason");
  // The totals only add up while no list was cut short by the record limit. A box marked
  // error_report is left out of the sum: 2 errors and 3 boxes, one of them so marked, call for 4
  // reasons.
  if (p.messages_left_out == 0 && p.errors_left_out == 0 && p.error_details_left_out == 0) {
    std::size_t reports = p.errors.size();
    for (const MessageBox& box : p.messages) reports += box.error_report ? 0 : 1;
    require(p.error_details.size() == reports, "reasons and reports differ in number");
  }
  // While Timer2 runs, Start must be disabled in either mode. Once it stops, Start must be enabled
  // in program mode, but direct mode may show it either way.
  require(m.panel.ButtonEnabled(Button::B_Start) != c.Active(TimerId::Timer2) ||
              (m.session.DirectMode() && !c.Active(TimerId::Timer2)),
          "Start enabled while the program clock runs, or disabled while it does not");
}

void Snapshot::Take(const HeadlessMachine& m) {
  const Session& e = m.session;
  state = e.State();
  ready = e.Ready();
  tool_color = e.ToolColor();
  background = e.BackgroundColor();
  tool_width = e.ToolWidth();
  displays.clear();
  for (int d = 0; d < kDisplayCount; ++d) displays.push_back(m.panel.Text(static_cast<Display>(d)));
  errors = m.panel.errors;
  // The number left out goes in as a last entry, so runs that agree on the recorded errors but
  // drop 7 and 8 further ones still compare unequal.
  errors.push_back(std::to_string(m.panel.errors_left_out));
  messages.clear();
  for (const MessageBox& box : m.panel.messages) messages.push_back(box.text);
  messages.push_back(std::to_string(m.panel.messages_left_out));
  variables.clear();
  for (int n = 1; n <= kVariableCount; ++n) variables.push_back(std::to_string(e.Variable(n)));
  program = m.editor.Text();
  lines_run = e.LinesRun();
  now = m.clock.Now();
  const Raster& sheet = e.GetSheet().Pixels();
  pixels.assign(sheet.begin(), sheet.end());  // the same size every time: no new allocation
}

std::string Snapshot::Difference(const Snapshot& o) const {
  // Comparing bits is stricter than ==: +0 and -0 differ, while a NaN equals a NaN with the same
  // bits.
  auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  const MachineState& s = state;
  const MachineState& t = o.state;
  if (!same(s.X, t.X) || !same(s.Y, t.Y)) return "position";
  if (!same(s.Heading, t.Heading)) return "heading";
  if (s.RotationSense != t.RotationSense || s.ToolOn != t.ToolOn || s.HighSpeed != t.HighSpeed ||
      ready != o.ready)
    return "machine flags";
  if (tool_color != o.tool_color || background != o.background || tool_width != o.tool_width)
    return "tool or background";
  if (displays != o.displays) return "displays";
  if (errors != o.errors) return "error list";
  if (messages != o.messages) return "message boxes";
  if (variables != o.variables) return "variables";
  if (program != o.program) return "program text";
  if (lines_run != o.lines_run || now != o.now) return "lines run or virtual time";
  if (pixels != o.pixels) return "sheet";
  return {};
}

FuzzMachine::FuzzMachine(std::int64_t max_ticks, std::int64_t max_virtual_ms)
    : max_ticks_(max_ticks), max_virtual_ms_(max_virtual_ms) {}

HeadlessMachine& FuzzMachine::Fresh() {
  m_.Restart();
  // Few entries keep the record small; the count of the rest still differs between runs.
  m_.panel.record_limit = 50;
  // Reset before StartUp, so ticks fired during the start count against this input's budget. The
  // handler and the interrupt below capture `this`, so the object must stay where it is while they
  // are installed.
  ticks_ = 0;
  m_.clock.SetTickHandler([this](TimerId id) {
    ++ticks_;
    m_.session.OnTimer(id);
    CheckInvariants(m_);
  });
  m_.interrupt = [this] { return Spent(); };
  m_.StartUp();
  CheckInvariants(m_);
  return m_;
}

void FuzzMachine::Pass(std::int64_t ms) {
  // Capping by Left keeps the limit inside the budget: at 59,990 of 60,000 ms, a wait of 2,550 ms
  // ends at 60,000.
  const std::int64_t limit = m_.clock.Now() + std::min(ms, Left());
  while (!Spent() && m_.clock.FireNext(limit)) {
  }
}

void FuzzMachine::WaitForEntry() {
  const std::int64_t limit = m_.clock.Now() + Left();
  // The entry is tested before the clock, so no tick fires when it already takes keys.
  while (!m_.panel.entry_enabled && !Spent() && m_.clock.FireNext(limit)) {
  }
}

std::uint64_t Hash(std::string_view input) {
  std::uint64_t hash = 14695981039346656037u;
  // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
  // change the hash between platforms. Overflow wraps modulo 2^64.
  for (const char c : input) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

// The views point into `input`, which must outlive them. "a\n\nb\n" gives "a", "" and "b": blank
// lines stay, but a final line feed adds no empty line. Carriage returns are kept.
std::vector<std::string_view> Lines(std::string_view input) {
  std::vector<std::string_view> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    lines.push_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace zx::fuzz
