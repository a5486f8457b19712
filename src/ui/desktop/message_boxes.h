// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's message and question boxes, behind an interface so tests can
// answer them without a modal loop.

#include <QString>

class QWidget;

namespace zx::ui {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal box with an OK button, titled with the application title, with
  // an error icon for the general error report.
  virtual void Show(QWidget* parent, const QString& text, bool error_icon) = 0;
  // The plain box with `detail` below its text, a second and smaller line.
  virtual void ShowWithDetail(QWidget* parent, const QString& text, const QString& detail) {
    static_cast<void>(detail);
    Show(parent, text, false);
  }
  // A modal question with a question icon and Yes (the default) and No;
  // true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

// Real boxes. Show() returns at once and leaves the box open, modal for the
// whole application: the caller's handler runs to its end and the timers go
// on behind the box, and no handler of the machine is ever entered twice.
class QtMessageBoxes : public MessageBoxes {
 public:
  void Show(QWidget* parent, const QString& text, bool error_icon) override;
  void ShowWithDetail(QWidget* parent, const QString& text, const QString& detail) override;
  bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace zx::ui
