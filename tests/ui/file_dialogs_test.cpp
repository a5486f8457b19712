// SPDX-License-Identifier: GPL-3.0-or-later
// The real file dialogs, answered by typing a name as a user would: the
// filter, the folder, the appended extension, the question before a file is
// replaced, and an open dialog that takes a name of no file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/desktop/file_dialogs.h"

namespace zx::ui {
namespace {

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  QString Path(const QString& name) const { return folder_.filePath(name); }

  // Shows a dialog through `show`, types `name` into it and presses Enter;
  // `replace` answers the question before a file is replaced, if one comes.
  QString Answer(const std::function<QString()>& show, const QString& name, bool replace = true) {
    QTimer::singleShot(0, [this, name, replace] {
      dialog_ = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog_) return;
      filters_ = dialog_->nameFilters();
      directory_ = dialog_->directory().absolutePath();
      typed_ = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
      QTimer::singleShot(0, [this, replace] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!question) return;
        asked_ = true;
        question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        // Refused, the dialog stays open: the user gives up.
        if (!replace) QTimer::singleShot(0, [this] { dialog_->reject(); });
      });
      static_cast<QDialog*>(dialog_)->accept();  // as the dialog's button does
    });
    return show();
  }

  QTemporaryDir folder_;
  QtFileDialogs dialogs_;
  QFileDialog* dialog_ = nullptr;
  QStringList filters_;
  QString directory_;
  QString typed_;
  bool asked_ = false;
};

TEST_F(FileDialogsTest, TheOpenDialogTakesTheNameOfAFileThatDoesNotExist) {
  const QString chosen =
      Answer([&] { return dialogs_.ChooseFileToOpen(nullptr, folder_.path(), "alt.prg", {}); },
             "fehlt.prg");
  ASSERT_NE(dialog_, nullptr);
  EXPECT_EQ(filters_, QStringList({"Steuerprogramme (*.prg)"}));
  EXPECT_EQ(directory_, QDir(folder_.path()).absolutePath());
  EXPECT_EQ(typed_, "alt.prg");
  EXPECT_EQ(chosen, Path("fehlt.prg"));
  EXPECT_FALSE(asked_);
}

TEST_F(FileDialogsTest, TheSaveDialogAppendsPrgAndAsksBeforeReplacing) {
  const QString preset = Path("ungespeichert");
  auto save = [&] { return dialogs_.ChooseFileToSave(nullptr, preset); };
  EXPECT_EQ(Answer(save, "ungespeichert"), Path("ungespeichert.prg"));
  EXPECT_EQ(filters_, QStringList({"Steuerprogramme (*.prg)"}));
  EXPECT_EQ(directory_, QDir(folder_.path()).absolutePath());
  EXPECT_EQ(typed_, "ungespeichert");
  EXPECT_FALSE(asked_);
  EXPECT_EQ(Answer(save, "bild.txt"), Path("bild.txt"));

  QFile existing(Path("alt.prg"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  EXPECT_EQ(Answer(save, "alt", false), QString());
  EXPECT_TRUE(asked_);
  asked_ = false;
  EXPECT_EQ(Answer(save, "alt", true), Path("alt.prg"));
  EXPECT_TRUE(asked_);
}

}  // namespace
}  // namespace zx::ui
