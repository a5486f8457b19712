// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs of program files, behind an interface so tests
// can answer them without a modal loop.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace zx::ui {

inline constexpr const char* kProgramFilter = "Steuerprogramme (*.prg)";
inline constexpr const char* kProgramSuffix = "prg";

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The open dialog, starting in `folder` with `preset` (a name or a path)
  // in its name field and `places` in its sidebar. The chosen path, which
  // need not exist, or an empty text when the user cancels.
  virtual QString ChooseFileToOpen(QWidget* parent, const QString& folder, const QString& preset,
                                   const QStringList& places) = 0;
  // The save dialog, with the path `preset` as its file name. It appends
  // ".prg" to a name typed without an extension and asks before it lets the
  // user replace a file. The chosen path, or an empty text on cancel.
  virtual QString ChooseFileToSave(QWidget* parent, const QString& preset) = 0;
};

// Real dialogs: Qt's own, the same on every desktop, since a desktop's native
// dialog may refuse the name of a file that does not exist.
class QtFileDialogs : public FileDialogs {
 public:
  QString ChooseFileToOpen(QWidget* parent, const QString& folder, const QString& preset,
                           const QStringList& places) override;
  QString ChooseFileToSave(QWidget* parent, const QString& preset) override;
};

}  // namespace zx::ui
