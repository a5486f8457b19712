// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: one window, German, in program mode.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#if defined(__unix__)
#include <dlfcn.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/licence.h"
#include "core/session/session.h"
#include "settings/read_settings.h"
#include "ui/window/main_window.h"

namespace {

std::vector<std::string> Arguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// Help and version, or the usage for a faulty command line; -1 to go on.
// The window writes with stdio, not the C++ streams: their set-up alone
// touches some 300 KB of library code at every start.
int Answer(const zx::CommandLine& line) {
  switch (line.action) {
    case zx::CommandLine::Action::Help:
      std::fputs(zx::kZeichnixUsage, stdout);
      return 0;
    case zx::CommandLine::Action::Version:
      std::fputs("zeichnix " ZEICHNIX_VERSION "\n", stdout);
      std::fputs(zx::kLicenceNotice, stdout);
      return 0;
    case zx::CommandLine::Action::Usage:
      std::fprintf(stderr, "zeichnix: %s\n%s", line.error.c_str(), zx::kZeichnixUsage);
      return 2;
    case zx::CommandLine::Action::Start:
      break;
  }
  return -1;
}

// The G-code dialog's values into the user's settings file, where the
// settings reader finds them at the next start.
void RememberGcodeChoice(const zx::ui::GcodeChoice& choice) {
  QSettings settings(QStringLiteral("Zeichnix"), QStringLiteral("Zeichnix"));
  const zx::GcodeOptions& o = choice.profiles[static_cast<std::size_t>(choice.chosen)];
  static const char* const kNames[] = {"servo", "z", "laser"};
  settings.setValue(QStringLiteral("gcode/profile"),
                    QLatin1String(kNames[static_cast<std::size_t>(choice.chosen)]));
  settings.setValue(QStringLiteral("gcode/mmPerPixel"), o.mm_per_px);
  settings.setValue(QStringLiteral("gcode/hatch"), o.hatch);
  settings.setValue(QStringLiteral("gcode/hatchSpacingMm"), o.hatch_spacing_mm);
  settings.setValue(QStringLiteral("gcode/filePerColor"), o.file_per_color);
  settings.setValue(QLatin1String(zx::GcodeProfileGroup(choice.chosen)) + QStringLiteral("/feed"),
                    o.feed);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Help, version and a faulty command line need no display: answered
  // before Qt looks for one.
  zx::CommandLine line = zx::ParseCommandLine(zx::WithoutQtOptions(Arguments(argc, argv)));
  if (const int status = Answer(line); status >= 0) return status;

#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  // Two heaps: the font configuration is read while Qt starts, both
  // allocating all the time, and on one heap they took turns at its lock
  // (some 2 ms of the start). The other helper threads (the display's
  // reader, Qt's painting pool) share the second, so that an arena of their
  // own each keeps no pages the heaps could share.
  mallopt(M_ARENA_MAX, 2);
#endif
  // The settings before the display is sought, so a skipped file is
  // reported even where none is found.
  const zx::SettingsFiles settings = zx::ReadSettingsFiles(stderr, "zeichnix");
  // Reading the system's font configuration takes as long as Qt takes to
  // reach the display; done on another core meanwhile, Qt's own FcInit
  // finds it loaded when the window first measures its text. Found among
  // Qt's libraries, not linked: a library of its own at the front of the
  // search order would cost every symbol lookup of the start a test more.
  std::jthread font_configuration;
#if defined(__unix__)
  if (auto* fc_init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit"))) {
    // QApplication sets the user's locale; set here first, it no longer
    // changes while the thread reads numbers from the configuration. Not
    // before the settings are read: their warnings quote the system's
    // reasons in English, as zeichnix-run does.
    std::setlocale(LC_ALL, "");
    font_configuration = std::jthread(fc_init);
  }
#endif
  QApplication app(argc, argv);
  // QApplication has taken out its own options; what is left is ours.
  line = zx::ParseCommandLine(Arguments(argc, argv));
  if (const int status = Answer(line); status >= 0) return status;

  // The application title names the program on the desktop (its window
  // class). It is not the display name, which Qt would append to the caption.
  QApplication::setApplicationName(QString::fromLatin1(zx::kApplicationTitle));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZEICHNIX_APP_ID));
  // One style everywhere, so the fixed layout looks as designed on any desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));

  zx::ui::WindowOptions options;
  options.settings = zx::ReadUserSettings(settings);
  const zx::LinkSettings links = zx::ReadLinkSettings(settings);
  options.feedback_address = QString::fromStdString(links.FeedbackAddress);
  options.homepage_host = QString::fromStdString(links.HomepageHost);
  options.show_line_numbers = zx::ReadShowLineNumbers(settings);
  options.start_file = QFile::decodeName(line.file.c_str());
  options.svg = zx::ReadSvgSettings(settings);
  for (zx::GcodeProfile profile :
       {zx::GcodeProfile::kServo, zx::GcodeProfile::kZ, zx::GcodeProfile::kLaser})
    options.gcode.profiles[static_cast<std::size_t>(profile)] =
        zx::ReadGcodeSettings(settings, &profile);
  options.gcode.chosen = zx::ReadGcodeSettings(settings).profile;
  options.remember_gcode = RememberGcodeChoice;
  if (font_configuration.joinable()) font_configuration.join();
  zx::ui::MainWindow window(options);
  window.show();
  return QApplication::exec();
}
