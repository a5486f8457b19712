#include "error_list.h"

namespace zx::ui {

namespace {

constexpr int kItemHeight = 16;

}  // namespace

ErrorList::ErrorList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void ErrorList::Append(const QString& entry) {
  auto* item = new QListWidgetItem(entry, this);
  item->setSizeHint(QSize(0, kItemHeight));
}

void ErrorList::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press before it has already selected the entry under the pointer, or
  // cleared the selection below the entries.
  QListWidget::mouseDoubleClickEvent(event);
  if (on_double_click) on_double_click();
}

}  // namespace zx::ui
