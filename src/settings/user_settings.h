#pragma once
// The user's settings, read from Zeichnix's configuration file
// (~/.config/Zeichnix/Zeichnix.conf on Linux), so that the window and
// zeichnix-run agree on them.

#include <QSettings>
#include <QString>

#include "core/session/session.h"

namespace zx {

inline Settings LoadUserSettings() {
  Settings settings;
  const QSettings file(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeichnix"),
                       QStringLiteral("Zeichnix"));
  // An empty code would let "profi" without an argument switch the mode on.
  const QString code = file.value(QStringLiteral("accessCode")).toString().trimmed();
  if (!code.isEmpty()) settings.AccessCode = code.toLatin1().toStdString();
  return settings;
}

// The targets of the window's two links, empty where nothing is configured:
// the system makes up no address of its own.
struct LinkSettings {
  QString FeedbackAddress;
  QString HomepageHost;
};

inline LinkSettings LoadLinkSettings() {
  const QSettings file(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeichnix"),
                       QStringLiteral("Zeichnix"));
  return {file.value(QStringLiteral("feedbackAddress")).toString().trimmed(),
          file.value(QStringLiteral("homepageHost")).toString().trimmed()};
}

}  // namespace zx
