// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdint>

#include "formats/files.h"

namespace zx::ui {

// Probes the disk for folders and passes whole files between disk and memory. ExamplesFolder walks
// the candidates InstallFolders lists; the read and write functions encode the path, hand the work
// to formats/files.h and turn its reason into a QString. No state is kept between calls, so
// folders are looked up afresh each time.
QString ProgramFolder(const QString& executable_folder, const QString& working_folder) {
  const QString beside = QDir(executable_folder).filePath(QStringLiteral("programs"));
  return QFileInfo(beside).isDir() ? beside : working_folder;
}

QStringList InstallFolders(const QString& executable_folder, const QString& beside,
                           const QString& from_bin, const QString& installed_folder) {
  const QDir executable(executable_folder);
  // Cleaning works on the text alone: "/opt/z/bin" with "../share" becomes "/opt/z/share". Without
  // it, two spellings of one folder would both survive removeDuplicates.
  QStringList folders{QDir::cleanPath(executable.filePath(beside)),
                      QDir::cleanPath(executable.filePath(from_bin))};
  if (!installed_folder.isEmpty()) folders << QDir::cleanPath(installed_folder);
  folders.removeDuplicates();
  return folders;
}

QString ExamplesFolder(const QString& executable_folder, const QString& installed_folder,
                       bool german) {
  const QString language = german ? QStringLiteral("Beispiele") : QStringLiteral("Examples");
  for (const QString& base :
       InstallFolders(executable_folder, QStringLiteral("examples"),
                      QStringLiteral(ZEICHNIX_DATA_FROM_BIN "/examples"), installed_folder)) {
    // A base holding only the other language's folder is passed over.
    const QString folder = QDir(base).filePath(language);
    if (QFileInfo(folder).isDir()) return folder;
  }
  return {};
}

QString InstalledExamplesFolder() {
  return QStringLiteral(ZEICHNIX_INSTALLED_EXAMPLES);
}

std::optional<std::string> ReadWholeFile(const QString& path, QString* why) {
  ReadBound bound;
  // A pipe or FIFO that is slow to give its bytes holds the window for no
  // more than this, once: well below a click's answer, so the window stays
  // responsive; a writer that is ready has its bytes read.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  // Returns what is left until the fixed end, so repeated waits share the 50 ms. Rounding up turns
  // 29.7 ms into 30 and keeps a last fraction from becoming 0; past the end it gives 0.
  bound.wait_ms = [end] {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
  };
  ReadResult read = ReadFile(QFile::encodeName(path).toStdString(), bound);
  if (!read) {
    if (why) *why = QString::fromLocal8Bit(read.why);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

bool WriteWholeFile(const QString& path, const std::string& bytes, QString* why) {
  const std::string reason = WriteFile(QFile::encodeName(path).toStdString(), bytes);
  // Set on success too, to an empty text, whereas ReadWholeFile then leaves `why` untouched.
  if (why) *why = QString::fromLocal8Bit(reason);
  return reason.empty();
}

}  // namespace zx::ui
