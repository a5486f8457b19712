// zeichnix-run: runs command lines without a window, in virtual time, and
// reports the machine's final state as one JSON object.

#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "headless_machine.h"
#include "json.h"
#include "user_settings.h"

namespace zx {
namespace {

constexpr const char* kUsage =
    "usage: zeichnix-run [--english] [--png FILE] [--program-out FILE] [--max-virtual-ms N] "
    "PROGRAM.prg\n"
    "       zeichnix-run [--english] [--png FILE] [--max-virtual-ms N] --direct\n"
    "                    (direct-mode lines from standard input)\n";

struct Options {
  bool english = false;
  bool direct = false;
  std::string png;
  std::string program_out;
  std::string program;
  std::int64_t max_virtual_ms = 3'600'000;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--english") {
      options.english = true;
    } else if (arg == "--direct") {
      options.direct = true;
    } else if (arg == "--png" && has_value) {
      options.png = argv[++i];
    } else if (arg == "--program-out" && has_value) {
      options.program_out = argv[++i];
    } else if (arg == "--max-virtual-ms" && has_value) {
      const char* value = argv[++i];
      char* end = nullptr;
      errno = 0;
      options.max_virtual_ms = std::strtoll(value, &end, 10);
      if (*value == '\0' || *end != '\0' || errno != 0 || options.max_virtual_ms < 0) return false;
    } else if (!arg.starts_with("--") && options.program.empty()) {
      options.program = arg;
    } else {
      return false;
    }
  }
  // Exactly one source of lines; a program's text can only be written back in program mode.
  if (options.direct == !options.program.empty()) return false;
  return !(options.direct && !options.program_out.empty());
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

bool WritePng(const Sheet& sheet, const std::string& path) {
  QImage image(Sheet::kWidth, Sheet::kHeight, QImage::Format_RGB32);
  const std::vector<Color>& pixels = sheet.Pixels();
  for (int y = 0; y < Sheet::kHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < Sheet::kWidth; ++x) {
      const auto c =
          static_cast<std::uint32_t>(pixels[static_cast<std::size_t>(y) * Sheet::kWidth + x]);
      row[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  return image.save(QString::fromStdString(path), "PNG");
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

// Runs standard input as direct-mode lines, each once the machine is ready.
bool RunDirect(HeadlessMachine& m, std::int64_t limit, bool interactive) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m.EnterLine(line);
    if (!m.RunUntilReady(limit - m.clock.Now())) return false;
    if (interactive) {
      const MemoryPanel& p = m.panel;
      std::cout << p.Text(Display::Led_X) << "  " << p.Text(Display::Led_Y) << "  "
                << p.Text(Display::Led_R) << "  " << p.Text(Display::Led_W) << "  "
                << p.Text(Display::L_Speed) << p.Text(Display::L_DS) << p.Text(Display::L_Profi)
                << "  " << Win1252ToUtf8(p.Text(Display::Led_B)) << '\n';
      for (const MessageBox& box : p.messages) std::cout << Win1252ToUtf8(box.text) << '\n';
      m.panel.messages.clear();
    }
  }
  return true;
}

int Main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  std::string program;
  if (!options.direct && !ReadFile(options.program, program)) {
    std::cerr << "zeichnix-run: cannot read " << options.program << '\n';
    return 2;
  }

  HeadlessMachine m(LoadUserSettings());
  m.engine.SetGermanUi(!options.english);
  m.StartUp();
  const std::int64_t limit = options.max_virtual_ms;
  bool ended = false;
  if (options.direct) {
    m.RB_DClick();
    ended = RunDirect(m, limit, isatty(STDIN_FILENO) != 0);
  } else {
    m.editor.TakeText(std::move(program));
    ended = m.RunProgram(limit);
  }
  if (!ended) m.engine.B_StopClick();

  std::cout << Report(m, m.clock.Now()) << '\n';
  int status = ended ? 0 : 3;
  if (!options.png.empty() && !WritePng(m.engine.GetSheet(), options.png)) {
    std::cerr << "zeichnix-run: cannot write " << options.png << '\n';
    status = 2;
  }
  if (!options.program_out.empty() && !WriteFile(options.program_out, m.editor.Text())) {
    std::cerr << "zeichnix-run: cannot write " << options.program_out << '\n';
    status = 2;
  }
  return status;
}

}  // namespace
}  // namespace zx

int main(int argc, char** argv) {
  return zx::Main(argc, argv);
}
