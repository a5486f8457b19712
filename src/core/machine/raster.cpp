// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/machine/raster.h"

#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zx {

Raster::Raster(std::size_t size, Memory memory) : size_(size) {
  Allocate(memory);
  // A fresh mapping is zero already; heap memory is cleared to match.
  if (!mapped_) std::memset(data_, 0, size_ * sizeof(Color));
}

Raster::Raster(const Raster& other) : size_(other.size_) {
  Allocate(other.Mapped() ? Memory::kHugePage : Memory::kPlain);
  std::memcpy(data_, other.data_, size_ * sizeof(Color));
}

Raster& Raster::operator=(const Raster& other) {
  if (this == &other) return *this;
  if (size_ != other.size_) {
    Release();
    size_ = other.size_;
    Allocate(other.Mapped() ? Memory::kHugePage : Memory::kPlain);
  }
  std::memcpy(data_, other.data_, size_ * sizeof(Color));
  return *this;
}

Raster::~Raster() {
  Release();
}

void Raster::Allocate(Memory memory) {
  const std::size_t bytes = size_ * sizeof(Color);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (memory == Memory::kHugePage) {
    // Twice the huge page size, so a 2 MiB-aligned start lies inside; the
    // unaligned head and the unused tail go back at once.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    const std::size_t reserve = rounded + kHuge;
    void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      const auto start = reinterpret_cast<std::uintptr_t>(p);
      const std::uintptr_t aligned = (start + kHuge - 1) & ~(std::uintptr_t{kHuge} - 1);
      if (aligned > start) munmap(p, aligned - start);
      const std::size_t tail = start + reserve - (aligned + rounded);
      if (tail > 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
      mapped_ = reinterpret_cast<void*>(aligned);
      mapped_bytes_ = rounded;
      // Only advice: without a huge page the kernel maps small pages, as for the heap.
      madvise(mapped_, mapped_bytes_, MADV_HUGEPAGE);
      data_ = static_cast<Color*>(mapped_);
      return;
    }
  }
#else
  (void)memory;
#endif
  data_ = new Color[size_];
}

void Raster::Release() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (mapped_) {
    munmap(mapped_, mapped_bytes_);
    mapped_ = nullptr;
    data_ = nullptr;
    return;
  }
#endif
  delete[] data_;
  data_ = nullptr;
}

bool operator==(const Raster& a, const Raster& b) {
  return a.size_ == b.size_ && std::memcmp(a.data_, b.data_, a.size_ * sizeof(Color)) == 0;
}

bool operator==(const Raster& a, const std::vector<Color>& b) {
  return a.size_ == b.size() && std::memcmp(a.data_, b.data(), a.size_ * sizeof(Color)) == 0;
}

}  // namespace zx
