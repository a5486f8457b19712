// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSplitter>
#include <QUrl>

namespace zx::ui {

namespace {

void Prepare(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Wide enough for whole names in the sidebar and the list.
  dialog.resize(820, 480);
  if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
    splitter->setSizes({170, 650});
  dialog.setNameFilter(QLatin1String(kProgramFilter));
  // Any name is taken; whether the file opens is found out afterwards.
  dialog.setFileMode(QFileDialog::AnyFile);
}

QString Chosen(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString QtFileDialogs::ChooseFileToOpen(QWidget* parent, const QString& folder,
                                        const QString& preset, const QStringList& places) {
  QFileDialog dialog(parent);
  Prepare(dialog);
  QList<QUrl> sidebar;
  for (const QString& place : places) sidebar << QUrl::fromLocalFile(place);
  dialog.setSidebarUrls(sidebar);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(folder);
  // A path of another folder leads the dialog there, as the last open did.
  if (!preset.isEmpty()) dialog.selectFile(preset);
  return Chosen(dialog);
}

QString QtFileDialogs::ChooseFileToSave(QWidget* parent, const QString& preset) {
  QFileDialog dialog(parent);
  Prepare(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QLatin1String(kProgramSuffix));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setDirectory(QFileInfo(preset).absolutePath());
  dialog.selectFile(preset);
  return Chosen(dialog);
}

}  // namespace zx::ui
