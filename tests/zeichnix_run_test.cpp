// zeichnix-run end to end: its report, its files and its exit statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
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
      "7\",\"indicators\":\"NRP\",\"errors\":[6],\"messages\":[],\"variables\":{\"7\":-6},"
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
}

}  // namespace
