// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: every control at its place, the ports over them, and the
// handlers of its controls, which forward the machine's own events to the
// session and the rest to the features: program files, the help panel, the
// drawing's output, picking and the language switch.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/machine/tool_path.h"
#include "core/session/session.h"
#include "formats/svg_writer.h"
#include "ui/desktop/desktop.h"
#include "ui/desktop/gcode_dialog.h"
#include "ui/ports/qt_editor.h"
#include "ui/ports/qt_panel.h"
#include "ui/widgets/sheet_view.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace zx::ui {

class Debugging;
class DirectEntry;
class DrawingOutput;
class VectorExport;
class ErrorList;
class HelpPanel;
class LanguageSwitch;
class LedDisplay;
class LineNotes;
class Picking;
class ProgramDocument;
class ProgramEdit;
class QtTimers;
class TwoLineButton;

struct WindowOptions {
  // The exports' page and machines, from the settings.
  SvgOptions svg;
  GcodeChoice gcode;
  // Keeps the G-code dialog's values for the next start; none: forgotten.
  std::function<void(const GcodeChoice&)> remember_gcode;
  // Left empty, the window makes its own QTimers.
  Timers* timers = nullptr;
  Desktop desktop;
  Settings settings;
  // The links' targets; a link without one is not shown.
  QString feedback_address;
  QString homepage_host;
  // The editor's gutter with the line numbers and breakpoints.
  bool show_line_numbers = true;
  // Where "programs", "help" and the print module are looked for; empty:
  // the executable folder and the installed folders.
  QString executable_folder;
  QString installed_help_folder;
  QString installed_examples_folder;
  QString installed_module_folder;
  // The program file named on the command line, to be opened once the
  // window has started; empty for none.
  QString start_file;
};

inline constexpr int kClientWidth = 1017;
inline constexpr int kClientHeight = 709;
inline constexpr const char* kCaptionPrefix = "kwz - Zeichnix 1.0.30 - final:  ";

class MainWindow : public QWidget {
 public:
  explicit MainWindow(WindowOptions options = {});
  ~MainWindow() override;

  // Handlers, named after their controls and events.
  void InitializeWindow();
  void RB_PClick();
  void RB_DClick();
  void E_DirektmodeKeyDown(int key);
  void RE_ProgrammKeyPress(int key);
  void B_StartClick();
  void B_StopClick();
  void B_EndeClick();
  void LB_FehlerDblClick();
  void CB_SpracheClick();
  void I_MaschineMouseDown(const SheetMouseEvent& event);
  void I_MaschineMouseUp(const SheetMouseEvent& event);
  // The sheet's context menu: the drawing can be saved, copied and printed.
  void I_MaschineContextMenu(QPoint global, Qt::KeyboardModifiers modifiers);
  void B_LadenClick();
  void B_SpeichernClick();
  void B_HilfeClick();
  void L_eMailClick();
  void L_inetClick();
  // The keys and the editor's menu for watching a program.
  void StartOrContinue();   // F5
  void Pause();             // F6
  void StopByKey();         // Shift+F5, Esc
  void Step();              // F10
  void RunToCursor();       // Ctrl+F10
  void ToggleBreakpoint();  // F9
  void ToggleVariables();   // F8
  Debugging& debugging() { return *debugging_; }
  // A tick of one of the four timers.
  void OnTimer(TimerId id);

  Session& session() { return session_; }
  // The program's name as the caption shows it.
  QString programName() const;
  const QString& startFile() const { return start_file_; }
  // The window's own timers, when it made them.
  QtTimers* qtTimers() { return own_timers_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls(const WindowOptions& options);
  void CreateFeatures(const WindowOptions& options);
  void SetTabOrder();
  void ConnectHandlers();
  // Runs a session call, then shows what it drew.
  template <class F>
  void Forward(F&& call);
  // The same without keeping the line map first (the start-up's blank sheet).
  template <class F>
  void Show(F&& call);
  bool AskToLeave();
  // Reads a program file into the editor as the open button does.
  void OpenProgramFile(const QString& path);
  // After a program file was read: its breakpoints start empty.
  void ProgramOpened();
  void CreateDrawingMenu();
  // The keys, as actions of the window, which the editor's menu shows too.
  void CreateKeys();
  void ShowPaused(bool paused);
  // What the session tells the window to show through the panel.
  void ShowMode(bool direct_mode);
  void ShowLanguage(bool german);

  PanelControls controls_;
  Desktop desktop_;
  std::unique_ptr<QtTimers> own_timers_;
  Timers& timers_;
  QtPanel panel_;
  QtEditor editor_;
  Session session_;

  std::unique_ptr<LanguageSwitch> language_;
  std::unique_ptr<ProgramDocument> program_;
  std::unique_ptr<HelpPanel> help_;
  std::unique_ptr<DrawingOutput> drawing_;
  // What the machine drew, as geometry, for the exports.
  ToolPath tool_path_;
  std::unique_ptr<VectorExport> vector_export_;
  std::unique_ptr<Picking> picking_;
  std::unique_ptr<LineNotes> notes_;
  std::unique_ptr<Debugging> debugging_;

  QString feedback_address_;
  QString homepage_host_;
  QString start_file_;
  bool initialized_ = false;
  bool leaving_ = false;  // B_Ende was answered with Yes
  bool asking_ = false;   // the question is open

  SheetView* I_Maschine = nullptr;
  QTextEdit* RE_Hilfe = nullptr;
  ProgramEdit* RE_Programm = nullptr;
  DirectEntry* E_Direktmode = nullptr;
  QLabel* L_eMail = nullptr;
  QLabel* L_inet = nullptr;
  QLabel* L_DS = nullptr;
  QLabel* L_Profi = nullptr;
  QLabel* L_Speed = nullptr;
  LedDisplay* Led_L = nullptr;
  QLabel* L_HF = nullptr;
  QLabel* L_WF = nullptr;
  LedDisplay* Led_W = nullptr;
  LedDisplay* Led_X = nullptr;
  LedDisplay* Led_Y = nullptr;
  LedDisplay* Led_R = nullptr;
  LedDisplay* Led_B = nullptr;
  QGroupBox* GB_Fehler = nullptr;
  ErrorList* LB_Fehler = nullptr;
  QGroupBox* RG_Mode = nullptr;
  QRadioButton* RB_P = nullptr;
  QRadioButton* RB_D = nullptr;
  QCheckBox* CB_Sprache = nullptr;
  QPushButton* B_Laden = nullptr;
  QPushButton* B_Speichern = nullptr;
  QPushButton* B_Start = nullptr;
  QPushButton* B_Stop = nullptr;
  QPushButton* B_Ende = nullptr;
  TwoLineButton* B_Hilfe = nullptr;
  QMenu* drawing_menu_ = nullptr;
  QAction* save_drawing_ = nullptr;
  QAction* copy_drawing_ = nullptr;
  QAction* print_drawing_ = nullptr;
  QAction* export_svg_ = nullptr;
  QAction* export_gcode_ = nullptr;
  QAction* step_ = nullptr;
  QAction* pause_ = nullptr;
  QAction* breakpoint_ = nullptr;
  QAction* run_to_cursor_ = nullptr;
  QAction* variables_ = nullptr;
};

}  // namespace zx::ui
