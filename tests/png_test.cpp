// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer, read back by an independent decoder (Qt's).

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/machine/sheet.h"
#include "png/png_writer.h"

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
