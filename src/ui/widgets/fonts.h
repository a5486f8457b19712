// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arial and Verdana, or their metric-compatible stand-ins where they are missing.

#include <QFont>

namespace zx::ui {

inline QFont ArialFont(int pixel_size) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setPixelSize(pixel_size);
  return font;
}

inline QFont VerdanaFont(int pixel_size, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")});
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

}  // namespace zx::ui
