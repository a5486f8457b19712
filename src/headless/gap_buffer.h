// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text with a gap at the place of the last edit, so that a run of edits
// moving through the text, as the program clock's rewriting of line after
// line does, costs the length of the edits and not the length of the text.

#include <cstddef>
#include <string>
#include <string_view>

namespace zx {

class GapBuffer {
 public:
  // Takes the bytes over without copying them.
  void Assign(std::string&& text);
  std::size_t Size() const { return bytes_.size() - GapLength(); }
  // The characters [position, position + length), in the buffer itself when
  // they lie on one side of the gap, else copied into `scratch`.
  std::string_view View(std::size_t position, std::size_t length, std::string& scratch) const {
    if (position + length <= gap_start_) return {bytes_.data() + position, length};
    if (position >= gap_start_) return {bytes_.data() + position + GapLength(), length};
    return Joined(position, length, scratch);
  }
  char At(std::size_t position) const {
    return bytes_[position < gap_start_ ? position : position + GapLength()];
  }
  // Replaces the characters [position, position + length) by `text`.
  void Replace(std::size_t position, std::size_t length, std::string_view text);
  // The whole text in one piece (the gap moves to the end and is dropped).
  const std::string& Whole();

 private:
  std::size_t GapLength() const { return gap_end_ - gap_start_; }
  std::string_view Joined(std::size_t position, std::size_t length, std::string& scratch) const;
  void MoveGap(std::size_t position);
  void Widen(std::size_t needed);

  std::string bytes_;  // the text with the gap [gap_start_, gap_end_) inside
  std::size_t gap_start_ = 0;
  std::size_t gap_end_ = 0;
};

}  // namespace zx
