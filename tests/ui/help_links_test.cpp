// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer over the sheet, in both languages and from both of its
// folders, what it shows of a document, and the two links.

#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/features/help_viewer.h"
#include "window_fixture.h"

namespace zx::ui {
namespace {

// Clicks through the help viewer and the two link labels and compares what the window then shows.
// A help test first writes a file below the scratch folder, then clicks the help button, because a
// click is what reads the file; it then checks the viewer's text or formats and the button. The
// viewer's visibility, the button's size and its caption change together on a click, so
// ExpectShown compares the three at once. The link tests set the window's options before it is
// built and read the opened addresses from the fixture's opener.
class HelpTest : public WindowTest {
 protected:
  QTextEdit* Viewer() { return Get<QTextEdit>("RE_Hilfe"); }
  TwoLineButton* Button() { return Get<TwoLineButton>("B_Hilfe"); }
  void ClickHelp() { QTest::mouseClick(Button(), Qt::LeftButton); }
  QString Shown() { return Viewer()->document()->toPlainText(); }
  // Whether the help is shown, with the button enlarged and captioned to match.
  void ExpectShown(bool shown, const QString& caption) {
    EXPECT_EQ(Viewer()->isVisible(), shown);
    // The enlarged button starts 40 pixels higher, at 624 instead of 664, and reaches down to 697,
    // one pixel lower than the small one.
    EXPECT_EQ(Button()->geometry(), shown ? QRect(2, 624, 70, 74) : QRect(2, 664, 70, 33));
    EXPECT_EQ(Button()->caption(), caption);
  }
};

TEST_F(HelpTest, EachClickLoadsTheHelpOfTheLanguageAndTogglesIt) {
  WriteBytes(Scratch("exe/help/help_ger.rtf"), R"({\rtf1 Deutsche \b Hilfe})");
  WriteBytes(Scratch("exe/help/help_eng.rtf"), R"({\rtf1 English help})");
  ClickHelp();
  ExpectShown(true, "Hilfe\r\naus");
  // The caption's "\r\n" separates the two lines the button draws.
  EXPECT_EQ(Button()->lines(), QStringList({"Hilfe", "aus"}));
  // The blank after \b ends the control word and is not text; the blank between the words is the
  // one before \b.
  EXPECT_EQ(Shown(), "Deutsche Hilfe");
  // The enlarged button lies over B_Ende.
  EXPECT_EQ(window->childAt(30, 630), Button());

  // The hiding click loads the file anew too.
  WriteBytes(Scratch("exe/help/help_ger.rtf"), R"({\rtf1 Neu})");
  ClickHelp();
  ExpectShown(false, "Hilfe");
  EXPECT_EQ(Shown(), "Neu");

  // The help is hidden here, so the switch itself loads nothing visible; the next click brings up
  // the English file.
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  ClickHelp();
  ExpectShown(true, "help\r\noff");
  EXPECT_EQ(Shown(), "English help");
  ClickHelp();
  ExpectShown(false, "help");
}

TEST_F(HelpTest, ALongHelpOpensAtItsTop) {
  std::string rtf = R"({\rtf1 )";
  // 300 paragraphs are more than the viewer can show at once, so a wrong scroll position would be
  // noticed.
  for (int i = 0; i < 300; ++i) rtf += "Zeile " + std::to_string(i) + R"(\par )";
  WriteBytes(Scratch("exe/help/help_ger.rtf"), rtf + "}");
  ClickHelp();
  // Pending layout and scroll events must run first, or the scroll bar's values could still change
  // after they are read.
  QApplication::processEvents();
  EXPECT_EQ(Viewer()->textCursor().position(), 0);
  EXPECT_EQ(Viewer()->verticalScrollBar()->value(), 0);
  // Without this check a document short enough to fit would also give the value 0, and the test
  // would prove nothing.
  EXPECT_GT(Viewer()->verticalScrollBar()->maximum(), 0);
}

TEST_F(HelpTest, WithoutAHelpFileOneLineSaysSo) {
  for (const bool english : {false, true}) {
    // A new window starts in German with the help hidden, so neither round depends on the other.
    NewWindow();
    if (english) QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
    ClickHelp();
    EXPECT_TRUE(Viewer()->isVisible());
    EXPECT_EQ(Shown(), english ? "Helpfile not found" : "Hilfedatei nicht gefunden");
    // The message is a single paragraph, with no empty one after it.
    EXPECT_EQ(Viewer()->document()->blockCount(), 1);
    ClickHelp();
    ExpectShown(false, english ? "help" : "Hilfe");
  }
}

TEST_F(HelpTest, TheInstalledHelpServesWhenNoneLiesBesideTheExecutable) {
  WriteBytes(Scratch("installed-help/help_ger.rtf"), R"({\rtf1 installiert})");
  ClickHelp();
  EXPECT_EQ(Shown(), "installiert");
  // This click hides the viewer again, so that the third click shows it with the file written in
  // between.
  ClickHelp();
  WriteBytes(Scratch("exe/help/help_ger.rtf"), R"({\rtf1 daneben})");
  ClickHelp();
  EXPECT_EQ(Shown(), "daneben");
  // A folder of that name is no file: the next folder is tried.
  QDir(Scratch("exe/help")).removeRecursively();
  // Makes a directory with the file's own name. The viewer is visible after three clicks, so the
  // first click below hides it and the second shows it again.
  QDir().mkpath(Scratch("exe/help/help_ger.rtf"));
  ClickHelp();
  ClickHelp();
  EXPECT_EQ(Shown(), "installiert");
}

TEST_F(HelpTest, TheLanguageSwitchHidesTheHelpAndAModeSwitchKeepsIt) {
  // Only the English file exists, so the first click, still in German, shows the message about a
  // missing file.
  WriteBytes(Scratch("exe/help/help_eng.rtf"), R"({\rtf1 English})");
  ClickHelp();
  QTest::mouseClick(Get("CB_Sprache"), Qt::LeftButton);
  ExpectShown(false, "help");
  EXPECT_EQ(Shown(), "Hilfedatei nicht gefunden");  // kept until the next click
  ClickHelp();
  EXPECT_EQ(Shown(), "English");

  // A mode switch shows the interface texts again: one line on the enlarged button.
  SwitchToDirectMode();
  EXPECT_TRUE(Viewer()->isVisible());
  EXPECT_EQ(Button()->geometry(), QRect(2, 624, 70, 74));
  EXPECT_EQ(Button()->caption(), "help");
  // The caption already reads "help", yet the click hides the viewer: the toggle does not depend
  // on the caption.
  ClickHelp();
  ExpectShown(false, "help");
}

// The format of the text at the start of `block`, where `text` begins.
QTextCharFormat FormatOf(const QTextDocument* document, const QString& text) {
  // Finds the first occurrence, so the text searched for must not appear earlier in the document.
  const QTextCursor found = document->find(text);
  EXPECT_FALSE(found.isNull()) << text.toStdString();
  QTextCursor cursor(found);
  // A cursor reports the format of the character before it. At the start of "unter" that would be
  // the blank, so the cursor goes one further, behind the "u".
  cursor.setPosition(found.selectionStart() + 1);
  return cursor.charFormat();
}

TEST_F(HelpTest, ARichDocumentShowsItsLooksAndPlainTextTheViewersOwn) {
  WriteBytes(Scratch("exe/help/help_ger.rtf"),
             R"({\rtf1\deff0{\fonttbl{\f0 Verdana;}{\f1\fmodern Courier New;}})"
             R"({\colortbl;\red200\green0\blue0;}\qc\b\fs40 Titel\par)"
             R"(\pard\b0\fs20 normal \i schr\'e4g\i0  \ul unter\ul0  \cf1 rot\cf0  \f1 code\par})");
  ClickHelp();
  // The pointer is used again after the plain text is loaded below, so the viewer has to refill
  // this document and not replace it.
  const QTextDocument* document = Viewer()->document();
  EXPECT_EQ(Shown(), QString::fromUtf8("Titel\nnormal schräg unter rot code"));
  EXPECT_EQ(document->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
  // \pard ends the centring of the title. The final \par adds no empty block, so the last block is
  // the line that ends in "code".
  EXPECT_EQ(document->lastBlock().blockFormat().alignment(), Qt::AlignLeft);

  const QTextCharFormat title = FormatOf(document, "Titel");
  EXPECT_EQ(title.fontWeight(), QFont::Bold);
  // RTF gives font sizes in half points: \fs40 is 20 pt, \fs20 is 10 pt.
  EXPECT_EQ(title.fontPointSize(), 20);
  const QTextCharFormat normal = FormatOf(document, "normal");
  EXPECT_EQ(normal.fontWeight(), QFont::Normal);
  EXPECT_FALSE(normal.fontItalic());
  EXPECT_EQ(normal.fontPointSize(), 10);
  EXPECT_EQ(normal.fontFamilies().toStringList().value(0), "Verdana");
  EXPECT_TRUE(FormatOf(document, QString::fromUtf8("schräg")).fontItalic());
  EXPECT_TRUE(FormatOf(document, "unter").fontUnderline());
  EXPECT_EQ(FormatOf(document, "rot").foreground().color(), QColor(200, 0, 0));
  // \cf0 selects the empty first entry of the colour table, and text in it carries no colour of
  // its own.
  EXPECT_FALSE(normal.hasProperty(QTextFormat::ForegroundBrush));
  // The fixed pitch comes from \fmodern in the font table's entry for f1.
  EXPECT_TRUE(FormatOf(document, "code").fontFixedPitch());

  // Plain text keeps the viewer's Verdana, 13 pixels, bold.
  WriteBytes(Scratch("exe/help/help_ger.rtf"), "Zeile eins\r\nZeile \xE4");
  // The viewer is visible, so the first click hides it and the second shows it with the new text.
  ClickHelp();
  ClickHelp();
  EXPECT_EQ(Shown(), QString::fromUtf8("Zeile eins\nZeile ä"));
  const QTextCharFormat plain = FormatOf(document, "eins");
  // With no weight or size set on the characters, the document's default font decides both.
  EXPECT_FALSE(plain.hasProperty(QTextFormat::FontWeight));
  EXPECT_FALSE(plain.hasProperty(QTextFormat::FontPointSize));
  EXPECT_TRUE(document->defaultFont().bold());
  EXPECT_EQ(document->defaultFont().pixelSize(), 13);
  EXPECT_EQ(Viewer()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(Viewer()->isReadOnly());
}

// Laying out ever other sizes of a huge font kept the window busy for a
// minute: a size above 72 pt is shown at 72 pt, the sizes of a manual as
// they are.
TEST_F(HelpTest, AFontAbove72PointsIsShownAt72) {
  // The size shown is half of half_points, but at most 72: 143 gives 71.5, while 145 would give
  // 72.5 and is shown at 72.
  const struct {
    int half_points;
    double shown;
  } cases[] = {{2, 1}, {20, 10}, {24, 12}, {32, 16}, {143, 71.5}, {144, 72}, {145, 72}, {3276, 72}};
  std::string rtf = R"({\rtf1\deff0{\fonttbl{\f0 Arial;}})";
  for (const auto& c : cases)
    rtf += "\\pard\\fs" + std::to_string(c.half_points) + " size" + std::to_string(c.half_points) +
           ".\\par";
  WriteBytes(Scratch("exe/help/help_ger.rtf"), rtf + "}");
  ClickHelp();
  // The dot after the number keeps a search for "size2." from matching "size20." or "size24.".
  for (const auto& c : cases)
    EXPECT_EQ(FormatOf(Viewer()->document(), "size" + QString::number(c.half_points) + ".")
                  .fontPointSize(),
              c.shown)
        << c.half_points;
}

TEST_F(WindowTest, ConfiguredLinksShowTheirTargetAndHandItToTheDesktop) {
  NewWindow([](WindowOptions& options) {
    options.feedback_address = "lehrer@schule.example";
    options.homepage_host = "zeichnix.example.net";
  });
  auto* inet = Get<QLabel>("L_inet");
  auto* mail = Get<QLabel>("L_eMail");
  EXPECT_EQ(inet->text(), "zeichnix.example.net");
  EXPECT_EQ(mail->text(), "eMail");
  EXPECT_TRUE(inet->isVisible());
  EXPECT_TRUE(mail->isVisible());
  QTest::mouseClick(inet, Qt::LeftButton);
  QTest::mouseClick(mail, Qt::LeftButton);
  // The right button opens nothing: three clicks leave two addresses.
  QTest::mouseClick(mail, Qt::RightButton);
  EXPECT_EQ(opener.opened, std::vector<QUrl>({QUrl("http://zeichnix.example.net/g.html"),
                                              QUrl("mailto:lehrer@schule.example")}));
}

TEST_F(WindowTest, LinksWithoutATargetAreNotShownAndDoNothing) {
  for (const QString& host : {QString(), QString("  "), QString("host/pfad"), QString("a b")}) {
    NewWindow([&](WindowOptions& options) {
      options.homepage_host = host;
      // The address is blank in the same way as the host in the first two rounds and empty in the
      // others, so the mail link has no target in any round.
      options.feedback_address = host.trimmed().isEmpty() ? host : QString();
    });
    EXPECT_FALSE(Get("L_inet")->isVisible()) << host.toStdString();
    EXPECT_FALSE(Get("L_eMail")->isVisible());
    // A hidden label cannot be clicked, so the handlers are called directly; they must cope with a
    // missing target themselves.
    window->L_inetClick();
    window->L_eMailClick();
  }
  EXPECT_TRUE(opener.opened.empty());
}

TEST(LinkAddressTest, AddressesAreMadeOnlyFromUsableSettings) {
  // Blanks around the host are dropped, and a port is kept.
  EXPECT_EQ(HomepageUrl(" zeichnix.example.net ").toString(), "http://zeichnix.example.net/g.html");
  EXPECT_EQ(HomepageUrl("zeichnix.example.net:8080").toString(),
            "http://zeichnix.example.net:8080/g.html");
  // A host that brings its own path, query, fragment, user or scheme gives an invalid URL.
  for (const char* host : {"", "a?b", "a#b", "user@host", "host/x", "http://host"})
    EXPECT_FALSE(HomepageUrl(host).isValid()) << host;
  EXPECT_EQ(MailUrl("ich@example.net").toString(), "mailto:ich@example.net");
  // A scheme already typed, in whatever case, is not put in front a second time.
  EXPECT_EQ(MailUrl("MailTo:ich@example.net").toString(), "mailto:ich@example.net");
  EXPECT_FALSE(MailUrl(" ").isValid());
}

}  // namespace
}  // namespace zx::ui
