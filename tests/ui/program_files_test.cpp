// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving program files in the real window, with the dialogs
// answered by the test: presets, names, bytes on disk, failures, and a
// program that runs on while its text is replaced.

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFileInfo>
#include <QTextBlock>

#include "../file_size_limit.h"
#include "formats/program_file.h"
#include "headless/headless_machine.h"
#include "ui/features/program_document.h"
#include "ui/ports/qt_editor.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

using Lines = std::vector<std::string>;

// The file's bytes, or "<none>" when there is no such file.
std::string Bytes(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return "<none>";
  return file.readAll().toStdString();
}

class ProgramFilesTest : public WindowTest {
 protected:
  QString Programs(const QString& name = {}) const {
    return name.isEmpty() ? Scratch(QStringLiteral("programs"))
                          : Scratch(QStringLiteral("programs/") + name);
  }
  void Open(const QString& path) {
    dialogs.answers.push_back(path);
    QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);
  }
  void Save(const QString& path) {
    dialogs.answers.push_back(path);
    QTest::mouseClick(Get("B_Speichern"), Qt::LeftButton);
  }
  void SetText(const QString& text) { Get<ProgramEdit>("RE_Programm")->setPlainText(text); }
  // The editor's text as the core reads it.
  Lines EditorLines() {
    QtEditor editor;
    editor.Attach(Get<ProgramEdit>("RE_Programm"));
    return editor.Lines();
  }
  QTextDocument* Document() { return Get<ProgramEdit>("RE_Programm")->document(); }
  QString Caption() const { return window->windowTitle(); }
  void ExpectCaptionEndsIn(const QString& name) {
    EXPECT_EQ(window->programName(), name);
    EXPECT_EQ(window->windowTitle(), "kwz - Zeichnix 1.0.30 - final:  " + name);
  }
  // Runs a program of one line to its end, so Led_B shows the end message.
  void RunToEnd() {
    QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
    ASSERT_TRUE(RunWhileClockRuns(60'000));
  }
};

TEST_F(ProgramFilesTest, AFirstSaveProposesTheUnsavedNameAndTheNextOpenOffersTheSavedOne) {
  for (const bool english : {false, true}) {
    NewWindow();
    dialogs.shown.clear();
    if (english) QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    const QString proposed = english ? "unsaved" : "ungespeichert";
    SetText("we\nvw 10");
    RunToEnd();

    // The dialog appends ".prg" to the proposed name kept as it is.
    Save(Programs(proposed + ".prg"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].save);
    EXPECT_EQ(dialogs.shown[0].preset, Programs(proposed));
    EXPECT_EQ(Bytes(Programs(proposed + ".prg")), "we\r\nvw 10");
    ExpectCaptionEndsIn(proposed + ".prg");
    EXPECT_EQ(Led("Led_B"),
              (english ? "program" : "Programm") + QString("-mode") + QString(12, u' '));

    QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);  // cancelled
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_FALSE(dialogs.shown[1].save);
    EXPECT_EQ(dialogs.shown[1].folder, Programs());
    EXPECT_EQ(dialogs.shown[1].preset, proposed + ".prg");
  }
}

TEST_F(ProgramFilesTest, AFileNamedLikeTheUnsavedTextKeepsItsNameInBothLanguages) {
  // A file may well be called what the caption shows for a program without one.
  for (const bool english : {true, false}) {
    NewWindow();
    const QString name = english ? "unsaved" : "ungespeichert";
    WriteBytes(Programs(name), "we");
    if (english) QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    Open(Programs(name));
    QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    ExpectCaptionEndsIn(name);
    QTest::mouseClick(Get("B_Speichern"), Qt::LeftButton);  // cancelled
    EXPECT_EQ(dialogs.shown.back().preset, Programs(name));
    // A drawing is named after it.
    Get<QAction>("saveDrawing")->trigger();
    ASSERT_FALSE(drawing.save_questions.empty());
    EXPECT_TRUE(drawing.save_questions.back().suggested_path.endsWith("/" + name + ".png"))
        << drawing.save_questions.back().suggested_path.toStdString();
  }
}

TEST_F(ProgramFilesTest, ANameWithAnotherExtensionIsWrittenAsTyped) {
  SetText("we");
  Save(Programs("bild.txt"));
  EXPECT_EQ(Bytes(Programs("bild.txt")), "we");
  EXPECT_EQ(Bytes(Programs("bild.txt.prg")), "<none>");
  ExpectCaptionEndsIn("bild.txt");
}

TEST_F(ProgramFilesTest, AfterOpeningFromElsewhereTheSaveProposesTheProgramFolder) {
  const QString elsewhere = Scratch("elsewhere/haus.prg");
  WriteBytes(elsewhere, "sa 300 400\r\nwe");
  Open(elsewhere);
  EXPECT_EQ(EditorLines(), Lines({"sa 300 400", "we"}));
  ExpectCaptionEndsIn("haus.prg");

  QTest::mouseClick(Get("B_Speichern"), Qt::LeftButton);  // cancelled
  QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);      // cancelled
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[1].preset, Programs("haus.prg"));
  // The open dialog offers the path chosen last, in its own folder.
  EXPECT_EQ(dialogs.shown[2].folder, Programs());
  EXPECT_EQ(dialogs.shown[2].preset, elsewhere);
}

TEST_F(ProgramFilesTest, TheProgramsFolderBesideTheExecutableComesFirst) {
  const QString beside = Scratch("exe/programs");
  QDir().mkpath(beside);
  QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);
  QTest::mouseClick(Get("B_Speichern"), Qt::LeftButton);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].folder, beside);
  EXPECT_EQ(dialogs.shown[1].preset, beside + "/ungespeichert");
}

TEST_F(ProgramFilesTest, SavedAndOpenedTextsKeepEveryLineAndEveryByte) {
  std::string all;  // every byte value a line can hold
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  const struct {
    std::string file;
    Lines lines;
    std::string saved;
  } cases[] = {
      {"we\r\nvw 10", {"we", "vw 10"}, "we\r\nvw 10"},
      {"we\r\nvw 10\r\n", {"we", "vw 10", ""}, "we\r\nvw 10\r\n"},
      {"", {""}, ""},
      {"\r\n\r\n", {"", "", ""}, "\r\n\r\n"},
      {"we\nvw 10\n", {"we", "vw 10", ""}, "we\r\nvw 10\r\n"},
      {"we\rvw 10", {"we", "vw 10"}, "we\r\nvw 10"},
      {"we\n\rvw 10", {"we", "", "vw 10"}, "we\r\n\r\nvw 10"},
      {all + "\r\n" + all, {all, all}, all + "\r\n" + all},
  };
  for (const auto& c : cases) {
    WriteBytes(Programs("in.prg"), c.file);
    Open(Programs("in.prg"));
    EXPECT_EQ(EditorLines(), c.lines) << c.file;
    EXPECT_EQ(Document()->blockCount(), static_cast<int>(c.lines.size())) << c.file;
    Save(Programs("out.prg"));
    EXPECT_EQ(Bytes(Programs("out.prg")), c.saved) << c.file;
  }
  EXPECT_TRUE(boxes.shown.empty());
  // The undefined bytes and NUL stay in the document as the code points of
  // the same number, and the core reads them as the bytes they were.
  const QString first = Document()->firstBlock().text();
  EXPECT_EQ(first.at(0), QChar(0));
  EXPECT_EQ(first.at(0x81 - 2), QChar(0x81));  // CR and LF are left out before it
  EXPECT_EQ(first.at(0x80 - 2), QChar(0x20AC));
  QtEditor editor;
  editor.Attach(Get<ProgramEdit>("RE_Programm"));
  EXPECT_EQ(editor.Line(1), all);
}

// A line too long for the view to lay out is shown cut, and the program is
// still the file: saved byte for byte, and run as the headless machine runs
// the file's text.
TEST_F(ProgramFilesTest, ALineTooLongToShowIsKeptWholeThroughOpenSaveAndRun) {
  const std::size_t kShown = kShownLineLength;
  std::string every_byte;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') every_byte += static_cast<char>(b);
  std::string junk = "# ";
  while (junk.size() < 2 * kShown) junk += every_byte;
  // Only blanks are shown of the first line: run cut, the program would end there.
  const std::string file = std::string(kShown + 10, ' ') + "vw 10\r\nva 1 5" +
                           std::string(kShown, ' ') + " 7\r\ndr 90\r\n" + junk + "\r\nvw 20";
  WriteBytes(Programs("lang.prg"), file);
  Open(Programs("lang.prg"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(boxes.shown[0].error_icon);
  EXPECT_TRUE(boxes.shown[0].text.contains("5.000")) << boxes.shown[0].text.toStdString();
  for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next())
    EXPECT_LE(block.length() - 1, kShownLineLength);
  Save(Programs("kopie.prg"));
  EXPECT_EQ(Bytes(Programs("kopie.prg")), file);

  HeadlessMachine headless;
  headless.StartUp();
  headless.editor.SetText(file);
  ASSERT_TRUE(headless.RunProgram(60'000));
  RunToEnd();
  EXPECT_EQ(window->session().LinesRun(), headless.session.LinesRun());
  EXPECT_EQ(window->session().LinesRun(), 5);
  EXPECT_EQ(window->session().Variable(1), headless.session.Variable(1));
  EXPECT_EQ(window->session().State().X, headless.session.State().X);
  EXPECT_EQ(window->session().State().Y, headless.session.State().Y);
  EXPECT_EQ(window->session().State().Heading, headless.session.State().Heading);
  std::vector<std::string> errors;
  for (int i = 0; i < Get<ErrorList>("LB_Fehler")->count(); ++i)
    errors.push_back(Get<ErrorList>("LB_Fehler")->item(i)->text().toStdString());
  EXPECT_EQ(errors, headless.panel.errors);
  // The run rewrote its lines in both alike, the cut ones too.
  EXPECT_EQ(WriteProgramLines(EditorLines()), headless.editor.Text());
}

// A file of more lines than the window opens is refused with the limit
// named, in either language, and the text stays as it was.
TEST_F(ProgramFilesTest, AFileOfMoreLinesThanTheWindowOpensIsRefused) {
  // kMaxWindowLines + 1 lines; the line break after the last opens none.
  std::string file;
  for (int i = 0; i < kMaxWindowLines; ++i) file += "\n";
  file += "x\r\n";
  WriteBytes(Programs("lang.prg"), file);
  const struct {
    bool german;
    const char* text;
  } cases[] = {
      {true, "hat mehr als 1.000.000 Zeilen; das Fenster öffnet Programme bis 1.000.000 Zeilen."},
      {false, "has more than 1,000,000 lines; the window opens programs of up to 1,000,000 lines."},
  };
  for (const auto& c : cases) {
    SetText("we");
    if (!c.german) QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    boxes.shown.clear();
    Open(Programs("lang.prg"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].error_icon);
    EXPECT_TRUE(boxes.shown[0].text.contains(QDir::toNativeSeparators(Programs("lang.prg"))));
    EXPECT_TRUE(boxes.shown[0].text.endsWith(QString::fromUtf8(c.text)))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(EditorLines(), Lines{"we"});
  }
}

// Whether any character of the document is bold or has a colour of its own.
bool HasMarks(const QTextDocument* document) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.fontWeight() == QFont::Bold || format.hasProperty(QTextFormat::ForegroundBrush))
        return true;
    }
  return false;
}

TEST_F(ProgramFilesTest, OpeningWhileAProgramRunsReplacesItsTextAndStopsNothing) {
  SetText("falsch\nvw 200\nvw 10");
  QTest::mouseClick(Get("B_Start"), Qt::LeftButton);
  // Until line 2 has started its move.
  while (window->session().Position().CurrentLine < 2 || !clock.Active(TimerId::Timer1))
    ASSERT_TRUE(clock.FireNext(clock.Now() + 1000));
  clock.Advance(30);
  ASSERT_TRUE(clock.Active(TimerId::Timer1));
  ASSERT_TRUE(HasMarks(Document()));

  WriteBytes(Programs("neu.prg"), "eins\r\nzwei\r\ndr 90\r\nkaputt\r\nvw 10");
  Open(Programs("neu.prg"));
  EXPECT_FALSE(HasMarks(Document()));
  EXPECT_TRUE(clock.Active(TimerId::Timer1));
  EXPECT_TRUE(clock.Active(TimerId::Timer2));
  EXPECT_EQ(window->session().Position().CurrentLine, 2);
  EXPECT_FALSE(window->session().Ready());
  EXPECT_EQ(Led("Led_B"), "Programm-mode" + QString(12, u' '));
  ExpectCaptionEndsIn("neu.prg");

  // The run goes on at line 3 of the new text, and keeps its error list.
  ASSERT_TRUE(RunWhileClockRuns(60'000));
  auto* errors = Get<ErrorList>("LB_Fehler");
  ASSERT_EQ(errors->count(), 2);
  EXPECT_EQ(errors->item(0)->text(), "1");
  EXPECT_EQ(errors->item(1)->text(), "4");
  EXPECT_EQ(window->session().State().Heading, 180);  // "dr 90" ran
  EXPECT_EQ(window->session().LinesRun(), 5);
}

TEST_F(ProgramFilesTest, CancelledDialogsChangeNothing) {
  SetText("we");
  Save(Programs("a.prg"));
  RunToEnd();
  const QString led = Led("Led_B");
  QTest::mouseClick(Get("B_Speichern"), Qt::LeftButton);
  QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);
  EXPECT_EQ(dialogs.shown.back().preset, "a.prg");
  ExpectCaptionEndsIn("a.prg");
  EXPECT_EQ(Led("Led_B"), led);
  EXPECT_EQ(EditorLines(), Lines({"we"}));
  EXPECT_EQ(QDir(Programs()).entryList(QDir::Files), QStringList({"a.prg"}));
}

TEST_F(ProgramFilesTest, AFileThatCannotBeOpenedOrCreatedIsReportedAndChangesNothing) {
  QDir().mkpath(Programs("ordner.prg"));
  const struct {
    bool save;
    bool english;
    QString path;
    QString says;
  } cases[] = {
      {false, false, Programs("fehlt.prg"), "kann nicht ge\u00F6ffnet werden"},
      {false, true, Programs("fehlt.prg"), "cannot be opened"},
      {false, false, Programs("ordner.prg"), "kann nicht ge\u00F6ffnet werden"},
      {true, false, Scratch("fehlt/neu.prg"), "kann nicht erstellt werden"},
      {true, true, Scratch("fehlt/neu.prg"), "cannot be created"},
      {true, false, Programs("ordner.prg"), "kann nicht erstellt werden"},
  };
  for (const auto& c : cases) {
    NewWindow();
    if (c.english) QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    SetText("we");
    Save(Programs("gut.prg"));
    RunToEnd();
    const QString led = Led("Led_B");
    boxes.shown.clear();

    if (c.save)
      Save(c.path);
    else
      Open(c.path);
    ASSERT_EQ(boxes.shown.size(), 1u) << c.path.toStdString();
    EXPECT_TRUE(boxes.shown[0].error_icon);
    EXPECT_TRUE(boxes.shown[0].text.contains(c.path)) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(c.says)) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(EditorLines(), Lines({"we"}));
    ExpectCaptionEndsIn("gut.prg");
    EXPECT_EQ(Led("Led_B"), led);
    // Neither dialog's preset has changed.
    QTest::mouseClick(Get("B_Speichern"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back().preset, Programs("gut.prg"));
    if (c.save) {
      QTest::mouseClick(Get("B_Laden"), Qt::LeftButton);
      EXPECT_EQ(dialogs.shown.back().preset, "gut.prg");
      EXPECT_FALSE(QFileInfo::exists(c.path) && QFileInfo(c.path).isFile());
    }
  }
  EXPECT_TRUE(QFileInfo(Programs("ordner.prg")).isDir());
}

using zx_test::FileSizeLimit;

TEST_F(ProgramFilesTest, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
  // A text smaller than a write buffer, and one larger.
  for (const int lines : {1000, 20000}) {
    boxes.shown.clear();
    WriteBytes(Programs("alt.prg"), "we\r\nvw 10");
    QString text;
    for (int i = 0; i < lines; ++i) text += "vw 10\n";
    SetText(text);
    {
      const FileSizeLimit limit(4096);
      Save(Programs("alt.prg"));
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << lines;
    EXPECT_TRUE(boxes.shown[0].text.contains("kann nicht erstellt werden"));
    const std::string kept = Bytes(Programs("alt.prg"));
    EXPECT_TRUE(kept == "we\r\nvw 10") << lines << " lines, kept " << kept.size() << " bytes";
    EXPECT_EQ(QDir(Programs()).entryList(QDir::Files), QStringList({"alt.prg"}));
    ExpectCaptionEndsIn("ungespeichert");
  }
}

// Files without end or without a writer: the window reports them, keeps its
// program and goes on, as zeichnix-run does.
TEST_F(ProgramFilesTest, EndlessFilesAndFifosAreRefusedAndTheProgramIsKept) {
  const QString fifo = Scratch(QStringLiteral("fifo.prg"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    QString path;
    QString why;
  } cases[] = {
      {"/dev/zero", "more than 67108864 bytes (64 MiB), the most a program file may hold"},
      {fifo, "its data did not end in time"},
  };
  for (const auto& c : cases) {
    // Named at the start, and chosen in the open dialog.
    boxes.shown.clear();
    NewWindow([&](WindowOptions& options) { options.start_file = c.path; });
    ASSERT_EQ(boxes.shown.size(), 1u) << c.path.toStdString();
    EXPECT_EQ(boxes.shown[0].text,
              "Die Datei \"" + c.path + "\" kann nicht ge\u00F6ffnet werden.\n" + c.why);
    SetText("we");
    Open(c.path);
    ASSERT_EQ(boxes.shown.size(), 2u) << c.path.toStdString();
    EXPECT_EQ(boxes.shown[1].text, boxes.shown[0].text);
    EXPECT_EQ(EditorLines(), Lines({"we"}));
  }
}

TEST_F(ProgramFilesTest, AReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  WriteBytes(Programs("fest.prg"), "we");
  QFile::setPermissions(Programs("fest.prg"), QFileDevice::ReadOwner);
  SetText("vw 10");
  Save(Programs("fest.prg"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(Bytes(Programs("fest.prg")), "we");
}

}  // namespace
}  // namespace zx::ui

namespace zx::ui {
namespace {

TEST_F(ProgramFilesTest, TheOpenDialogOffersTheExamplesOfTheLanguage) {
  QDir().mkpath(Scratch("installed-examples/Beispiele"));
  QDir().mkpath(Scratch("installed-examples/Examples"));
  Open({});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].places,
            QStringList({Programs(), Scratch("installed-examples/Beispiele"), QDir::homePath()}));

  // Examples beside the executable (the build tree) come first.
  QDir().mkpath(Scratch("exe/examples/Examples"));
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  Open({});
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].places,
            QStringList({Programs(), Scratch("exe/examples/Examples"), QDir::homePath()}));
}

TEST_F(ProgramFilesTest, AFileNamedAtStartOpensAsTheOpenButtonOpensIt) {
  WriteBytes(Programs("start.prg"), "we\r\nvw 10");
  NewWindow([&](WindowOptions& options) { options.start_file = Programs("start.prg"); });
  EXPECT_EQ(EditorLines(), Lines({"we", "vw 10"}));
  ExpectCaptionEndsIn("start.prg");
  EXPECT_TRUE(boxes.shown.empty());

  NewWindow([&](WindowOptions& options) { options.start_file = Programs("missing.prg"); });
  EXPECT_TRUE(Document()->isEmpty());
  ExpectCaptionEndsIn("ungespeichert");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].error_icon);
  EXPECT_TRUE(boxes.shown[0].text.contains("missing.prg"));
}

}  // namespace
}  // namespace zx::ui
