// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real window driven through its controls, with the virtual clock for
// time and recorded message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headless/virtual_clock.h"
#include "ui/desktop/desktop.h"
#include "ui/widgets/direct_entry.h"
#include "ui/widgets/error_list.h"
#include "ui/widgets/led_display.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/two_line_button.h"
#include "ui/window/main_window.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zx::ui {

class RecordingBoxes : public MessageBoxes {
 public:
  struct Shown {
    QString text;
    bool error_icon;
    QString detail;  // the box's second line
  };
  struct Question {
    QString title, text;
  };
  void Show(QWidget*, const QString& text, bool error_icon) override {
    shown.push_back({text, error_icon, {}});
  }
  void ShowWithDetail(QWidget*, const QString& text, const QString& detail) override {
    shown.push_back({text, false, detail});
  }
  bool AskYesNo(QWidget*, const QString& title, const QString& text) override {
    questions.push_back({title, text});
    const bool answer = answers.empty() ? false : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  std::vector<Shown> shown;
  std::vector<Question> questions;
  std::deque<bool> answers;  // No when empty
};

// File dialogs that record how they were shown and give the answers queued.
class FakeFileDialogs : public FileDialogs {
 public:
  struct Shown {
    bool save;
    QString folder;  // of the open dialog
    QString preset;
    QStringList places;  // the open dialog's sidebar
  };
  QString ChooseFileToOpen(QWidget*, const QString& folder, const QString& preset,
                           const QStringList& places) override {
    shown.push_back({false, folder, preset, places});
    return Next();
  }
  QString ChooseFileToSave(QWidget*, const QString& preset) override {
    shown.push_back({true, QString(), preset, {}});
    return Next();
  }
  std::vector<Shown> shown;
  std::deque<QString> answers;  // cancelled when empty

 private:
  QString Next() {
    if (answers.empty()) return {};
    const QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class RecordingOpener : public UrlOpener {
 public:
  void Open(const QUrl& url) override { opened.push_back(url); }
  std::vector<QUrl> opened;
};

// A path in the scratch working directory of the tests.
inline QString Scratch(const QString& name) {
  return QDir::current().absoluteFilePath(name);
}

// Writes the bytes to the file, making its folder first.
inline void WriteBytes(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Answers the save dialog with a prepared path, keeps what is copied, and
// sets the printer up as the test says.
class RecordingDrawing : public DrawingDesktop {
 public:
  struct SaveQuestion {
    QString title, filter, suggested_path;
  };
  QString AskSavePath(QWidget*, const QString& title, const QString& filter,
                      const QString& suggested_path) override {
    save_questions.push_back({title, filter, suggested_path});
    return save_answer;
  }
  void CopyImage(const QImage& image) override { copied.push_back(image); }
  bool SetUpPrinter(QWidget*, QPrinter& printer, const PrintModule&) override {
    printer_orientation = printer.pageLayout().orientation();
    return set_up_printer && set_up_printer(printer);
  }
  bool AskGcodeOptions(QWidget*, GcodeChoice& choice, bool) override {
    gcode_questions.push_back(choice);
    if (gcode_answer) choice = *gcode_answer;
    return gcode_answer.has_value();
  }
  std::vector<SaveQuestion> save_questions;
  std::vector<GcodeChoice> gcode_questions;
  std::optional<GcodeChoice> gcode_answer;  // none: cancelled
  QString save_answer;                      // empty: cancelled
  std::vector<QImage> copied;
  std::function<bool(QPrinter&)> set_up_printer;  // none: cancelled
  QPageLayout::Orientation printer_orientation = QPageLayout::Portrait;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders of files that tests make, emptied for each test.
    for (const char* folder : {"exe", "installed-help", "programs", "elsewhere"})
      QDir(Scratch(QLatin1String(folder))).removeRecursively();
    NewWindow();
  }
  // Replaces the window by a freshly started one. The executable's folder
  // and the installed help folder lie in the scratch folder, and do not
  // exist until a test makes them.
  void NewWindow(const std::function<void(WindowOptions&)>& adjust = {}) {
    window.reset();
    WindowOptions options;
    options.timers = &clock;
    options.desktop = {&boxes, &dialogs, &opener, &drawing};
    options.executable_folder = Scratch(QStringLiteral("exe"));
    options.installed_help_folder = Scratch(QStringLiteral("installed-help"));
    options.installed_examples_folder = Scratch(QStringLiteral("installed-examples"));
    // The print module as built, beside the window's executable.
    options.installed_module_folder = QStringLiteral(ZEICHNIX_PRINT_MODULE_FOLDER);
    if (adjust) adjust(options);
    window = std::make_unique<MainWindow>(options);
    clock.SetTickHandler([this](TimerId id) { window->OnTimer(id); });
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Closing would ask; the window is simply destroyed.
    window.reset();
  }

  template <class W = QWidget>
  W* Get(const char* name) const {
    W* widget = window->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Led(const char* name) const { return Get<LedDisplay>(name)->text(); }
  QString Caption(const char* name) const { return Get<QAbstractButton>(name)->text(); }

  void SwitchToDirectMode() { QTest::mouseClick(Get<QRadioButton>("RB_D"), Qt::LeftButton); }
  // Types an ASCII line into the entry and presses Enter.
  void TypeDirect(const QString& line) {
    auto* entry = Get<DirectEntry>("E_Direktmode");
    entry->selectAll();
    QTest::keyClicks(entry, line);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  // Types text into the editor key by key; non-ASCII characters are sent
  // singly, since keyClicks cannot.
  void TypeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
      if (c == u'\n')
        QTest::keyClick(widget, Qt::Key_Return);
      else if (c.unicode() < 128)
        QTest::keyClick(widget, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
  }
  // Fires due ticks until the machine is ready or `ms` of virtual time passed.
  bool RunUntilReady(std::int64_t ms) {
    const std::int64_t limit = clock.Now() + ms;
    while (!window->session().Ready())
      if (!clock.FireNext(limit)) return false;
    return true;
  }
  bool RunWhileClockRuns(std::int64_t ms) {
    const std::int64_t limit = clock.Now() + ms;
    while (clock.Active(TimerId::Timer2))
      if (!clock.FireNext(limit)) return false;
    return true;
  }

  VirtualClock clock;
  RecordingBoxes boxes;
  FakeFileDialogs dialogs;
  RecordingOpener opener;
  RecordingDrawing drawing;
  std::unique_ptr<MainWindow> window;
};

}  // namespace zx::ui
