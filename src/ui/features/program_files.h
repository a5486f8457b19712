// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program files on disk: where the dialogs start, reading and writing whole
// files, and the reports of failures.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace zx::ui {

// Where the window looks for what the project installs beside it (the help,
// the examples, the print module), in this order: `beside` in the
// executable's folder (the build tree; the folder itself when empty), then
// `from_bin` seen from the executable's folder (an install under any
// prefix), then `installed_folder`, where the install was meant to put it
// (none when empty). Each folder once.
QStringList InstallFolders(const QString& executable_folder, const QString& beside,
                           const QString& from_bin, const QString& installed_folder);

// The "programs" folder beside the executable when it exists; otherwise the
// one that start-up creates in the working directory, since an installed
// executable's folder holds none and cannot be written.
QString ProgramFolder(const QString& executable_folder, const QString& working_folder);

// The example programs of the language, in the first of the install folders
// of "examples" that holds them; empty when none does.
QString ExamplesFolder(const QString& executable_folder, const QString& installed_folder,
                       bool german);
// The data folder of an installed Zeichnix that holds its examples.
QString InstalledExamplesFolder();

// The file's bytes, or none when it cannot be opened or read (with the
// reason in `why`). Bounded as zeichnix-run bounds program files; a pipe or
// FIFO is waited for 50 ms at most.
std::optional<std::string> ReadWholeFile(const QString& path, QString* why = nullptr);

// Writes through the one file writer (formats/files.h): the old file
// survives any failure, a read-only file is not replaced. False on any
// failure, with the reason in `why`.
bool WriteWholeFile(const QString& path, const std::string& bytes, QString* why = nullptr);

}  // namespace zx::ui
