// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/error_list.h"

#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>

namespace zx::ui {

namespace {

constexpr int kItemHeight = 16;

// The list is 55 pixels high: between its two arrows the scroll bar keeps a
// groove of some 25 pixels, shorter than the style's shortest handle, so
// the handle filled the groove and showed as none. A shorter handle fits.
class ShortHandleStyle : public QProxyStyle {
 public:
  ShortHandleStyle() : QProxyStyle(QApplication::style()->name()) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_ScrollBarSliderMin) return 8;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

ErrorList::ErrorList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  auto* style = new ShortHandleStyle;
  style->setParent(this);
  verticalScrollBar()->setStyle(style);
}

void ErrorList::Append(const QString& entry, const QString& reason) {
  auto* item = new QListWidgetItem(entry, this);
  item->setSizeHint(QSize(0, kItemHeight));
  if (!reason.isEmpty()) item->setToolTip(reason);
}

QString ErrorList::SelectedReason() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->toolTip();
}

void ErrorList::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press before it has already selected the entry under the pointer, or
  // cleared the selection below the entries.
  QListWidget::mouseDoubleClickEvent(event);
  if (on_double_click) on_double_click();
}

}  // namespace zx::ui
