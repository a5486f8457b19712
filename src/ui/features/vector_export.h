// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing exported as SVG or as G-code from the sheet's context menu,
// from the machine's record of what it drew.

#include <QString>
#include <functional>
#include <optional>

#include "core/machine/tool_path.h"
#include "formats/gcode_writer.h"
#include "formats/svg_writer.h"
#include "ui/desktop/gcode_dialog.h"

class QWidget;

namespace zx::ui {

struct Desktop;

class VectorExport {
 public:
  // `remember` keeps the G-code dialog's values for the next start, if given.
  VectorExport(QWidget* parent, const ToolPath& path, const Desktop& desktop, SvgOptions svg,
               GcodeChoice gcode, std::function<void(const GcodeChoice&)> remember);

  // Each asks for a file named after the program, or after the drawing.
  void ExportSvg(const std::optional<QString>& program_file, bool german);
  void ExportGcode(const std::optional<QString>& program_file, bool german,
                   const ProgramLineText& line_text);

 private:
  QString AskPath(const std::optional<QString>& program_file, bool german, bool svg);
  // Writes one file; reports a failure as the drawing's PNG save does.
  bool Write(const QString& path, const std::string& bytes, bool german);

  QWidget* parent_;
  const ToolPath& path_;
  const Desktop& desktop_;
  SvgOptions svg_;
  GcodeChoice gcode_;
  std::function<void(const GcodeChoice&)> remember_;
  QString folder_;  // where the last export went
};

}  // namespace zx::ui
