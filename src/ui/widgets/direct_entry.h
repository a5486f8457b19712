// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// E_Direktmode: the single-line entry of direct mode. Characters that
// Windows-1252 cannot hold are refused as typed or pasted.

#include <QLineEdit>
#include <functional>

namespace zx::ui {

class DirectEntry : public QLineEdit {
 public:
  explicit DirectEntry(QWidget* parent = nullptr);

  // Called with the virtual key code 13 when Enter is pressed, whatever
  // modifiers are held, before the field handles the key.
  std::function<void(int key)> on_key_down;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zx::ui
