// zeichnix-run: runs command lines without a window, in virtual time, and
// reports the machine's final state as one JSON object.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "headless_machine.h"
#include "json.h"

namespace zx {
namespace {

constexpr const char* kUsage =
    "usage: zeichnix-run [--english] [--max-virtual-ms N] --direct   (lines from standard input)\n";

struct Options {
  bool english = false;
  bool direct = false;
  std::int64_t max_virtual_ms = 3'600'000;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--english") {
      options.english = true;
    } else if (arg == "--direct") {
      options.direct = true;
    } else if (arg == "--max-virtual-ms" && i + 1 < argc) {
      char* end = nullptr;
      options.max_virtual_ms = std::strtoll(argv[++i], &end, 10);
      if (*end != '\0' || options.max_virtual_ms < 0) return false;
    } else {
      return false;
    }
  }
  return options.direct;
}

std::string Report(const HeadlessMachine& m, std::int64_t virtual_ms) {
  const Engine& e = m.engine;
  const MachineState& s = e.State();
  const MemoryPanel& p = m.panel;
  std::ostringstream json;
  auto text = [&](Display d) { return JsonString(p.Text(d)); };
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
  for (std::size_t i = 0; i < p.errors.size(); ++i) json << (i ? "," : "") << p.errors[i];
  json << "],\"messages\":[";
  for (std::size_t i = 0; i < p.messages.size(); ++i)
    json << (i ? "," : "") << JsonString(p.messages[i].text);
  json << "],\"variables\":{";
  bool first = true;
  for (int n = 1; n <= kVariableCount; ++n) {
    if (e.Variable(n) == 0) continue;
    json << (first ? "" : ",") << '"' << n << "\":" << e.Variable(n);
    first = false;
  }
  json << "},\"virtualMs\":" << virtual_ms << ",\"linesRun\":" << e.LinesRun() << "}";
  return json.str();
}

int Main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  HeadlessMachine m;
  m.engine.SetGermanUi(!options.english);
  m.StartUp();
  m.panel.direct_mode = true;

  const bool interactive = isatty(STDIN_FILENO) != 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m.EnterLine(line);
    if (interactive) {
      const MemoryPanel& p = m.panel;
      std::cout << p.Text(Display::Led_X) << "  " << p.Text(Display::Led_Y) << "  "
                << p.Text(Display::Led_R) << "  " << p.Text(Display::Led_W) << "  "
                << p.Text(Display::L_Speed) << p.Text(Display::L_DS) << p.Text(Display::L_Profi)
                << '\n';
      for (const MessageBox& box : p.messages) std::cout << Win1252ToUtf8(box.text) << '\n';
      m.panel.messages.clear();
    }
  }
  std::cout << Report(m, m.clock.Now()) << '\n';
  return 0;
}

}  // namespace
}  // namespace zx

int main(int argc, char** argv) {
  return zx::Main(argc, argv);
}
