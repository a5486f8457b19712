// The LED character set and its drawing.

#include <gtest/gtest.h>

#include <QImage>
#include <map>

#include "led_display.h"
#include "led_font.h"

namespace zx::ui {
namespace {

// Every character the system shows in its displays.
QString ShownCharacters() {
  QString all = QStringLiteral(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-:+!'.()[]/#<{_$");
  all += QString::fromUtf8("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF");
  return all;
}

TEST(LedFontTest, EveryShownCharacterHasAGlyphOfItsOwn) {
  std::map<std::uint32_t, QChar> seen;
  for (const QChar c : ShownCharacters()) {
    const std::uint32_t glyph = LedGlyph(c);
    EXPECT_NE(glyph, 0u) << QString(c).toStdString();
    const auto [it, fresh] = seen.emplace(glyph, c);
    // A lower-case letter may look like its capital, never like another character.
    if (!fresh) {
      EXPECT_EQ(it->second.toUpper(), c.toUpper())
          << QString(c).toStdString() << " looks like " << QString(it->second).toStdString();
    }
  }
}

TEST(LedFontTest, BlanksAndControlsLightNothing) {
  for (const QChar c : {QChar(u' '), QChar(u'\t'), QChar(0x81), QChar(0xA0)})
    EXPECT_EQ(LedGlyph(c), 0u) << int{c.unicode()};
}

TEST(LedFontTest, UmlautsAreTheirLettersWithTwoDots) {
  using namespace seg;
  EXPECT_EQ(LedGlyph(QChar(0xC4)), LedGlyph(u'A') | UmlautHigh);
  EXPECT_EQ(LedGlyph(QChar(0xF6)), LedGlyph(u'o') | UmlautLow);
}

// How many pixels of `color` lie in the columns [left, right) of the image.
int CountColor(const QImage& image, const QColor& color, int left, int right) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
      if (image.pixelColor(x, y) == color) ++n;
  return n;
}

TEST(LedDisplayTest, DrawsLitAndUnlitCellsFromTheLeftAndCutsOffAtTheEdge) {
  LedDisplay led(LedStyle::Large);
  led.resize(97, 35);
  const QColor lit(0, 255, 0), unlit(0, 128, 0);
  led.setText(QStringLiteral("E   8 and more"));
  const QImage image = led.grab().toImage();
  // Cells of 18 pixels from x = 2: E, three blanks, 8, then a cut-off cell.
  EXPECT_GT(CountColor(image, lit, 2, 20), 20);
  for (int cell = 1; cell <= 3; ++cell) {
    EXPECT_EQ(CountColor(image, lit, 2 + 18 * cell, 20 + 18 * cell), 0) << cell;
    EXPECT_GT(CountColor(image, unlit, 2 + 18 * cell, 20 + 18 * cell), 20) << cell;
  }
  EXPECT_GT(CountColor(image, lit, 74, 92), 20);
  EXPECT_GT(CountColor(image, unlit, 92, 96), 0);  // the sixth cell, cut off
  EXPECT_EQ(image.pixelColor(50, 1), QColor(0, 0, 0));

  led.setLitColor(QColor(255, 0, 0));
  const QImage red = led.grab().toImage();
  EXPECT_EQ(CountColor(red, lit, 0, 97), 0);
  EXPECT_EQ(CountColor(red, QColor(255, 0, 0), 2, 20), CountColor(image, lit, 2, 20));
}

TEST(LedDisplayTest, TheSmallStyleDrawsBlackOnTheButtonFace) {
  LedDisplay led(LedStyle::Small);
  led.resize(110, 17);
  led.setText(QStringLiteral("         7"));
  const QImage image = led.grab().toImage();
  EXPECT_GT(CountColor(image, QColor(0, 0, 0), 92, 102), 5);
  EXPECT_EQ(CountColor(image, QColor(0, 0, 0), 2, 92), 0);
  EXPECT_GT(CountColor(image, QColor(0, 128, 0), 2, 12), 5);
  EXPECT_EQ(image.pixelColor(50, 8), led.groundColor());
}

}  // namespace
}  // namespace zx::ui
