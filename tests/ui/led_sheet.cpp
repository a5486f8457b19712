// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the sheet of every LED character, in the large and the small
// style, at 1:1 and enlarged three times: led_sheet OUT.png

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "ui/widgets/colors.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/led_display.h"

namespace {

using zx::ui::LedDisplay;
using zx::ui::LedStyle;

// Draws sample lines of LED text in both styles and saves them as one picture under the path given
// on the command line. Render lets a widget draw one line and grabs the result; main first
// collects these pictures and adds up their sizes, then creates the sheet and paints them in the
// same order. The exit code is 2 for wrong arguments and 1 if saving fails.
QImage Render(LedStyle style, const QString& text) {
  LedDisplay led(style);
  const QSize cell = led.cellSize();
  // The bool adds 7 pixels for the large style only: cells of 26 give a height of 35, cells of 15
  // give 17.
  led.resize(4 + cell.width() * static_cast<int>(text.size()),
             cell.height() + 2 + 7 * (style == LedStyle::Large));
  led.setText(text);
  return led.grab().toImage();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: led_sheet OUT.png\n");
    return 2;
  }
  // Must come before QApplication, which picks its platform when it is constructed; a value
  // already set is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList lines = {
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
      QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
      QStringLiteral("0123456789 -+#_/()[]<{.,:!'"),
      QString::fromUtf8("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF >}\\|\"$%&*;=?@^`~"),
      QStringLiteral("ENDE ABBRUCH --- +++ X-250"),
      QStringLiteral("wh 4 vw 100 # haus v_1"),
      QStringLiteral("Programm-mode live-mode"),
      QStringLiteral("Fehler: --- vor WH"),
      QStringLiteral("Error: +++ bevor PR"),
      QStringLiteral("EIN AUS ON OFF R  90 D 360"),
  };
  const int zoom = 3, gap = 6;
  std::vector<std::pair<QImage, QImage>> rows;  // 1:1 and enlarged
  int width = 0, height = 0;
  for (const LedStyle style : {LedStyle::Large, LedStyle::Small}) {
    for (const QString& line : lines) {
      const QImage one = Render(style, line);
      const QImage big =
          one.scaled(one.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      width = std::max(width, big.width());
      // The three gaps are the steps of y below, one after the small picture and two after the
      // enlarged one; a large row takes 35 + 105 + 18 = 158.
      height += one.height() + big.height() + 3 * gap;
      rows.emplace_back(one, big);
    }
  }
  QImage sheet(width + 2 * gap, height + gap, QImage::Format_RGB32);
  sheet.fill(zx::ui::kButtonFace);
  QPainter p(&sheet);
  int y = gap;
  for (const auto& [one, big] : rows) {
    p.drawImage(gap, y, one);
    y += one.height() + gap;
    p.drawImage(gap, y, big);
    y += big.height() + 2 * gap;
  }
  p.end();
  if (!sheet.save(QString::fromLocal8Bit(argv[1]))) return 1;
  return 0;
}
