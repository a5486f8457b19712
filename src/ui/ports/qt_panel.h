// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel port over the window's widgets.

#include <QColor>
#include <array>
#include <functional>

#include "core/ports.h"

class QLabel;
class QPushButton;
class QWidget;

namespace zx::ui {

class DirectEntry;
class ErrorList;
class LedDisplay;
class MessageBoxes;

// The controls the panel reaches, filled in as the window creates them.
struct PanelControls {
  std::array<LedDisplay*, 6> leds{};  // Led_X, Led_Y, Led_R, Led_W, Led_B, Led_L
  std::array<QLabel*, 3> letters{};   // L_Speed, L_DS, L_Profi
  ErrorList* error_list = nullptr;
  QWidget* tool_swatch = nullptr;
  QWidget* background_swatch = nullptr;
  DirectEntry* entry = nullptr;
  // The window's part of showing a mode and the interface language.
  std::function<void(bool direct_mode)> show_mode;
  std::function<void(bool german)> show_language;
  std::function<void(bool paused)> show_paused;
  QPushButton* start = nullptr;
  QPushButton* stop = nullptr;
  QWidget* window = nullptr;  // parent of the message boxes
  // A hint of a line that ran without a report.
  std::function<void(const LineNote& hint)> show_hint;
};

// Sets a widget's background in every state, enabled or not.
void SetBackground(QWidget* widget, const QColor& color);

class QtPanel : public Panel {
 public:
  QtPanel(const PanelControls& controls, MessageBoxes& boxes) : c_(controls), boxes_(boxes) {}

  void SetDisplayText(Display display, std::string_view text) override;
  void SetErrorListColor(Color color) override;
  void SetToolSwatch(Color color) override;
  void SetBackgroundSwatch(Color color) override;
  void SetEntryEnabled(bool enabled) override;
  void FocusEntry() override;
  std::string EntryText() const override;
  void SelectEntryText() override;
  void ShowMode(bool direct_mode) override;
  void ShowLanguage(bool german) override;
  void ShowPaused(bool paused) override;
  void SetButtonEnabled(Button button, bool enabled) override;
  bool ButtonEnabled(Button button) const override;
  void ExplainLine(const LineNote& note) override;
  void AppendError(const std::string& entry) override;
  void ClearErrors() override;
  std::optional<std::string> SelectedErrorEntry() const override;
  void ShowMessage(const std::string& text) override;
  void ShowErrorReport(const std::string& text) override;

 private:
  QPushButton* ButtonOf(Button button) const;

  const PanelControls& c_;
  MessageBoxes& boxes_;
  // The reason of the report that comes next: the entry's tooltip, or the
  // box's second line.
  std::optional<LineNote> reason_;
};

}  // namespace zx::ui
