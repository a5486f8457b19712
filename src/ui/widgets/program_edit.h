// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RE_Programm: a plain-text program editor with per-character bold and
// colour. Characters that Windows-1252 cannot hold are refused as typed or
// pasted, so every line the runner reads is exactly what the user sees.
// A plain-text edit lays out only the lines an edit touches, so a mark or
// a typed letter costs the same in a long program as in a short one.
// A gutter on the left, inside the editor's own width, numbers the lines
// from 1 as the error list and Led_L do and shows the breakpoints as red dots.

#include <QPlainTextEdit>
#include <QTextBlockUserData>

class QMenu;
#include <functional>
#include <string>
#include <vector>

namespace zx::ui {

// Laying out and shaping a line costs time in its whole length, on every
// caret blink too; a longer line is shown cut to this many characters.
inline constexpr int kShownLineLength = 5000;

// The characters of a cut line beyond those shown, as Windows-1252 bytes,
// kept with its block: the program runs and is saved with them.
class HiddenRest : public QTextBlockUserData {
 public:
  explicit HiddenRest(std::string rest);
  const std::string bytes;
  // Whether the line may hold "+ " across or beyond the cut.
  const bool may_hold_label;
};

// The hidden rest of the block's line, or none for a line shown whole.
const HiddenRest* HiddenRestOf(const QTextBlock& block);

class ProgramEdit : public QPlainTextEdit {
 public:
  explicit ProgramEdit(QWidget* parent = nullptr);

  // Called with the character's Windows-1252 code before a key that types a
  // character (Enter, Backspace, Escape and control keys included) is handled.
  std::function<void(int key)> on_character_key;

  // The gutter: shown or hidden, and what it asks of its owner. Lines are
  // numbered from 1.
  void SetLineNumbersShown(bool shown);
  bool LineNumbersShown() const { return numbers_shown_; }
  int GutterWidth() const;
  QWidget* Gutter() const { return gutter_; }
  // The lines the gutter numbers within `area` (its own coordinates), each
  // at the height of its text.
  struct GutterRow {
    int line;
    int top;
    int height;
  };
  std::vector<GutterRow> GutterRows(const QRect& area) const;
  // The breakpoints' dots are painted again, as they changed.
  void UpdateGutter();
  std::function<bool(int line)> has_breakpoint;
  std::function<void(int line)> on_gutter_click;
  // Adds the window's own entries below Qt's in the context menu.
  std::function<void(QMenu& menu)> extend_context_menu;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // A paste that would make a line longer than kShownLineLength is refused.
  void insertFromMimeData(const QMimeData* source) override;
  // Marks each cut line at the right edge.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  friend class LineGutter;
  void PaintGutter(QPaintEvent* event);
  void ClickGutter(int y);
  void FitGutter();

  QWidget* gutter_ = nullptr;
  bool numbers_shown_ = true;
  int gutter_digits_ = 0;
};

}  // namespace zx::ui
