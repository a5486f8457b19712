// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's fixed colours, and the core's colour values as QColor.

#include <QColor>

#include "core/machine/sheet.h"

namespace zx::ui {

// The desktop's button face and text-field colours, fixed so the window
// looks the same on every desktop theme.
inline const QColor kButtonFace(240, 240, 240);
inline const QColor kWindowColor(255, 255, 255);
inline const QColor kLightYellow(255, 255, 221);

// red + 256 * green + 65536 * blue; bits above the 24 of a colour are ignored.
inline QColor ToQColor(Color value) {
  const auto v = static_cast<std::uint32_t>(value);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace zx::ui
