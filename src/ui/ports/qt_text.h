// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QString and the standard library's UTF-16 strings, both ways without a
// codec: the window's texts cross to Windows-1252 through core/text/cp1252.h.

#include <QString>
#include <string_view>

namespace zx::ui {

// A view of the string's characters, valid while the string is unchanged.
inline std::u16string_view Utf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zx::ui
