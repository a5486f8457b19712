// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The earlier PNG writer, for comparison: every row handed to libpng with
// zlib's run-length deflate, a palette when the drawing has at most 256
// colours (in the order they first appear), else red, green and blue bytes
// after the Sub filter. The writer in src/png must give pictures that decode
// to exactly what this one's do, and the same bytes where it still uses libpng.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/machine/sheet.h"

namespace zx::reference_png {

struct Image {
  const Raster* pixels = nullptr;
  std::vector<png_color> palette;  // empty: RGB
  std::map<std::uint32_t, png_byte> index;
  std::vector<png_byte> row;
};

inline png_color ToPng(std::uint32_t c) {
  return {static_cast<png_byte>(c & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
          static_cast<png_byte>((c >> 16) & 0xFF)};
}

// A pixel at a time, the simplest way: the colours in the order they first
// appear. A pixel of its left neighbour's colour is known already.
inline bool FindPalette(Image& image) {
  bool first = true;
  std::uint32_t last = 0;
  for (const Color c : *image.pixels) {
    const auto colour = static_cast<std::uint32_t>(c) & 0xFFFFFF;
    if (!first && colour == last) continue;
    first = false;
    last = colour;
    if (image.index.count(colour)) continue;
    if (image.palette.size() == 256) return false;
    image.index[colour] = static_cast<png_byte>(image.palette.size());
    image.palette.push_back(ToPng(colour));
  }
  return true;
}

inline void MakeRow(Image& image, int y) {
  const Color* pixels = image.pixels->data() + static_cast<std::size_t>(y) * Sheet::kWidth;
  image.row.clear();
  for (int x = 0; x < Sheet::kWidth; ++x) {
    const auto colour = static_cast<std::uint32_t>(pixels[x]);
    if (!image.palette.empty()) {
      // The left neighbour's index again, or the colour looked up.
      const bool same =
          x > 0 && ((colour ^ static_cast<std::uint32_t>(pixels[x - 1])) & 0xFFFFFF) == 0;
      image.row.push_back(same ? image.row.back() : image.index.at(colour & 0xFFFFFF));
    } else {
      const png_color c = ToPng(colour);
      image.row.insert(image.row.end(), {c.red, c.green, c.blue});
    }
  }
}

inline void Append(png_structp png, png_bytep data, std::size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

inline void Flush(png_structp) {}

inline bool Encode(png_structp png, png_infop info, Image* image, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, Flush);
  const bool paletted = !image->palette.empty();
  png_set_IHDR(png, info, Sheet::kWidth, Sheet::kHeight, 8,
               paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletted)
    png_set_PLTE(png, info, image->palette.data(), static_cast<int>(image->palette.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, paletted ? PNG_FILTER_NONE : PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_mem_level(png, 4);
  png_write_info(png, info);
  for (int y = 0; y < Sheet::kHeight; ++y) {
    MakeRow(*image, y);
    png_write_row(png, image->row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

inline std::string EncodePng(const Raster& pixels) {
  Image image;
  image.pixels = &pixels;
  if (!FindPalette(image)) image.palette.clear();
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  const bool ok = info && Encode(png, info, &image, &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

}  // namespace zx::reference_png
