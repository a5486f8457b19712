// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a window's start: a bare QWidget of the sheet's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(851, 601);
  window.show();
  return QApplication::exec();
}
