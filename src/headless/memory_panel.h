// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's controls as plain fields, for the batch runner and the tests.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ports.h"
#include "core/session/status.h"

namespace zx {

// The texts of the displays. A run refreshes the status displays and the
// running line's displays after every line, so their values are kept and
// turned into text only when read.
class DisplayTexts {
 public:
  const std::string& operator[](Display display) const {
    const unsigned bit = Bit(display);
    if (pending_ & bit) {
      texts_[Index(display)] = display == Display::Led_B   ? RunningLineText(RunningText())
                               : display == Display::Led_L ? RunningLineNumber(running_number_)
                                                           : StatusText(display, status_);
      pending_ &= ~bit;
    }
    return texts_[Index(display)];
  }
  void Set(Display display, std::string_view text) {
    texts_[Index(display)].assign(text);
    pending_ &= ~Bit(display);
  }
  void SetStatus(const StatusValues& values) {
    status_ = values;
    pending_ |= kStatusBits;
  }
  void SetRunningLine(std::string_view text, std::int32_t number) {
    // Every line of a run comes here, mostly a short one: its bytes are
    // copied in place, without a call.
    const std::size_t n = text.size();
    if (n > kShortLine) return SetLongRunningLine(text, number);
    CopyShort(short_text_.data(), text.data(), n);
    running_length_ = n;
    running_number_ = number;
    pending_ |= kRunningBits;
  }
  // Every display, the status displays included, shows `text`.
  void fill(const std::string& text) {
    texts_.fill(text);
    pending_ = 0;
  }

 private:
  static std::size_t Index(Display display) { return static_cast<std::size_t>(display); }
  static unsigned Bit(Display display) { return 1u << Index(display); }
  static constexpr unsigned kStatusBits = [] {
    unsigned bits = 0;
    for (const Display display : kStatusDisplays) bits |= 1u << static_cast<unsigned>(display);
    return bits;
  }();

  static constexpr unsigned kRunningBits =
      1u << static_cast<unsigned>(Display::Led_B) | 1u << static_cast<unsigned>(Display::Led_L);

  static constexpr std::size_t kShortLine = 64;
  // n <= kShortLine bytes, in pieces of 16, 8 or 4 that may overlap.
  static void CopyShort(char* to, const char* from, std::size_t n) {
    if (n > 16) {
      for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  [[gnu::noinline]] void SetLongRunningLine(std::string_view text, std::int32_t number) {
    long_text_.assign(text);
    running_length_ = text.size();
    running_number_ = number;
    pending_ |= kRunningBits;
  }
  std::string_view RunningText() const {
    return running_length_ <= kShortLine ? std::string_view(short_text_.data(), running_length_)
                                         : std::string_view(long_text_);
  }

  mutable std::array<std::string, kDisplayCount> texts_;
  mutable unsigned pending_ = 0;  // the displays whose text is still to be made
  StatusValues status_;
  // The running line: its bytes here when short, else in long_text_.
  std::array<char, kShortLine> short_text_{};
  std::size_t running_length_ = 0;
  std::string long_text_;
  std::int32_t running_number_ = 0;
};

struct MessageBox {
  std::string text;
  bool error_report = false;  // the general error report rather than a plain message
};

class MemoryPanel final : public Panel {
 public:
  void SetDisplayText(Display display, std::string_view text) override {
    displays.Set(display, text);
  }
  void ShowStatus(const StatusValues& values) override { displays.SetStatus(values); }
  void ShowRunningLine(std::string_view text, std::int32_t number) override {
    displays.SetRunningLine(text, number);
  }
  void SetErrorListColor(Color color) override { error_list_color = color; }
  void SetToolSwatch(Color color) override { tool_swatch = color; }
  void SetBackgroundSwatch(Color color) override { background_swatch = color; }
  void SetEntryEnabled(bool enabled) override { entry_enabled = enabled; }
  void FocusEntry() override { entry_focused = true; }
  std::string EntryText() const override { return entry_text; }
  void SelectEntryText() override { entry_selected = true; }
  void ShowMode(bool direct) override {
    direct_mode = direct;
    entry_enabled = direct;
    if (direct) entry_focused = true;
  }
  void ShowLanguage(bool german) override { german_captions = german; }
  void ShowPaused(bool now) override { paused = now; }
  void SetButtonEnabled(Button button, bool enabled) override {
    buttons[static_cast<std::size_t>(button)] = enabled;
  }
  bool ButtonEnabled(Button button) const override {
    return buttons[static_cast<std::size_t>(button)];
  }
  void ExplainLine(const LineNote& note) override {
    if (!note.hint) {
      reason_ = note;
      return;
    }
    if (warnings.size() < record_limit)
      warnings.push_back(note);
    else
      ++warnings_left_out;
  }
  void AppendError(const std::string& entry) override {
    if (errors.size() < record_limit)
      errors.push_back(entry);
    else
      ++errors_left_out;
    KeepReason(false);
  }
  void ClearErrors() override {
    errors.clear();
    errors_left_out = 0;
    // The reasons of the message boxes stay, as the boxes' record does.
    std::erase_if(error_details, [](const ReportDetail& d) { return !d.with_box; });
    error_details_left_out = 0;
    warnings.clear();
    warnings_left_out = 0;
    selected_error = -1;
  }
  std::optional<std::string> SelectedErrorEntry() const override {
    if (selected_error < 0 || selected_error >= static_cast<int>(errors.size())) return {};
    return errors[static_cast<std::size_t>(selected_error)];
  }
  void ShowMessage(const std::string& text) override {
    Record({text, false});
    KeepReason(true);
  }
  void ShowErrorReport(const std::string& text) override { Record({text, true}); }

  const std::string& Text(Display display) const { return displays[display]; }

  DisplayTexts displays;
  Color error_list_color = kWhite;
  Color tool_swatch = 0;
  Color background_swatch = 0;
  bool entry_enabled = true;
  bool entry_focused = false;
  std::string entry_text;
  bool entry_selected = false;
  bool direct_mode = false;     // as the session last showed it
  bool german_captions = true;  // the same
  bool paused = false;          // the same
  std::array<bool, 2> buttons{true, false};
  std::vector<std::string> errors;
  int selected_error = -1;
  std::vector<MessageBox> messages;
  // Why each report was made (an entry of `errors` or a message box), in
  // their order, and the hints about lines that were not reported.
  struct ReportDetail : LineNote {
    bool with_box = false;  // the reason of a message box, not of an entry of `errors`
  };
  std::vector<ReportDetail> error_details;
  std::vector<LineNote> warnings;
  // The error list and the message boxes keep at most this many entries
  // each and count the ones they leave out, so an endless run stays small.
  std::size_t record_limit = std::numeric_limits<std::size_t>::max();
  std::size_t errors_left_out = 0;
  std::size_t messages_left_out = 0;
  std::size_t error_details_left_out = 0;
  std::size_t warnings_left_out = 0;

 private:
  void KeepReason(bool with_box) {
    if (!reason_) return;
    if (error_details.size() < record_limit)
      error_details.push_back({*reason_, with_box});
    else
      ++error_details_left_out;
    reason_.reset();
  }
  void Record(MessageBox box) {
    if (messages.size() < record_limit)
      messages.push_back(std::move(box));
    else
      ++messages_left_out;
  }

  std::optional<LineNote> reason_;  // of the report that comes next
};

}  // namespace zx
