// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program in the editor as a file: the open and save buttons, where
// their dialogs start, and the program's name once it has one.

#include <QString>
#include <optional>

class QWidget;

namespace zx::ui {

class QtEditor;
struct Desktop;

// The most lines the window opens: a QTextDocument costs about 160 bytes and
// 6 us a line, so the file limit's 11 million lines took a minute and 1.75 GB.
inline constexpr int kMaxWindowLines = 1'000'000;

class ProgramDocument {
 public:
  // `executable_folder` and `installed_examples` are where the programs and
  // examples are looked for.
  ProgramDocument(QWidget* parent, QtEditor& editor, const Desktop& desktop,
                  QString executable_folder, QString installed_examples);

  // Start-up: the "programs" folder in the working directory, made if it is
  // missing, for an executable whose own folder holds none.
  void MakeWorkingFolder();

  // B_LadenClick and B_SpeichernClick; true when the program was read or
  // written.
  bool Open(bool german);
  bool Save(bool german);
  // Reads the file into the editor as the open button does; a failure, or a
  // file of more than kMaxWindowLines lines, is reported in a box, and lines
  // shown cut are told in one.
  bool OpenFile(const QString& path, bool german);

  // The name of the file last opened or saved; none before either.
  const std::optional<QString>& FileName() const { return file_name_; }
  // The name the window's caption shows.
  QString ShownName(bool german) const;
  // Where the open dialog starts and the save dialog proposes the name.
  QString Folder() const;

 private:
  QWidget* parent_;
  QtEditor& editor_;
  const Desktop& desktop_;
  QString executable_folder_;
  QString installed_examples_;
  QString working_programs_;  // the "programs" folder start-up makes
  std::optional<QString> file_name_;
  QString open_preset_;  // the open dialog's name field
};

}  // namespace zx::ui
