// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/desktop.h"

namespace zx::ui {

// Each function keeps one static object, built on the first call, and hands out its address, which
// the caller must not delete.
MessageBoxes* RealMessageBoxes() {
  static QtMessageBoxes boxes;
  return &boxes;
}

FileDialogs* RealFileDialogs() {
  static QtFileDialogs dialogs;
  return &dialogs;
}

UrlOpener* RealUrlOpener() {
  static DesktopUrlOpener opener;
  return &opener;
}

DrawingDesktop* RealDrawingDesktop() {
  static QtDrawingDesktop drawing;
  return &drawing;
}

}  // namespace zx::ui
