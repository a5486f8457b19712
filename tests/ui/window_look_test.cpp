// SPDX-License-Identifier: GPL-3.0-or-later
// How the window meets the eye: Qt's own texts in the interface language,
// one font in the window, its boxes and tooltips, frames drawn as laid out,
// and an error list that scrolls.

#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>

#include "ui/widgets/banded_style.h"
#include "ui/widgets/program_edit.h"
#include "ui/widgets/titled_frame.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

// Drives the real main window and its widgets and checks what Qt shows: button and menu texts, the
// fonts actually used, scroll bar geometry and grabbed pixels. Texts go through Plain, which drops
// the ampersands that mark mnemonics, so the comparisons don't depend on shortcut letters. The
// language tests switch with the CB_Sprache check box and run German, English, German on one
// window, so the way back is tested too. The drawing tests at the end grab the same scroll bar
// under two styles and compare the images.
QString Plain(QString text) {
  return text.remove(u'&');
}

// A window with real message boxes, on the virtual clock.
class RealBoxesTest : public ::testing::Test {
 protected:
  // The clock's address goes into the options before the window is built from them.
  RealBoxesTest() {
    WindowOptions options;
    options.timers = &clock;
    window = std::make_unique<MainWindow>(options);
    window->show();
  }
  // Searches the whole tree below the window; the result is null unless some descendant has both
  // this name and type W.
  template <class W = QWidget>
  W* Get(const char* name) const {
    return window->findChild<W*>(QLatin1String(name));
  }

  // Declared before the window, so it is destroyed after it: the window was built with a pointer
  // to this clock.
  VirtualClock clock;
  std::unique_ptr<MainWindow> window;
};

TEST_F(RealBoxesTest, TheQuestionBoxSpeaksTheInterfaceLanguageInTheWindowsFont) {
  const struct {
    bool english;
    QString yes, no;
  } cases[] = {{false, "Ja", "Nein"}, {true, "Yes", "No"}, {false, "Ja", "Nein"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english ? "English" : "German");
    // A click toggles the box, so it is made only when the state differs from the wanted one.
    if (Get<QCheckBox>("CB_Sprache")->isChecked() != c.english)
      QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    bool seen = false;
    // The question box is modal and holds up the click on B_Ende until it is answered. This timer
    // is therefore set first and fires inside the box's own event loop, where it can inspect the
    // box and answer it.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Without a box, `seen` stays false and the check after the click fails.
      if (!box) return;
      seen = true;
      EXPECT_EQ(Plain(box->button(QMessageBox::Yes)->text()), c.yes);
      EXPECT_EQ(Plain(box->button(QMessageBox::No)->text()), c.no);
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
      const QWidget* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      // QFontInfo names the font that is really used after matching, where QFont would only repeat
      // the family asked for.
      EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Sans");
      EXPECT_EQ(QFontInfo(box->button(QMessageBox::Yes)->font()).family(), "Liberation Sans");
      // Ends the box's event loop, so the click on B_Ende returns. "No" keeps the window open for
      // the next case.
      box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(Get("B_Ende"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(window->isVisible());
  }
}

TEST_F(RealBoxesTest, MessagesUseTheWindowsFont) {
  QTest::mouseClick(Get("RB_D"), Qt::LeftButton);
  auto* entry = Get<DirectEntry>("E_Direktmode");
  QTest::keyClicks(entry, "quatsch");
  QTest::keyClick(entry, Qt::Key_Return);
  // No timer is needed here: the key press returns while the message is still open, so it can be
  // looked up directly.
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(QFontInfo(box->findChild<QLabel*>("qt_msgbox_label")->font()).family(),
            "Liberation Sans");
  box->close();
  // No event loop runs in the test body, so deletions put off until later are carried out here,
  // before the window goes.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of a context menu, without mnemonics and separators.
QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  // Shortcuts follow a tab in the action's text: "&Undo\tCtrl+Z" becomes "Undo".
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << Plain(action->text()).section(u'\t', 0, 0);
  // createStandardContextMenu hands its menu over to the caller, so it is freed here once its
  // texts are copied.
  delete menu;
  return texts;
}

TEST_F(WindowTest, ContextMenusAndTooltipsFollowTheInterfaceLanguage) {
  auto* editor = Get<ProgramEdit>("RE_Programm");
  auto* entry = Get<DirectEntry>("E_Direktmode");
  const struct {
    bool english;
    QString undo, paste, select_all;
  } cases[] = {
      {false, QString::fromUtf8("Rückgängig"), QString::fromUtf8("Einfügen"), "Alles auswählen"},
      {true, "Undo", "Paste", "Select All"},
      {false, QString::fromUtf8("Rückgängig"), QString::fromUtf8("Einfügen"), "Alles auswählen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english ? "English" : "German");
    if (Get<QCheckBox>("CB_Sprache")->isChecked() != c.english)
      QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    // The menus are created anew after the language switch, as their texts are set at creation.
    for (const QStringList& texts : {MenuTexts(editor->createStandardContextMenu()),
                                     MenuTexts(entry->createStandardContextMenu())}) {
      // On a string list, contains compares whole entries, so a longer text that merely includes
      // the word doesn't count.
      EXPECT_TRUE(texts.contains(c.undo)) << texts.join(u',').toStdString();
      EXPECT_TRUE(texts.contains(c.paste)) << texts.join(u',').toStdString();
      EXPECT_TRUE(texts.contains(c.select_all)) << texts.join(u',').toStdString();
    }
  }
}

TEST_F(WindowTest, TooltipsUseTheWindowsFont) {
  QWidget* led = Get("Led_B");
  QToolTip::showText(led->mapToGlobal(QPoint(5, 5)), led->toolTip(), led);
  const QWidget* tip = nullptr;
  // QToolTip gives no access to its label, so it is found among the top-level widgets by the name
  // of Qt's private class.
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(QFontInfo(tip->font()).family(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(tip->font()).pixelSize(), 13);
  QToolTip::hideText();
}

TEST_F(WindowTest, FramesStartAtTheirTopWithTheTitleSetIntoTheLine) {
  for (const char* name : {"RG_Mode", "GB_Fehler"}) {
    SCOPED_TRACE(name);
    auto* frame = Get<TitledFrame>(name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->y(), 616);
    const int line = frame->topLineY();
    const QRect title = frame->titleRect();
    EXPECT_GE(title.top(), 0);
    EXPECT_LT(title.top(), line);
    // With the line at row 8, the title must start above row 8 and reach at least row 10.
    EXPECT_GT(title.bottom(), line + 1);  // the line's shadow and light
    EXPECT_GE(title.left(), 4);
    // Everything inside stands below the title and clear of the line.
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_GT(child->y(), title.bottom()) << child->objectName().toStdString();

    // Drawn: the line runs left and right of the title, and not through it.
    const QImage image = frame->grab().toImage();
    // Widget coordinates serve as image coordinates below, which fits a device pixel ratio of 1.
    const QRgb shadow = frame->palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(image.pixel(2, line), shadow);
    EXPECT_EQ(image.pixel(frame->width() - 3, line), shadow);
    EXPECT_EQ(image.pixel(0, frame->height() / 2), shadow);
    int shadow_in_title = 0;
    for (int x = title.left(); x <= title.right(); ++x)
      shadow_in_title += image.pixel(x, line) == shadow;
    EXPECT_EQ(shadow_in_title, 0);
    // Above the line nothing of the frame may show, so its right side starts at the line and not
    // at the widget's top edge.
    for (int y = 0; y < line; ++y) EXPECT_NE(image.pixel(frame->width() - 3, y), shadow);
  }
  EXPECT_EQ(Get<QGroupBox>("RG_Mode")->title(), "Modus");
  EXPECT_EQ(Get<QGroupBox>("GB_Fehler")->title(), "Fehler");
}

TEST_F(WindowTest, TheErrorListScrollsWithAHandleOnceItIsFull) {
  auto* list = Get<ErrorList>("LB_Fehler");
  for (int i = 1; i <= 3; ++i) list->Append(QString::number(i));
  QApplication::processEvents();
  // Counts are totals, not additions: the list grows from 3 to 4, then 20, then 500 entries. The
  // fourth must already bring up the bar, and 500 press the handle towards its least height.
  for (const int more : {4, 20, 500}) {
    while (list->count() < more) list->Append(QString::number(list->count() + 1));
    QApplication::processEvents();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << more;
    // QScrollBar's own initStyleOption is protected and initFrom copies only general widget state,
    // so the slider fields are filled in by hand.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = option.sliderValue = bar->value();
    option.subControls = QStyle::SC_All;
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarGroove, bar);
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarSlider, bar);
    EXPECT_GE(handle.height(), 6) << more;
    EXPECT_TRUE(groove.contains(handle)) << more;
    // A handle as high as its groove would leave no room to move.
    EXPECT_LT(handle.height(), groove.height()) << more;
  }
}

}  // namespace
}  // namespace zx::ui

namespace zx::ui {
namespace {

// Painted in bands, a scroll bar looks exactly as the style paints it whole:
// empty or full, its handle at either end or between, short or as high as
// the editor, and pressed on its handle.
TEST(BandedScrollBarStyleTest, PaintsTheSamePixelsAsTheStyle) {
  // Outlives the bars made in the loop; setStyle doesn't take ownership.
  BandedScrollBarStyle banded;
  struct Case {
    int height, maximum, value, page;
    bool pressed;
  } cases[] = {{664, 0, 0, 10, false},       {664, 1000, 0, 30, false},
               {664, 1000, 1000, 30, false}, {664, 1000, 517, 200, true},
               {63, 10, 5, 3, false},        {65, 10, 5, 3, false},
               {129, 100, 50, 1, false},     {700, 100000, 99999, 1, true}};
  for (const Case& c : cases) {
    QScrollBar plain(Qt::Vertical), ours(Qt::Vertical);
    ours.setStyle(&banded);
    // The range must come before the value, which is clamped to it: under a new bar's default
    // maximum of 99, a value of 1000 would become 99.
    for (QScrollBar* bar : {&plain, &ours}) {
      bar->setRange(0, c.maximum);
      bar->setPageStep(c.page);
      bar->setValue(c.value);
      bar->resize(17, c.height);
      bar->setSliderDown(c.pressed);
    }
    const QImage a = plain.grab().toImage(), b = ours.grab().toImage();
    EXPECT_EQ(a, b) << c.height << " " << c.maximum << " " << c.value;
  }
}

// The editor's bar is painted in bands, and looks as the plain style paints it.
TEST_F(WindowTest, TheEditorsScrollBarLooksAsTheStylePaintsIt) {
  QScrollBar* bar = Get<ProgramEdit>("RE_Programm")->verticalScrollBar();
  QStyle* banded = bar->style();
  ASSERT_NE(dynamic_cast<BandedScrollBarStyle*>(banded), nullptr);
  // A bar within a single band would not show whether bands join without a seam.
  ASSERT_GT(bar->height(), BandedScrollBarStyle::kBandRows);
  const QImage painted = bar->grab().toImage();
  // Same bar, same state: only the style changes between the two grabs, and the banded one is put
  // back afterwards.
  bar->setStyle(QApplication::style());
  EXPECT_EQ(painted, bar->grab().toImage());
  bar->setStyle(banded);
}

}  // namespace
}  // namespace zx::ui
