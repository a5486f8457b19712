// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help text of RE_Hilfe: which file, where it is looked for, and how a
// read document becomes the viewer's text.

#include <QString>
#include <QStringList>

#include "formats/rtf_reader.h"

class QTextDocument;
class QTextEdit;

namespace zx::ui {

// The data folder of an installed Zeichnix, where its help files lie.
QString InstalledHelpFolder();

// The folders the help files are looked for in: the install folders of
// "help" (InstallFolders).
QStringList HelpFolders(const QString& executable_folder, const QString& installed_folder);

// Empties the viewer and fills it with the help file of the language from
// the first folder it can be read from, or with the one line that says it
// was not found.
void LoadHelp(QTextEdit* viewer, const QStringList& folders, bool german);

// Writes a read document into `target` through QTextCursor. A rich document
// sets every run's look; a plain one keeps the target's default format.
void RenderDocument(const RtfDocument& document, QTextDocument* target);

}  // namespace zx::ui
