// The PNG writer, read back by an independent decoder (Qt's).

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "machine/sheet.h"
#include "png_writer.h"

namespace zx {
namespace {

TEST(PngWriterTest, EveryPixelReadsBackWithItsColour) {
  Sheet sheet;
  // Three channels of different values, so a swapped or shifted channel shows.
  sheet.SetBrush(0x123456);
  sheet.Fill();
  sheet.SetPen(0x00FF80, 5);
  sheet.MoveTo({-10, 3});
  sheet.LineTo({860, 598});
  sheet.SetPen(0x0102FE, 1);
  sheet.MoveTo({0, 600});
  sheet.LineTo({850, 0});

  const std::string png = EncodePng(sheet);
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                 static_cast<int>(png.size()), "PNG"));
  ASSERT_EQ(image.size(), QSize(Sheet::kWidth, Sheet::kHeight));
  EXPECT_FALSE(image.hasAlphaChannel());
  int mismatches = 0;
  for (int y = 0; y < Sheet::kHeight; ++y) {
    for (int x = 0; x < Sheet::kWidth; ++x) {
      const auto c = static_cast<std::uint32_t>(*sheet.PixelAt(x, y));
      const QRgb p = image.pixel(x, y);
      if (qRed(p) != static_cast<int>(c & 0xFF) || qGreen(p) != static_cast<int>((c >> 8) & 0xFF) ||
          qBlue(p) != static_cast<int>(c >> 16))
        ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The same sheet always gives the same bytes.
  EXPECT_EQ(EncodePng(sheet), png);
}

TEST(PngWriterTest, WritesTheFileOrSaysItCouldNot) {
  namespace fs = std::filesystem;
  const Sheet sheet;
  const fs::path path =
      fs::temp_directory_path() / ("png-writer-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(WritePngFile(sheet, path.string()));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(path);
  EXPECT_EQ(bytes, EncodePng(sheet));
  EXPECT_FALSE(WritePngFile(sheet, (path / "no-such-folder" / "x.png").string()));
}

}  // namespace
}  // namespace zx
