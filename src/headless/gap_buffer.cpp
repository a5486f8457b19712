// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/gap_buffer.h"

#include <algorithm>
#include <cstring>

namespace zx {

void GapBuffer::Assign(std::string&& text) {
  bytes_ = std::move(text);
  gap_start_ = gap_end_ = bytes_.size();
  // Room to grow in place: a program written back indented grows by a
  // quarter or more, and growing by a copy would hold the text twice.
  // Memory reserved and not yet written takes no room.
  if (bytes_.capacity() < bytes_.size() + bytes_.size() / 2)
    bytes_.reserve(std::max<std::size_t>(2 * bytes_.size(), 4096));
}

std::string_view GapBuffer::Joined(std::size_t position, std::size_t length,
                                   std::string& scratch) const {
  scratch.assign(bytes_, position, gap_start_ - position);
  scratch.append(bytes_, gap_end_, position + length - gap_start_);
  return scratch;
}

void GapBuffer::MoveGap(std::size_t position) {
  if (position < gap_start_) {
    const std::size_t moved = gap_start_ - position;
    std::memmove(&bytes_[gap_end_ - moved], &bytes_[position], moved);
    gap_start_ = position;
    gap_end_ -= moved;
  } else if (position > gap_start_) {
    const std::size_t moved = position - gap_start_;
    std::memmove(&bytes_[gap_start_], &bytes_[gap_end_], moved);
    gap_start_ = position;
    gap_end_ += moved;
  }
}

void GapBuffer::Widen(std::size_t needed) {
  if (GapLength() >= needed) return;
  // A gap of a sixty-fourth of the text keeps the moves of the text after
  // it rare and the memory small.
  const std::size_t gap = std::max({needed, Size() / 64, std::size_t{4096}});
  const std::size_t after = bytes_.size() - gap_end_;
  if (Size() + gap <= bytes_.capacity()) {
    bytes_.resize(Size() + gap);
    std::memmove(&bytes_[bytes_.size() - after], &bytes_[gap_end_], after);
  } else {
    std::string wider;
    wider.reserve(2 * (Size() + gap));
    wider.append(bytes_, 0, gap_start_);
    wider.append(gap, '\0');
    wider.append(bytes_, gap_end_);
    bytes_.swap(wider);
  }
  gap_end_ = gap_start_ + gap;
}

void GapBuffer::Replace(std::size_t position, std::size_t length, std::string_view text) {
  if (text.size() == length) {
    // Same length: written in place, wherever the gap stands.
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t at = position + i;
      bytes_[at < gap_start_ ? at : at + GapLength()] = text[i];
    }
    return;
  }
  MoveGap(position + length);
  gap_start_ = position;  // the replaced characters join the gap
  Widen(text.size());
  std::memcpy(&bytes_[gap_start_], text.data(), text.size());
  gap_start_ += text.size();
}

const std::string& GapBuffer::Whole() {
  MoveGap(Size());
  bytes_.resize(gap_start_);
  gap_end_ = gap_start_;
  return bytes_;
}

}  // namespace zx
