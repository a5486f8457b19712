// SPDX-License-Identifier: GPL-3.0-or-later
// The LED character set and its drawing.

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <map>
#include <set>

#include "ui/widgets/led_display.h"
#include "ui/widgets/led_font.h"

namespace zx::ui {
namespace {

// Every character the displays show: the letters, digits and signs of
// commands, messages and numbers, and the umlauts a program line may hold.
QString ShownCharacters() {
  return QStringLiteral(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
             "-+#_/()[]<{.,:!'") +
         QString::fromUtf8("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF");
}

// Pairs drawn alike on purpose: a lower-case g, s and x need the full height
// of the cell, which the lower half that holds the other small letters cannot
// give them, so they take their capitals' shapes (a g drawn as a 9 made
// "Programm" read "Pro9ramm"). Everything else a reader must tell apart, O
// and 0, D and 0, S and 5, B and 8, Z and 2, I and 1 and l, G and 6, g and 9
// included, has a pattern of its own.
const std::set<std::pair<QChar, QChar>> kDrawnAlike = {{u'G', u'g'}, {u'S', u's'}, {u'X', u'x'}};

bool DrawnAlike(QChar a, QChar b) {
  return kDrawnAlike.count({a, b}) || kDrawnAlike.count({b, a});
}

TEST(LedFontTest, CharactersAReaderMustTellApartHavePatternsOfTheirOwn) {
  std::map<LedPattern, QChar> seen;
  for (const QChar c : ShownCharacters()) {
    const LedPattern glyph = LedGlyph(c);
    EXPECT_NE(glyph, 0u) << QString(c).toStdString();
    const auto [it, fresh] = seen.emplace(glyph, c);
    if (!fresh) {
      EXPECT_TRUE(DrawnAlike(it->second, c))
          << QString(c).toStdString() << " looks like " << QString(it->second).toStdString();
    }
  }
  for (const auto& [a, b] : kDrawnAlike) EXPECT_EQ(LedGlyph(a), LedGlyph(b));
}

TEST(LedFontTest, BlanksAndControlsLightNothing) {
  for (const QChar c : {QChar(u' '), QChar(u'\t'), QChar(0x81), QChar(0xA0)})
    EXPECT_EQ(LedGlyph(c), 0u) << int{c.unicode()};
}

TEST(LedFontTest, UmlautsAreTheirLettersWithTwoDotsAboveThem) {
  using namespace seg;
  EXPECT_EQ(LedGlyph(QChar(0xC4)), LedGlyph(u'A') | UmlautHigh);
  EXPECT_EQ(LedGlyph(QChar(0xF6)), LedGlyph(u'o') | UmlautLow);
  EXPECT_EQ(LedGlyph(QChar(0xE4)), LedGlyph(u'a') | UmlautLow);
  // The small e stands as high as a capital, so its dots go above the cell.
  EXPECT_EQ(LedGlyph(QChar(0xEB)), LedGlyph(u'e') | UmlautHigh);
}

QImage Draw(LedStyle style, const QString& text, QSize size) {
  LedDisplay led(style);
  led.resize(size);
  led.setText(text);
  return led.grab().toImage();
}

// Different patterns must also come out as different pictures: the drawing
// leaves out no bar, bevel or mark, in either style.
TEST(LedDisplayTest, EveryPatternDrawsAPictureOfItsOwnInBothStyles) {
  for (const LedStyle style : {LedStyle::Large, LedStyle::Small}) {
    const QSize size = style == LedStyle::Large ? QSize(22, 35) : QSize(14, 17);
    std::map<QByteArray, QChar> seen;
    for (const QChar c : ShownCharacters()) {
      const QImage image = Draw(style, QString(c), size);
      const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                              static_cast<qsizetype>(image.sizeInBytes()));
      const auto [it, fresh] = seen.emplace(pixels, c);
      if (!fresh) {
        EXPECT_TRUE(DrawnAlike(it->second, c))
            << (style == LedStyle::Large ? "large " : "small ") << QString(c).toStdString()
            << " draws like " << QString(it->second).toStdString();
      }
    }
  }
}

// How many pixels of `color` lie in the columns [left, right) of the image.
int CountColor(const QImage& image, const QColor& color, int left, int right) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
      if (image.pixelColor(x, y) == color) ++n;
  return n;
}

TEST(LedDisplayTest, DrawsLitCellsFromTheLeftLeavesBlanksDarkAndCutsOffAtTheEdge) {
  const QColor lit(0, 255, 0), ground(0, 0, 0);
  const QImage image = Draw(LedStyle::Large, QStringLiteral("E   8Wmore"), {97, 35});
  // Cells of 18 pixels from x = 2: E, three blanks, 8, then a cut-off cell.
  EXPECT_GT(CountColor(image, lit, 2, 20), 40);
  const int blank_pixels = 3 * 18 * 33;
  EXPECT_EQ(CountColor(image.copy(20, 1, 3 * 18, 33), ground, 0, 3 * 18), blank_pixels);
  EXPECT_GT(CountColor(image, lit, 74, 92), 40);
  EXPECT_GT(CountColor(image, lit, 92, 96), 0);  // the sixth cell, cut off
  EXPECT_EQ(CountColor(image, lit, 96, 97), 0);  // ... inside the frame

  // A row of blanks is a dark display, not a row of eights.
  const QImage blank = Draw(LedStyle::Large, QString(5, u' '), {97, 35});
  EXPECT_EQ(CountColor(blank.copy(1, 1, 95, 33), ground, 0, 95), 95 * 33);

  // Dashes stay apart: columns without light lie between neighbouring dashes.
  const QImage dashes = Draw(LedStyle::Large, QStringLiteral("---"), {58, 35});
  std::vector<bool> lit_column;
  for (int x = 2; x < 2 + 3 * 18; ++x) lit_column.push_back(CountColor(dashes, lit, x, x + 1) > 0);
  int runs = 0;
  for (std::size_t x = 0; x < lit_column.size(); ++x)
    runs += lit_column[x] && (x == 0 || !lit_column[x - 1]);
  EXPECT_EQ(runs, 3);
}

TEST(LedDisplayTest, TheLitColourCanChangeAndDrawsTheSameSegments) {
  LedDisplay led(LedStyle::Large);
  led.resize(97, 35);
  led.setText(QStringLiteral("X-250"));
  const QImage green = led.grab().toImage();
  led.setLitColor(QColor(255, 0, 0));
  EXPECT_EQ(led.litColor(), QColor(255, 0, 0));
  const QImage red = led.grab().toImage();
  EXPECT_EQ(CountColor(red, QColor(0, 255, 0), 0, 97), 0);
  EXPECT_EQ(CountColor(red, QColor(255, 0, 0), 0, 97), CountColor(green, QColor(0, 255, 0), 0, 97));
}

TEST(LedDisplayTest, TheSmallStyleDrawsBlackOnTheButtonFace) {
  LedDisplay led(LedStyle::Small);
  led.resize(110, 17);
  led.setText(QStringLiteral("         7"));
  const QImage image = led.grab().toImage();
  EXPECT_GT(CountColor(image, QColor(0, 0, 0), 92, 102), 5);
  EXPECT_EQ(CountColor(image, QColor(0, 0, 0), 2, 92), 0);
  EXPECT_EQ(image.pixelColor(50, 8), led.groundColor());
  EXPECT_EQ(led.cellSize(), QSize(10, 15));
}

}  // namespace
}  // namespace zx::ui
