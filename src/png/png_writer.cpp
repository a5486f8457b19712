// SPDX-License-Identifier: GPL-3.0-or-later
#include "png/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/files.h"

namespace zx {

namespace {

png_color ToPng(std::uint32_t c) {
  return {static_cast<png_byte>(c & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
          static_cast<png_byte>((c >> 16) & 0xFF)};
}

// The palette of the drawing: its colours in the order they first appear, so
// a drawing always gives the same file. False when there are more than 256.
// Open addressing over the 24-bit colour; runs of one colour skip the lookup.
class Palette {
 public:
  Palette() { keys_.fill(kFree); }
  // The index of `c`, added when new; -1 when the palette is full.
  int IndexOf(std::uint32_t c, std::vector<png_color>& colours) {
    if (c == last_) return last_index_;
    std::size_t slot = (c * 2654435761u) >> 22;  // top 10 bits
    while (keys_[slot] != c && keys_[slot] != kFree) slot = (slot + 1) % kSlots;
    if (keys_[slot] != c) {
      if (colours.size() == 256) return -1;
      keys_[slot] = c;
      values_[slot] = static_cast<png_byte>(colours.size());
      colours.push_back(ToPng(c));
    }
    last_ = c;
    last_index_ = values_[slot];
    return last_index_;
  }

 private:
  static constexpr std::size_t kSlots = 1024;
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;  // no colour has the top byte set
  std::array<std::uint32_t, kSlots> keys_;
  std::array<png_byte, kSlots> values_{};
  std::uint32_t last_ = kFree;
  int last_index_ = 0;
};

// The end of the run of one colour that starts at p[from]: the first index up
// to `to` that holds another value. Drawings are mostly long runs, so eight
// pixels are compared at a time.
std::size_t RunEnd(const Color* p, std::size_t from, std::size_t to) {
  const Color c = p[from];
  std::size_t i = from + 1;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(c);
  while (i + 8 <= to) {
    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), v);
    const __m128i b =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4)), v);
    if (_mm_movemask_epi8(_mm_and_si128(a, b)) != 0xFFFF) break;
    i += 8;
  }
#endif
  while (i < to && p[i] == c) ++i;
  return i;
}

// The sheet's pixels as PNG rows: one palette index a pixel when the drawing
// has at most 256 colours, as most have, else red, green and blue bytes.
struct Image {
  const Raster* pixels = nullptr;
  std::vector<png_color> palette;  // empty: RGB
  Palette map;                     // colour -> index, filled by FindPalette
  std::vector<png_byte> row;       // the row being written
};

// One lookup a run of one colour, not one a pixel.
bool FindPalette(Image& image) {
  const Color* pixels = image.pixels->data();
  const std::size_t n = image.pixels->size();
  for (std::size_t i = 0; i < n; i = RunEnd(pixels, i, n))
    if (image.map.IndexOf(static_cast<std::uint32_t>(pixels[i]) & 0xFFFFFF, image.palette) < 0)
      return false;
  return true;
}

// Row y of the image in PNG's form: palette indices, or red, green and blue.
void MakeRow(Image& image, int y) {
  const Color* pixels = image.pixels->data() + static_cast<std::size_t>(y) * Sheet::kWidth;
  if (!image.palette.empty()) {
    image.row.resize(Sheet::kWidth);
    constexpr std::size_t kWidth = Sheet::kWidth;
    for (std::size_t x = 0, end; x < kWidth; x = end) {
      end = RunEnd(pixels, x, kWidth);
      const int index =
          image.map.IndexOf(static_cast<std::uint32_t>(pixels[x]) & 0xFFFFFF, image.palette);
      std::memset(image.row.data() + x, index, end - x);
    }
    return;
  }
  image.row.resize(3 * Sheet::kWidth);
  for (int x = 0; x < Sheet::kWidth; ++x) {
    const png_color c = ToPng(static_cast<std::uint32_t>(pixels[x]));
    image.row[3 * static_cast<std::size_t>(x)] = c.red;
    image.row[3 * static_cast<std::size_t>(x) + 1] = c.green;
    image.row[3 * static_cast<std::size_t>(x) + 2] = c.blue;
  }
}

void Append(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp
// back into it.
bool Encode(png_structp png, png_infop info, Image* image, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, Flush);
  const bool paletted = !image->palette.empty();
  png_set_IHDR(png, info, Sheet::kWidth, Sheet::kHeight, 8,
               paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletted)
    png_set_PLTE(png, info, image->palette.data(), static_cast<int>(image->palette.size()));
  // Drawings are large areas of one colour. Palette indices come in runs as
  // they are; RGB bytes after the Sub filter. Run-length deflate packs such
  // runs many times faster than zlib's defaults, for files about twice their
  // size (tens of kilobytes).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, paletted ? PNG_FILTER_NONE : PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  // Little memory: the hash chains go unused with run-length deflate.
  png_set_compression_mem_level(png, 4);
  png_write_info(png, info);
  // A row at a time, so no second picture of the sheet is ever made.
  for (int y = 0; y < Sheet::kHeight; ++y) {
    MakeRow(*image, y);
    png_write_row(png, image->row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string EncodePng(const Sheet& sheet) {
  Image image;
  image.pixels = &sheet.Pixels();
  if (!FindPalette(image)) image.palette.clear();

  std::string out;
  out.reserve(64 * 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  const bool ok = info && Encode(png, info, &image, &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

std::string WritePngFile(const Sheet& sheet, const std::string& path) {
  const std::string png = EncodePng(sheet);
  if (png.empty()) return "the picture could not be encoded";
  return WriteFile(path, png);
}

}  // namespace zx
