#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zx {

namespace {

void Append(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp
// back into it.
bool Encode(png_structp png, png_infop info, png_bytepp rows, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, Flush);
  png_set_IHDR(png, info, Sheet::kWidth, Sheet::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Drawings are large areas of one colour: the Sub filter turns them into
  // runs of zeros, which run-length deflate packs about ten times faster than
  // zlib's defaults, for files at most twice their size (tens of kilobytes).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string EncodePng(const Sheet& sheet) {
  static_assert(sizeof(Color) == 4);
  // A colour value red + 256 * green + 65536 * blue becomes the bytes red, green, blue.
  constexpr std::size_t kRowBytes = Sheet::kWidth * 3;
  std::vector<png_byte> bytes(kRowBytes * Sheet::kHeight);
  const std::vector<Color>& pixels = sheet.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto c = static_cast<std::uint32_t>(pixels[i]);
    bytes[3 * i] = static_cast<png_byte>(c & 0xFF);
    bytes[3 * i + 1] = static_cast<png_byte>((c >> 8) & 0xFF);
    bytes[3 * i + 2] = static_cast<png_byte>((c >> 16) & 0xFF);
  }
  std::vector<png_bytep> rows(Sheet::kHeight);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * kRowBytes;

  std::string out;
  out.reserve(64 * 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  const bool ok = info && Encode(png, info, rows.data(), &out);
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
