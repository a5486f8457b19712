#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zx {

namespace {

// The sheet's pixels as PNG rows: one palette index a pixel when the drawing
// has at most 256 colours, as most have, else red, green and blue bytes.
struct Image {
  std::vector<png_color> palette;  // empty: RGB
  std::vector<png_byte> bytes;
  std::vector<png_bytep> rows;
};

png_color ToPng(std::uint32_t c) {
  return {static_cast<png_byte>(c & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
          static_cast<png_byte>((c >> 16) & 0xFF)};
}

// Indices in the order the colours first appear, so a drawing always gives
// the same file. False when there are more than 256 colours.
bool ToPaletteIndices(const std::vector<Color>& pixels, Image& image) {
  // Open addressing over the 24-bit colour; runs of one colour skip the lookup.
  constexpr std::size_t kSlots = 1024;
  std::array<std::uint32_t, kSlots> keys;
  std::array<png_byte, kSlots> values{};
  keys.fill(0xFFFFFFFF);  // no colour has the top byte set
  image.bytes.resize(pixels.size());
  std::uint32_t last = 0xFFFFFFFF;
  png_byte last_index = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t c = static_cast<std::uint32_t>(pixels[i]) & 0xFFFFFF;
    if (c != last) {
      std::size_t slot = (c * 2654435761u) >> 22;  // top 10 bits
      while (keys[slot] != c && keys[slot] != 0xFFFFFFFF) slot = (slot + 1) % kSlots;
      if (keys[slot] != c) {
        if (image.palette.size() == 256) return false;
        keys[slot] = c;
        values[slot] = static_cast<png_byte>(image.palette.size());
        image.palette.push_back(ToPng(c));
      }
      last = c;
      last_index = values[slot];
    }
    image.bytes[i] = last_index;
  }
  return true;
}

void ToRgb(const std::vector<Color>& pixels, Image& image) {
  image.palette.clear();
  image.bytes.resize(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const png_color c = ToPng(static_cast<std::uint32_t>(pixels[i]));
    image.bytes[3 * i] = c.red;
    image.bytes[3 * i + 1] = c.green;
    image.bytes[3 * i + 2] = c.blue;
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
  png_write_info(png, info);
  png_write_image(png, image->rows.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string EncodePng(const Sheet& sheet) {
  Image image;
  if (!ToPaletteIndices(sheet.Pixels(), image)) ToRgb(sheet.Pixels(), image);
  const std::size_t row_bytes = image.bytes.size() / Sheet::kHeight;
  image.rows.resize(Sheet::kHeight);
  for (std::size_t y = 0; y < image.rows.size(); ++y)
    image.rows[y] = image.bytes.data() + y * row_bytes;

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

bool WritePngFile(const Sheet& sheet, const std::string& path) {
  const std::string png = EncodePng(sheet);
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace zx
