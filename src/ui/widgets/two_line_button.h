// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button whose caption may hold a CR LF: the caption is kept as given
// and shown as two centred lines.

#include <QPushButton>
#include <QString>

namespace zx::ui {

class TwoLineButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

  void setCaption(const QString& caption);
  const QString& caption() const { return caption_; }
  QStringList lines() const;

 private:
  QString caption_;
};

}  // namespace zx::ui
