// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window asks of the desktop beyond its own controls, as one object:
// a test replaces any part of it, and each part starts as the real one.

#include "ui/desktop/drawing_desktop.h"
#include "ui/desktop/file_dialogs.h"
#include "ui/desktop/links.h"
#include "ui/desktop/message_boxes.h"

namespace zx::ui {

// Qt's own boxes and dialogs, the desktop's link handler, its clipboard and
// printers. They hold no state, so one of each serves every window.
MessageBoxes* RealMessageBoxes();
FileDialogs* RealFileDialogs();
UrlOpener* RealUrlOpener();
DrawingDesktop* RealDrawingDesktop();

// None of these is ever null.
struct Desktop {
  MessageBoxes* boxes = RealMessageBoxes();
  FileDialogs* dialogs = RealFileDialogs();  // of program files
  UrlOpener* links = RealUrlOpener();
  DrawingDesktop* drawing = RealDrawingDesktop();  // save dialog, clipboard, printer
};

}  // namespace zx::ui
