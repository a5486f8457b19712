// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file either program reads or writes passes through here: reads are
// bounded in size and never wait without bound, writes replace a file only
// once all its bytes are safely on disk. Failures come back as the system's
// reason (or the bound that was reached), for a message that names the file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zx {

// The largest program file, in both programs: far beyond anything written by
// hand, and still read and held at once.
inline constexpr std::size_t kMaxProgramBytes = std::size_t{64} << 20;
// The largest settings file: it holds a few keys.
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{64} << 10;

struct ReadBound {
  std::size_t max_bytes = kMaxProgramBytes;
  // What the file is, for the message of a file beyond the bound:
  // "a program file", "a settings file".
  const char* kind = "a program file";
  // Only regular files; anything else is refused with a reason.
  bool regular_only = false;
  // For files that are not regular (pipes, FIFOs, devices): how many
  // milliseconds the next wait for bytes may last, -1 for no end, 0 when
  // the waiting is over. Called before each wait. Unset: no waiting at all.
  std::function<int()> wait_ms;
};

// Missing: nothing at the path, which a search for optional files passes over.
enum class ReadStatus { Read, Missing, Failed, TooLarge, TimedOut };

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;  // the whole file when Read
  std::string why;    // the reason otherwise
  explicit operator bool() const { return status == ReadStatus::Read; }
};

// Reads a whole file without ever blocking in open(): a FIFO without a
// writer reads as empty, one whose writer is slow is waited for as long as
// `bound.wait_ms` allows.
ReadResult ReadFile(const std::string& path, const ReadBound& bound);

// "more than 67108864 bytes (64 MiB), the most a program file may hold"
std::string TooLargeText(const ReadBound& bound);

// Writes `bytes` as the whole file at `path`; returns why it could not, or
// an empty text. A regular file (or a new one) is written to a temporary
// file beside it, synced and renamed over it, so the old file survives any
// failure; it keeps the old file's permissions, and a symbolic link keeps
// pointing at the file it named, which is what gets replaced. A read-only
// file is not replaced. Anything else (a pipe, a FIFO, a device, /dev/stdout)
// is written straight, opened without blocking, so a FIFO without a reader
// is an error rather than a wait.
std::string WriteFile(const std::string& path, std::string_view bytes);

// Writes all of `bytes` to an open descriptor (standard output); returns
// why it could not, or an empty text.
std::string WriteAllTo(int fd, std::string_view bytes);

}  // namespace zx
