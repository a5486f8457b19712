// SPDX-License-Identifier: GPL-3.0-or-later
// zeichnix-run end to end: its report, its files and its exit statuses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "file_size_limit.h"
#include "run_command.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
};

class ZeichnixRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zeichnix-run-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs the binary with `args`, or `args` as the whole command line;
  // standard error goes to err.txt.
  Result Run(const std::string& args, bool prefix_binary = true) {
    const std::string command = (prefix_binary ? std::string(ZEICHNIX_RUN_PATH) + " " : "") + args +
                                " 2>" + (dir / "err.txt").string();
    const zx_test::CommandResult run = zx_test::RunCommand(command);
    return {run.status, run.out};
  }
  std::string Err() { return Read((dir / "err.txt").string()); }

  fs::path dir;
};

TEST_F(ZeichnixRunTest, ReportsTheFinalStateAsOneJsonObject) {
  const std::string program = Write("p.prg",
                                    "profi kwz\r\nwh 3\nvu 7 -2\r---\r\nwt 2\r\nxyz\r\n# Gr\xFC\xDF"
                                    "e\r\n");
  const Result r = Run(program);
  EXPECT_EQ(r.status, 0);
  const std::string expected =
      "{\"x\":0,\"y\":0,\"heading\":90,\"toolOn\":false,\"highSpeed\":false,"
      "\"professional\":true,\"rotationSense\":1,\"toolColor\":61680,"
      "\"backgroundColor\":9850912,\"toolWidth\":3,\"stepMs\":3,\"clockMs\":1000,"
      "\"listColor\":16777215,\"ledX\":\"X   0\",\"ledY\":\"Y   0\",\"ledR\":\"R  90\","
      "\"ledW\":\"AUS\",\"ledB\":\"ENDE                \",\"ledL\":\"         "
      "7\",\"indicators\":\"NRP\",\"errors\":[6],\"errorsLeftOut\":0,\"messages\":[],"
      "\"messagesLeftOut\":0,\"variables\":{\"7\":-6},"
      // Eleven lines at one a second, the wait of 0.2 s ending before the
      // next tick, and the tick that finds the end.
      "\"virtualMs\":12000,\"linesRun\":11}\n";
  EXPECT_EQ(r.out, expected);
}

TEST_F(ZeichnixRunTest, DirectLinesFromStandardInput) {
  const std::string input = Write("in.txt", "hf 0 0 0\nwt 3\nunbekannt\n# v_x\nva 2 5\n");
  const Result r = Run("--english --direct < " + input);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"backgroundColor\":0,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"messages\":[\"wrong code !!!\",\"'x' ist kein g\xC3\xBCltiger "
                       "Integerwert.\"]"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"variables\":{\"2\":5}"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"virtualMs\":300,\"linesRun\":5}"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"ledR\":\"D  90\""), std::string::npos) << r.out;
}

TEST_F(ZeichnixRunTest, TheAccessCodeIsASetting) {
  const std::string program = Write("p.prg", "profi kwz\r\nvu 1 1");
  EXPECT_NE(Run(program).out.find("\"professional\":true"), std::string::npos);

  fs::create_directories(dir / "config/Zeichnix");
  Write("config/Zeichnix/Zeichnix.conf", "[General]\naccessCode=Abc\n");
  const std::string config = "XDG_CONFIG_HOME=" + (dir / "config").string() + " ";
  EXPECT_NE(
      Run(config + ZEICHNIX_RUN_PATH + " " + program, false).out.find("\"professional\":false"),
      std::string::npos);
  const std::string other = Write("q.prg", "profi ABC");
  EXPECT_NE(Run(config + ZEICHNIX_RUN_PATH + " " + other, false).out.find("\"professional\":true"),
            std::string::npos);
}

TEST_F(ZeichnixRunTest, WritesThePictureAndTheProgram) {
  const std::string program = Write("p.prg", "wh 2\nwb 1\n---");
  const std::string png = (dir / "sheet.png").string();
  const std::string out = (dir / "out.prg").string();
  ASSERT_EQ(Run("--png " + png + " --program-out " + out + " " + program).status, 0);
  const std::string image = Read(png);
  ASSERT_GE(image.size(), 24u);
  EXPECT_EQ(image.substr(1, 3), "PNG");
  // IHDR: width and height, big-endian.
  EXPECT_EQ(image.substr(16, 8), std::string("\0\0\x03\x53\0\0\x02\x59", 8));
  EXPECT_EQ(Read(out), "wh 2\r\n  wb 1\r\n  ---");
}

TEST_F(ZeichnixRunTest, ExitStatuses) {
  const std::string missing = (dir / "missing.prg").string();
  Result r = Run(missing);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(Err().find(missing), std::string::npos);

  for (const char* usage : {"", "--bogus x.prg", "--direct x.prg", "--max-virtual-ms",
                            "--max-virtual-ms -5 x.prg", "--direct --program-out o.prg"}) {
    r = Run(usage);
    EXPECT_EQ(r.status, 2) << usage;
    EXPECT_NE(Err().find("usage:"), std::string::npos) << usage;
  }

  // A run that outlasts the limit is stopped as by the Stop button.
  r = Run("--max-virtual-ms 2500 " + Write("long.prg", "wt 20000\nwb 1"));
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("\"ledB\":\"ABBRUCH             \""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"virtualMs\":2500,"), std::string::npos) << r.out;
  EXPECT_EQ(Err(),
            "zeichnix-run: stopped at the bound of 2500 ms of virtual time "
            "(--max-virtual-ms)\n");

  for (const char* usage :
       {"--max-seconds 0 x.prg", "--max-seconds -1 x.prg", "--max-seconds nan x.prg",
        "--max-seconds 1s x.prg", "--max-seconds ' 1' x.prg", "--max-seconds '\t1' x.prg",
        "--max-virtual-ms ' 5' x.prg", "--max-virtual-ms '\n5' x.prg",
        "--max-virtual-ms '' x.prg"}) {
    EXPECT_EQ(Run(usage).status, 2) << usage;
    EXPECT_NE(Err().find("usage:"), std::string::npos) << usage;
  }
}

// --break and --steps stop at the first pause they cause, --line-at names
// the line behind a pixel; unused, they leave the report as it was.
TEST_F(ZeichnixRunTest, PausesAndTheLineBehindAPixel) {
  // Lines run: we, wh, then vu, fa, --- three times, then fa: 12.
  const std::string program =
      Write("p.prg", "we\r\nwh 3\r\nvu 1 1\r\nfa 100 0\r\n---\r\nfa 100 100\r\n");
  const struct {
    std::string options, tail;
  } cases[] = {
      {"", "\"linesRun\":12}\n"},
      {"--break 3", "\"linesRun\":2,\"paused\":true,\"nextLine\":3}\n"},
      {"--break 6 --break 4", "\"linesRun\":3,\"paused\":true,\"nextLine\":4}\n"},
      {"--steps 4", "\"linesRun\":4,\"paused\":true,\"nextLine\":5}\n"},
      {"--steps 0", "\"linesRun\":0,\"paused\":true,\"nextLine\":1}\n"},
      {"--steps 3 --break 5", "\"linesRun\":3,\"paused\":true,\"nextLine\":4}\n"},
      {"--steps 9 --break 5", "\"linesRun\":4,\"paused\":true,\"nextLine\":5}\n"},
      {"--steps 12", "\"linesRun\":12}\n"},
      {"--line-at 50 0", "\"linesRun\":12,\"lineAt\":4}\n"},
      {"--line-at 100 50", "\"linesRun\":12,\"lineAt\":6}\n"},
      {"--line-at 300 300", "\"linesRun\":12,\"lineAt\":null}\n"},
      {"--line-at -5 900", "\"linesRun\":12,\"lineAt\":null}\n"},
      {"--steps 2 --line-at 50 0",
       "\"linesRun\":2,\"paused\":true,\"nextLine\":3,\"lineAt\":null}\n"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.options + " " + program);
    EXPECT_EQ(r.status, 0) << c.options;
    EXPECT_TRUE(r.out.ends_with("," + c.tail)) << c.options << "\n" << r.out;
  }
  for (const char* usage :
       {"--break 0 x.prg", "--break x x.prg", "--break 2147483648 x.prg", "--steps -1 x.prg",
        "--line-at 1 x.prg", "--line-at 1 2", "--direct --break 2", "--direct --steps 1"}) {
    EXPECT_EQ(Run(usage).status, 2) << usage;
    EXPECT_NE(Err().find("usage:"), std::string::npos) << usage;
  }
}

// Files that cannot be read end the run before it starts, with the system's
// reason; none of them throws or aborts.
TEST_F(ZeichnixRunTest, UnreadableProgramsAreReportedWithTheirReason) {
  const struct {
    std::string path, reason;
  } cases[] = {
      {(dir / "missing.prg").string(), "No such file or directory"},
      {dir.string(), "Is a directory"},
      {"/proc/self/mem", "Input/output error"},  // fails on the first read
  };
  for (const auto& c : cases) {
    const Result r = Run(c.path);
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_TRUE(r.out.empty()) << c.path;
    EXPECT_EQ(Err(), "zeichnix-run: cannot read " + c.path + ": " + c.reason + "\n");
  }
}

TEST_F(ZeichnixRunTest, ProgramFilesHoldAtMost64Mebibytes) {
  // Files of NUL bytes (sparse, so the test writes little): up to exactly the
  // limit they are read, and the run stops at once.
  constexpr std::uintmax_t kLimit = std::uintmax_t{64} << 20;
  const auto blank_file = [&](const std::string& name, std::uintmax_t size) {
    const std::string path = Write(name, "");
    fs::resize_file(path, size);
    return path;
  };
  Result r = Run("--max-virtual-ms 0 " + blank_file("full.prg", kLimit));
  EXPECT_EQ(r.status, 3) << Err();

  const std::string too_large =
      "more than 67108864 bytes (64 MiB), the most a program file may hold";
  for (const std::string& path : {blank_file("over.prg", kLimit + 1), std::string("/dev/zero")}) {
    r = Run(path);
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_TRUE(r.out.empty()) << path;
    EXPECT_EQ(Err(), "zeichnix-run: cannot read " + path + ": " + too_large + "\n");
  }
}

// Work without end, in virtual time or none, is stopped by the bound of real
// time as by the Stop button.
TEST_F(ZeichnixRunTest, MaxSecondsBoundsRealTime) {
  const std::string endless = Write("endless.prg", "bt 1\nwh 2000000000\nvu 1 1\n---");
  Result r = Run("--max-virtual-ms 9223372036854775807 --max-seconds 0.2 " + endless);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("\"ledB\":\"ABBRUCH             \""), std::string::npos) << r.out;
  EXPECT_EQ(Err(), "zeichnix-run: stopped at the bound of 0.2 s of real time (--max-seconds)\n");

  // A bound that has passed before the program is read is still a bound reached.
  r = Run("--max-seconds 1e-300 " + Write("short.prg", "vw 10\n---"));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(Err(), "zeichnix-run: stopped at the bound of 1e-300 s of real time (--max-seconds)\n");

  // Standard input that never ends: no virtual time passes.
  r = Run("yes x | " + std::string(ZEICHNIX_RUN_PATH) + " --direct --max-seconds 0.2", false);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(Err().find("(--max-seconds)"), std::string::npos) << Err();
}

// However many faulty lines run, the report keeps the first 1,000 messages and
// error-list entries and counts the others.
TEST_F(ZeichnixRunTest, TheRecordOfMessagesAndErrorsIsBounded) {
  Result r = Run("yes x | head -n 2500 | " + std::string(ZEICHNIX_RUN_PATH) + " --direct", false);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"messagesLeftOut\":1500,"), std::string::npos);
  EXPECT_NE(r.out.find("\"linesRun\":2500}"), std::string::npos);
  std::size_t shown = 0;
  for (std::size_t at = r.out.find("Fehlerhafte"); at != std::string::npos;
       at = r.out.find("Fehlerhafte", at + 1))
    ++shown;
  EXPECT_EQ(shown, 1000u);

  r = Run(Write("faulty.prg", "bt 1\nwh 1200\nxyz\n---"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"errors\":[3,3,"), std::string::npos);
  EXPECT_NE(r.out.find(",3],\"errorsLeftOut\":200,"), std::string::npos);
}

// A direct-mode line is cut where the window's entry cuts it, and an endless
// line costs no more memory than that.
TEST_F(ZeichnixRunTest, DirectLinesAreCutAtTheEntrysLength) {
  // "va 1 5" and 32,761 blanks fill the entry; the third argument after
  // them is cut off, so only the short line with one is faulty.
  const std::string input = "va 1 5" + std::string(32761, ' ') + " 7\r\nva 2 5 7\n";
  Result r = Run("--direct < " + Write("long.txt", input));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"messages\":[\"Fehlerhafte Eingabe !!!\"],"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"variables\":{\"1\":5}"), std::string::npos) << r.out;

  r = Run("head -c 50000000 /dev/zero | " + std::string(ZEICHNIX_RUN_PATH) + " --direct", false);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"linesRun\":1}"), std::string::npos) << r.out;
}

using zx_test::FileSizeLimit;

// Writing the program over its own file, or the picture over an old one, on
// a disk that fills up: the old file is kept whole.
TEST_F(ZeichnixRunTest, AFailedWriteKeepsTheOldFile) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "vw 10\r\n";
  text += "---";
  const std::string program = Write("p.prg", text);
  const std::string png = Write("old.png", std::string(3000, 'p'));
  for (const std::string& args :
       {"--program-out " + program + " " + program, "--png " + png + " " + program}) {
    const std::string out = args.starts_with("--png") ? png : program;
    const std::string before = Read(out);
    Result r;
    {
      const FileSizeLimit limit(512);  // less than either file
      r = Run("(" + std::string(ZEICHNIX_RUN_PATH) + " --max-virtual-ms 0 " + args +
                  " 2>&1 >/dev/null)",
              false);
    }
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out,
              "zeichnix-run: stopped at the bound of 0 ms of virtual time "
              "(--max-virtual-ms)\nzeichnix-run: cannot write " +
                  out + ": File too large\n")
        << args;
    EXPECT_TRUE(Read(out) == before) << args;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>({"err.txt", "old.png", "p.prg"}));
}

// A FIFO never holds a run without bound: one without a writer is read
// until --max-seconds, one without a reader is not written to.
TEST_F(ZeichnixRunTest, FifosAreBoundedAndNeverWaitedForWithoutEnd) {
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Result r = Run("--max-seconds 0.2 " + fifo);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(Err(), "zeichnix-run: stopped at the bound of 0.2 s of real time (--max-seconds)\n");
  EXPECT_NE(r.out.find("\"linesRun\":0}"), std::string::npos) << r.out;

  // A writer that comes: its program runs.
  r = Run("sh -c 'sleep 0.1; printf \"vw 10\\n---\" > " + fifo + "' & " + ZEICHNIX_RUN_PATH + " " +
              fifo,
          false);
  EXPECT_EQ(r.status, 0) << Err();
  EXPECT_NE(r.out.find("\"linesRun\":2}"), std::string::npos) << r.out;

  const std::string program = Write("p.prg", "wb 1");
  for (const std::string option : {"--png ", "--program-out "}) {
    r = Run(option + fifo + " " + program);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(Err(), "zeichnix-run: cannot write " + fifo + ": No such device or address\n");
  }
}

// Standard input that its starter left non-blocking: the lines are waited
// for, not taken as a failure (EAGAIN).
TEST_F(ZeichnixRunTest, NonBlockingStandardInputIsWaitedFor) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::fcntl(in[0], F_SETFL, O_NONBLOCK), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(in[1]);
    ::close(out[0]);
    ::execl(ZEICHNIX_RUN_PATH, ZEICHNIX_RUN_PATH, "--direct", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The lines come only after the child has found its input empty.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::write(in[1], "vw 10\nva 1 7\n", 13), 13);
  ::close(in[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(report.find("\"variables\":{\"1\":7}"), std::string::npos) << report;
  EXPECT_NE(report.find("\"linesRun\":2}"), std::string::npos) << report;
}

// A report that cannot go out is a failure with its reason, as is any file.
TEST_F(ZeichnixRunTest, AnUnwrittenReportOrPictureIsAFailure) {
  const std::string program = Write("p.prg", "wb 1");
  const struct {
    std::string args, err;
  } cases[] = {
      {program + " > /dev/full",
       "zeichnix-run: cannot write standard output: No space left on device\n"},
      {program + " >&-", "zeichnix-run: cannot write standard output: Bad file descriptor\n"},
      {"--version > /dev/full",
       "zeichnix-run: cannot write standard output: No space left on device\n"},
      {"--png /dev/full " + program,
       "zeichnix-run: cannot write /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args).status, 2) << c.args;
    EXPECT_EQ(Err(), c.err) << c.args;
  }
}

TEST_F(ZeichnixRunTest, InputAndOutputFailuresGiveTheirReason) {
  Result r = Run("--direct < " + dir.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Err(), "zeichnix-run: cannot read standard input: Is a directory\n");
  EXPECT_NE(r.out.find("\"linesRun\":0}"), std::string::npos) << r.out;

  r = Run("--program-out " + dir.string() + " " + Write("p.prg", "wb 1"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Err(), "zeichnix-run: cannot write " + dir.string() + ": Is a directory\n");
}

}  // namespace
