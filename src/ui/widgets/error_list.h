// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LB_Fehler: the list of faulty program lines, entries 16 pixels high. A
// double click anywhere in it, on an entry or below them, is reported.

#include <QListWidget>
#include <functional>

namespace zx::ui {

class ErrorList : public QListWidget {
 public:
  explicit ErrorList(QWidget* parent = nullptr);

  // `reason`: why the line is faulty, shown on hover.
  void Append(const QString& entry, const QString& reason = {});
  // The reason of the selected entry, or an empty text.
  QString SelectedReason() const;
  std::function<void()> on_double_click;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace zx::ui
