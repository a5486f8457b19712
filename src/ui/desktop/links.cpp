// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/links.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QWidget>

namespace zx::ui {

namespace {

// Turns the configured mail address and host into URLs, opens URLs through the desktop and makes a
// plain widget clickable. The URL builders return an empty QUrl for unusable input, so a caller
// can test the result before opening it. OnClick hangs a ClickFilter on the widget, which owns it
// as its child and so deletes it along with itself.
class ClickFilter : public QObject {
 public:
  ClickFilter(QWidget* widget, std::function<void()> handler)
      : QObject(widget), widget_(widget), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A press that is dragged off the widget before the release does not count as a click.
      if (mouse->button() == Qt::LeftButton &&
          widget_->rect().contains(mouse->position().toPoint()))
        handler_();
    }
    // The event is not consumed, so the widget still handles it itself.
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void()> handler_;
};

}  // namespace

void DesktopUrlOpener::Open(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

QUrl MailUrl(const QString& feedback_address) {
  QString address = feedback_address.trimmed();
  // Written with its scheme, the address is taken as it is meant.
  if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) address.remove(0, 7);
  // A bare "mailto:" also ends here.
  if (address.isEmpty()) return {};
  return QUrl(QStringLiteral("mailto:") + address);
}

QUrl HomepageUrl(const QString& homepage_host) {
  const QString host = homepage_host.trimmed();
  if (host.isEmpty()) return {};
  // The parts are checked after parsing: "host/x" gives the path "/x/g.html" and is refused, while
  // "host:8080" passes with its port.
  const QUrl url(QStringLiteral("http://") + host + QStringLiteral("/g.html"), QUrl::StrictMode);
  // A "host" that brings a path, a query or user data of its own is none.
  if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String("/g.html") ||
      url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
    return {};
  return url;
}

void OnClick(QWidget* widget, std::function<void()> handler) {
  widget->installEventFilter(new ClickFilter(widget, std::move(handler)));
}

}  // namespace zx::ui
