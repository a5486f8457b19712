// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/vector_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "formats/export_geometry.h"
#include "formats/files.h"
#include "ui/desktop/desktop.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

// The drawing record and the desktop are held by reference and must outlive this object; each
// export reads the record as it stands at that moment. The SVG and G-code options are copies.
VectorExport::VectorExport(QWidget* parent, const ToolPath& path, const Desktop& desktop,
                           SvgOptions svg, GcodeChoice gcode,
                           std::function<void(const GcodeChoice&)> remember)
    : parent_(parent),
      path_(path),
      desktop_(desktop),
      svg_(svg),
      gcode_(gcode),
      remember_(std::move(remember)) {}

// The suggested name drops only the last suffix: "house.v2.txt" is offered as "house.v2.svg".
// Callers take an empty result as a cancelled export.
QString VectorExport::AskPath(const std::optional<QString>& program_file, bool german, bool svg) {
  const QString name = program_file ? QFileInfo(*program_file).completeBaseName()
                                    : Text(WindowText::DrawingName, german);
  QString folder = folder_;
  if (folder.isEmpty())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The folder of the last export may have been deleted or unmounted since, so it is checked at
  // each call and the home folder stands in.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return desktop_.drawing->AskSavePath(
      parent_, Text(svg ? WindowText::ExportSvgTitle : WindowText::ExportGcodeTitle, german),
      Text(svg ? WindowText::SvgFilter : WindowText::GcodeFilter, german),
      QDir(folder).filePath(name + (svg ? QStringLiteral(".svg") : QStringLiteral(".gcode"))));
}

bool VectorExport::Write(const QString& path, const std::string& bytes, bool german) {
  // An overflowed record is refused before the writer is called, so a file already at that path
  // keeps its contents and the reason is reported like a disk error.
  const std::string why = path_.Overflowed()
                              ? TooLongToExport(german)
                              : WriteFile(QFile::encodeName(path).toStdString(), bytes);
  if (why.empty()) {
    // Only a successful write moves the folder the next dialog starts in.
    folder_ = QFileInfo(path).absolutePath();
    return true;
  }
  desktop_.boxes->Show(
      parent_,
      Text(WindowText::DrawingNotSaved, german).arg(QDir::toNativeSeparators(path)) +
          QStringLiteral("\n") + QString::fromLocal8Bit(why),
      true);
  return false;
}

void VectorExport::ExportSvg(const std::optional<QString>& program_file, bool german) {
  const QString path = AskPath(program_file, german, true);
  if (path.isEmpty()) return;
  SvgOptions options = svg_;
  options.german = german;
  // With an overflowed record nothing is formatted; the empty string never reaches the disk, since
  // Write tests the same condition first.
  Write(path, path_.Overflowed() ? std::string() : WriteSvg(path_, options), german);
}

void VectorExport::ExportGcode(const std::optional<QString>& program_file, bool german,
                               const ProgramLineText& line_text) {
  if (!desktop_.drawing->AskGcodeOptions(parent_, gcode_, german)) return;
  // Accepted options are remembered even if the file dialog that follows is cancelled.
  if (remember_) remember_(gcode_);
  const QString path = AskPath(program_file, german, false);
  if (path.isEmpty()) return;
  GcodeOptions options = gcode_.Chosen();
  options.profile = gcode_.chosen;
  options.german = german;
  if (path_.Overflowed()) {
    Write(path, {}, german);
    return;
  }
  const std::vector<GcodeFile> files = WriteGcode(path_, options, line_text);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QString file =
        options.file_per_color
            ? QFile::decodeName(
                  GcodeFileName(QFile::encodeName(path).toStdString(), i, files[i].color).c_str())
            : path;
    // The first failure ends the loop, so a full disk gives one message instead of one per colour;
    // files written before it stay.
    if (!Write(file, files[i].text, german)) return;
  }
}

}  // namespace zx::ui
