// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt-free settings reader against QSettings: both read the same files,
// and every key must give the same text.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "settings/ini_file.h"
#include "settings/read_settings.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// The access code as the window read it through QSettings before both
// programs had the one reader: the reference the reader is held to.
std::string QSettingsAccessCode() {
  const QSettings file(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeichnix"),
                       QStringLiteral("Zeichnix"));
  const QString code = file.value(QStringLiteral("accessCode")).toString().trimmed();
  return code.isEmpty() ? Settings().AccessCode : code.toLatin1().toStdString();
}

Settings OurSettings() {
  return ReadUserSettings(SettingsFiles(SettingsSearchPath("Zeichnix", "Zeichnix")));
}

// Readable failure messages.
std::string Show(const QString& text) {
  return text.toStdString();
}

class SettingsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::path(dir.path().toStdString()) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Every key QSettings finds must be there with the same text, and no other.
  void ExpectSameAsQSettings(const std::string& path) {
    const QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
    const std::optional<IniFile> ours = IniFile::Load(path);
    ASSERT_TRUE(ours);
    std::set<std::string> qt_keys;
    for (const QString& key : qt.allKeys()) {
      qt_keys.insert(key.toStdString());
      const std::optional<std::u16string> value = ours->Value(key.toStdString());
      ASSERT_TRUE(value) << "missing key " << Show(key);
      EXPECT_EQ(Show(QString::fromStdU16String(*value)), Show(qt.value(key).toString()))
          << "key " << Show(key);
    }
    std::set<std::string> our_keys;
    for (const auto& [key, value] : ours->Values()) our_keys.insert(key);
    EXPECT_EQ(our_keys, qt_keys);
  }

  QTemporaryDir dir;
};

TEST_F(SettingsTest, HandWrittenFilesReadAsQSettingsReadsThem) {
  const char* const files[] = {
      // Sections, [General] in any case, a real section called General,
      // comments, blank lines, keys without a value, repeated keys.
      "\xEF\xBB\xBF[General]\naccessCode=abc\n\n  ; a comment\n# hash=not a comment\n"
      "noequals\n[Section]\nkey = spaced value  \nkey=last wins\n[%General]\nreal=1\n"
      "[general]\nlate=yes ; trailing comment\n",
      // Quotes keep blanks, commas and semicolons; a comma outside makes a list.
      "[General]\nq=\"  padded  \"\nhalf=\"a\" b \nlist=a, b\nempty=\nsemi=\"x;y\"\n"
      "tail=one,\nquotes=\"a\"\"b\"\n",
      // Escapes: C escapes, hex and octal units, unknown ones dropped, escaped
      // blanks kept, a continuation line, a line break inside quotes.
      "[General]\nesc=a\\tb\\nc\\\\d\\\"e\\?\\'\nhex=\\x41\\x20ac|\\x\\101\\0\nunknown=\\q\\u00e4\n"
      "blank=x\\ \\  \ncont=first\\\n  second\\\r\nq=\"multi\nline\"\nend=tail \\",
      // Non-ASCII: raw UTF-8 in values, keys and sections, %XX and %UXXXX in
      // keys, a backslash in a key for a slash, invalid UTF-8.
      "[General]\nname=Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC \xF0\x9F\x8E\xA8\nk%E4y=1\nk%U20ACy=2\n"
      "a\\b=3\n[S%C3%A4ction]\nv=1\n[\xC3\x84rger]\nw=\xFF\xFEz\n",
      // QSettings' own markers for types.
      "[General]\ns=@String(text, with comma)\nb=@ByteArray(bytes \xC3\xA9)\nat=@@at\n"
      "i=@Invalid()\nr=@Rect(1 2 3 4)\nother=@Other(x)\n",
      // Windows line ends and a last line without one.
      "[General]\r\nwin=1\r\n[W]\r\nx=2\r\ny=3",
  };
  int n = 0;
  for (const char* text : files) {
    SCOPED_TRACE(text);
    ExpectSameAsQSettings(Write("hand" + std::to_string(n++) + ".conf", text));
  }
}

TEST_F(SettingsTest, FilesWrittenByQSettingsReadBackUnchanged) {
  const QString values[] = {
      QStringLiteral("kwz"),
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("comma, semicolon; equals= hash#"),
      QStringLiteral("quote \" backslash \\ tab\tnewline\nreturn\r"),
      QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                        "e \xE2\x82\xAC \xF0\x9F\x8E\xA8 \xC3\xA4\xC3\xB6"),
      QStringLiteral("@starts with at"),
      QStringLiteral(""),
      QString(QChar(0x7F)) + QChar(0x01) + QChar(0xA0),
  };
  const std::string path = Write("written.conf", "");
  {
    QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
    int n = 0;
    for (const QString& value : values) {
      qt.setValue(QStringLiteral("v%1").arg(n), value);
      qt.setValue(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                    "e/k\xC3\xA4y %1")
                      .arg(n++),
                  value);
    }
    qt.setValue(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    qt.setValue(QStringLiteral("General/inner"), QStringLiteral("x"));
    qt.sync();
    ASSERT_EQ(qt.status(), QSettings::NoError);
  }
  const std::optional<IniFile> ours = IniFile::Load(path);
  ASSERT_TRUE(ours);
  int n = 0;
  for (const QString& value : values) {
    EXPECT_EQ(Show(QString::fromStdU16String(ours->Value("v" + std::to_string(n)).value_or(u"?"))),
              Show(value));
    ++n;
  }
  ExpectSameAsQSettings(path);
}

TEST_F(SettingsTest, TheAccessCodeAsTheWindowReadsIt) {
  // The window's reader looks in the folders the environment names, set up
  // by main() for this whole test program.
  const std::string home = std::getenv("XDG_CONFIG_HOME");
  const struct {
    const char* file;
    std::string expected;
  } cases[] = {
      {"[General]\naccessCode=abc\n", "abc"},
      {"[General]\naccessCode=\"  xyz \"\n", "xyz"},
      {"[General]\naccessCode=\xC3\xA4\xC3\xB6\xE2\x82\xAC\n", "\xE4\xF6?"},
      {"[General]\naccessCode=\"  \"\n", "kwz"},
      {"[General]\naccessCode=a, b\n", "kwz"},
      {"[General]\nother=1\n", "kwz"},
      // Form feed and vertical tab after the key are blanks, as for QSettings.
      {"[General]\naccessCode\f=xyz\n", "xyz"},
      {"[General]\naccessCode\v =uvw\n", "uvw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each file of another length (200 bytes and the case's number), so
    // QSettings sees it changed even within the same second.
    const std::string file = c.file;
    std::ofstream(home + "/Zeichnix/Zeichnix.conf", std::ios::binary)
        << file << std::string(199 + (&c - cases) - file.size(), ';') << '\n';
    EXPECT_EQ(OurSettings().AccessCode, c.expected);
    EXPECT_EQ(QSettingsAccessCode(), c.expected);
  }
  fs::remove(home + "/Zeichnix/Zeichnix.conf");
}

TEST_F(SettingsTest, TheFilesAreSearchedInQSettingsOrder) {
  const std::string home = std::getenv("XDG_CONFIG_HOME");
  const std::string system1 = std::getenv("ZEICHNIX_TEST_SYSTEM1");
  const std::string system2 = std::getenv("ZEICHNIX_TEST_SYSTEM2");
  const std::vector<std::string> expected = {
      home + "/Zeichnix/Zeichnix.conf",    home + "/Zeichnix.conf",
      system1 + "/Zeichnix/Zeichnix.conf", system2 + "/Zeichnix/Zeichnix.conf",
      system1 + "/Zeichnix.conf",          system2 + "/Zeichnix.conf"};
  ASSERT_EQ(SettingsSearchPath("Zeichnix", "Zeichnix"), expected);
  // From the last to the first: each file found hides those after it.
  for (std::size_t i = expected.size(); i-- > 0;) {
    fs::create_directories(fs::path(expected[i]).parent_path());
    std::ofstream(expected[i]) << "[General]\naccessCode=code" << i << "\n";
    EXPECT_EQ(OurSettings().AccessCode, "code" + std::to_string(i));
    EXPECT_EQ(QSettingsAccessCode(), "code" + std::to_string(i));
  }
  for (const std::string& path : expected) fs::remove(path);
}

// A file that is there but cannot be read is skipped with a warning naming
// it; the next file in the search order counts.
TEST_F(SettingsTest, UnreadableFilesAreSkippedWithAWarning) {
  const std::string home = std::getenv("XDG_CONFIG_HOME");
  const std::string first = home + "/Zeichnix/Zeichnix.conf";
  const std::string second = home + "/Zeichnix.conf";
  std::ofstream(second) << "[General]\naccessCode=next\n";
  const struct {
    std::function<void()> make;
    std::string why;
  } cases[] = {
      {[&] { fs::create_directory(first); }, "Is a directory"},
      {[&] { ::mkfifo(first.c_str(), 0600); }, "its data did not end in time"},
      {[&] { fs::create_symlink("/dev/zero", first); },
       "more than 65536 bytes (64 KiB), the most a settings file may hold"},
      {[&] { std::ofstream(first) << "[General]\naccessCode=big\n"
                                  << std::string(70000, ';'); },
       "more than 65536 bytes (64 KiB), the most a settings file may hold"},
  };
  for (const auto& c : cases) {
    c.make();
    std::ostringstream warnings;
    const SettingsFiles files = ReadSettingsFiles(warnings, "zeichnix");
    EXPECT_EQ(warnings.str(), "zeichnix: settings file " + first + " skipped: " + c.why + "\n");
    EXPECT_EQ(ReadUserSettings(files).AccessCode, "next") << c.why;
    fs::remove(first);
  }
  // A missing file is no fault.
  std::ostringstream warnings;
  EXPECT_EQ(ReadUserSettings(ReadSettingsFiles(warnings, "zeichnix")).AccessCode, "next");
  EXPECT_EQ(warnings.str(), "");
  fs::remove(second);
}

TEST_F(SettingsTest, TheLinkTargetsAreTrimmedText) {
  const std::string home = std::getenv("XDG_CONFIG_HOME");
  std::ofstream(home + "/Zeichnix/Zeichnix.conf")
      << "[General]\nfeedbackAddress=\"  kurs@schule.example \"\nhomepageHost=\tschule.example\n";
  std::ostringstream warnings;
  const LinkSettings links = ReadLinkSettings(ReadSettingsFiles(warnings, "zeichnix"));
  EXPECT_EQ(links.FeedbackAddress, "kurs@schule.example");
  EXPECT_EQ(links.HomepageHost, "schule.example");
  fs::remove(home + "/Zeichnix/Zeichnix.conf");
}

// The export's machine as the window's dialog keeps it (QSettings' own
// numbers and truth values) and as a teacher writes it for every user: the
// user's file first, then the system's, each value in its range or the
// safe default.
TEST_F(SettingsTest, TheExportMachinesAsBothProgramsReadThem) {
  const std::string home = std::getenv("XDG_CONFIG_HOME");
  const std::string system = std::getenv("ZEICHNIX_TEST_SYSTEM1");
  fs::create_directories(system + "/Zeichnix");
  std::ofstream(system + "/Zeichnix/Zeichnix.conf")
      << "[gcode]\nprofile=z\nmmPerPixel=0.2\n[gcodeZ]\nzUp=12\nzDown=-0.5\nfeed=0\n"
         "[gcodeLaser]\npower=400\n[svg]\nmarginMm=15\npageWidthMm=x\n";
  {
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zeichnix"),
                   QStringLiteral("Zeichnix"));
    user.setValue(QStringLiteral("gcode/mmPerPixel"), 0.25);
    user.setValue(QStringLiteral("gcode/hatch"), false);
    user.setValue(QStringLiteral("gcode/filePerColor"), true);
    user.setValue(QStringLiteral("gcodeZ/feed"), 750.5);
    user.sync();
    ASSERT_EQ(user.status(), QSettings::NoError);
  }
  std::ostringstream warnings;
  const SettingsFiles files = ReadSettingsFiles(warnings, "zeichnix");
  const GcodeOptions z = ReadGcodeSettings(files);
  EXPECT_EQ(z.profile, GcodeProfile::kZ);
  EXPECT_EQ(z.mm_per_px, 0.25);
  EXPECT_FALSE(z.hatch);
  EXPECT_TRUE(z.file_per_color);
  EXPECT_EQ(z.feed, 750.5);
  EXPECT_EQ(z.z_up, 12);
  EXPECT_EQ(z.z_down, -0.5);
  const GcodeProfile laser_profile = GcodeProfile::kLaser;
  const GcodeOptions laser = ReadGcodeSettings(files, &laser_profile);
  EXPECT_EQ(laser.laser_power, 400);
  EXPECT_EQ(laser.feed, GcodeOptions().feed);  // feed=0 was the Z group's, and out of range
  const SvgOptions svg = ReadSvgSettings(files);
  EXPECT_EQ(svg.margin_mm, 15);
  EXPECT_EQ(svg.page_width_mm, SvgOptions().page_width_mm);
  fs::remove(home + "/Zeichnix/Zeichnix.conf");
  fs::remove(system + "/Zeichnix/Zeichnix.conf");
}

TEST_F(SettingsTest, LineNumbersAreShownUnlessTurnedOffAsQSettingsReadsABoolean) {
  // Each line in a file of its own (QSettings keeps a file it has read while
  // its size and time look unchanged); the reference is QSettings' reading.
  int n = 0;
  for (const char* line : {"", "showLineNumbers=true", "showLineNumbers=false",
                           "showLineNumbers=FALSE", "showLineNumbers=0", "showLineNumbers=1",
                           "showLineNumbers=", "showLineNumbers = off ", "showLineNumbers=\"0\""}) {
    const std::string path =
        Write("bool" + std::to_string(n++) + ".conf", std::string("[General]\n") + line + "\n");
    const QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(ReadShowLineNumbers(SettingsFiles({path})),
              qt.value(QStringLiteral("showLineNumbers"), true).toBool())
        << line;
  }
}

}  // namespace
}  // namespace zx

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // QSettings takes its folders from the environment once: set it before any
  // settings are read, to folders of this run only.
  QTemporaryDir root;
  if (!root.isValid()) return 2;
  const QByteArray base = root.path().toLocal8Bit();
  qputenv("HOME", base + "/home");
  qputenv("XDG_CONFIG_HOME", base + "/config");
  qputenv("ZEICHNIX_TEST_SYSTEM1", base + "/system1");
  qputenv("ZEICHNIX_TEST_SYSTEM2", base + "/system2");
  qputenv("XDG_CONFIG_DIRS", base + "/system1:" + base + "/system2");
  std::filesystem::create_directories(std::string(base) + "/config/Zeichnix");
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
