// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/window_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <cstddef>

#include "ui/widgets/two_line_button.h"

namespace zx::ui {

namespace {

// Holds the window's own texts as compile-time tables of German and English pairs and hands them
// out as QString in the language asked for. Texts that belong to a control are found by the
// control's object name and its role, either to set them all on a window's children or to look up
// a single caption. The other texts are found by using their enum value as an index, which a
// static_assert keeps sound. No language is remembered here: callers pass the flag each time, so
// after a switch they must ask for their texts again.
constexpr TextPair kHelp{u"Hilfe", u"help"};

// Rows are found by name and role, so their order is free, and a control may have one row for each
// role: L_eMail has a hint and, further down, a caption. The name must equal the object name set
// on the widget, and the role must suit its class, because Show() passes over a caption or title
// the widget cannot take without a word.
constexpr ControlText kControlTexts[] = {
    {"B_Ende", TextRole::Caption, {u"Ende", u"close"}},
    {"B_Hilfe", TextRole::Caption, kHelp},
    {"RG_Mode", TextRole::Title, {u"Modus", u"mode"}},
    {"RB_P", TextRole::Caption, {u"Programm", u"program"}},
    {"RB_D", TextRole::Caption, {u"Direkt", u"live"}},
    {"B_Laden", TextRole::Caption, {u"Öffnen", u"load"}},
    {"B_Speichern", TextRole::Caption, {u"Speichern", u"save"}},
    {"B_Start", TextRole::Caption, {u"Start", u"start"}},
    {"B_Stop", TextRole::Caption, {u"Stopp", u"stop"}},
    {"GB_Fehler", TextRole::Title, {u"Fehler", u"bugs in line"}},
    {"LB_Fehler", TextRole::Hint, {u"Fehler in folgenden Zeilen", u"bug in line number ..."}},
    {"L_WF", TextRole::Hint, {u"Werkzeugfarbe", u"color of tool"}},
    {"Led_W", TextRole::Hint, {u"Werkzeug-Status", u"state of tool"}},
    {"Led_R", TextRole::Hint, {u"Richtung", u"direction"}},
    {"Led_L", TextRole::Hint, {u"Programmzeile", u"codeline"}},
    {"Led_B", TextRole::Hint, {u"Aktueller Befehl", u"actual command"}},
    {"L_eMail",
     TextRole::Hint,
     {u"Schicke mir deine besten Steuerprogramme", u"send me your best programs"}},
    {"L_inet",
     TextRole::Hint,
     {u"Besuche meine Homepage für Updates oder neue Beispielprogramme anderer User",
      u"visit my site for updates or other users programs"}},
    {"L_Speed",
     TextRole::Hint,
     {u"H = Hochgeschwindigkeit  N = Normal", u"H = Highspeed  N = Normal"}},
    {"L_DS",
     TextRole::Hint,
     {u"Drehrichtung Rechts oder Links", u"sense of rotation: Left or Right"}},
    {"L_Profi", TextRole::Hint, {u"P = Profi A = Amateur", u"P = Professional A = Amateur"}},
    // Alike in both languages.
    {"CB_Sprache", TextRole::Caption, {u"english", u"english"}},
    {"L_eMail", TextRole::Caption, {u"eMail", u"eMail"}},
    {"Led_X", TextRole::Hint, {u"X-Position", u"X-Position"}},
    {"Led_Y", TextRole::Hint, {u"Y-Position", u"Y-Position"}},
};

// Pairs a text with its own enum value, so that the order of the table can be checked while
// compiling.
struct Row {
  // Read only by EveryTextInItsPlace(); Text() goes by position alone.
  WindowText id;
  TextPair texts;
};

// Rows must follow the order of WindowText exactly, so a new text goes to the same place in both.
// The markers %1 and %2 are returned as they stand, for the caller to fill; TooManyLines repeats
// %2, which QString::arg replaces at both places.
constexpr Row kTexts[] = {
    {WindowText::HelpCaption, kHelp},
    {WindowText::HelpShownCaption, {u"Hilfe\r\naus", u"help\r\noff"}},
    {WindowText::HelpNotFound, {u"Hilfedatei nicht gefunden", u"Helpfile not found"}},
    {WindowText::Unsaved, {u"ungespeichert", u"unsaved"}},
    {WindowText::DrawingName, {u"zeichnung", u"drawing"}},
    {WindowText::SaveDrawingMenu, {u"Zeichnung speichern \u2026", u"Save drawing \u2026"}},
    {WindowText::CopyDrawingMenu, {u"Zeichnung kopieren", u"Copy drawing"}},
    {WindowText::PrintDrawingMenu, {u"Drucken \u2026", u"Print \u2026"}},
    {WindowText::SaveDrawingTitle, {u"Zeichnung speichern", u"Save drawing"}},
    {WindowText::PngFilter, {u"PNG-Bilder (*.png)", u"PNG images (*.png)"}},
    {WindowText::DrawingNotSaved,
     {u"Die Zeichnung konnte nicht in \"%1\" gespeichert werden.",
      u"The drawing could not be saved to \"%1\"."}},
    {WindowText::ExportSvgMenu, {u"Als SVG exportieren \u2026", u"Export as SVG \u2026"}},
    {WindowText::ExportGcodeMenu, {u"Als G-Code exportieren \u2026", u"Export as G-code \u2026"}},
    {WindowText::ExportSvgTitle, {u"Als SVG exportieren", u"Export as SVG"}},
    {WindowText::ExportGcodeTitle, {u"Als G-Code exportieren", u"Export as G-code"}},
    {WindowText::SvgFilter, {u"SVG-Zeichnungen (*.svg)", u"SVG drawings (*.svg)"}},
    {WindowText::GcodeFilter, {u"G-Code (*.gcode *.nc *.ngc)", u"G-code (*.gcode *.nc *.ngc)"}},
    {WindowText::GcodeDialogTitle, {u"G-Code f\u00fcr GRBL", u"G-code for GRBL"}},
    {WindowText::GcodeProfileLabel, {u"Maschine:", u"Machine:"}},
    {WindowText::GcodeServo, {u"Plotter, Stift am Servo", u"Plotter, pen on a servo"}},
    {WindowText::GcodeZ, {u"Plotter, Stift an der Z-Achse", u"Plotter, pen on the Z axis"}},
    {WindowText::GcodeLaser, {u"Lasergravierer", u"Laser engraver"}},
    {WindowText::GcodeScaleLabel, {u"Ein Pixel:", u"One pixel:"}},
    {WindowText::GcodeFeedLabel, {u"Vorschub:", u"Feed rate:"}},
    {WindowText::GcodeHatch, {u"F\u00fcllungen schraffieren", u"Hatch the fills"}},
    {WindowText::GcodeSpacingLabel, {u"Linienabstand:", u"Line spacing:"}},
    {WindowText::GcodeSpacingPen, {u"Stiftbreite", u"pen width"}},
    {WindowText::GcodePerColor, {u"Eine Datei je Farbe", u"One file per colour"}},
    {WindowText::PrinterNotStarted,
     {u"Der Drucker konnte nicht gestartet werden.", u"The printer could not be started."}},
    {WindowText::PrintModuleMissing,
     {u"Drucken ist nicht möglich: das Druckmodul fehlt oder lässt sich nicht laden.\n%1",
      u"Printing is not possible: the print module is missing or does not load.\n%1"}},
    {WindowText::LeaveTitle, {u"Warnung", u"Warning"}},
    {WindowText::LeaveQuestion, {u"Schon gespeichert? Wirklich ENDE?", u"Saved? Really close?"}},
    {WindowText::CannotOpen,
     {u"Die Datei \"%1\" kann nicht geöffnet werden.", u"The file \"%1\" cannot be opened."}},
    {WindowText::CannotCreate,
     {u"Die Datei \"%1\" kann nicht erstellt werden.", u"The file \"%1\" cannot be created."}},
    {WindowText::LinesShownCut,
     {u"Zeilen mit mehr als %1 Zeichen werden gekürzt angezeigt, am rechten Rand mit "
      u"\u00BB markiert. Sie laufen und werden gespeichert, wie die Datei sie enthält; "
      u"ändern lässt sich das Programm hier nicht.",
      u"Lines of more than %1 characters are shown cut, marked \u00BB at the right edge. "
      u"They run and are saved as the file holds them; the program cannot be changed here."}},
    {WindowText::TooManyLines,
     {u"Die Datei \"%1\" hat mehr als %2 Zeilen; das Fenster öffnet Programme bis %2 Zeilen.",
      u"The file \"%1\" has more than %2 lines; the window opens programs of up to %2 "
      u"lines."}},
    {WindowText::ContinueCaption, {u"Weiter", u"Continue"}},
    {WindowText::ContinueHint,
     {u"Angehalten vor der markierten Zeile. Weiter: F5, nächste Zeile: F10, Stopp: Umschalt+F5 "
      u"oder Esc",
      u"Paused before the marked line. Continue: F5, next line: F10, stop: Shift+F5 or Esc"}},
    {WindowText::StepMenu, {u"Einzelschritt", u"Single step"}},
    {WindowText::PauseMenu, {u"Anhalten", u"Pause"}},
    {WindowText::BreakpointMenu, {u"Haltepunkt", u"Breakpoint"}},
    {WindowText::RunToCursorMenu, {u"Bis zur Cursorzeile", u"Run to cursor"}},
    {WindowText::VariablesMenu, {u"Variablen", u"Variables"}},
    {WindowText::NothingSet,
     {u"Leer: alle Variablen sind 0, keine Schleife und kein Aufruf offen",
      u"Empty: every variable is 0, no loop or call is open"}},
    {WindowText::LoopRow, {u"wh in Zeile %1: noch %2-mal", u"rp in line %1: %2 passes left"}},
    {WindowText::CallRow, {u"%1 in Zeile %2", u"%1 in line %2"}},
};

// Each text stands at the place of its name, so Text() can index the table.
constexpr bool EveryTextInItsPlace() {
  // The array takes its size from its rows, so a row missing at the end would pass the loop below
  // unnoticed; only comparing with Count, the enum's last value, catches it.
  if (std::size(kTexts) != static_cast<std::size_t>(WindowText::Count)) return false;
  // With the first two rows swapped, for example, row 0 would carry id 1 and the check would fail
  // at i = 0.
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  return true;
}
// Stops the build when a row is missing, extra or misplaced; otherwise Text() would return a
// neighbour's text or read past the table.
static_assert(EveryTextInItsPlace());

// Puts one text on a control according to its role. The control must not be null, as the hint
// branch calls it directly; ShowControlTexts() checks that beforehand.
void Show(QWidget* control, TextRole role, const QString& text) {
  // Without a default branch, a compiler that warns about unhandled enum values can point here
  // when a role is added.
  switch (role) {
    case TextRole::Caption:
      // The two-line button keeps its caption apart from QPushButton's text
      // and has no meta-object of its own, so qobject_cast cannot tell it.
      if (auto* button = dynamic_cast<TwoLineButton*>(control))
        button->setCaption(text);
      else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
      else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
      return;
    case TextRole::Title:
      if (auto* frame = qobject_cast<QGroupBox*>(control)) frame->setTitle(text);
      return;
    case TextRole::Hint:
      // Every QWidget has a tooltip, so this role needs no cast and suits labels, displays and
      // lists alike.
      control->setToolTip(text);
      return;
  }
}

}  // namespace

// The span points at a table of static lifetime, so it may be kept for as long as the program
// runs.
std::span<const ControlText> ControlTexts() {
  return kControlTexts;
}

// Needs the controls to exist with their object names set. It writes the table's captions whatever
// state the window is in: B_Hilfe returns to its plain help caption and B_Start to "Start", so a
// caption for shown help or a paused run has to be set again afterwards.
void ShowControlTexts(QWidget* window, bool german) {
  for (const ControlText& text : kControlTexts) {
    // findChild searches through all levels, so controls inside a group box are found as well.
    QWidget* control = window->findChild<QWidget*>(QLatin1String(text.control));
    // A name without a widget stops a debug build here; where Qt's assertions are compiled out,
    // the test below skips that row and the rest are still set.
    Q_ASSERT_X(control, "ShowControlTexts", text.control);
    if (control) Show(control, text.role, InLanguage(text.texts, german));
  }
}

// Compares the characters of the name, not the pointers, and passes over hints and titles:
// "L_eMail" gives "eMail" although its hint row comes first.
QString ControlTextOf(const char* control, bool german) {
  for (const ControlText& text : kControlTexts)
    if (text.role == TextRole::Caption && qstrcmp(text.control, control) == 0)
      return InLanguage(text.texts, german);
  // Reached for an unknown name and also for a control listed without a caption, such as
  // "RG_Mode", which has only a title.
  return QString();
}

// Looks the text up in constant time with no range check, so Count, which has no row, must not be
// passed.
QString Text(WindowText text, bool german) {
  return InLanguage(kTexts[static_cast<std::size_t>(text)].texts, german);
}

}  // namespace zx::ui
