#include "ui/features/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zx::ui {

QString ProgramFolder(const QString& executable_folder, const QString& working_folder) {
  const QString beside = QDir(executable_folder).filePath(QStringLiteral("programs"));
  return QFileInfo(beside).isDir() ? beside : working_folder;
}

QString ExamplesFolder(const QString& executable_folder, const QString& installed_folder,
                       bool german) {
  const QString language = german ? QStringLiteral("Beispiele") : QStringLiteral("Examples");
  for (const QString& base :
       {QDir(executable_folder).filePath(QStringLiteral("examples")), installed_folder}) {
    if (base.isEmpty()) continue;
    const QString folder = QDir(base).filePath(language);
    if (QFileInfo(folder).isDir()) return folder;
  }
  return {};
}

QString InstalledExamplesFolder() {
  return QStringLiteral(ZEICHNIX_INSTALLED_EXAMPLES);
}

std::optional<std::string> ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes.toStdString();
}

bool WriteWholeFile(const QString& path, const std::string& bytes) {
  const QFileInfo target(path);
  if (target.exists() && (!target.isFile() || !target.isWritable())) return false;
  QSaveFile file(path);
  // Unbuffered: a buffered write that fails part way (a full disk) is lost
  // in the final flush, and the cut-off file would replace the old one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size || file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace zx::ui
