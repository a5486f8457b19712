#pragma once
// The one crossing between the core's Windows-1252 bytes and Qt's strings.

#include <QString>
#include <string>
#include <string_view>

namespace zx::ui {

QString FromWin1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'; the widgets refuse
// them at typing, so this only guards against text set by other means.
std::string ToWin1252(const QString& text);
// Whether every character of `text` has a Windows-1252 byte.
bool FitsWin1252(const QString& text);

}  // namespace zx::ui
