// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mail and homepage links: their addresses, the desktop's "open"
// behind an interface so tests open nothing, and clicks on a label.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace zx::ui {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands the address to the desktop; the outcome is not examined.
  virtual void Open(const QUrl& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
 public:
  void Open(const QUrl& url) override;
};

// "mailto:" and the address; invalid when no address is configured.
QUrl MailUrl(const QString& feedback_address);
// The page "/g.html" on the host by plain HTTP; invalid when no usable host
// is configured.
QUrl HomepageUrl(const QString& homepage_host);

// Calls `handler` when the left button is pressed and released on `widget`.
void OnClick(QWidget* widget, std::function<void()> handler);

}  // namespace zx::ui
