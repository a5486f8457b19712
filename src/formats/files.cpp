// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace zx {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, for the error that a close may report.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string SizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (std::size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Writes all of `bytes`; returns the errno of the failure, or 0.
int WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A pipe that is full for now: wait for its reader.
      pollfd wait{fd, POLLOUT, 0};
      if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return errno;
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at, whether or not it exists, as
// the window's program save has always replaced it. A loop of links is left
// for open() to report.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    std::array<char, 4096> target;
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) == target.size()) return path;
    std::string next(target.data(), static_cast<std::size_t>(n));
    if (!next.starts_with('/')) next = Folder(path) + "/" + next;
    path = std::move(next);
  }
  return path;
}

// The system's own files (/dev/stdout, /proc/self/fd/1) are the streams
// they name, written in place even when one is a regular file.
bool IsSystemStream(const std::string& path) {
  return path.starts_with("/dev/") || path.starts_with("/proc/");
}

std::string WriteStraight(const std::string& path, std::string_view bytes) {
  // Without blocking: a FIFO without a reader fails at once (ENXIO).
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return Reason(errno);
  if (const int error = WriteAll(fd.get(), bytes)) return Reason(error);
  if (fd.Close() != 0) return Reason(errno);
  return {};
}

// A new file beside `target` that no one else has, made with the modes a new
// file gets under the umask.
int CreateTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  std::mt19937 random(seed() ^ static_cast<unsigned>(::getpid()));
  const std::string folder = Folder(target);
  // Shortened, so that a name near the system's limit still has room for
  // the temporary one.
  const std::string base = target.substr(target.rfind('/') + 1).substr(0, 160);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "/." + base + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(random() % 1000000) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string WriteReplacing(const std::string& target, std::string_view bytes,
                           const struct stat* old) {
  // As an editor's save: a file the user may not write is not replaced,
  // even where the folder would allow it.
  if (old && ::access(target.c_str(), W_OK) != 0) return Reason(errno);
  std::string temporary;
  Descriptor fd(CreateTemporary(target, temporary));
  if (fd.get() < 0) return Reason(errno);
  int error = 0;
  if (old) {
    // The old file's permissions, and its group and owner where we may.
    if (::fchmod(fd.get(), old->st_mode & 07777) != 0) error = errno;
    if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd.get(), static_cast<uid_t>(-1), old->st_gid);
    }
  }
  if (!error) error = WriteAll(fd.get(), bytes);
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (fd.Close() != 0 && !error) error = errno;
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    return Reason(error);
  }
  // The rename itself on disk; a folder that cannot be synced is no failure
  // of the file.
  Descriptor folder(::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return {};
}

}  // namespace

std::string TooLargeText(const ReadBound& bound) {
  return "more than " + std::to_string(bound.max_bytes) + " bytes (" + SizeText(bound.max_bytes) +
         "), the most " + bound.kind + " may hold";
}

ReadResult ReadFile(const std::string& path, const ReadBound& bound) {
  ReadResult result;
  // O_NONBLOCK: open() of a FIFO without a writer would wait for one.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    if (errno == ENOENT) result.status = ReadStatus::Missing;
    result.why = Reason(errno);
    return result;
  }
  const bool regular = S_ISREG(info.st_mode);
  if (!regular && bound.regular_only) {
    result.why = S_ISDIR(info.st_mode) ? Reason(EISDIR) : "not a regular file";
    return result;
  }
  if (regular && static_cast<std::uintmax_t>(info.st_size) > bound.max_bytes) {
    result.status = ReadStatus::TooLarge;
    result.why = TooLargeText(bound);
    return result;
  }
  std::string& bytes = result.bytes;
  if (regular) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::array<char, 65536> buffer;
  for (;;) {
    // One byte beyond the bound tells a file of exactly the bound from a larger one.
    const std::size_t room = std::min(buffer.size(), bound.max_bytes + 1 - bytes.size());
    const ssize_t n = ::read(fd.get(), buffer.data(), room);
    if (n < 0 && errno == EINTR) continue;
    // Nothing yet from a pipe, or a FIFO whose writer has not come yet (it
    // reads as ended until one has come and gone): wait, within the bound.
    const bool wait_for_more = (n < 0 && errno == EAGAIN) || (n == 0 && S_ISFIFO(info.st_mode));
    if (wait_for_more) {
      const int wait = bound.wait_ms ? bound.wait_ms() : 0;
      if (wait == 0) {
        result.status = ReadStatus::TimedOut;
        result.why = "its data did not end in time";
        return result;
      }
      pollfd ready{fd.get(), POLLIN, 0};
      const int got = ::poll(&ready, 1, wait);
      if (got < 0 && errno != EINTR) {
        result.why = Reason(errno);
        return result;
      }
      // The writer has come and gone: the end.
      if (got > 0 && (ready.revents & POLLIN) == 0) break;
      continue;
    }
    if (n < 0) {
      result.why = Reason(errno);
      return result;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > bound.max_bytes) {
      result.status = ReadStatus::TooLarge;
      result.why = TooLargeText(bound);
      bytes.clear();
      return result;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  result.status = ReadStatus::Read;
  return result;
}

std::string WriteAllTo(int fd, std::string_view bytes) {
  const int error = WriteAll(fd, bytes);
  return error ? Reason(error) : std::string();
}

std::string WriteFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return Reason(ENOENT);
  if (IsSystemStream(path)) return WriteStraight(path, bytes);
  const std::string target = FollowLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return Reason(errno);
    return WriteReplacing(target, bytes, nullptr);
  }
  if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
  if (!S_ISREG(info.st_mode)) return WriteStraight(target, bytes);
  return WriteReplacing(target, bytes, &info);
}

}  // namespace zx
