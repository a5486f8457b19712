#include "ui/window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolTip>
#include <tuple>

#include "core/machine/status.h"
#include "formats/program_file.h"
#include "png/png_writer.h"
#include "ui/desktop/drawing_desktop.h"
#include "ui/desktop/file_dialogs.h"
#include "ui/desktop/links.h"
#include "ui/desktop/message_boxes.h"
#include "ui/features/help_viewer.h"
#include "ui/features/picking.h"
#include "ui/features/program_files.h"
#include "ui/ports/qt_timers.h"
#include "ui/widgets/colors.h"
#include "ui/widgets/direct_entry.h"
#include "ui/widgets/error_list.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/led_display.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/sheet_view.h"
#include "ui/widgets/titled_frame.h"
#include "ui/widgets/two_line_button.h"
#include "ui/win1252.h"

namespace zx::ui {

namespace {

const QColor kLinkBlue(0, 0, 255);
const QColor kLitGreen(0, 255, 0);
const QColor kPickRed(255, 0, 0);

// Creates a named child at its place; the name is the control's name, so
// tests and tools find it with findChild.
template <class W, class... Args>
W* Place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)..., parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(geometry);
  return widget;
}

void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(WindowOptions options)
    : own_boxes_(options.boxes ? nullptr : std::make_unique<QtMessageBoxes>()),
      boxes_(options.boxes ? *options.boxes : *own_boxes_),
      own_timers_(options.timers ? nullptr : std::make_unique<QtTimers>()),
      timers_(options.timers ? *options.timers : *own_timers_),
      own_dialogs_(options.dialogs ? nullptr : std::make_unique<QtFileDialogs>()),
      dialogs_(options.dialogs ? *options.dialogs : *own_dialogs_),
      own_opener_(options.opener ? nullptr : std::make_unique<DesktopUrlOpener>()),
      opener_(options.opener ? *options.opener : *own_opener_),
      own_drawing_(options.drawing ? nullptr : std::make_unique<QtDrawingDesktop>()),
      drawing_(options.drawing ? *options.drawing : *own_drawing_),
      panel_(controls_, boxes_),
      engine_(panel_, editor_, timers_, options.settings),
      executable_folder_(options.executable_folder.isEmpty()
                             ? QCoreApplication::applicationDirPath()
                             : options.executable_folder),
      help_folders_(HelpFolders(executable_folder_, options.installed_help_folder.isEmpty()
                                                        ? InstalledHelpFolder()
                                                        : options.installed_help_folder)),
      installed_examples_(options.installed_examples_folder.isEmpty()
                              ? InstalledExamplesFolder()
                              : options.installed_examples_folder),
      feedback_address_(options.feedback_address),
      homepage_host_(options.homepage_host),
      start_file_(options.start_file) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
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

  CreateControls(options);
  CreateDrawingMenu();
  SetTabOrder();
  ConnectHandlers();
  if (own_timers_) own_timers_->SetTickHandler([this](TimerId id) { OnTimer(id); });
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls(const WindowOptions& options) {
  // Created bottom to top: each control lies over those made before it.
  I_Maschine = Place<SheetView>(this, "I_Maschine", {2, 2, 851, 601}, engine_.GetSheet());

  RE_Hilfe = Place<QTextEdit>(this, "RE_Hilfe", {2, 2, 851, 601});
  RE_Hilfe->setReadOnly(true);
  RE_Hilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RE_Hilfe->setFont(VerdanaFont(13, true));
  SetBackground(RE_Hilfe, kWindowColor);
  RE_Hilfe->hide();

  RE_Programm = Place<ProgramEdit>(this, "RE_Programm", {856, 2, 159, 666});
  RE_Programm->setFont(ArialFont(15));
  SetBackground(RE_Programm, kLightYellow);
  editor_.Attach(RE_Programm);

  E_Direktmode = Place<DirectEntry>(this, "E_Direktmode", {856, 671, 159, 25});
  E_Direktmode->setFont(ArialFont(15));
  SetBackground(E_Direktmode, kButtonFace);
  E_Direktmode->setEnabled(false);

  for (auto [label, name, geometry] : {std::tuple{&L_eMail, "L_eMail", QRect(720, 604, 31, 16)},
                                       std::tuple{&L_inet, "L_inet", QRect(766, 604, 85, 16)}}) {
    *label = Place<QLabel>(this, name, geometry);
    QFont font = (*label)->font();
    font.setUnderline(true);
    (*label)->setFont(font);
    SetTextColor(*label, kLinkBlue);
    (*label)->setCursor(Qt::PointingHandCursor);
  }
  L_eMail->setText(QStringLiteral("eMail"));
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
  L_WF = Place<QLabel>(this, "L_WF", {478, 628, 5, 66});
  Led_W = Place<LedDisplay>(this, "Led_W", {493, 624, 58, 35}, LedStyle::Large);
  Led_X = Place<LedDisplay>(this, "Led_X", {555, 624, 97, 35}, LedStyle::Large);
  Led_Y = Place<LedDisplay>(this, "Led_Y", {656, 624, 96, 35}, LedStyle::Large);
  Led_R = Place<LedDisplay>(this, "Led_R", {756, 624, 97, 35}, LedStyle::Large);
  Led_B = Place<LedDisplay>(this, "Led_B", {493, 662, 360, 35}, LedStyle::Large);
  Led_X->setToolTip(QStringLiteral("X-Position"));
  Led_Y->setToolTip(QStringLiteral("Y-Position"));

  // The list and the mode buttons are children of their frames, placed
  // relative to them.
  GB_Fehler = Place<TitledFrame>(this, "GB_Fehler", {368, 616, 97, 81});
  LB_Fehler = Place<ErrorList>(GB_Fehler, "LB_Fehler", {376 - 368, 637 - 616, 80, 55});
  SetBackground(LB_Fehler, kWindowColor);

  RG_Mode = Place<TitledFrame>(this, "RG_Mode", {80, 616, 105, 81});
  RB_P = Place<QRadioButton>(RG_Mode, "RB_P", {88 - 80, 632 - 616, 89, 17});
  RB_D = Place<QRadioButton>(RG_Mode, "RB_D", {88 - 80, 653 - 616, 81, 17});
  CB_Sprache = Place<QCheckBox>(RG_Mode, "CB_Sprache", {88 - 80, 672 - 616, 89, 17});
  CB_Sprache->setText(QStringLiteral("english"));
  RB_P->setChecked(true);

  B_Laden = Place<QPushButton>(this, "B_Laden", {192, 624, 81, 33});
  B_Speichern = Place<QPushButton>(this, "B_Speichern", {192, 664, 81, 33});
  B_Start = Place<QPushButton>(this, "B_Start", {280, 624, 81, 33});
  B_Stop = Place<QPushButton>(this, "B_Stop", {280, 664, 81, 33});
  B_Ende = Place<QPushButton>(this, "B_Ende", {2, 624, 70, 33});
  B_Hilfe = Place<TwoLineButton>(this, "B_Hilfe", {2, 664, 70, 33});
  for (QPushButton* button : {B_Laden, B_Speichern, B_Start, B_Stop}) button->setEnabled(false);
  for (QPushButton* button :
       {B_Laden, B_Speichern, B_Start, B_Stop, B_Ende, static_cast<QPushButton*>(B_Hilfe)})
    button->setAutoDefault(false);

  controls_.leds = {Led_X, Led_Y, Led_R, Led_W, Led_B, Led_L};
  controls_.letters = {L_Speed, L_DS, L_Profi};
  controls_.error_list = LB_Fehler;
  controls_.tool_swatch = L_WF;
  controls_.background_swatch = L_HF;
  controls_.entry = E_Direktmode;
  controls_.direct_mode = RB_D;
  controls_.start = B_Start;
  controls_.stop = B_Stop;
  controls_.window = this;
}

void MainWindow::SetTabOrder() {
  // The frames RG_Mode (after RB_P) and GB_Fehler (after LB_Fehler) take no
  // focus and are passed over; chaining a frame with its own child would
  // only move the frame in the chain.
  QWidget* const order[] = {E_Direktmode, RE_Programm, RB_D,        RB_P,   B_Start,
                            B_Stop,       B_Laden,     B_Speichern, B_Ende, LB_Fehler,
                            RE_Hilfe,     CB_Sprache,  B_Hilfe};
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::ConnectHandlers() {
  // The platform raises a mode button's event only when it becomes selected.
  connect(RB_P, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RB_PClick();
  });
  connect(RB_D, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RB_DClick();
  });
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
  call();
  I_Maschine->Sync();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is shown once; a restore from the task bar is no new start.
  if (initialized_) return;
  initialized_ = true;
  InitializeWindow();
}

void MainWindow::InitializeWindow() {
  move(0, 0);
  Forward([this] { engine_.ResetMachine(); });
  RB_P->setChecked(true);
  RB_PClick();
  E_Direktmode->setEnabled(false);
  RE_Programm->setEnabled(true);
  panel_.SetDisplayText(Display::Led_L, std::string(5, ' '));
  // Failure, or a folder already there, is of no concern.
  QDir().mkdir(QStringLiteral("programs"));
  working_programs_ = QDir::current().absoluteFilePath(QStringLiteral("programs"));
  program_name_ = engine_.GermanUi() ? QStringLiteral("ungespeichert") : QStringLiteral("unsaved");
  ApplyLanguage();
  // A file named on the command line (a double click on it) opens as the
  // open button would open it.
  if (!start_file_.isEmpty()) OpenProgramFile(QFileInfo(start_file_).absoluteFilePath());
}

void MainWindow::RB_DClick() {
  Forward([this] { engine_.EnterDirectMode(); });
  E_Direktmode->setEnabled(true);
  RE_Programm->setEnabled(false);
  SetBackground(E_Direktmode, kLightYellow);
  SetBackground(RE_Programm, kButtonFace);
  B_Laden->setEnabled(false);
  B_Speichern->setEnabled(false);
  E_Direktmode->setFocus();
  ApplyLanguage();
}

void MainWindow::RB_PClick() {
  E_Direktmode->setEnabled(false);
  SetBackground(E_Direktmode, kButtonFace);
  RE_Programm->setEnabled(true);
  SetBackground(RE_Programm, kLightYellow);
  RE_Programm->setFocus();
  Forward([this] { engine_.EnterProgramMode(); });
  B_Laden->setEnabled(true);
  B_Speichern->setEnabled(true);
  ApplyLanguage();
}

void MainWindow::E_DirektmodeKeyDown(int key) {
  Forward([&] { engine_.E_DirektmodeKeyDown(key); });
}

void MainWindow::RE_ProgrammKeyPress(int key) {
  Forward([&] { engine_.RE_ProgrammKeyPress(key); });
}

void MainWindow::B_StartClick() {
  Forward([this] { engine_.B_StartClick(); });
}

void MainWindow::B_StopClick() {
  Forward([this] { engine_.B_StopClick(); });
}

void MainWindow::LB_FehlerDblClick() {
  Forward([this] { engine_.LB_FehlerDblClick(); });
}

void MainWindow::OnTimer(TimerId id) {
  Forward([&] { engine_.OnTimer(id); });
}

void MainWindow::I_MaschineMouseDown(const SheetMouseEvent& event) {
  if (!PickKeyHeld(event.modifiers)) return;
  Led_X->setLitColor(kPickRed);
  Led_Y->setLitColor(kPickRed);
  panel_.SetDisplayText(Display::Led_X, FieldText('X', event.point.x()));
  panel_.SetDisplayText(Display::Led_Y, FieldText('Y', event.point.y()));
}

void MainWindow::I_MaschineMouseUp(const SheetMouseEvent& event) {
  Led_X->setLitColor(kLitGreen);
  Led_Y->setLitColor(kLitGreen);
  Forward([this] { engine_.UpdateStatusDisplay(); });
  if (!engine_.ProfessionalMode() || !PickKeyHeld(event.modifiers)) return;
  const QString suffix = PointSuffix(event.point);
  if (RB_P->isChecked())
    RE_Programm->setTextCursor(AppendToSelectionEndLine(RE_Programm->textCursor(), suffix));
  if (RB_D->isChecked()) AppendToEntry(E_Direktmode, suffix);
}

void MainWindow::CreateDrawingMenu() {
  drawing_menu_ = new QMenu(this);
  drawing_menu_->setObjectName(QStringLiteral("drawingMenu"));
  save_drawing_ = drawing_menu_->addAction(QString(), this, [this] { SaveDrawing(); });
  copy_drawing_ = drawing_menu_->addAction(QString(), this, [this] { CopyDrawing(); });
  print_drawing_ = drawing_menu_->addAction(QString(), this, [this] { PrintDrawing(); });
  save_drawing_->setObjectName(QStringLiteral("saveDrawing"));
  copy_drawing_->setObjectName(QStringLiteral("copyDrawing"));
  print_drawing_->setObjectName(QStringLiteral("printDrawing"));
}

void MainWindow::I_MaschineContextMenu(QPoint global, Qt::KeyboardModifiers modifiers) {
  // With the pick key the right button picks a point instead.
  if (PickKeyHeld(modifiers)) return;
  const bool german = engine_.GermanUi();
  save_drawing_->setText(german ? QString::fromUtf16(u"Zeichnung speichern \u2026")
                                : QString::fromUtf16(u"Save drawing \u2026"));
  copy_drawing_->setText(german ? QStringLiteral("Zeichnung kopieren")
                                : QStringLiteral("Copy drawing"));
  print_drawing_->setText(german ? QString::fromUtf16(u"Drucken \u2026")
                                 : QString::fromUtf16(u"Print \u2026"));
  drawing_menu_->popup(global);
}

QImage MainWindow::SheetImage() {
  I_Maschine->Sync();
  return I_Maschine->image();
}

void MainWindow::SaveDrawing() {
  const bool german = engine_.GermanUi();
  // Named after the program, in the folder of the last drawing, else the
  // user's pictures.
  const bool unsaved =
      program_name_ == QLatin1String("ungespeichert") || program_name_ == QLatin1String("unsaved");
  const QString name = unsaved ? (german ? QStringLiteral("zeichnung") : QStringLiteral("drawing"))
                               : QFileInfo(program_name_).completeBaseName();
  QString folder = drawing_folder_;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString path = drawing_.AskSavePath(
      this, german ? QStringLiteral("Zeichnung speichern") : QStringLiteral("Save drawing"),
      german ? QStringLiteral("PNG-Bilder (*.png)") : QStringLiteral("PNG images (*.png)"),
      QDir(folder).filePath(name + QStringLiteral(".png")));
  if (path.isEmpty()) return;
  if (WritePngFile(engine_.GetSheet(), QFile::encodeName(path).toStdString())) {
    drawing_folder_ = QFileInfo(path).absolutePath();
  } else {
    boxes_.Show(this,
                (german ? QStringLiteral("Die Zeichnung konnte nicht in \"%1\" gespeichert werden.")
                        : QStringLiteral("The drawing could not be saved to \"%1\"."))
                    .arg(QDir::toNativeSeparators(path)),
                true);
  }
}

void MainWindow::CopyDrawing() {
  drawing_.CopyImage(SheetImage());
}

void MainWindow::PrintDrawing() {
  QPrinter printer(QPrinter::HighResolution);
  // The sheet is wider than high.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("Zeichnix - ") + program_name_);
  if (!drawing_.SetUpPrinter(this, printer)) return;
  if (!PrintImage(printer, SheetImage())) {
    boxes_.Show(this,
                engine_.GermanUi() ? QStringLiteral("Der Drucker konnte nicht gestartet werden.")
                                   : QStringLiteral("The printer could not be started."),
                true);
  }
}

bool MainWindow::AskToLeave() {
  if (asking_) return false;  // a second close while the question is open
  asking_ = true;
  const bool german = engine_.GermanUi();
  const bool yes =
      boxes_.AskYesNo(this, german ? QStringLiteral("Warnung") : QStringLiteral("Warning"),
                      german ? QStringLiteral("Schon gespeichert? Wirklich ENDE?")
                             : QStringLiteral("Saved? Really close?"));
  asking_ = false;
  return yes;
}

void MainWindow::B_EndeClick() {
  if (!AskToLeave()) return;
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
  RE_Hilfe->hide();
  B_Hilfe->setGeometry(B_Hilfe->x(), 664, B_Hilfe->width(), 33);
  engine_.SetGermanUi(!CB_Sprache->isChecked());
  if (engine_.GermanUi() && program_name_ == QLatin1String("unsaved"))
    program_name_ = QStringLiteral("ungespeichert");
  if (!engine_.GermanUi() && program_name_ == QLatin1String("ungespeichert"))
    program_name_ = QStringLiteral("unsaved");
  ApplyLanguage();
  Forward([this] { engine_.UpdateStatusDisplay(); });
}

void MainWindow::ApplyLanguage() {
  const bool german = engine_.GermanUi();
  translations_.Use(german);
  auto pick = [german](const char16_t* de, const char16_t* en) {
    return QString::fromUtf16(german ? de : en);
  };
  B_Ende->setText(pick(u"Ende", u"close"));
  B_Hilfe->setCaption(pick(u"Hilfe", u"help"));
  RG_Mode->setTitle(pick(u"Modus", u"mode"));
  RB_P->setText(pick(u"Programm", u"program"));
  RB_D->setText(pick(u"Direkt", u"live"));
  B_Laden->setText(pick(u"Öffnen", u"load"));
  B_Speichern->setText(pick(u"Speichern", u"save"));
  B_Start->setText(pick(u"Start", u"start"));
  B_Stop->setText(pick(u"Stopp", u"stop"));
  GB_Fehler->setTitle(pick(u"Fehler", u"bugs in line"));
  LB_Fehler->setToolTip(pick(u"Fehler in folgenden Zeilen", u"bug in line number ..."));
  L_WF->setToolTip(pick(u"Werkzeugfarbe", u"color of tool"));
  Led_W->setToolTip(pick(u"Werkzeug-Status", u"state of tool"));
  Led_R->setToolTip(pick(u"Richtung", u"direction"));
  Led_L->setToolTip(pick(u"Programmzeile", u"codeline"));
  Led_B->setToolTip(pick(u"Aktueller Befehl", u"actual command"));
  L_eMail->setToolTip(
      pick(u"Schicke mir deine besten Steuerprogramme", u"send me your best programs"));
  L_inet->setToolTip(
      pick(u"Besuche meine Homepage für Updates oder neue Beispielprogramme anderer User",
           u"visit my site for updates or other users programs"));
  L_Speed->setToolTip(pick(u"H = Hochgeschwindigkeit  N = Normal", u"H = Highspeed  N = Normal"));
  L_DS->setToolTip(pick(u"Drehrichtung Rechts oder Links", u"sense of rotation: Left or Right"));
  L_Profi->setToolTip(pick(u"P = Profi A = Amateur", u"P = Professional A = Amateur"));

  const QRadioButton* mode = RB_P->isChecked() ? RB_P : RB_D;
  panel_.SetDisplayText(Display::Led_B,
                        ToWin1252(mode->text() + QStringLiteral("-mode") + QString(12, u' ')));
  setWindowTitle(QLatin1String(kCaptionPrefix) + program_name_);
}

QString MainWindow::ProgramFolder() const {
  return zx::ui::ProgramFolder(executable_folder_, working_programs_);
}

void MainWindow::B_LadenClick() {
  QStringList places{ProgramFolder()};
  const QString examples =
      ExamplesFolder(executable_folder_, installed_examples_, engine_.GermanUi());
  if (!examples.isEmpty()) places << examples;
  places << QDir::homePath();
  const QString path = dialogs_.ChooseFileToOpen(this, ProgramFolder(), open_preset_, places);
  if (path.isEmpty()) return;
  OpenProgramFile(path);
}

void MainWindow::OpenProgramFile(const QString& path) {
  open_preset_ = path;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    boxes_.Show(this, CannotOpenText(path, engine_.GermanUi()), true);
    return;
  }
  // The running program, if any, goes on with the new text.
  editor_.SetLines(SplitProgramLines(*bytes));
  program_name_ = QFileInfo(path).fileName();
  ApplyLanguage();
}

void MainWindow::B_SpeichernClick() {
  const QString path =
      dialogs_.ChooseFileToSave(this, QDir(ProgramFolder()).filePath(program_name_));
  if (path.isEmpty()) return;
  if (!WriteWholeFile(path, WriteProgramLines(editor_.Lines()))) {
    boxes_.Show(this, CannotCreateText(path, engine_.GermanUi()), true);
    return;
  }
  program_name_ = QFileInfo(path).fileName();
  open_preset_ = program_name_;
  ApplyLanguage();
}

void MainWindow::B_HilfeClick() {
  const bool german = engine_.GermanUi();
  // Loaded on every click, so the viewer holds the file of the current language.
  LoadHelp(RE_Hilfe, help_folders_, german);
  RE_Hilfe->setVisible(RE_Hilfe->isHidden());
  if (!RE_Hilfe->isHidden()) {
    B_Hilfe->setGeometry(B_Hilfe->x(), 624, B_Hilfe->width(), 74);
    B_Hilfe->setCaption(german ? QStringLiteral("Hilfe\r\naus") : QStringLiteral("help\r\noff"));
  } else {
    B_Hilfe->setGeometry(B_Hilfe->x(), 664, B_Hilfe->width(), 33);
    B_Hilfe->setCaption(german ? QStringLiteral("Hilfe") : QStringLiteral("help"));
  }
}

void MainWindow::L_eMailClick() {
  const QUrl url = MailUrl(feedback_address_);
  if (url.isValid()) opener_.Open(url);
}

void MainWindow::L_inetClick() {
  const QUrl url = HomepageUrl(homepage_host_);
  if (url.isValid()) opener_.Open(url);
}

}  // namespace zx::ui
