// The desktop program: one window, German, in program mode.

#include <QApplication>

#include "engine.h"
#include "main_window.h"
#include "user_settings.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The application title names the program on the desktop (its window
  // class). It is not the display name, which Qt would append to the caption.
  QApplication::setApplicationName(QString::fromLatin1(zx::kApplicationTitle));
  // One style everywhere, so the fixed layout looks as designed on any desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));

  zx::ui::WindowOptions options;
  options.settings = zx::LoadUserSettings();
  const zx::LinkSettings links = zx::LoadLinkSettings();
  options.feedback_address = links.FeedbackAddress;
  options.homepage_host = links.HomepageHost;
  zx::ui::MainWindow window(options);
  window.show();
  return QApplication::exec();
}
