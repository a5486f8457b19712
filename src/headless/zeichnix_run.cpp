// SPDX-License-Identifier: GPL-3.0-or-later
// zeichnix-run: runs command lines without a window, in virtual time, and
// reports the machine's final state as one JSON object.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/licence.h"
#include "formats/export_geometry.h"
#include "formats/files.h"
#include "formats/gcode_writer.h"
#include "formats/svg_writer.h"
#include "headless/headless_machine.h"
#include "headless/json.h"
#include "headless/report.h"
#include "png/png_writer.h"
#include "settings/read_settings.h"

namespace zx {
namespace {

constexpr const char* kUsage =
    "usage: zeichnix-run [--english] [--png FILE] [EXPORT] [--program-out FILE]\n"
    "                    [--max-virtual-ms N] [--max-seconds S]\n"
    "                    [--break LINE]... [--steps N] [--line-at X Y] PROGRAM.prg\n"
    "       zeichnix-run [--english] [--png FILE] [EXPORT] [--max-virtual-ms N] [--max-seconds S]\n"
    "                    --direct (direct-mode lines from standard input)\n"
    "       zeichnix-run --help | --version\n"
    "--break LINE pauses before program line LINE, --steps N after N program lines;\n"
    "the report then has \"paused\": true and \"nextLine\". --line-at X Y adds\n"
    "\"lineAt\": the program line that painted pixel (X, Y) last, or null.\n"
    "EXPORT, the drawing as vector files (the page and the machine from the settings):\n"
    "       --svg FILE     SVG, one layer per pen colour\n"
    "       --gcode FILE   G-code for GRBL 1.1, with [--gcode-profile servo|z|laser]\n"
    "                      [--mm-per-px S] [--feed F (mm/min)]\n";

// Entries of the error list and message boxes kept for the report.
constexpr std::size_t kRecordLimit = 1000;
// A real-time bound beyond this is no bound at all (and keeps the clock maths finite).
constexpr double kMaxSeconds = 1e9;

struct Options {
  bool english = false;
  bool direct = false;
  std::string png;
  std::string program_out;
  std::string program;
  std::string svg;
  std::string gcode;
  bool has_profile = false;
  GcodeProfile profile = GcodeProfile::kServo;
  double mm_per_px = 0;  // 0: from the settings
  double feed = 0;
  std::int64_t max_virtual_ms = 3'600'000;
  double max_seconds = 0;  // 0: no bound of real time
  std::vector<std::int32_t> breaks;
  std::int64_t steps = -1;  // none
  std::optional<Pixel> line_at;
};

// strtoll and strtod skip leading blanks; an option's value may not have them.
bool StartsAsNumber(const char* value) {
  return (*value >= '0' && *value <= '9') || *value == '.' || *value == '+' || *value == '-';
}

// A whole decimal number from `low` to `high`, without blanks.
bool ParseWhole(const char* value, std::int64_t low, std::int64_t high, std::int64_t& number) {
  char* end = nullptr;
  errno = 0;
  number = std::strtoll(value, &end, 10);
  return StartsAsNumber(value) && *end == '\0' && errno == 0 && number >= low && number <= high;
}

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
    } else if (arg == "--svg" && has_value) {
      options.svg = argv[++i];
    } else if (arg == "--gcode" && has_value) {
      options.gcode = argv[++i];
    } else if (arg == "--gcode-profile" && has_value) {
      if (!ParseGcodeProfile(argv[++i], options.profile)) return false;
      options.has_profile = true;
    } else if ((arg == "--mm-per-px" || arg == "--feed") && has_value) {
      const char* value = argv[++i];
      char* end = nullptr;
      const double number = std::strtod(value, &end);
      if (!StartsAsNumber(value) || *end != '\0' || !(number > 0) || !std::isfinite(number))
        return false;
      (arg == "--feed" ? options.feed : options.mm_per_px) = number;
    } else if (arg == "--program-out" && has_value) {
      options.program_out = argv[++i];
    } else if (arg == "--max-virtual-ms" && has_value) {
      const char* value = argv[++i];
      char* end = nullptr;
      errno = 0;
      options.max_virtual_ms = std::strtoll(value, &end, 10);
      if (!StartsAsNumber(value) || *end != '\0' || errno != 0 || options.max_virtual_ms < 0)
        return false;
    } else if (arg == "--max-seconds" && has_value) {
      const char* value = argv[++i];
      char* end = nullptr;
      options.max_seconds = std::strtod(value, &end);
      if (!StartsAsNumber(value) || *end != '\0' || !(options.max_seconds > 0)) return false;
      options.max_seconds = std::min(options.max_seconds, kMaxSeconds);
    } else if (arg == "--break" && has_value) {
      std::int64_t line = 0;
      if (!ParseWhole(argv[++i], 1, INT32_MAX, line)) return false;
      options.breaks.push_back(static_cast<std::int32_t>(line));
    } else if (arg == "--steps" && has_value) {
      if (!ParseWhole(argv[++i], 0, INT64_MAX, options.steps)) return false;
    } else if (arg == "--line-at" && i + 2 < argc) {
      Pixel at;
      if (!ParseWhole(argv[i + 1], INT64_MIN, INT64_MAX, at.x) ||
          !ParseWhole(argv[i + 2], INT64_MIN, INT64_MAX, at.y))
        return false;
      i += 2;
      options.line_at = at;
    } else if (!arg.starts_with("--") && options.program.empty()) {
      options.program = arg;
    } else {
      return false;
    }
  }
  // Exactly one source of lines; a program's text can only be written back in program mode.
  if (options.direct == !options.program.empty()) return false;
  // Pauses belong to program runs.
  if (options.direct && (!options.breaks.empty() || options.steps >= 0)) return false;
  if (options.gcode.empty() && (options.has_profile || options.mm_per_px > 0 || options.feed > 0))
    return false;
  return !(options.direct && !options.program_out.empty());
}

// Writes the SVG and G-code files asked for; false after a failure, reported.
bool WriteExports(const Options& options, HeadlessMachine& m, const SettingsFiles& settings) {
  const ToolPath* path = m.session.machine().RecordedPath();
  if (!path) return true;
  bool ok = true;
  auto write = [&](const std::string& file, const std::string& bytes) {
    if (const std::string why = WriteFile(file, bytes); !why.empty()) {
      std::cerr << "zeichnix-run: cannot write " << file << ": " << why << '\n';
      ok = false;
    }
  };
  auto too_long = [&](const std::string& file) {
    if (!path->Overflowed()) return false;
    std::cerr << "zeichnix-run: cannot write " << file << ": " << TooLongToExport(false) << '\n';
    ok = false;
    return true;
  };
  if (!options.svg.empty() && !too_long(options.svg)) {
    SvgOptions svg = ReadSvgSettings(settings);
    svg.german = !options.english;
    write(options.svg, WriteSvg(*path, svg));
  }
  if (!options.gcode.empty() && !too_long(options.gcode)) {
    GcodeOptions gcode =
        ReadGcodeSettings(settings, options.has_profile ? &options.profile : nullptr);
    gcode.german = !options.english;
    if (options.mm_per_px > 0) gcode.mm_per_px = options.mm_per_px;
    if (options.feed > 0) gcode.feed = options.feed;
    std::string buffer;
    const std::vector<GcodeFile> files =
        WriteGcode(*path, gcode, [&](std::int32_t line) -> std::string {
          if (line < 1 || line > m.editor.LineCount()) return {};
          return std::string(m.editor.LineView(line - 1, buffer));
        });
    for (std::size_t i = 0; i < files.size(); ++i)
      write(files.size() == 1 && !gcode.file_per_color
                ? options.gcode
                : GcodeFileName(options.gcode, i, files[i].color),
            files[i].text);
  }
  return ok;
}

// The end of the real time a run may take, if it has one.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Deadline(double seconds)
      : bounded_(seconds > 0),
        end_(Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))) {}

  bool Bounded() const { return bounded_; }
  bool Passed() const {
    if (bounded_ && !passed_) passed_ = Clock::now() >= end_;
    return passed_;
  }
  // How long poll() may wait: never past the end, and never forever.
  int PollMs() const {
    if (!bounded_) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000));
  }

 private:
  bool bounded_;
  Clock::time_point end_;
  mutable bool passed_ = false;
};

enum class Got { Bytes, End, TimedOut, Failed };

// One read of up to `size` bytes, waiting for data no longer than the
// deadline allows; errno tells why it Failed.
Got ReadSome(int fd, char* buffer, std::size_t size, const Deadline& deadline, std::size_t& got) {
  for (;;) {
    if (deadline.Passed()) return Got::TimedOut;
    if (deadline.Bounded()) {
      pollfd wait{fd, POLLIN, 0};
      const int ready = ::poll(&wait, 1, deadline.PollMs());
      if (ready < 0 && errno != EINTR) return Got::Failed;
      if (ready <= 0) continue;
    }
    const ssize_t n = ::read(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Standard input left non-blocking by whoever started us: wait for it.
      pollfd wait{fd, POLLIN, 0};
      if (::poll(&wait, 1, deadline.PollMs()) < 0 && errno != EINTR) return Got::Failed;
      continue;
    }
    if (n < 0) return Got::Failed;
    if (n == 0) return Got::End;
    got = static_cast<std::size_t>(n);
    return Got::Bytes;
  }
}

std::string Reason(int error) {
  return std::strerror(error);
}

// Reads a whole program file; a pipe or FIFO is waited for only as long as
// --max-seconds allows.
ReadResult ReadProgram(const std::string& path, const Deadline& deadline) {
  ReadBound bound;
  bound.wait_ms = [&deadline] {
    if (deadline.Passed()) return 0;
    return deadline.Bounded() ? std::max(deadline.PollMs(), 1) : -1;
  };
  return ReadFile(path, bound);
}

// Direct-mode lines from a file descriptor, each cut as the entry cuts it,
// so that neither an endless line nor an endless stream piles up in memory.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line without its line break (LF or CR LF); Got::End after the last.
  Got Next(const Deadline& deadline, std::string& line) {
    line.clear();
    bool any = false, cut = false;
    for (;;) {
      if (pos_ == end_) {
        std::size_t n = 0;
        const Got got = ReadSome(fd_, buffer_.data(), buffer_.size(), deadline, n);
        if (got == Got::End && any) break;
        if (got != Got::Bytes) return got;
        pos_ = 0;
        end_ = n;
      }
      any = true;
      const char* start = buffer_.data() + pos_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
      const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - pos_;
      // One character beyond the entry's length tells a cut line from a CR LF.
      const std::size_t room = kEntryMaxLength + 1 - line.size();
      line.append(start, std::min(length, room));
      cut = cut || length > room;
      pos_ += newline ? length + 1 : length;
      if (newline) break;
    }
    if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(kEntryMaxLength)) line.resize(kEntryMaxLength);
    return Got::Bytes;
  }

 private:
  int fd_;
  std::array<char, 65536> buffer_;
  std::size_t pos_ = 0, end_ = 0;
};

enum class Outcome { Ended, VirtualLimit, RealLimit, InputFailed };

// Runs standard input as direct-mode lines, each once the machine is ready
// and the entry takes keys again.
Outcome RunDirect(HeadlessMachine& m, std::int64_t limit, const Deadline& deadline,
                  bool interactive, int& input_error) {
  LineReader input(STDIN_FILENO);
  std::string line;
  std::int32_t entered = 0;
  for (;;) {
    const Got got = input.Next(deadline, line);
    if (got == Got::End) return Outcome::Ended;
    if (got == Got::TimedOut) return Outcome::RealLimit;
    if (got == Got::Failed) {
      input_error = errno;
      return Outcome::InputFailed;
    }
    // The reasons and hints of a direct-mode line name it by its place in the input.
    const std::size_t details = m.panel.error_details.size();
    const std::size_t warnings = m.panel.warnings.size();
    ++entered;
    m.EnterLine(line);
    for (std::size_t i = details; i < m.panel.error_details.size(); ++i)
      m.panel.error_details[i].line = entered;
    for (std::size_t i = warnings; i < m.panel.warnings.size(); ++i)
      m.panel.warnings[i].line = entered;
    if (!m.RunUntilEntryReady(limit - m.clock.Now()))
      return deadline.Passed() ? Outcome::RealLimit : Outcome::VirtualLimit;
    if (deadline.Passed()) return Outcome::RealLimit;
    if (interactive) {
      const MemoryPanel& p = m.panel;
      std::cout << p.Text(Display::Led_X) << "  " << p.Text(Display::Led_Y) << "  "
                << p.Text(Display::Led_R) << "  " << p.Text(Display::Led_W) << "  "
                << p.Text(Display::L_Speed) << p.Text(Display::L_DS) << p.Text(Display::L_Profi)
                << "  " << Win1252ToUtf8(p.Text(Display::Led_B)) << '\n';
      for (const MessageBox& box : p.messages) std::cout << Win1252ToUtf8(box.text) << '\n';
      for (std::size_t i = details; i < p.error_details.size(); ++i)
        std::cout << "  " << Win1252ToUtf8(p.error_details[i].reason) << ' '
                  << Win1252ToUtf8(p.error_details[i].suggestion) << '\n';
      for (std::size_t i = warnings; i < p.warnings.size(); ++i)
        std::cout << "  " << Win1252ToUtf8(p.warnings[i].reason) << '\n';
      m.panel.messages.clear();
    }
  }
}

int Main(int argc, char** argv) {
  const std::string_view first = argc == 2 ? argv[1] : "";
  if (first == "--help" || first == "--version") {
    const std::string why = WriteAllTo(
        STDOUT_FILENO, first == "--help"
                           ? std::string(kUsage)
                           : "zeichnix-run " ZEICHNIX_VERSION "\n" + std::string(kLicenceNotice));
    if (why.empty()) return 0;
    std::cerr << "zeichnix-run: cannot write standard output: " << why << '\n';
    return 2;
  }
  // A closed standard output would be taken by the next file opened; it
  // gets /dev/null meanwhile and is reported when the report cannot go out.
  const bool stdout_was_closed = ::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF;
  if (stdout_was_closed && ::open("/dev/null", O_RDWR | O_CLOEXEC) != STDOUT_FILENO) return 2;
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  const Deadline deadline(options.max_seconds);
  std::string program;
  bool read_in_time = true;
  if (!options.direct) {
    ReadResult read = ReadProgram(options.program, deadline);
    read_in_time = read.status != ReadStatus::TimedOut;
    if (!read && read_in_time) {
      std::cerr << "zeichnix-run: cannot read " << options.program << ": " << read.why << '\n';
      return 2;
    }
    program = std::move(read.bytes);
  }

  const SettingsFiles settings = ReadSettingsFiles(std::cerr, "zeichnix-run");
  HeadlessMachine m(ReadUserSettings(settings));
  // The record of the drawing is kept only for an export.
  ToolPath path;
  if (!options.svg.empty() || !options.gcode.empty()) m.session.machine().RecordPath(&path);
  m.panel.record_limit = kRecordLimit;
  // Asked before every tick, so only where there is a bound to ask about.
  if (deadline.Bounded()) m.interrupt = [&deadline] { return deadline.Passed(); };
  m.session.SetGermanUi(!options.english);
  if (options.line_at) m.session.KeepStrokeMap();
  m.session.SetHints(true);
  m.StartUp();
  const std::int64_t limit = options.max_virtual_ms;
  Outcome outcome = Outcome::Ended;
  int input_error = 0;
  if (options.direct) {
    m.RB_DClick();
    outcome = RunDirect(m, limit, deadline, isatty(STDIN_FILENO) != 0, input_error);
  } else if (!read_in_time) {
    // A pipe or FIFO that kept the program back until the bound: nothing runs.
    outcome = Outcome::RealLimit;
  } else {
    m.editor.TakeText(std::move(program));
    m.session.SetBreakpoints(options.breaks);
    m.session.B_StartClick();
    if (options.steps >= 0) m.session.PauseAfter(options.steps);
    if (!m.RunOn(limit)) outcome = deadline.Passed() ? Outcome::RealLimit : Outcome::VirtualLimit;
  }
  const bool bound = outcome == Outcome::VirtualLimit || outcome == Outcome::RealLimit;
  if (bound) m.session.B_StopClick();

  // The report straight to the descriptor, so a failed write has its reason.
  std::cout.flush();
  const std::string unwritten =
      stdout_was_closed
          ? Reason(EBADF)
          : WriteAllTo(STDOUT_FILENO, Report(m, m.clock.Now(), {options.line_at}) + "\n");
  int status = 0;
  if (outcome == Outcome::VirtualLimit) {
    std::cerr << "zeichnix-run: stopped at the bound of " << limit
              << " ms of virtual time (--max-virtual-ms)\n";
    status = 3;
  } else if (outcome == Outcome::RealLimit) {
    std::cerr << "zeichnix-run: stopped at the bound of " << options.max_seconds
              << " s of real time (--max-seconds)\n";
    status = 3;
  } else if (outcome == Outcome::InputFailed) {
    std::cerr << "zeichnix-run: cannot read standard input: " << Reason(input_error) << '\n';
    status = 2;
  }
  if (!unwritten.empty()) {
    std::cerr << "zeichnix-run: cannot write standard output: " << unwritten << '\n';
    status = 2;
  }
  if (!options.png.empty()) {
    if (const std::string why = WritePngFile(m.session.GetSheet(), options.png); !why.empty()) {
      std::cerr << "zeichnix-run: cannot write " << options.png << ": " << why << '\n';
      status = 2;
    }
  }
  if (!WriteExports(options, m, settings)) status = 2;
  if (!options.program_out.empty()) {
    const std::string why = WriteFile(options.program_out, m.editor.Text());
    if (!why.empty()) {
      std::cerr << "zeichnix-run: cannot write " << options.program_out << ": " << why << '\n';
      status = 2;
    }
  }
  return status;
}

}  // namespace
}  // namespace zx

int main(int argc, char** argv) {
  // The last guard: whatever escapes still ends with a message and status 2.
  try {
    return zx::Main(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "zeichnix-run: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "zeichnix-run: unknown error\n";
  }
  return 2;
}
