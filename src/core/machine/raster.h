// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block of memory that holds the sheet's colour values.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zx {

// red + 256 * green + 65536 * blue
using Color = std::int32_t;

// The sheet's colour values in one block of memory. On Linux the block is a
// 2 MiB-aligned mapping advised to be a transparent huge page: the whole sheet
// then costs one page fault instead of some 500. Where the mapping fails or is
// not wanted, plain heap memory holds the same values.
class Raster {
 public:
  enum class Memory { kHugePage, kPlain };
  using value_type = Color;
  using const_iterator = const Color*;
  using iterator = const Color*;

  Raster(std::size_t size, Memory memory);
  Raster(const Raster& other);
  Raster& operator=(const Raster& other);
  ~Raster();

  Color* data() { return data_; }
  const Color* data() const { return data_; }
  std::size_t size() const { return size_; }
  const Color* begin() const { return data_; }
  const Color* end() const { return data_ + size_; }
  Color& operator[](std::size_t i) { return data_[i]; }
  const Color& operator[](std::size_t i) const { return data_[i]; }
  // True when the block is the advised mapping, not plain memory.
  bool Mapped() const { return mapped_ != nullptr; }

  operator std::vector<Color>() const { return {begin(), end()}; }
  friend bool operator==(const Raster& a, const Raster& b);
  friend bool operator==(const Raster& a, const std::vector<Color>& b);

 private:
  void Allocate(Memory memory);
  void Release();

  std::size_t size_ = 0;
  Color* data_ = nullptr;
  void* mapped_ = nullptr;  // the mapping's start, or none for heap memory
  std::size_t mapped_bytes_ = 0;
};

}  // namespace zx
