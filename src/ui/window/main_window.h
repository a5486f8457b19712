#pragma once
// The main window: every control at its place, the ports over them, and the
// handlers of start-up, the two modes, the language and leaving, forwarding
// the machine's own events to the engine.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "core/engine.h"
#include "ui/ports/qt_editor.h"
#include "ui/ports/qt_panel.h"
#include "ui/widgets/sheet_view.h"
#include "ui/window/qt_translations.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace zx::ui {

class DirectEntry;
class DrawingDesktop;
class ErrorList;
class FileDialogs;
class LedDisplay;
class MessageBoxes;
class ProgramEdit;
class QtTimers;
class TwoLineButton;
class UrlOpener;

struct WindowOptions {
  // Left empty, the window makes its own QTimers, real message boxes and
  // file dialogs, and opens links on the desktop.
  Timers* timers = nullptr;
  MessageBoxes* boxes = nullptr;
  FileDialogs* dialogs = nullptr;
  UrlOpener* opener = nullptr;
  // Left empty, the window uses the real save and print dialogs and clipboard.
  DrawingDesktop* drawing = nullptr;
  Settings settings;
  // The links' targets; a link without one is not shown.
  QString feedback_address;
  QString homepage_host;
  // Where "programs" and "help" are looked for; empty: the executable folder
  // and the installed help folder.
  QString executable_folder;
  QString installed_help_folder;
  QString installed_examples_folder;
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
  void SaveDrawing();
  void CopyDrawing();
  void PrintDrawing();
  void ApplyLanguage();
  void B_LadenClick();
  void B_SpeichernClick();
  void B_HilfeClick();
  void L_eMailClick();
  void L_inetClick();
  // A tick of one of the four timers.
  void OnTimer(TimerId id);

  Engine& engine() { return engine_; }
  const QString& programName() const { return program_name_; }
  const QString& startFile() const { return start_file_; }
  // The window's own timers, when it made them.
  QtTimers* qtTimers() { return own_timers_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls(const WindowOptions& options);
  void SetTabOrder();
  void ConnectHandlers();
  // Runs an engine call, then shows what it drew.
  template <class F>
  void Forward(F&& call);
  bool AskToLeave();
  QString ProgramFolder() const;
  // Reads a program file into the editor as the open button does.
  void OpenProgramFile(const QString& path);
  void CreateDrawingMenu();
  // The sheet as it is now, as a picture.
  QImage SheetImage();

  PanelControls controls_;
  std::unique_ptr<MessageBoxes> own_boxes_;
  MessageBoxes& boxes_;
  std::unique_ptr<QtTimers> own_timers_;
  Timers& timers_;
  std::unique_ptr<FileDialogs> own_dialogs_;
  FileDialogs& dialogs_;
  std::unique_ptr<UrlOpener> own_opener_;
  UrlOpener& opener_;
  std::unique_ptr<DrawingDesktop> own_drawing_;
  DrawingDesktop& drawing_;
  QtPanel panel_;
  QtEditor editor_;
  Engine engine_;
  QtTranslations translations_;

  QString program_name_;
  QString open_preset_;  // the open dialog's name field
  QString executable_folder_;
  QString working_programs_;  // the "programs" folder start-up makes
  QStringList help_folders_;
  QString installed_examples_;
  QString feedback_address_;
  QString homepage_host_;
  QString start_file_;
  QString drawing_folder_;  // where the last drawing was saved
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
};

}  // namespace zx::ui
