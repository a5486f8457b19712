#pragma once
// The window's controls as plain fields, for the batch runner and the tests.

#include <array>
#include <string>
#include <vector>

#include "ports.h"

namespace zx {

struct MessageBox {
  std::string text;
  bool error_report = false;  // the general error report rather than a plain message
};

class MemoryPanel : public Panel {
 public:
  void SetDisplayText(Display display, const std::string& text) override {
    displays[static_cast<std::size_t>(display)] = text;
  }
  void SetErrorListColor(Color color) override { error_list_color = color; }
  void SetToolSwatch(Color color) override { tool_swatch = color; }
  void SetBackgroundSwatch(Color color) override { background_swatch = color; }
  void SetEntryEnabled(bool enabled) override { entry_enabled = enabled; }
  void FocusEntry() override { entry_focused = true; }
  std::string EntryText() const override { return entry_text; }
  void SelectEntryText() override { entry_selected = true; }
  bool DirectModeSelected() const override { return direct_mode; }
  void SetButtonEnabled(Button button, bool enabled) override {
    buttons[static_cast<std::size_t>(button)] = enabled;
  }
  bool ButtonEnabled(Button button) const override {
    return buttons[static_cast<std::size_t>(button)];
  }
  void AppendError(const std::string& entry) override { errors.push_back(entry); }
  void ClearErrors() override {
    errors.clear();
    selected_error = -1;
  }
  std::optional<std::string> SelectedErrorEntry() const override {
    if (selected_error < 0 || selected_error >= static_cast<int>(errors.size())) return {};
    return errors[static_cast<std::size_t>(selected_error)];
  }
  void ShowMessage(const std::string& text) override { messages.push_back({text, false}); }
  void ShowErrorReport(const std::string& text) override { messages.push_back({text, true}); }

  const std::string& Text(Display display) const {
    return displays[static_cast<std::size_t>(display)];
  }

  std::array<std::string, kDisplayCount> displays;
  Color error_list_color = kWhite;
  Color tool_swatch = 0;
  Color background_swatch = 0;
  bool entry_enabled = true;
  bool entry_focused = false;
  std::string entry_text;
  bool entry_selected = false;
  bool direct_mode = false;
  std::array<bool, 2> buttons{true, false};
  std::vector<std::string> errors;
  int selected_error = -1;
  std::vector<MessageBox> messages;
};

}  // namespace zx
