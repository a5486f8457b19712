// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/report.h"

#include <sstream>

#include "headless/json.h"

namespace zx {

// Writes the machine's state into one stream as a single JSON object, key by key in a fixed order,
// and returns the string. Numbers and flags come from the session, its state and the clock, while
// display texts, errors and messages come from the panel. Reading a display through Text also
// makes its text if that was still pending. The keys for a pause and for the asked pixel come last
// and only when they apply.
std::string Report(const HeadlessMachine& m, std::int64_t virtual_ms,
                   const ReportQuestions& questions) {
  const Session& e = m.session;
  const MachineState& s = e.State();
  const MemoryPanel& p = m.panel;
  std::ostringstream json;
  auto text = [&](Display d) { return JsonString(p.Text(d)); };
  // boolalpha stays set on the stream, so later bools print as true or false too.
  json << "{\"x\":" << JsonNumber(s.X) << ",\"y\":" << JsonNumber(s.Y)
       << ",\"heading\":" << JsonNumber(s.Heading) << ",\"toolOn\":" << std::boolalpha << s.ToolOn
       << ",\"highSpeed\":" << s.HighSpeed << ",\"professional\":" << e.ProfessionalMode()
       << ",\"rotationSense\":" << s.RotationSense << ",\"toolColor\":" << e.ToolColor()
       << ",\"backgroundColor\":" << e.BackgroundColor() << ",\"toolWidth\":" << e.ToolWidth()
       << ",\"stepMs\":" << m.clock.Interval(TimerId::Timer1)
       << ",\"clockMs\":" << m.clock.Interval(TimerId::Timer2)
       << ",\"listColor\":" << p.error_list_color << ",\"ledX\":" << text(Display::Led_X)
       << ",\"ledY\":" << text(Display::Led_Y) << ",\"ledR\":" << text(Display::Led_R)
       << ",\"ledW\":" << text(Display::Led_W) << ",\"ledB\":" << text(Display::Led_B)
       << ",\"ledL\":" << text(Display::Led_L) << ",\"indicators\":"
       << JsonString(p.Text(Display::L_Speed) + p.Text(Display::L_DS) + p.Text(Display::L_Profi))
       << ",\"errors\":[";
  // Entries go in without JsonString, so each must already be a complete JSON value; the message
  // texts below are quoted here.
  for (std::size_t i = 0; i < p.errors.size(); ++i) json << (i ? "," : "") << p.errors[i];
  json << "],\"errorsLeftOut\":" << p.errors_left_out << ",\"messages\":[";
  for (std::size_t i = 0; i < p.messages.size(); ++i)
    json << (i ? "," : "") << JsonString(p.messages[i].text);
  json << "],\"messagesLeftOut\":" << p.messages_left_out << ",\"variables\":{";
  bool first = true;
  for (int n = 1; n <= kVariableCount; ++n) {
    // Variables that are 0 are left out, so `first` rather than n decides about the comma: with
    // only variable 3 set, to 5, this gives {"3":5}.
    if (e.Variable(n) == 0) continue;
    json << (first ? "" : ",") << '"' << n << "\":" << e.Variable(n);
    first = false;
  }
  json << "},\"virtualMs\":" << virtual_ms << ",\"linesRun\":" << e.LinesRun();
  if (e.IsPaused()) json << ",\"paused\":true,\"nextLine\":" << e.NextLine();
  if (questions.line_at) {
    // Null means that no line was found for the pixel; without the question the key is absent.
    const std::optional<std::int32_t> line = e.LineAt(questions.line_at->x, questions.line_at->y);
    json << ",\"lineAt\":";
    if (line) {
      json << *line;
    } else {
      json << "null";
    }
  }
  json << "}";
  return json.str();
}

}  // namespace zx
