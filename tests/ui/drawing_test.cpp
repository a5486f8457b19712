// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's context menu: saving, copying and printing the drawing.

#include <sys/wait.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <cstdio>

#include "../file_size_limit.h"
#include "ui/print/print_loader.h"
#include "ui/widgets/sheet_view.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

// Drives the sheet's context menu actions in a real window and checks what they hand out: files, a
// clipboard image, printed pages and error boxes. A test sets the answers in `drawing` first,
// triggers an action by name, then reads the questions recorded there and the messages in `boxes`.
// Both records grow through a test, so indices and counts follow the order of the triggers. Tests
// of the output call Draw() before anything else, and the exports are compared with what
// zeichnix-run makes of the same kLines.
class DrawingTest : public WindowTest {
 protected:
  QMenu* Menu() { return Get<QMenu>("drawingMenu"); }
  // Finds the action by its object name, so a test can trigger it without opening the menu and
  // whatever the interface language.
  QAction* Action(const char* name) { return Get<QAction>(name); }
  // What the platform sends after a right press on the sheet.
  void RightClick(Qt::KeyboardModifiers keys = Qt::NoModifier) {
    auto* sheet = Get<SheetView>("I_Maschine");
    QContextMenuEvent event(QContextMenuEvent::Mouse, {100, 100},
                            sheet->mapToGlobal(QPoint(100, 100)), keys);
    // sendEvent returns once the event is handled, so callers can check the menu right away. The
    // menu must therefore open without waiting for a choice.
    QApplication::sendEvent(sheet, &event);
  }
  QStringList MenuTexts() {
    QStringList texts;
    // An action without text adds an empty string, which is how the gap between printing and
    // exporting appears in the expected lists.
    for (QAction* action : Menu()->actions()) texts << action->text();
    return texts;
  }
  // A green sheet with a red circle and a blue square filled in yellow,
  // drawn in direct mode.
  void Draw() {
    SwitchToDirectMode();
    for (const char* line : kLines) {
      TypeDirect(QString::fromLatin1(line));
      // Each line must finish before the next is typed, because the entry refuses input while it
      // is disabled. The limit is in milliseconds of the test clock, a minute per line.
      ASSERT_TRUE(RunUntilReady(60'000)) << line;
    }
    ASSERT_TRUE(boxes.shown.empty());
  }
  // Shared by the window and zeichnix-run, so a change here alters both sides of the comparisons.
  // The pixel checks of the copy test depend on it too: the circle of radius 80 around (200, 150)
  // reaches x = 120, and the square spans 500 to 600 across and 300 to 400 down, with (550, 350)
  // as its centre.
  static constexpr const char* kLines[] = {
      "vz 0",  "hf 0 200 0", "wf 255 0 0", "sa 200 150", "we",           "kr 80",
      "wb 1",  "wf 0 0 255", "sa 500 300", "vw 100",     "dr 90",        "vw 100",
      "dr 90", "vw 100",     "dr 90",      "vw 100",     "wf 255 255 0", "fl 550 350"};

  // What zeichnix-run writes for kLines in direct mode with `options`, into `name`.
  QByteArray ZeichnixRunExport(const QString& options, const QString& name) {
    // `options` must hold a %1 in its own quotes, which becomes the full output path. Failures are
    // noted with EXPECT because ASSERT cannot be used in a function that returns a value.
    const QString lines = dir.filePath(QStringLiteral("lines.txt"));
    QFile file(lines);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const char* line : kLines) file.write(QByteArray(line) + "\n");
    // Closing writes out what is still buffered; the child process would otherwise read an
    // incomplete file.
    file.close();
    const QString out = dir.filePath(name);
    // Both configuration paths point into the test's folder, so settings of the user running the
    // tests cannot change the output.
    const std::string command = "env XDG_CONFIG_HOME='" + dir.path().toStdString() +
                                "' XDG_CONFIG_DIRS='" + dir.path().toStdString() + "' " +
                                ZEICHNIX_RUN_PATH + " --direct " + options.arg(out).toStdString() +
                                " < '" + lines.toStdString() + "' > /dev/null";
    // system() gives a wait status, not the exit code, hence the two macros: the program must have
    // ended by itself and with 0.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    QFile written(out);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << out.toStdString();
    return written.readAll();
  }
  static QByteArray Bytes(const QString& path) {
    // A file that cannot be opened gives an empty array and no failure of its own; the caller's
    // comparison has to show it.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Made anew for each test and deleted with its contents afterwards, so a test finds only the
  // files it wrote itself.
  QTemporaryDir dir;
};

TEST_F(DrawingTest, TheRightButtonOpensTheMenuInTheInterfaceLanguage) {
  RightClick();
  EXPECT_TRUE(Menu()->isVisible());
  // The order counts as well as the words. The ellipsis is given as a UTF-16 escape, so it does
  // not depend on the encoding of the source file.
  EXPECT_EQ(MenuTexts(), QStringList({QString::fromUtf16(u"Zeichnung speichern \u2026"),
                                      QStringLiteral("Zeichnung kopieren"),
                                      QString::fromUtf16(u"Drucken \u2026"), QString(),
                                      QString::fromUtf16(u"Als SVG exportieren \u2026"),
                                      QString::fromUtf16(u"Als G-Code exportieren \u2026")}));
  Menu()->hide();

  QTest::mouseClick(Get<QCheckBox>("CB_Sprache"), Qt::LeftButton);
  RightClick();
  EXPECT_EQ(MenuTexts(),
            QStringList({QString::fromUtf16(u"Save drawing \u2026"), QStringLiteral("Copy drawing"),
                         QString::fromUtf16(u"Print \u2026"), QString(),
                         QString::fromUtf16(u"Export as SVG \u2026"),
                         QString::fromUtf16(u"Export as G-code \u2026")}));
  Menu()->hide();
}

TEST_F(DrawingTest, WithThePickKeyTheRightButtonPicksAndOpensNoMenu) {
  // The pick key is either Alt alone or Ctrl and Shift together; both must keep the menu shut.
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers(Qt::AltModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
    QTest::mousePress(Get<SheetView>("I_Maschine"), Qt::RightButton, keys, {100, 100});
    // Sent between press and release, while the button is still down, as the press is what brings
    // the menu.
    RightClick(keys);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_EQ(Led("Led_X"), "X 100");
    QTest::mouseRelease(Get<SheetView>("I_Maschine"), Qt::RightButton, keys, {100, 100});
  }
  // Shift or Ctrl alone is no pick key.
  RightClick(Qt::ShiftModifier);
  EXPECT_TRUE(Menu()->isVisible());
  Menu()->hide();
}

TEST_F(DrawingTest, SavingWritesTheSameBytesAsZeichnixRun) {
  Draw();
  const QString path = dir.filePath(QStringLiteral("window.png"));
  // The answer must stand before the trigger, since the action asks for the path while it runs.
  drawing.save_answer = path;
  Action("saveDrawing")->trigger();
  ASSERT_EQ(drawing.save_questions.size(), 1u);
  EXPECT_EQ(drawing.save_questions[0].title, "Zeichnung speichern");
  EXPECT_EQ(drawing.save_questions[0].filter, "PNG-Bilder (*.png)");
  // Only the end is compared, as the folder suggested first depends on the machine.
  EXPECT_TRUE(drawing.save_questions[0].suggested_path.endsWith("/zeichnung.png"))
      << drawing.save_questions[0].suggested_path.toStdString();
  EXPECT_TRUE(boxes.shown.empty());

  // The same lines through zeichnix-run in direct mode.
  const QString lines = dir.filePath(QStringLiteral("lines.txt"));
  QFile file(lines);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  for (const char* line : kLines) file.write(QByteArray(line) + "\n");
  file.close();
  const QString batch = dir.filePath(QStringLiteral("batch.png"));
  const std::string command = std::string(ZEICHNIX_RUN_PATH) + " --direct --png '" +
                              batch.toStdString() + "' < '" + lines.toStdString() + "' > /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  QFile window_png(path), batch_png(batch);
  ASSERT_TRUE(window_png.open(QIODevice::ReadOnly));
  ASSERT_TRUE(batch_png.open(QIODevice::ReadOnly));
  const QByteArray bytes = window_png.readAll();
  // Equal bytes ask for more than equal pixels: the PNG encoding has to agree too.
  EXPECT_EQ(bytes, batch_png.readAll());
  // And it is the sheet as the window shows it.
  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
  // Both images are brought to one pixel format, so that only the colours decide.
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
            Get<SheetView>("I_Maschine")->image().convertToFormat(QImage::Format_RGB32));
}

// The view converts the sheet's pixels as it paints, in bands of rows, and
// paints a sheet of one colour, as at the start or after a new background,
// without reading them: any part it paints, wherever it starts and however
// many bands it spans, is that part of the sheet, and so is its picture.
TEST_F(DrawingTest, EveryPaintedPartOfTheViewIsThatPartOfTheSheet) {
  auto* view = Get<SheetView>("I_Maschine");
  const auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    QImage sheet(851, 601, QImage::Format_RGB32);
    const Raster& pixels = view->sheet().Pixels();
    for (int y = 0; y < 601; ++y)
      for (int x = 0; x < 851; ++x) {
        const Color c = pixels[static_cast<std::size_t>(y) * 851 + static_cast<std::size_t>(x)];
        sheet.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
    EXPECT_EQ(view->image(), sheet);
    for (const QRect part : {QRect(0, 0, 851, 601), QRect(37, 19, 301, 97), QRect(850, 600, 1, 1),
                             QRect(400, 31, 2, 2), QRect(1, 290, 849, 33)}) {
      const QImage painted = view->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(painted, sheet.copy(part))
          << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    }
  };
  ASSERT_TRUE(view->sheet().SoleColor());
  check("the start's sheet");
  Draw();
  ASSERT_FALSE(view->sheet().SoleColor());
  check("a drawing");
  TypeDirect(QStringLiteral("hf 1 2 250"));
  ASSERT_TRUE(RunUntilReady(60'000));
  ASSERT_TRUE(view->sheet().SoleColor());
  check("a new background over the drawing");
}

TEST_F(DrawingTest, SavingSuggestsTheFolderOfTheLastDrawingAndReportsFailures) {
  QTest::mouseClick(Get<QCheckBox>("CB_Sprache"), Qt::LeftButton);
  Action("saveDrawing")->trigger();  // cancelled: nothing written, nothing said
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(drawing.save_questions.size(), 1u);
  EXPECT_EQ(drawing.save_questions[0].title, "Save drawing");
  EXPECT_EQ(drawing.save_questions[0].filter, "PNG images (*.png)");
  // Kept to show below that a failed save leaves the suggestion as it was.
  const QString first_suggestion = drawing.save_questions[0].suggested_path;
  EXPECT_TRUE(first_suggestion.endsWith("/drawing.png")) << first_suggestion.toStdString();

  drawing.save_answer = dir.filePath(QStringLiteral("missing/x.png"));
  Action("saveDrawing")->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].error_icon);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("The drawing could not be saved to \"%1\".\nNo such file or directory")
                .arg(drawing.save_answer));

  // Only a folder that took a drawing is offered again.
  drawing.save_answer = dir.filePath(QStringLiteral("kept.png"));
  Action("saveDrawing")->trigger();
  // Questions 0 and 1 were the cancelled and the failed save. Question 2 was asked before kept.png
  // was written, so it still offers the first folder; only question 3 offers the new one, with the
  // default name and not kept.png.
  EXPECT_EQ(drawing.save_questions.at(2).suggested_path, first_suggestion);
  Action("saveDrawing")->trigger();
  EXPECT_EQ(drawing.save_questions.at(3).suggested_path,
            dir.filePath(QStringLiteral("drawing.png")));
  // Still the one box from the failed save: neither success added another.
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(DrawingTest, CopyingPutsTheSheetOnTheClipboard) {
  Draw();
  Action("copyDrawing")->trigger();
  ASSERT_EQ(drawing.copied.size(), 1u);
  const QImage& image = drawing.copied[0];
  EXPECT_EQ(image.size(), QSize(851, 601));
  // The centre of the square, where the last line of kLines started the fill.
  EXPECT_EQ(QColor(image.pixel(550, 350)), QColor(255, 255, 0));  // filled
  EXPECT_EQ(QColor(image.pixel(500, 350)), QColor(0, 0, 255));    // the square's edge
  EXPECT_EQ(QColor(image.pixel(120, 150)), QColor(255, 0, 0));    // the circle
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(0, 200, 0));      // background
}

TEST_F(DrawingTest, PrintingPutsTheSheetOnOneLandscapePage) {
  Draw();
  Action("printDrawing")->trigger();  // cancelled
  // The orientation is set before the printer dialog is answered, so it holds even for a cancelled
  // print.
  EXPECT_EQ(drawing.printer_orientation, QPageLayout::Landscape);

  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  EXPECT_FALSE(QFile::exists(pdf));
  // Stands in for the user's choices in the printer dialog; returning true accepts it.
  drawing.set_up_printer = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  Action("printDrawing")->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // The character after "/Page" is part of each pattern, so that the "/Type /Pages" node of the
  // page tree is not counted as a page.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                bytes.count("/Type /Page/") + bytes.count("/Type /Page>"),
            1);
  // The page holds the sheet as an image of its own size.
  EXPECT_TRUE(bytes.contains("/Width 851")) << "no 851-pixel image";
  EXPECT_TRUE(bytes.contains("/Height 601"));
  // Lets a developer keep the PDF for a look, since the folder vanishes with the test. QFile::copy
  // does not replace an existing file.
  if (qEnvironmentVariableIsSet("ZEICHNIX_KEEP_PDF"))
    QFile::copy(pdf, qEnvironmentVariable("ZEICHNIX_KEEP_PDF"));

  // A file that cannot be made is reported as the other saves report it.
  const QString missing = dir.filePath(QStringLiteral("missing/sheet.pdf"));
  drawing.set_up_printer = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(missing);
    return true;
  };
  Action("printDrawing")->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Die Datei \"" + missing + "\" kann nicht erstellt werden.\nNo such file or directory");
}

// Without a print module that loads, printing says why and the window goes
// on: the module is missing, or a file of its name is no module.
TEST_F(DrawingTest, PrintingWithoutItsModuleSaysWhyAndGoesOn) {
  const QString folder = dir.filePath(QStringLiteral("modules"));
  const QString module = QDir(folder).filePath(PrintModuleFileName());
  struct Case {
    bool broken_file;
    QString reason;  // a part of the box's second line
  } cases[] = {{false, folder}, {true, module}};
  for (const Case& c : cases) {
    ASSERT_TRUE(QDir().mkpath(folder));
    if (c.broken_file) {
      QFile file(module);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("not a library");
    }
    NewWindow([&](WindowOptions& options) { options.installed_module_folder = folder; });
    boxes.shown.clear();
    drawing.set_up_printer = [](QPrinter&) { return true; };
    Draw();
    Action("printDrawing")->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.broken_file;
    const QStringList lines = boxes.shown[0].text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0],
              "Drucken ist nicht möglich: das Druckmodul fehlt oder lässt sich nicht "
              "laden.");
    EXPECT_TRUE(boxes.shown[0].text.contains(c.reason)) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].error_icon);
    // The sheet is still there to save.
    drawing.save_answer = dir.filePath(QStringLiteral("after.png"));
    Action("saveDrawing")->trigger();
    EXPECT_TRUE(QFile::exists(drawing.save_answer));
    QFile::remove(drawing.save_answer);
  }
}

// The picture and the PDF on a disk that fills up: the error box shows and
// the old file is kept whole.
TEST_F(DrawingTest, AFailedSaveOrPrintToFileKeepsTheOldFile) {
  Draw();
  const QString png = dir.filePath(QStringLiteral("old.png"));
  const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
  // At 1000 bytes the old files fit under the limit of 1500 set below, while the new picture and
  // PDF must be larger for the writes to fail.
  const QByteArray old(1000, 'o');
  for (const QString& path : {png, pdf}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  drawing.save_answer = png;
  drawing.set_up_printer = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  {
    // The limit holds only within this block, so the checks after it run without it.
    const zx_test::FileSizeLimit limit(1500);
    Action("saveDrawing")->trigger();
    Action("printDrawing")->trigger();
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text,
            "Die Zeichnung konnte nicht in \"" + png + "\" gespeichert werden.\nFile too large");
  EXPECT_EQ(boxes.shown[1].text,
            "Die Datei \"" + pdf + "\" kann nicht erstellt werden.\nFile too large");
  for (const QString& path : {png, pdf}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old) << path.toStdString();
  }
  // Hidden files are listed too: a temporary file left behind by either failed write would show up
  // here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"old.pdf", "old.png"}));
}

TEST(FitKeepingAspectTest, TheLargestCentredRectangleOfTheSameShape) {
  // With the sheet's 851 by 601, a page 2000 wide leaves (2000 - 1702) / 2 = 149 on each side. A
  // page 1000 high leaves 199.5 above, cut to 199, and the page's own top of 20 makes 219. On 100
  // by 100 the height is 100 * 601 / 851 = 70.6, cut to 70, which leaves 15 above. An empty page
  // gives an empty rectangle.
  const struct {
    QRect page;
    QRect expected;
  } cases[] = {
      {{0, 0, 1702, 1202}, {0, 0, 1702, 1202}},    // exactly twice
      {{0, 0, 2000, 1202}, {149, 0, 1702, 1202}},  // wider: centred across
      {{10, 20, 851, 1000}, {10, 219, 851, 601}},  // taller: centred down
      {{0, 0, 100, 100}, {0, 15, 100, 70}},        // smaller than the sheet
      {{0, 0, 0, 0}, {}},                          // no page
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitKeepingAspect({851, 601}, c.page), c.expected) << c.page.width();
}

TEST_F(DrawingTest, ExportsWhatZeichnixRunExports) {
  Draw();
  const QString svg = dir.filePath(QStringLiteral("window.svg"));
  drawing.save_answer = svg;
  Action("exportSvg")->trigger();
  ASSERT_EQ(drawing.save_questions.size(), 1u);
  EXPECT_EQ(drawing.save_questions[0].title, "Als SVG exportieren");
  EXPECT_TRUE(drawing.save_questions[0].suggested_path.endsWith("/zeichnung.svg"));
  EXPECT_EQ(Bytes(svg), ZeichnixRunExport(QStringLiteral("--svg '%1'"), "batch.svg"));

  // The dialog answered with the laser: the file is the one zeichnix-run writes for it.
  GcodeChoice laser;
  laser.chosen = GcodeProfile::kLaser;
  // Must match the --feed value given to zeichnix-run below, as the profile must match
  // --gcode-profile.
  laser.Chosen().feed = 1200;
  drawing.gcode_answer = laser;
  const QString gcode = dir.filePath(QStringLiteral("window.gcode"));
  drawing.save_answer = gcode;
  Action("exportGcode")->trigger();
  ASSERT_EQ(drawing.gcode_questions.size(), 1u);
  EXPECT_EQ(drawing.save_questions.at(1).filter, "G-Code (*.gcode *.nc *.ngc)");
  EXPECT_EQ(Bytes(gcode), ZeichnixRunExport(QStringLiteral("--gcode '%1' --gcode-profile laser "
                                                           "--feed 1200"),
                                            "batch.gcode"));
  // The dialog opens with what it was answered last; cancelled, nothing is asked or written.
  drawing.gcode_answer.reset();
  Action("exportGcode")->trigger();
  ASSERT_EQ(drawing.gcode_questions.size(), 2u);
  EXPECT_EQ(drawing.gcode_questions[1].chosen, GcodeProfile::kLaser);
  EXPECT_EQ(drawing.gcode_questions[1].Chosen().feed, 1200);
  // The count stays at the SVG and the first G-code export, so the cancelled dialog led to no
  // question about a path.
  EXPECT_EQ(drawing.save_questions.size(), 2u);
  EXPECT_TRUE(boxes.shown.empty());

  // A failed write is told as the PNG save tells it.
  drawing.save_answer = dir.filePath(QStringLiteral("missing/x.svg"));
  Action("exportSvg")->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].error_icon);
  // Only the start is compared; the system's reason for the failure follows it.
  EXPECT_TRUE(boxes.shown[0].text.startsWith(
      QStringLiteral("Die Zeichnung konnte nicht in \"%1\" gespeichert werden.")
          .arg(drawing.save_answer)));
}

}  // namespace
}  // namespace zx::ui
