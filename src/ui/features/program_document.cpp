// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/program_document.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <string_view>
#include <utility>

#include "formats/program_file.h"
#include "ui/desktop/desktop.h"
#include "ui/features/program_files.h"
#include "ui/ports/qt_editor.h"
#include "ui/widgets/program_edit.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

namespace {

// The lines of a program file as the editor counts them, where a final line
// break opens no further line; counted without splitting, so that a file
// refused for its length costs no more than its bytes.
std::size_t CountLines(std::string_view bytes) {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      ++breaks;
  const bool final_break = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
  return breaks + (final_break ? 0 : 1);
}

}  // namespace

ProgramDocument::ProgramDocument(QWidget* parent, QtEditor& editor, const Desktop& desktop,
                                 QString executable_folder, QString installed_examples)
    : parent_(parent),
      editor_(editor),
      desktop_(desktop),
      executable_folder_(std::move(executable_folder)),
      installed_examples_(std::move(installed_examples)) {}

void ProgramDocument::MakeWorkingFolder() {
  // Failure, or a folder already there, is of no concern.
  QDir().mkdir(QStringLiteral("programs"));
  working_programs_ = QDir::current().absoluteFilePath(QStringLiteral("programs"));
}

QString ProgramDocument::Folder() const {
  return ProgramFolder(executable_folder_, working_programs_);
}

QString ProgramDocument::ShownName(bool german) const {
  return file_name_ ? *file_name_ : Text(WindowText::Unsaved, german);
}

bool ProgramDocument::Open(bool german) {
  QStringList places{Folder()};
  const QString examples = ExamplesFolder(executable_folder_, installed_examples_, german);
  if (!examples.isEmpty()) places << examples;
  places << QDir::homePath();
  const QString path = desktop_.dialogs->ChooseFileToOpen(parent_, Folder(), open_preset_, places);
  if (path.isEmpty()) return false;
  return OpenFile(path, german);
}

bool ProgramDocument::OpenFile(const QString& path, bool german) {
  open_preset_ = path;
  QString why;
  const std::optional<std::string> bytes = ReadWholeFile(path, &why);
  if (!bytes) {
    desktop_.boxes->Show(parent_,
                         Text(WindowText::CannotOpen, german).arg(QDir::toNativeSeparators(path)) +
                             QStringLiteral("\n") + why,
                         true);
    return false;
  }
  const QLocale numbers(german ? QLocale::German : QLocale::English);
  if (CountLines(*bytes) > std::size_t{kMaxWindowLines}) {
    desktop_.boxes->Show(
        parent_,
        Text(WindowText::TooManyLines, german)
            .arg(QDir::toNativeSeparators(path), numbers.toString(kMaxWindowLines)),
        true);
    return false;
  }
  // The running program, if any, goes on with the new text.
  editor_.SetLines(SplitProgramLines(*bytes));
  file_name_ = QFileInfo(path).fileName();
  if (editor_.CutLines() > 0)
    desktop_.boxes->Show(
        parent_, Text(WindowText::LinesShownCut, german).arg(numbers.toString(kShownLineLength)),
        false);
  return true;
}

bool ProgramDocument::Save(bool german) {
  // A program without a name is proposed under the name the caption shows.
  const QString path =
      desktop_.dialogs->ChooseFileToSave(parent_, QDir(Folder()).filePath(ShownName(german)));
  if (path.isEmpty()) return false;
  QString why;
  if (!WriteWholeFile(path, WriteProgramLines(editor_.Lines()), &why)) {
    desktop_.boxes->Show(
        parent_,
        Text(WindowText::CannotCreate, german).arg(QDir::toNativeSeparators(path)) +
            QStringLiteral("\n") + why,
        true);
    return false;
  }
  file_name_ = QFileInfo(path).fileName();
  open_preset_ = *file_name_;
  return true;
}

}  // namespace zx::ui
