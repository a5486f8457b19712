#pragma once
// RE_Programm: a plain-text program editor with per-character bold and
// colour. Characters that Windows-1252 cannot hold are refused as typed or
// pasted, so every line the runner reads is exactly what the user sees.
// A plain-text edit lays out only the lines an edit touches, so a mark or
// a typed letter costs the same in a long program as in a short one.

#include <QPlainTextEdit>
#include <functional>

namespace zx::ui {

class ProgramEdit : public QPlainTextEdit {
 public:
  explicit ProgramEdit(QWidget* parent = nullptr);

  // Called with the character's Windows-1252 code before a key that types a
  // character (Enter, Backspace, Escape and control keys included) is handled.
  std::function<void(int key)> on_character_key;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace zx::ui
