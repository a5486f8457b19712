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
#include <string>
#include <string_view>

#include "headless/headless_machine.h"
#include "headless/json.h"
#include "headless/report.h"
#include "png/png_writer.h"
#include "settings/read_settings.h"

namespace zx {
namespace {

constexpr const char* kUsage =
    "usage: zeichnix-run [--english] [--png FILE] [--program-out FILE] [--max-virtual-ms N]\n"
    "                    [--max-seconds S] PROGRAM.prg\n"
    "       zeichnix-run [--english] [--png FILE] [--max-virtual-ms N] [--max-seconds S] --direct\n"
    "                    (direct-mode lines from standard input)\n"
    "       zeichnix-run --help | --version\n";

// The largest program file: some 70,000 lines of usual length, far beyond
// anything written by hand, and still read and held at once.
constexpr std::size_t kMaxProgramBytes = std::size_t{64} << 20;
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
  std::int64_t max_virtual_ms = 3'600'000;
  double max_seconds = 0;  // 0: no bound of real time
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
    } else if (arg == "--max-seconds" && has_value) {
      const char* value = argv[++i];
      char* end = nullptr;
      options.max_seconds = std::strtod(value, &end);
      if (*value == '\0' || *end != '\0' || !(options.max_seconds > 0)) return false;
      options.max_seconds = std::min(options.max_seconds, kMaxSeconds);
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
    if (n < 0) return Got::Failed;
    if (n == 0) return Got::End;
    got = static_cast<std::size_t>(n);
    return Got::Bytes;
  }
}

std::string Reason(int error) {
  return std::strerror(error);
}

// Reads a whole program file of at most kMaxProgramBytes. Returns why it
// could not, or an empty text when it could.
std::string ReadProgram(const std::string& path, const Deadline& deadline, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  std::string why;
  std::array<char, 65536> buffer;
  for (;;) {
    std::size_t n = 0;
    const Got got = ReadSome(fd, buffer.data(), buffer.size(), deadline, n);
    if (got == Got::End) break;
    if (got == Got::Failed) {
      why = Reason(errno);
      break;
    }
    if (got == Got::TimedOut) {
      why = "no end within the real time of --max-seconds";
      break;
    }
    if (bytes.size() + n > kMaxProgramBytes) {
      why = "more than " + std::to_string(kMaxProgramBytes) +
            " bytes (64 MiB), the most a program file may hold";
      break;
    }
    bytes.append(buffer.data(), n);
  }
  ::close(fd);
  return why;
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

// Writes a whole file; returns why it could not, or an empty text.
std::string WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Reason(errno);
  std::string why;
  for (std::size_t done = 0; done < bytes.size() && why.empty();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      why = Reason(errno);
    else
      done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && why.empty()) why = Reason(errno);
  return why;
}

enum class Outcome { Ended, VirtualLimit, RealLimit, InputFailed };

// Runs standard input as direct-mode lines, each once the machine is ready
// and the entry takes keys again.
Outcome RunDirect(HeadlessMachine& m, std::int64_t limit, const Deadline& deadline,
                  bool interactive, int& input_error) {
  LineReader input(STDIN_FILENO);
  std::string line;
  for (;;) {
    const Got got = input.Next(deadline, line);
    if (got == Got::End) return Outcome::Ended;
    if (got == Got::TimedOut) return Outcome::RealLimit;
    if (got == Got::Failed) {
      input_error = errno;
      return Outcome::InputFailed;
    }
    m.EnterLine(line);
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
      m.panel.messages.clear();
    }
  }
}

int Main(int argc, char** argv) {
  const std::string_view first = argc == 2 ? argv[1] : "";
  if (first == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (first == "--version") {
    std::cout << "zeichnix-run " ZEICHNIX_VERSION "\n";
    return 0;
  }
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  const Deadline deadline(options.max_seconds);
  std::string program;
  if (!options.direct) {
    const std::string why = ReadProgram(options.program, deadline, program);
    if (!why.empty()) {
      std::cerr << "zeichnix-run: cannot read " << options.program << ": " << why << '\n';
      return 2;
    }
  }

  HeadlessMachine m(ReadUserSettings());
  m.panel.record_limit = kRecordLimit;
  m.interrupt = [&deadline] { return deadline.Passed(); };
  m.session.SetGermanUi(!options.english);
  m.StartUp();
  const std::int64_t limit = options.max_virtual_ms;
  Outcome outcome = Outcome::Ended;
  int input_error = 0;
  if (options.direct) {
    m.RB_DClick();
    outcome = RunDirect(m, limit, deadline, isatty(STDIN_FILENO) != 0, input_error);
  } else {
    m.editor.TakeText(std::move(program));
    if (!m.RunProgram(limit))
      outcome = deadline.Passed() ? Outcome::RealLimit : Outcome::VirtualLimit;
  }
  const bool bound = outcome == Outcome::VirtualLimit || outcome == Outcome::RealLimit;
  if (bound) m.session.B_StopClick();

  std::cout << Report(m, m.clock.Now()) << std::endl;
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
  if (!options.png.empty() && !WritePngFile(m.session.GetSheet(), options.png)) {
    std::cerr << "zeichnix-run: cannot write " << options.png << '\n';
    status = 2;
  }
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
