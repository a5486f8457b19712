// SPDX-License-Identifier: GPL-3.0-or-later
// The one file writer and the one bounded reader: what survives a failed
// write, what is kept of the old file, and what neither ever waits for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "file_size_limit.h"
#include "formats/files.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<none>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using zx_test::FileSizeLimit;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zeichnix-files-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The names in the folder: a failed write leaves no temporary file behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(FilesTest, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
  const fs::path file = dir / "old.prg";
  Put(file, "we\r\nvw 10");
  // Smaller and larger than a write buffer, and one that fills the limit exactly.
  for (const std::size_t size : {std::size_t{5000}, std::size_t{200000}}) {
    std::string why;
    {
      const FileSizeLimit limit(4096);
      why = WriteFile(file.string(), std::string(size, 'x'));
    }
    EXPECT_EQ(why, "File too large") << size;
    EXPECT_EQ(Bytes(file), "we\r\nvw 10") << size;
    EXPECT_EQ(Names(), std::vector<std::string>({"old.prg"})) << size;
  }
  EXPECT_EQ(WriteFile(file.string(), "vw 20"), "");
  EXPECT_EQ(Bytes(file), "vw 20");
}

// A full filesystem: a tmpfs of 64 KiB, mounted in a mount namespace of a
// child process of its own.
TEST_F(FilesTest, AFullDiskLeavesTheOldFileAsItWas) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0) {
      // Not root: a user namespace of our own may still mount.
      const uid_t uid = ::getuid();
      const gid_t gid = ::getgid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(77);
    const fs::path file = dir / "old.png";
    const std::string old(40000, 'o');
    Put(file, old);
    if (Bytes(file) != old) ::_exit(78);
    // Room for neither a second copy nor the new bytes beside the old.
    const std::string why = WriteFile(file.string(), std::string(30000, 'n'));
    const bool kept = Bytes(file) == old && Names() == std::vector<std::string>({"old.png"});
    ::_exit(why == "No space left on device" && kept ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the old file was lost or the failure not reported";
}

TEST_F(FilesTest, TheOldFilesPermissionsAndLinksAreKept) {
  const fs::path file = dir / "kept.prg";
  Put(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  EXPECT_EQ(WriteFile(file.string(), "new"), "");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A chain of links, one relative: the file at its end is replaced and the
  // links stay links.
  fs::create_directories(dir / "sub");
  Put(dir / "sub" / "target.prg", "old");
  fs::create_symlink("sub/target.prg", dir / "first.prg");
  fs::create_symlink(dir / "first.prg", dir / "second.prg");
  EXPECT_EQ(WriteFile((dir / "second.prg").string(), "through links"), "");
  EXPECT_TRUE(fs::is_symlink(dir / "first.prg"));
  EXPECT_TRUE(fs::is_symlink(dir / "second.prg"));
  EXPECT_EQ(Bytes(dir / "sub" / "target.prg"), "through links");
  // A link to a file not yet there makes it.
  fs::create_symlink("sub/new.prg", dir / "dangling.prg");
  EXPECT_EQ(WriteFile((dir / "dangling.prg").string(), "made"), "");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.prg"));
  EXPECT_EQ(Bytes(dir / "sub" / "new.prg"), "made");

  // A name as long as the system allows still has room beside it.
  const fs::path longest = dir / std::string(255, 'n');
  EXPECT_EQ(WriteFile(longest.string(), "long"), "");
  EXPECT_EQ(Bytes(longest), "long");

  // A new file gets the modes the umask leaves.
  const mode_t old_mask = ::umask(027);
  EXPECT_EQ(WriteFile((dir / "fresh.prg").string(), "x"), "");
  ::umask(old_mask);
  ASSERT_EQ(::stat((dir / "fresh.prg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FilesTest, WhatCannotBeWrittenSaysWhy) {
  fs::create_directories(dir / "folder");
  const struct {
    std::string path, why;
  } cases[] = {
      {(dir / "folder").string(), "Is a directory"},
      {(dir / "missing" / "x.png").string(), "No such file or directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteFile(c.path, "bytes"), c.why) << c.path;
  if (::geteuid() != 0) {
    Put(dir / "fixed.prg", "old");
    ::chmod((dir / "fixed.prg").c_str(), 0400);
    EXPECT_EQ(WriteFile((dir / "fixed.prg").string(), "new"), "Permission denied");
    EXPECT_EQ(Bytes(dir / "fixed.prg"), "old");
  }
}

// A FIFO is written straight: with no reader it fails at once, with one the
// reader gets the bytes. Writing a device does not replace it.
TEST_F(FilesTest, FifosAndDevicesAreWrittenStraight) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(WriteFile(fifo.string(), "x"), "No such device or address");

  std::string got;
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string bytes(300000, 'b');  // more than a pipe holds
  std::thread read_all([&] {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 && got.size() == bytes.size()) break;
      if (n <= 0) std::this_thread::yield();
    }
  });
  EXPECT_EQ(WriteFile(fifo.string(), bytes), "");
  read_all.join();
  ::close(reader);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(fs::is_fifo(fifo));

  EXPECT_EQ(WriteFile("/dev/null", "gone"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace zx

namespace zx {
namespace {

// Reads never wait without bound and never hold more than the bound.
TEST_F(FilesTest, ReadsAreBoundedInSizeAndTime) {
  ReadBound settings;
  settings.max_bytes = kMaxSettingsBytes;
  settings.kind = "a settings file";
  const struct {
    std::string path;
    ReadBound bound;
    ReadStatus status;
    std::string why;
  } cases[] = {
      {"/dev/zero",
       {},
       ReadStatus::TooLarge,
       "more than 67108864 bytes (64 MiB), the most a program file may hold"},
      {"/dev/zero", settings, ReadStatus::TooLarge,
       "more than 65536 bytes (64 KiB), the most a settings file may hold"},
      {"/dev/null", {}, ReadStatus::Read, ""},
      {dir.string(), {}, ReadStatus::Failed, "Is a directory"},
      {(dir / "missing").string(), {}, ReadStatus::Missing, "No such file or directory"},
  };
  for (const auto& c : cases) {
    const ReadResult read = ReadFile(c.path, c.bound);
    EXPECT_EQ(read.status, c.status) << c.path;
    EXPECT_EQ(read.why, c.why) << c.path;
    EXPECT_TRUE(read.bytes.empty()) << c.path;
  }
  ReadBound regular;
  regular.regular_only = true;
  EXPECT_EQ(ReadFile("/dev/zero", regular).why, "not a regular file");

  // A regular file of exactly the bound is read, one byte more is not.
  settings.max_bytes = 10;
  Put(dir / "ten", "0123456789");
  Put(dir / "eleven", "0123456789A");
  EXPECT_EQ(ReadFile((dir / "ten").string(), settings).bytes, "0123456789");
  EXPECT_EQ(ReadFile((dir / "eleven").string(), settings).status, ReadStatus::TooLarge);
}

TEST_F(FilesTest, AFifoIsWaitedForOnlyAsLongAsTheBoundAllows) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No writer: no waiting allowed, or the wait runs out.
  int waits = 0;
  ReadBound bound;
  bound.wait_ms = [&waits] { return waits++ < 3 ? 1 : 0; };
  for (const ReadBound& b : {ReadBound{}, bound}) {
    const ReadResult read = ReadFile(fifo.string(), b);
    EXPECT_EQ(read.status, ReadStatus::TimedOut);
    EXPECT_EQ(read.why, "its data did not end in time");
  }
  EXPECT_EQ(waits, 4);

  // A writer that comes late and writes in pieces: all of it, up to its end.
  bound.wait_ms = [] { return -1; };
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      [[maybe_unused]] const ssize_t n = ::write(fd, "vw 10\n", 6);
    }
    ::close(fd);
  });
  const ReadResult read = ReadFile(fifo.string(), bound);
  writer.join();
  EXPECT_EQ(read.status, ReadStatus::Read);
  EXPECT_EQ(read.bytes, "vw 10\nvw 10\nvw 10\n");
}

}  // namespace
}  // namespace zx
