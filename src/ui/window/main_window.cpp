// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolTip>
#include <tuple>

#include "core/text/cp1252.h"
#include "ui/features/debugging.h"
#include "ui/features/drawing_output.h"
#include "ui/features/help_panel.h"
#include "ui/features/help_viewer.h"
#include "ui/features/language_switch.h"
#include "ui/features/line_notes.h"
#include "ui/features/picking.h"
#include "ui/features/program_document.h"
#include "ui/features/program_files.h"
#include "ui/features/vector_export.h"
#include "ui/ports/qt_text.h"
#include "ui/ports/qt_timers.h"
#include "ui/print/print_loader.h"
#include "ui/widgets/colors.h"
#include "ui/widgets/direct_entry.h"
#include "ui/widgets/error_list.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/led_display.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/sheet_view.h"
#include "ui/widgets/titled_frame.h"
#include "ui/widgets/two_line_button.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

namespace {

const QColor kLinkBlue(0, 0, 255);

// Creates a named child at its place; the name is the control's name, so
// tests and tools find it with findChild.
template <class W, class... Args>
W* Place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  // The caller's arguments come first and the parent last, so a class used with Place needs a
  // constructor in that order: SheetView takes its sheet, then the parent. The parent deletes the
  // widget, so the pointers kept from here are never deleted by hand.
  auto* widget = new W(std::forward<Args>(args)..., parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(geometry);
  return widget;
}

// Works on a copy of the widget's palette and sets it back, so the roles other than WindowText
// keep their colours.
void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

}  // namespace

// Without timers in the options the window makes its own; otherwise own_timers_ stays null and
// timers_ refers to the caller's object, which must outlive the window. controls_ is handed to
// panel_ while its fields are still unset, so nothing may be shown through the panel before
// CreateControls has filled them.
MainWindow::MainWindow(WindowOptions options)
    : desktop_(options.desktop),
      own_timers_(options.timers ? nullptr : std::make_unique<QtTimers>()),
      timers_(options.timers ? *options.timers : *own_timers_),
      panel_(controls_, *desktop_.boxes),
      session_(panel_, editor_, timers_, options.settings),
      feedback_address_(options.feedback_address),
      homepage_host_(options.homepage_host),
      start_file_(options.start_file) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The controls stand at fixed pixel coordinates and no layout moves them, so the client area
  // must not change its size.
  setFixedSize(kClientWidth, kClientHeight);
  setFont(ArialFont(13));
  // Message boxes and tooltips are windows of their own that do not inherit
  // this window's font; they take the application's.
  QApplication::setFont(ArialFont(13));
  QToolTip::setFont(ArialFont(13));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kButtonFace);
  palette.setColor(QPalette::Button, kButtonFace);
  palette.setColor(QPalette::Base, kWindowColor);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);

  // The order matters. CreateFeatures takes pointers to the widgets, so these must exist first,
  // and ConnectHandlers comes after both because its handlers go through Forward, which uses
  // debugging_. Connecting earlier would also let the initial check of RB_P run RB_PClick on a
  // half-built window.
  CreateControls(options);
  CreateFeatures(options);
  CreateDrawingMenu();
  CreateKeys();
  SetTabOrder();
  ConnectHandlers();
  // Only the window's own timers are wired to OnTimer here. Timers passed in by the caller get no
  // handler from this constructor.
  if (own_timers_) own_timers_->SetTickHandler([this](TimerId id) { OnTimer(id); });
  // The start-up's place, the top left, asked for before the window is
  // mapped: a window manager honours a position the program gives with its
  // first size hints, while a move after mapping comes too late for its
  // own placement.
  move(0, 0);
}

// Defaulted here, where the feature classes' headers are included: a unique_ptr can delete its
// object only where the type is complete.
MainWindow::~MainWindow() = default;

// Makes the widgets in the state that fits program mode before start-up, then hands the ones the
// session shows things on to controls_. It connects no click handlers, so setting states here
// triggers nothing.
void MainWindow::CreateControls(const WindowOptions& options) {
  // Created bottom to top: each control lies over those made before it.
  I_Maschine = Place<SheetView>(this, "I_Maschine", {2, 2, 851, 601}, session_.GetSheet());

  RE_Hilfe = Place<QTextEdit>(this, "RE_Hilfe", {2, 2, 851, 601});
  RE_Hilfe->setReadOnly(true);
  RE_Hilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RE_Hilfe->setFont(VerdanaFont(13, true));
  SetBackground(RE_Hilfe, kWindowColor);
  // The help text has the same rectangle as the sheet and was created after it, so it covers the
  // whole drawing while it is visible.
  RE_Hilfe->hide();

  RE_Programm = Place<ProgramEdit>(this, "RE_Programm", {856, 2, 159, 666});
  RE_Programm->setFont(ArialFont(15));
  SetBackground(RE_Programm, kLightYellow);
  RE_Programm->SetLineNumbersShown(options.show_line_numbers);
  editor_.Attach(RE_Programm);

  E_Direktmode = Place<DirectEntry>(this, "E_Direktmode", {856, 671, 159, 25});
  E_Direktmode->setFont(ArialFont(15));
  SetBackground(E_Direktmode, kButtonFace);
  // Program mode is the initial choice, so the direct entry begins disabled and grey; ShowMode
  // swaps this with the program editor.
  E_Direktmode->setEnabled(false);

  // Each tuple carries the address of a member pointer, so one loop both creates the label and
  // stores it in its member. The same pattern serves the three letters below.
  for (auto [label, name, geometry] : {std::tuple{&L_eMail, "L_eMail", QRect(720, 604, 31, 16)},
                                       std::tuple{&L_inet, "L_inet", QRect(766, 604, 85, 16)}}) {
    *label = Place<QLabel>(this, name, geometry);
    QFont font = (*label)->font();
    font.setUnderline(true);
    (*label)->setFont(font);
    SetTextColor(*label, kLinkBlue);
    (*label)->setCursor(Qt::PointingHandCursor);
  }
  L_inet->setText(options.homepage_host);
  // A link with nowhere to go is not shown.
  L_eMail->setVisible(MailUrl(options.feedback_address).isValid());
  L_inet->setVisible(HomepageUrl(options.homepage_host).isValid());

  for (auto [label, name, left, color] :
       {std::tuple{&L_DS, "L_DS", 495, QColor(0, 0, 255)},
        std::tuple{&L_Profi, "L_Profi", 515, QColor(0, 128, 0)},
        std::tuple{&L_Speed, "L_Speed", 535, QColor(255, 0, 0)}}) {
    *label = Place<QLabel>(this, name, QRect(left, 605, 12, 18));
    (*label)->setFont(ArialFont(15));
    (*label)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColor(*label, color);
  }

  Led_L = Place<LedDisplay>(this, "Led_L", {553, 607, 110, 17}, LedStyle::Small);
  L_HF = Place<QLabel>(this, "L_HF", {472, 624, 17, 73});
  // Lies inside L_HF and must be created after it to stay visible: L_HF spans x 472 to 488 and
  // L_WF 478 to 482, which leaves 6 pixels of the background swatch on either side.
  L_WF = Place<QLabel>(this, "L_WF", {478, 628, 5, 66});
  Led_W = Place<LedDisplay>(this, "Led_W", {493, 624, 58, 35}, LedStyle::Large);
  Led_X = Place<LedDisplay>(this, "Led_X", {555, 624, 97, 35}, LedStyle::Large);
  Led_Y = Place<LedDisplay>(this, "Led_Y", {656, 624, 96, 35}, LedStyle::Large);
  Led_R = Place<LedDisplay>(this, "Led_R", {756, 624, 97, 35}, LedStyle::Large);
  Led_B = Place<LedDisplay>(this, "Led_B", {493, 662, 360, 35}, LedStyle::Large);

  // The list and the mode buttons are children of their frames, placed
  // relative to them.
  GB_Fehler = Place<TitledFrame>(this, "GB_Fehler", {368, 616, 97, 81});
  // Window coordinates minus the frame's own origin give the place inside the frame: 376 - 368 = 8
  // from its left and 637 - 616 = 21 from its top. Moving a frame means changing the subtracted
  // numbers too, or its children shift within it.
  LB_Fehler = Place<ErrorList>(GB_Fehler, "LB_Fehler", {376 - 368, 637 - 616, 80, 55});
  SetBackground(LB_Fehler, kWindowColor);

  RG_Mode = Place<TitledFrame>(this, "RG_Mode", {80, 616, 105, 81});
  RB_P = Place<QRadioButton>(RG_Mode, "RB_P", {88 - 80, 632 - 616, 89, 17});
  RB_D = Place<QRadioButton>(RG_Mode, "RB_D", {88 - 80, 653 - 616, 81, 17});
  CB_Sprache = Place<QCheckBox>(RG_Mode, "CB_Sprache", {88 - 80, 672 - 616, 89, 17});
  // RB_P and RB_D exclude each other because they share the parent RG_Mode; a radio button placed
  // in another parent would not take part.
  RB_P->setChecked(true);

  B_Laden = Place<QPushButton>(this, "B_Laden", {192, 624, 81, 33});
  B_Speichern = Place<QPushButton>(this, "B_Speichern", {192, 664, 81, 33});
  B_Start = Place<QPushButton>(this, "B_Start", {280, 624, 81, 33});
  B_Stop = Place<QPushButton>(this, "B_Stop", {280, 664, 81, 33});
  B_Ende = Place<QPushButton>(this, "B_Ende", {2, 624, 70, 33});
  B_Hilfe = Place<TwoLineButton>(this, "B_Hilfe", kHelpButtonPlace);
  // ShowMode enables B_Laden and B_Speichern once program mode is shown. B_Start and B_Stop are
  // passed on through controls_ and are not switched anywhere else in this class.
  for (QPushButton* button : {B_Laden, B_Speichern, B_Start, B_Stop}) button->setEnabled(false);
  // The cast gives the list a single element type, since B_Hilfe is a TwoLineButton and the list
  // could not be deduced otherwise.
  for (QPushButton* button :
       {B_Laden, B_Speichern, B_Start, B_Stop, B_Ende, static_cast<QPushButton*>(B_Hilfe)})
    button->setAutoDefault(false);

  // The position in these lists decides which display gets which value, and it differs from the
  // order of creation and from the order on the screen. L_Speed, for example, stands rightmost of
  // the three letters but comes first here.
  controls_.leds = {Led_X, Led_Y, Led_R, Led_W, Led_B, Led_L};
  controls_.letters = {L_Speed, L_DS, L_Profi};
  controls_.error_list = LB_Fehler;
  controls_.tool_swatch = L_WF;
  controls_.background_swatch = L_HF;
  controls_.entry = E_Direktmode;
  // The way back from the session to the window. ShowLanguage and ShowPaused use language_ and
  // debugging_, which CreateFeatures makes only afterwards, so these callbacks must not be called
  // before it has run.
  controls_.show_mode = [this](bool direct_mode) { ShowMode(direct_mode); };
  controls_.show_language = [this](bool german) { ShowLanguage(german); };
  controls_.show_paused = [this](bool paused) { ShowPaused(paused); };
  controls_.start = B_Start;
  controls_.stop = B_Stop;
  controls_.window = this;
}

// A folder left empty in the options falls back to its default, each one on its own, so a caller
// can redirect a single folder and keep the others.
void MainWindow::CreateFeatures(const WindowOptions& options) {
  const QString executable_folder = options.executable_folder.isEmpty()
                                        ? QCoreApplication::applicationDirPath()
                                        : options.executable_folder;
  language_ = std::make_unique<LanguageSwitch>(this);
  program_ = std::make_unique<ProgramDocument>(this, editor_, desktop_, executable_folder,
                                               options.installed_examples_folder.isEmpty()
                                                   ? InstalledExamplesFolder()
                                                   : options.installed_examples_folder);
  help_ = std::make_unique<HelpPanel>(
      RE_Hilfe, B_Hilfe,
      HelpFolders(executable_folder, options.installed_help_folder.isEmpty()
                                         ? InstalledHelpFolder()
                                         : options.installed_help_folder));
  drawing_ = std::make_unique<DrawingOutput>(
      this, I_Maschine, desktop_,
      PrintModuleFolders(executable_folder, options.installed_module_folder.isEmpty()
                                                ? InstalledModuleFolder()
                                                : options.installed_module_folder));
  // The machine records into tool_path_ through this pointer and the export reads the same object,
  // so tool_path_ must stay at its address for as long as the machine may draw.
  session_.machine().RecordPath(&tool_path_);
  vector_export_ = std::make_unique<VectorExport>(this, tool_path_, desktop_, options.svg,
                                                  options.gcode, options.remember_gcode);
  picking_ =
      std::make_unique<Picking>(panel_, Picking::Controls{Led_X, Led_Y, RE_Programm, E_Direktmode});
  // Language and clock are passed as functions, not values, so the notes see the state at the
  // moment they ask and need no word when it changes.
  notes_ = std::make_unique<LineNotes>(
      LineNotes::Context{RE_Programm, E_Direktmode, [this] { return session_.GermanUi(); },
                         [this] { return timers_.Active(TimerId::ProgramClock); }});
  // Set only now because it needs notes_. Hints are switched on after that, so the first one
  // already finds its receiver.
  controls_.show_hint = [this](const LineNote& hint) {
    notes_->TakeHint(hint, session_.DirectMode());
  };
  session_.SetHints(true);
  debugging_ = std::make_unique<Debugging>(session_, editor_, this, RE_Programm, B_Start);
}

void MainWindow::SetTabOrder() {
  // The frames RG_Mode (after RB_P) and GB_Fehler (after LB_Fehler) take no
  // focus and are passed over; chaining a frame with its own child would
  // only move the frame in the chain.
  QWidget* const order[] = {E_Direktmode, RE_Programm, RB_D,        RB_P,   B_Start,
                            B_Stop,       B_Laden,     B_Speichern, B_Ende, LB_Fehler,
                            RE_Hilfe,     CB_Sprache,  B_Hilfe};
  // Links neighbours pairwise: 13 controls make 12 links. A control added to the list above is
  // chained without further change here.
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::ConnectHandlers() {
  // The platform raises a mode button's event only when it becomes selected.
  connect(RB_P, &QRadioButton::toggled, this, [this](bool on) {
    // Choosing one mode button also toggles the other one off; without this test the handler of
    // the mode being left would run as well.
    if (on) RB_PClick();
  });
  connect(RB_D, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RB_DClick();
  });
  // Unlike toggled, clicked is not raised by setChecked, so setting the box from code does not
  // switch the language.
  connect(CB_Sprache, &QCheckBox::clicked, this, [this] { CB_SpracheClick(); });
  connect(B_Start, &QPushButton::clicked, this, [this] { B_StartClick(); });
  connect(B_Stop, &QPushButton::clicked, this, [this] { B_StopClick(); });
  connect(B_Ende, &QPushButton::clicked, this, [this] { B_EndeClick(); });
  connect(B_Laden, &QPushButton::clicked, this, [this] { B_LadenClick(); });
  connect(B_Speichern, &QPushButton::clicked, this, [this] { B_SpeichernClick(); });
  connect(B_Hilfe, &QPushButton::clicked, this, [this] { B_HilfeClick(); });
  OnClick(L_eMail, [this] { L_eMailClick(); });
  OnClick(L_inet, [this] { L_inetClick(); });
  LB_Fehler->on_double_click = [this] { LB_FehlerDblClick(); };
  I_Maschine->on_mouse_down = [this](const SheetMouseEvent& e) { I_MaschineMouseDown(e); };
  I_Maschine->on_mouse_up = [this](const SheetMouseEvent& e) { I_MaschineMouseUp(e); };
  I_Maschine->on_context_menu = [this](QPoint global, Qt::KeyboardModifiers modifiers) {
    I_MaschineContextMenu(global, modifiers);
  };
  E_Direktmode->on_key_down = [this](int key) { E_DirektmodeKeyDown(key); };
  RE_Programm->on_character_key = [this](int key) { RE_ProgrammKeyPress(key); };
}

template <class F>
void MainWindow::Forward(F&& call) {
  // The map of the line behind each stroke is kept from the first call that
  // can draw one: the start-up's blank sheet is painted by no line, as a
  // fresh map says, and its 2 MB are not touched before they are needed.
  session_.KeepStrokeMap();
  // The map is asked for before the call, so strokes drawn during this very call are already
  // recorded with their lines.
  Show(call);
}

template <class F>
void MainWindow::Show(F&& call) {
  // The call comes first because Sync takes the rectangle changed up to then. A session call that
  // draws outside Show or Forward would leave its strokes unpainted until the next one that goes
  // through here.
  call();
  I_Maschine->Sync();
  debugging_->Refresh();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is shown once; a restore from the task bar is no new start.
  if (initialized_) return;
  // Set before the start-up runs, so a second show event that arrives during it does not start the
  // session twice.
  initialized_ = true;
  InitializeWindow();
}

// Start-up goes through Show, not Forward, so the stroke map is not requested yet. The start file
// comes last, when the session is up and the working folder has been made; a relative name is
// resolved against the current folder at that moment.
void MainWindow::InitializeWindow() {
  move(0, 0);
  Show([this] { session_.StartUp(); });
  program_->MakeWorkingFolder();
  // A file named on the command line (a double click on it) opens as the
  // open button would open it.
  if (!start_file_.isEmpty()) OpenProgramFile(QFileInfo(start_file_).absoluteFilePath());
}

// The handler touches no widgets itself; enabling, colours and focus belong to ShowMode, so a mode
// change from the session and one from the user look the same.
void MainWindow::RB_DClick() {
  Forward([this] { session_.SelectDirectMode(); });
}

void MainWindow::RB_PClick() {
  Forward([this] { session_.SelectProgramMode(); });
}

void MainWindow::ShowMode(bool direct_mode) {
  {
    // Shown, not clicked: the button's event is the user's alone.
    QRadioButton* selected = direct_mode ? RB_D : RB_P;
    // Only the button being selected needs silencing. The other one is unchecked by the exclusion
    // and does raise toggled, but with false, which its handler ignores. The inner block ends the
    // silence before anything else happens.
    const QSignalBlocker quiet(selected);
    selected->setChecked(true);
  }
  E_Direktmode->setEnabled(direct_mode);
  SetBackground(E_Direktmode, direct_mode ? kLightYellow : kButtonFace);
  RE_Programm->setEnabled(!direct_mode);
  SetBackground(RE_Programm, direct_mode ? kButtonFace : kLightYellow);
  B_Laden->setEnabled(!direct_mode);
  B_Speichern->setEnabled(!direct_mode);
  // The focus moves last because a disabled widget cannot take it; the target has just been
  // enabled above.
  if (direct_mode)
    E_Direktmode->setFocus();
  else
    RE_Programm->setFocus();
}

void MainWindow::E_DirektmodeKeyDown(int key) {
  // The old hint is dropped before the session handles the key, so a hint raised by this very
  // entry is not wiped out again.
  if (key == 13) notes_->ForgetEntryHint();
  Forward([&] { session_.E_DirektmodeKeyDown(key); });
}

void MainWindow::RE_ProgrammKeyPress(int key) {
  Forward([&] { session_.RE_ProgrammKeyPress(key); });
}

void MainWindow::B_StartClick() {
  // Marks of the previous run go before the session starts, so those set during the new run
  // remain.
  notes_->ClearMarks();
  Forward([this] { session_.B_StartClick(); });
}

void MainWindow::StartOrContinue() {
  // A shortcut works even while its button is disabled, so the button's state is checked here and
  // stays the one rule for when a start is allowed.
  if (B_Start->isEnabled()) B_StartClick();
}

void MainWindow::Pause() {
  Forward([this] { session_.Pause(); });
}

void MainWindow::StopByKey() {
  // As a key typed into the editor ends a run: the wait's countdown too.
  constexpr int kEscape = 27;
  // Shift+F5 and Escape both arrive here as shortcuts, not as typing in the editor, so the Escape
  // code is handed on as if it had been typed. Nothing happens while B_Stop is disabled.
  if (B_Stop->isEnabled()) RE_ProgrammKeyPress(kEscape);
}

void MainWindow::Step() {
  Forward([this] { session_.Step(); });
}

void MainWindow::RunToCursor() {
  // The caret marks a program line, which has no meaning as a target in direct mode.
  if (session_.DirectMode()) return;
  Forward([this] { session_.RunToLine(debugging_->CaretLine()); });
}

void MainWindow::ToggleBreakpoint() {
  debugging_->ToggleBreakpointAtCaret();
}

void MainWindow::ToggleVariables() {
  debugging_->ToggleVariables();
}

void MainWindow::ShowPaused(bool paused) {
  debugging_->ShowPaused(paused);
}

void MainWindow::CreateKeys() {
  // Makes an action owned by the window. addAction is what puts the shortcut to work; the returned
  // pointer is kept only for actions that also appear in the editor's menu.
  auto key = [this](std::initializer_list<QKeySequence> keys, auto handler) {
    auto* action = new QAction(this);
    action->setShortcuts(QList<QKeySequence>(keys));
    // The keys act wherever the focus is in the window, the editor included.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
  };
  key({Qt::Key_F5}, [this] { StartOrContinue(); });
  pause_ = key({Qt::Key_F6}, [this] { Pause(); });
  key({QKeySequence(Qt::SHIFT | Qt::Key_F5), Qt::Key_Escape}, [this] { StopByKey(); });
  key({Qt::Key_F1}, [this] { B_HilfeClick(); });
  // Direct mode disables the load and save buttons, so the two shortcuts test them; otherwise a
  // file could be opened or saved by key when the button refuses it.
  key({QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] {
    if (B_Laden->isEnabled()) B_LadenClick();
  });
  key({QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] {
    if (B_Speichern->isEnabled()) B_SpeichernClick();
  });
  variables_ = key({Qt::Key_F8}, [this] { ToggleVariables(); });
  breakpoint_ = key({Qt::Key_F9}, [this] { ToggleBreakpoint(); });
  step_ = key({Qt::Key_F10}, [this] { Step(); });
  run_to_cursor_ = key({QKeySequence(Qt::CTRL | Qt::Key_F10)}, [this] { RunToCursor(); });
  for (auto [action, name] :
       {std::pair{step_, "stepAction"}, std::pair{pause_, "pauseAction"},
        std::pair{breakpoint_, "breakpointAction"}, std::pair{run_to_cursor_, "runToCursorAction"},
        std::pair{variables_, "variablesAction"}})
    action->setObjectName(QLatin1String(name));
  // The editor's menu shows the very actions that carry the shortcuts, so key and menu entry
  // cannot drift apart. The texts are set whenever the menu is extended, in the language of that
  // moment, and the window still owns the actions after the menu is gone.
  RE_Programm->extend_context_menu = [this](QMenu& menu) {
    const bool german = session_.GermanUi();
    for (auto [action, text] :
         {std::pair{step_, WindowText::StepMenu}, std::pair{pause_, WindowText::PauseMenu},
          std::pair{breakpoint_, WindowText::BreakpointMenu},
          std::pair{run_to_cursor_, WindowText::RunToCursorMenu},
          std::pair{variables_, WindowText::VariablesMenu}}) {
      action->setText(Text(text, german));
      menu.addAction(action);
    }
  };
}

void MainWindow::B_StopClick() {
  Forward([this] { session_.B_StopClick(); });
}

void MainWindow::LB_FehlerDblClick() {
  // The session goes first, as it moves to the line; the reason is then read from the list and
  // shown there.
  Forward([this] { session_.LB_FehlerDblClick(); });
  // The reason beside the line the double click went to.
  const QString reason = LB_Fehler->SelectedReason();
  if (session_.DirectMode() || reason.isEmpty()) return;
  // front() needs a selected item, so this relies on a reason being non-empty only when an entry
  // is selected. The entry's text is read as the line number.
  notes_->ShowFault(LB_Fehler->selectedItems().front()->text().toInt(), reason);
}

void MainWindow::OnTimer(TimerId id) {
  Forward([&] { session_.OnTimer(id); });
}

void MainWindow::I_MaschineMouseDown(const SheetMouseEvent& event) {
  picking_->Press(event);
  // Without the picking keys a click on a stroke finds the line that drew
  // it, in program mode while no line runs.
  if (event.button == Qt::LeftButton && !PickKeyHeld(event.modifiers) && !session_.DirectMode() &&
      session_.Run() != RunState::kRunning)
    debugging_->SelectLineAt(event.point);
}

void MainWindow::I_MaschineMouseUp(const SheetMouseEvent& event) {
  // The pick ends before the status is refreshed, because Picking also holds Led_X and Led_Y: the
  // displays then show the machine's state again. A left release may lie outside the sheet, so the
  // point passed to WritePoint is not bound to its area.
  picking_->Release();
  Forward([this] { session_.UpdateStatusDisplay(); });
  if (session_.ProfessionalMode()) picking_->WritePoint(event, session_.DirectMode());
}

void MainWindow::CreateDrawingMenu() {
  // The actions start without text; I_MaschineContextMenu fills them in before each popup. Their
  // handlers read file name and language when triggered, so the menu is built once and never
  // rebuilt.
  drawing_menu_ = new QMenu(this);
  drawing_menu_->setObjectName(QStringLiteral("drawingMenu"));
  save_drawing_ = drawing_menu_->addAction(
      QString(), this, [this] { drawing_->Save(program_->FileName(), session_.GermanUi()); });
  copy_drawing_ = drawing_menu_->addAction(QString(), this, [this] { drawing_->Copy(); });
  // Printing passes the name as shown to the user, while saving and the exports pass the file
  // name.
  print_drawing_ = drawing_menu_->addAction(
      QString(), this, [this] { drawing_->Print(programName(), session_.GermanUi()); });
  drawing_menu_->addSeparator();
  export_svg_ = drawing_menu_->addAction(QString(), this, [this] {
    vector_export_->ExportSvg(program_->FileName(), session_.GermanUi());
  });
  export_gcode_ = drawing_menu_->addAction(QString(), this, [this] {
    // Backs the line views handed out below and is captured by reference, so the callback must not
    // be kept beyond the ExportGcode call.
    std::string buffer;
    vector_export_->ExportGcode(program_->FileName(), session_.GermanUi(),
                                [&](std::int32_t line) -> std::string {
                                  if (line < 1 || line > editor_.LineCount()) return {};
                                  // Copied at once, since the view may point into buffer, which
                                  // the next call reuses.
                                  return std::string(editor_.LineView(line - 1, buffer));
                                });
  });
  export_svg_->setObjectName(QStringLiteral("exportSvg"));
  export_gcode_->setObjectName(QStringLiteral("exportGcode"));
  save_drawing_->setObjectName(QStringLiteral("saveDrawing"));
  copy_drawing_->setObjectName(QStringLiteral("copyDrawing"));
  print_drawing_->setObjectName(QStringLiteral("printDrawing"));
}

void MainWindow::I_MaschineContextMenu(QPoint global, Qt::KeyboardModifiers modifiers) {
  // With the pick key the right button picks a point instead.
  if (PickKeyHeld(modifiers)) return;
  const bool german = session_.GermanUi();
  save_drawing_->setText(Text(WindowText::SaveDrawingMenu, german));
  copy_drawing_->setText(Text(WindowText::CopyDrawingMenu, german));
  print_drawing_->setText(Text(WindowText::PrintDrawingMenu, german));
  export_svg_->setText(Text(WindowText::ExportSvgMenu, german));
  export_gcode_->setText(Text(WindowText::ExportGcodeMenu, german));
  // popup returns at once, without waiting for a choice; the chosen action runs its handler later
  // from the event loop.
  drawing_menu_->popup(global);
}

// Answers no while a question is already open, so a repeated close request is simply refused and
// does not stack a second box on the first.
bool MainWindow::AskToLeave() {
  if (asking_) return false;  // a second close while the question is open
  asking_ = true;
  const bool german = session_.GermanUi();
  const bool yes = desktop_.boxes->AskYesNo(this, Text(WindowText::LeaveTitle, german),
                                            Text(WindowText::LeaveQuestion, german));
  asking_ = false;
  return yes;
}

void MainWindow::B_EndeClick() {
  if (!AskToLeave()) return;
  // Set before close(), because closeEvent runs inside it and would otherwise ask the same
  // question again.
  leaving_ = true;
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The frame's close button asks the same question as B_Ende, so an unsaved
  // program is not lost by a slip of the mouse.
  if (leaving_ || AskToLeave()) {
    leaving_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::CB_SpracheClick() {
  // The help panel gets its language only when toggled, so an open one would keep the old
  // language; it is closed and opens in the new one next time.
  help_->Hide();
  // The box counts inverted: checked passes false and cleared passes true.
  Forward([this] { session_.SelectLanguage(!CB_Sprache->isChecked()); });
}

void MainWindow::ShowLanguage(bool german) {
  language_->Show(german);
  debugging_->ShowLanguage();
  // programName asks the session for the language instead of using the parameter, so the session
  // must already have switched when this is called.
  setWindowTitle(QLatin1String(kCaptionPrefix) + programName());
}

QString MainWindow::programName() const {
  return program_->ShownName(session_.GermanUi());
}

void MainWindow::B_LadenClick() {
  // A failed or cancelled opening returns false and leaves breakpoints and window title as they
  // were.
  if (program_->Open(session_.GermanUi())) ProgramOpened();
}

void MainWindow::OpenProgramFile(const QString& path) {
  if (program_->OpenFile(path, session_.GermanUi())) ProgramOpened();
}

// Breakpoints belong to the text they were set in, not to the next file.
void MainWindow::ProgramOpened() {
  // The breakpoints are cleared before the gutter is updated, so it is not drawn with marks of the
  // previous program.
  session_.SetBreakpoints({});
  RE_Programm->UpdateGutter();
  session_.ShowInterfaceTexts();
}

void MainWindow::B_SpeichernClick() {
  // The name may have changed with the save, so the texts are shown anew. Breakpoints stay, as the
  // program text is still the same one.
  if (program_->Save(session_.GermanUi())) session_.ShowInterfaceTexts();
}

void MainWindow::B_HilfeClick() {
  help_->Toggle(session_.GermanUi());
}

void MainWindow::L_eMailClick() {
  // Built by the same function that decides in CreateControls whether the label is visible, so a
  // link that is shown is one that opens.
  const QUrl url = MailUrl(feedback_address_);
  if (url.isValid()) desktop_.links->Open(url);
}

void MainWindow::L_inetClick() {
  const QUrl url = HomepageUrl(homepage_host_);
  if (url.isValid()) desktop_.links->Open(url);
}

}  // namespace zx::ui
