// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer, read back by independent decoders (Qt's, libpng's, zlib's)
// and compared with the earlier libpng writer.

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <QImage>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "core/machine/sheet.h"
#include "png/png_writer.h"
#include "reference_png_writer.h"

namespace zx {
namespace {

// Three channels of different values, so a swapped or shifted channel shows.
Sheet FewColours() {
  Sheet sheet;
  sheet.SetBrush(0x123456);
  sheet.Fill();
  sheet.SetPen(0x00FF80, 5);
  sheet.MoveTo({-10, 3});
  sheet.LineTo({860, 598});
  sheet.SetPen(0x0102FE, 1);
  sheet.MoveTo({0, 600});
  sheet.LineTo({850, 0});
  return sheet;
}

// n colours in one-pixel lines across the top; the rest of the sheet white.
Sheet Colours(int n) {
  Sheet sheet;
  for (int i = 0; i < n - 1; ++i) {
    sheet.SetPen(i + 1, 1);
    sheet.MoveTo({i % 850, i / 850});
    sheet.LineTo({i % 850 + 1, i / 850});
  }
  return sheet;
}

// Runs of one colour of every length from 1 to 19 in each row, starting at
// a different column in each, so runs end everywhere: mid-row, at the end
// of a row and across rows, at every offset of the writer's run scan.
Sheet RunsOfEveryLength() {
  Sheet sheet;
  for (int y = 0; y < 40; ++y) {
    int x = -y, length = 1;
    for (int i = 0; x < Sheet::kWidth; ++i) {
      sheet.SetPen(i % 3 == 0 ? 0x0000FF : i % 3 == 1 ? 0x00FF00 : 0x808080, 1);
      sheet.MoveTo({x, y});
      sheet.LineTo({x + length, y});
      x += length;
      length = length % 19 + 1;
    }
  }
  return sheet;
}

TEST(PngWriterTest, EveryPixelReadsBackWithItsColour) {
  // Up to 256 colours go into a palette, more are written as RGB.
  const struct {
    const char* name;
    Sheet sheet;
    bool paletted;
  } cases[] = {{"blank", Sheet(), true},
               {"few colours", FewColours(), true},
               {"runs of every length", RunsOfEveryLength(), true},
               {"256 colours", Colours(256), true},
               {"257 colours", Colours(257), false},
               {"many colours", Colours(5000), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = EncodePng(c.sheet);
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
    ASSERT_EQ(image.size(), QSize(Sheet::kWidth, Sheet::kHeight));
    EXPECT_EQ(image.format() == QImage::Format_Indexed8, c.paletted);
    EXPECT_FALSE(image.hasAlphaChannel());
    int mismatches = 0;
    for (int y = 0; y < Sheet::kHeight; ++y) {
      for (int x = 0; x < Sheet::kWidth; ++x) {
        const auto v = static_cast<std::uint32_t>(*c.sheet.PixelAt(x, y));
        const QRgb p = image.pixel(x, y);
        if (qRed(p) != static_cast<int>(v & 0xFF) ||
            qGreen(p) != static_cast<int>((v >> 8) & 0xFF) || qBlue(p) != static_cast<int>(v >> 16))
          ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
    // The same sheet always gives the same bytes.
    EXPECT_EQ(EncodePng(c.sheet), png);
  }
}

// What a PNG file holds, taken apart without libpng: every chunk but the
// image data as it is, and the image data inflated by zlib. None when a CRC
// is wrong or the compressed stream does not end exactly where the data does.
struct PngParts {
  std::vector<std::pair<std::string, std::string>> chunks;  // type, data; IDAT left out
  std::string image_data;                                   // inflated
  friend bool operator==(const PngParts&, const PngParts&) = default;
};

std::optional<PngParts> TakePngApart(const std::string& png) {
  if (png.compare(0, 8, "\x89PNG\r\n\x1A\n", 8) != 0) return std::nullopt;
  auto big_endian = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  PngParts parts;
  std::string compressed;
  for (std::size_t at = 8; at < png.size();) {
    if (png.size() - at < 12) return std::nullopt;
    const std::uint32_t length = big_endian(at);
    if (png.size() - at - 12 < length) return std::nullopt;
    const auto* typed = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    if (crc32(0, typed, length + 4) != big_endian(at + 8 + length)) return std::nullopt;
    const std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
    if (type == "IDAT")
      compressed += data;
    else
      parts.chunks.emplace_back(type, data);
    at += 12 + length;
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  int status = Z_OK;
  char buffer[65536];
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    parts.image_data.append(buffer, sizeof buffer - z.avail_out);
  }
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return parts;
}

// The picture as libpng reads it: the header, the palette, whether there is
// transparency, every row as stored (palette indices, or red, green and
// blue), and libpng's warnings.
struct LibpngPicture {
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour_type = 0, interlace = 0;
  std::vector<png_byte> palette;  // red, green, blue of each entry
  bool transparency = false;
  std::vector<png_byte> rows;
  std::vector<std::string> warnings;
  bool ok = false;
};

struct LibpngSource {
  const std::string* png;
  std::size_t at;
};

void ReadFromLibpngSource(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<LibpngSource*>(png_get_io_ptr(png));
  if (source->png->size() - source->at < length) png_error(png, "read past the end");
  std::memcpy(out, source->png->data() + source->at, length);
  source->at += length;
}

void NoteLibpngWarning(png_structp png, png_const_charp text) {
  static_cast<LibpngPicture*>(png_get_error_ptr(png))->warnings.emplace_back(text);
}

// Kept free of objects with destructors: libpng reports errors by longjmp.
void ReadWithLibpng(png_structp png, png_infop info, LibpngPicture* picture) {
  if (setjmp(png_jmpbuf(png))) return;
  png_read_info(png, info);
  png_get_IHDR(png, info, &picture->width, &picture->height, &picture->depth, &picture->colour_type,
               &picture->interlace, nullptr, nullptr);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) == PNG_INFO_PLTE)
    for (int i = 0; i < entries; ++i)
      picture->palette.insert(picture->palette.end(),
                              {palette[i].red, palette[i].green, palette[i].blue});
  picture->transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  picture->rows.resize(row_bytes * picture->height);
  for (png_uint_32 y = 0; y < picture->height; ++y)
    png_read_row(png, picture->rows.data() + y * row_bytes, nullptr);
  png_read_end(png, nullptr);
  picture->ok = true;
}

LibpngPicture ReadWithLibpng(const std::string& bytes) {
  LibpngPicture picture;
  LibpngSource source{&bytes, 0};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &picture, nullptr, NoteLibpngWarning);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &source, ReadFromLibpngSource);
  ReadWithLibpng(png, info, &picture);
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

// A raster filled by `colour(x, y)`.
Raster PixelsOf(const std::function<Color(int, int)>& colour) {
  Raster pixels(static_cast<std::size_t>(Sheet::kWidth) * Sheet::kHeight, Raster::Memory::kPlain);
  for (int y = 0; y < Sheet::kHeight; ++y)
    for (int x = 0; x < Sheet::kWidth; ++x)
      pixels[static_cast<std::size_t>(y) * Sheet::kWidth + x] = colour(x, y);
  return pixels;
}

// Runs of random colours out of `colours` of them, each run 1 to `longest`
// pixels long, running on across rows; the same `seed` gives the same picture.
Raster RandomRuns(unsigned seed, int colours, int longest) {
  std::mt19937 random(seed);
  std::vector<Color> table(colours);
  for (auto& c : table) c = static_cast<Color>(random() & 0xFFFFFF);
  Raster pixels(static_cast<std::size_t>(Sheet::kWidth) * Sheet::kHeight, Raster::Memory::kPlain);
  for (std::size_t i = 0; i < pixels.size();) {
    const Color c = table[random() % table.size()];
    for (std::size_t n = 1 + random() % longest; n > 0 && i < pixels.size(); --n) pixels[i++] = c;
  }
  return pixels;
}

// Every other pixel white; between them colour k (k = 1, 2, ...) on 1, 1, 2,
// 4, 8, ... pixels in turn. So skewed a count of colours makes the best
// Huffman code of the compressed data deeper than deflate allows.
Raster DoublingColours() {
  std::vector<Color> sequence(1, 0x030507);
  for (std::size_t k = 2, n = 1; sequence.size() < 512 * 1024; ++k, n *= 2)
    sequence.insert(sequence.end(), n, static_cast<Color>(k * 0x030507));
  std::size_t next = 0;
  return PixelsOf(
      [&](int x, int y) { return (x + y * Sheet::kWidth) % 2 ? sequence[next++] : kWhite; });
}

TEST(PngWriterTest, DecodesToWhatTheEarlierWriterGave) {
  // The palette, its order and every index must stay; so must the RGB file
  // of a drawing of more than 256 colours, byte for byte.
  const Color brown = 0x20507F;
  const struct {
    std::string name;
    Raster pixels;
  } cases[] = {
      {"blank", Sheet().Pixels()},
      {"one colour", PixelsOf([&](int, int) { return brown; })},
      {"one other pixel first", PixelsOf([&](int x, int y) { return x + y ? brown : kWhite; })},
      {"one other pixel last",
       PixelsOf([&](int x, int y) { return x + y == 850 + 600 ? kRed : brown; })},
      {"few colours", FewColours().Pixels()},
      {"runs of every length", RunsOfEveryLength().Pixels()},
      // No two neighbours alike: no run longer than a pixel.
      {"alternating pixels", PixelsOf([](int x, int y) { return (x + y) % 2 ? kRed : kWhite; })},
      {"256 colours, every pixel another",
       PixelsOf([](int x, int y) { return (x + 3 * y) % 256 * 0x010101; })},
      {"257 colours, every pixel another",
       PixelsOf([](int x, int y) { return (x + 3 * y) % 257 * 0x0F0F0F; })},
      {"2 colours in long runs", RandomRuns(1, 2, 2000)},
      {"5 colours in short runs", RandomRuns(2, 5, 4)},
      {"40 colours in runs about a row long", RandomRuns(3, 40, 1700)},
      {"256 colours in runs of 1 to 300", RandomRuns(4, 256, 300)},
      {"256 colours of noise", RandomRuns(5, 256, 1)},
      {"colours in doubling amounts", DoublingColours()},
      {"300 colours in runs", RandomRuns(6, 300, 600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = EncodePng(c.pixels);
    const std::string before = reference_png::EncodePng(c.pixels);
    // Both ways of finding runs give the same file.
    EXPECT_TRUE(EncodePng(c.pixels, PngRunScan::kBaseline) == png);
    const auto parts = TakePngApart(png);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts, TakePngApart(before));

    const LibpngPicture picture = ReadWithLibpng(png), earlier = ReadWithLibpng(before);
    ASSERT_TRUE(picture.ok);
    ASSERT_TRUE(earlier.ok);
    EXPECT_EQ(picture.warnings, std::vector<std::string>());
    EXPECT_EQ(picture.width, earlier.width);
    EXPECT_EQ(picture.height, earlier.height);
    EXPECT_EQ(picture.depth, earlier.depth);
    EXPECT_EQ(picture.colour_type, earlier.colour_type);
    EXPECT_EQ(picture.interlace, earlier.interlace);
    EXPECT_EQ(picture.palette, earlier.palette);
    EXPECT_EQ(picture.transparency, earlier.transparency);
    EXPECT_TRUE(picture.rows == earlier.rows);
    if (earlier.colour_type == PNG_COLOR_TYPE_RGB) {
      EXPECT_TRUE(png == before);
    }
  }
}

TEST(PngWriterTest, WritesTheFileOrSaysItCouldNot) {
  namespace fs = std::filesystem;
  const Sheet sheet;
  const fs::path path =
      fs::temp_directory_path() / ("png-writer-" + std::to_string(::getpid()) + ".png");
  ASSERT_EQ(WritePngFile(sheet, path.string()), "");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(path);
  EXPECT_EQ(bytes, EncodePng(sheet));
  EXPECT_EQ(WritePngFile(sheet, (path / "no-such-folder" / "x.png").string()),
            "No such file or directory");
}

}  // namespace
}  // namespace zx
