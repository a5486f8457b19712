// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ports/qt_panel.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "core/text/cp1252.h"
#include "ui/desktop/message_boxes.h"
#include "ui/features/line_notes.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/colors.h"
#include "ui/widgets/direct_entry.h"
#include "ui/widgets/error_list.h"
#include "ui/widgets/led_display.h"
#include "ui/widgets/step_focus.h"

namespace zx::ui {

// Both roles are set because list and text widgets fill with Base and plain ones with Window. A
// plain widget may paint no background by itself, hence the auto fill.
void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
    palette.setColor(role, color);  // all colour groups, the disabled one included
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

static_assert(static_cast<int>(Display::Led_L) == 5 && static_cast<int>(Display::L_Speed) == 6 &&
                  static_cast<int>(Display::L_Profi) == 8,
              "the LED displays come first, in the order of PanelControls::leds");

// The enumerator doubles as an index running across both arrays: Led_L is 5 and picks leds[5],
// L_Speed is 6 and picks letters[0], L_Profi is 8 and picks letters[2].
void QtPanel::SetDisplayText(Display display, std::string_view text) {
  const QString shown = ToQString(Win1252ToUtf16(text));
  const auto index = static_cast<std::size_t>(display);
  if (index < c_.leds.size())
    c_.leds[index]->setText(shown);
  else
    c_.letters[index - c_.leds.size()]->setText(shown);
}

void QtPanel::SetErrorListColor(Color color) {
  SetBackground(c_.error_list, ToQColor(color));
}

void QtPanel::SetToolSwatch(Color color) {
  SetBackground(c_.tool_swatch, ToQColor(color));
}

void QtPanel::SetBackgroundSwatch(Color color) {
  SetBackground(c_.background_swatch, ToQColor(color));
}

void QtPanel::SetEntryEnabled(bool enabled) {
  c_.entry->setEnabled(enabled);
}

void QtPanel::FocusEntry() {
  GiveStepFocus(c_.entry);
}

std::string QtPanel::EntryText() const {
  return Utf16ToWin1252(Utf16(c_.entry->text()));
}

void QtPanel::SelectEntryText() {
  c_.entry->selectAll();
}

void QtPanel::ShowMode(bool direct_mode) {
  c_.show_mode(direct_mode);
}

void QtPanel::ShowPaused(bool paused) {
  // This callback may be left empty. show_mode and show_language are called untested, so they must
  // be set before their methods run: an empty std::function throws.
  if (c_.show_paused) c_.show_paused(paused);
}

void QtPanel::ShowLanguage(bool german) {
  c_.show_language(german);
}

// Any value other than B_Start yields the stop button.
QPushButton* QtPanel::ButtonOf(Button button) const {
  return button == Button::B_Start ? c_.start : c_.stop;
}

void QtPanel::SetButtonEnabled(Button button, bool enabled) {
  ButtonOf(button)->setEnabled(enabled);
}

bool QtPanel::ButtonEnabled(Button button) const {
  return ButtonOf(button)->isEnabled();
}

// A note that is no hint waits in reason_ for the next AppendError or ShowMessage, and a second
// one replaces it. A hint goes to the window at once and leaves a waiting reason in place.
void QtPanel::ExplainLine(const LineNote& note) {
  if (!note.hint) {
    reason_ = note;
    return;
  }
  if (c_.show_hint) c_.show_hint(note);
}

void QtPanel::AppendError(const std::string& entry) {
  c_.error_list->Append(ToQString(Win1252ToUtf16(entry)), reason_ ? NoteText(*reason_) : QString());
  // The reason is spent with this entry, so a later report without a note of its own does not
  // inherit it.
  reason_.reset();
}

void QtPanel::ClearErrors() {
  c_.error_list->clear();
}

std::optional<std::string> QtPanel::SelectedErrorEntry() const {
  const QList<QListWidgetItem*> selected = c_.error_list->selectedItems();
  // No selection gives nullopt, which a caller can tell from an entry with empty text.
  if (selected.isEmpty()) return std::nullopt;
  return Utf16ToWin1252(Utf16(selected.front()->text()));
}

void QtPanel::ShowMessage(const std::string& text) {
  const QString shown = ToQString(Win1252ToUtf16(text));
  if (reason_)
    boxes_.ShowWithDetail(c_.window, shown, NoteText(*reason_));
  else
    boxes_.Show(c_.window, shown, false);
  reason_.reset();
}

// Neither shows nor clears a waiting reason, which stays for the next AppendError or ShowMessage.
void QtPanel::ShowErrorReport(const std::string& text) {
  boxes_.Show(c_.window, ToQString(Win1252ToUtf16(text)), true);
}

}  // namespace zx::ui
