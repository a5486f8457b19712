// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/message_boxes.h"

#include <QMessageBox>

#include "core/session/session.h"

namespace zx::ui {

// Shows messages in boxes that stay open after the call returns, and questions in a box that
// blocks until it is answered. The message boxes are therefore made on the heap and delete
// themselves when closed, while the question box can live on the stack.
void QtMessageBoxes::Show(QWidget* parent, const QString& text, bool error_icon) {
  auto* box =
      new QMessageBox(error_icon ? QMessageBox::Critical : QMessageBox::NoIcon,
                      QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

void QtMessageBoxes::ShowWithDetail(QWidget* parent, const QString& text, const QString& detail) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text,
                              QMessageBox::Ok, parent);
  // The box's own text stays as it is; the reason is a smaller line below.
  QString lines = detail.toHtmlEscaped();
  // The breaks go in after the escaping, which would otherwise turn the tags into visible text.
  lines.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  box->setInformativeText(QLatin1String("<small>") + lines + QLatin1String("</small>"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

bool QtMessageBoxes::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  // The default button only decides what Enter does; an answer other than Yes gives false.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace zx::ui
