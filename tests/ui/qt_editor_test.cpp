// SPDX-License-Identifier: GPL-3.0-or-later
// The editor port over the real widget answers exactly as the in-memory
// editor does: the same operations on both give the same lines, positions,
// selections and character formats.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/text/cp1252.h"
#include "formats/program_file.h"
#include "headless/memory_editor.h"
#include "ui/ports/qt_editor.h"
#include "ui/ports/qt_text.h"
#include "ui/widgets/colors.h"
#include "ui/widgets/program_edit.h"

namespace zx::ui {
namespace {

constexpr Color kGreen = 128 * 256;

class Editors {
 public:
  explicit Editors(const std::string& text) {
    widget.setPlainText(ToQString(Win1252ToUtf16(text)).replace("\r\n", "\n"));
    qt.Attach(&widget);
    memory.SetText(text);
  }
  void Do(const std::function<void(ProgramEditor&)>& op) {
    op(qt);
    op(memory);
  }
  // Types at the caret, in the format set for typing.
  void Type(const std::string& text) {
    QTest::keyClicks(&widget, ToQString(Win1252ToUtf16(text)));
    memory.Type(text);
  }
  // Both editors hold the same text, selection and formats.
  void ExpectSame(const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_EQ(qt.LineCount(), memory.LineCount());
    for (int i = -1; i <= memory.LineCount(); ++i) {
      EXPECT_EQ(qt.Line(i), memory.Line(i)) << "line " << i;
      EXPECT_EQ(qt.LineStart(i), memory.LineStart(i)) << "line " << i;
    }
    EXPECT_EQ(qt.Length(), static_cast<int>(memory.Text().size()));
    const QTextCursor cursor = widget.textCursor();
    EXPECT_EQ(qt.FromDocumentPosition(cursor.selectionStart()), memory.SelectionStart());
    EXPECT_EQ(qt.FromDocumentPosition(cursor.selectionEnd()) -
                  qt.FromDocumentPosition(cursor.selectionStart()),
              memory.SelectionLength());
    EXPECT_EQ(qt.CaretColumn(), memory.CaretColumn());
    const std::string& text = memory.Text();
    for (int p = 0; p < static_cast<int>(text.size()); ++p) {
      if (text[static_cast<std::size_t>(p)] == '\r' || text[static_cast<std::size_t>(p)] == '\n')
        continue;
      QTextCursor probe(widget.document());
      probe.setPosition(qt.ToDocumentPosition(p) + 1);
      const QTextCharFormat format = probe.charFormat();
      const CharFormat expected = memory.FormatAt(p);
      EXPECT_EQ(format.fontWeight() == QFont::Bold, expected.bold) << "at " << p;
      EXPECT_EQ(format.foreground().color(), ToQColor(expected.color)) << "at " << p;
    }
  }

  ProgramEdit widget;
  QtEditor qt;
  MemoryEditor memory;
};

struct Scenario {
  const char* name;
  std::string text;
  std::vector<std::function<void(ProgramEditor&)>> ops;
};

TEST(QtEditorTest, MirrorsTheInMemoryEditor) {
  const std::vector<Scenario> scenarios = {
      {"empty text", "", {[](ProgramEditor& e) { e.ReplaceLine(0, "x"); }}},
      {"one line", "vw 100", {[](ProgramEditor& e) { e.Select(3, 2); }}},
      {"final break opens no line", "a\r\nb\r\n", {[](ProgramEditor& e) { e.Select(0, 99); }}},
      {"empty lines count", "a\r\n\r\n\r\nb", {[](ProgramEditor& e) { e.PlaceCaret(5); }}},
      {"only breaks", "\r\n\r\n", {[](ProgramEditor& e) { e.Select(2, 2); }}},
      {"replace keeps the first format",
       "wh 2\r\nvw 20\r\n---",
       {[](ProgramEditor& e) { e.Select(6, 5); },
        [](ProgramEditor& e) { e.SetSelectionColor(kGreen); },
        [](ProgramEditor& e) { e.SetSelectionBold(true); },
        [](ProgramEditor& e) { e.ReplaceLine(1, "  vw 20"); }}},
      {"replace an empty line", "a\r\n\r\nb", {[](ProgramEditor& e) { e.ReplaceLine(1, "neu"); }}},
      {"replace outside does nothing",
       "a\r\nb",
       {[](ProgramEditor& e) { e.Select(0, 4); }, [](ProgramEditor& e) { e.ReplaceLine(2, "x"); },
        [](ProgramEditor& e) { e.ReplaceLine(-1, "x"); }}},
      {"selection clamps to the text",
       "ab\r\ncd",
       {[](ProgramEditor& e) { e.Select(-5, 3); },
        [](ProgramEditor& e) { e.Select(4, 10'000'000); },
        [](ProgramEditor& e) { e.Select(2'000'000'000, 2'000'000'000); }}},
      {"marks of a run",
       "we\r\n# notiz\r\nquatsch",
       {[](ProgramEditor& e) { e.Select(0, 10'000'000); },
        [](ProgramEditor& e) { e.SetSelectionBold(true); },
        [](ProgramEditor& e) { e.Select(0, 2); },
        [](ProgramEditor& e) { e.SetSelectionBold(false); },
        [](ProgramEditor& e) { e.SetSelectionColor(kGreen); },
        [](ProgramEditor& e) { e.Select(13, 7); },
        [](ProgramEditor& e) { e.SetSelectionBold(false); },
        [](ProgramEditor& e) { e.SetSelectionColor(kRed); },
        [](ProgramEditor& e) { e.Select(0, 10'000'000); },
        [](ProgramEditor& e) { e.SetSelectionColor(0); },
        [](ProgramEditor& e) { e.PlaceCaret(4); }}},
      {"umlauts are one character each",
       "# Gr\xF6\xDF"
       "e\r\nwf 1 2 3",
       {[](ProgramEditor& e) { e.Select(9, 4); },
        [](ProgramEditor& e) { e.ReplaceLine(0, "\xE4\xF6\xFC"); }}},
  };
  for (const Scenario& s : scenarios) {
    Editors editors(s.text);
    editors.ExpectSame(std::string(s.name) + ", at first");
    for (std::size_t i = 0; i < s.ops.size(); ++i) {
      editors.Do(s.ops[i]);
      editors.ExpectSame(std::string(s.name) + ", after step " + std::to_string(i + 1));
    }
  }
}

// The document has no place between the CR and the LF of a break; the core
// never asks for one, and the end of the line stands in for it.
TEST(QtEditorTest, APositionInsideALineBreakIsTheEndOfTheLine) {
  Editors editors("ab\r\ncd");
  editors.qt.PlaceCaret(3);
  EXPECT_EQ(editors.widget.textCursor().position(), 2);
  EXPECT_EQ(editors.qt.CaretColumn(), 2);
  editors.qt.Select(3, 2);
  EXPECT_EQ(editors.widget.textCursor().selectedText(), QString(QChar::ParagraphSeparator) + "c");
}

TEST(QtEditorTest, AnEmptySelectionFormatsTheTextTypedNext) {
  Editors editors("ab\r\ncd");
  editors.Do([](ProgramEditor& e) { e.PlaceCaret(4); });
  editors.Do([](ProgramEditor& e) { e.SetSelectionBold(true); });
  editors.Do([](ProgramEditor& e) { e.SetSelectionColor(kRed); });
  editors.ExpectSame("before typing");  // no character changed
  editors.Type("xy");
  editors.ExpectSame("after typing");
  EXPECT_EQ(editors.memory.Line(1), "xycd");
}

TEST(QtEditorTest, SelectingScrollsTheEndIntoView) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "vw " + std::to_string(i) + "\r\n";
  Editors editors(text);
  editors.widget.resize(159, 300);
  editors.widget.show();
  const int start = editors.qt.LineStart(180);
  editors.qt.Select(start, 6);
  const QRect caret = editors.widget.cursorRect();
  EXPECT_TRUE(editors.widget.viewport()->rect().contains(caret.center()));
}

// A long running line selected whole must not scroll the text sideways: every
// line's first characters would be hidden. A selection inside a line still
// brings its end into view.
TEST(QtEditorTest, ALineSelectedFromItsStartIsShownFromItsStart) {
  std::string text;
  for (int i = 1; i <= 60; ++i)
    text +=
        (i % 3 ? "vw " + std::to_string(i) : "# a comment far wider than the editor is") + "\r\n";
  Editors editors(text);
  editors.widget.resize(159, 300);
  editors.widget.show();
  QScrollBar* sideways = editors.widget.horizontalScrollBar();
  const int long_line = 44;  // "# a comment ..."
  editors.qt.Select(editors.qt.LineStart(long_line),
                    static_cast<int>(editors.qt.Line(long_line).size()));
  EXPECT_EQ(sideways->value(), 0);
  const QRect start = editors.widget.cursorRect(
      QTextCursor(editors.widget.document()->findBlockByNumber(long_line)));
  EXPECT_TRUE(editors.widget.viewport()->rect().contains(start.center()));

  editors.qt.Select(editors.qt.LineStart(long_line) + 30, 8);
  EXPECT_GT(sideways->value(), 0);
  EXPECT_TRUE(editors.widget.viewport()->rect().contains(editors.widget.cursorRect().center()));
}

TEST(QtEditorTest, EditsOfTheCoreLeaveNoUndoHistory) {
  Editors editors("vw 10\r\nvw 20");
  QTest::keyClicks(&editors.widget, "x");
  EXPECT_TRUE(editors.widget.document()->isUndoAvailable());
  for (int i = 0; i < 50; ++i) {
    editors.qt.ReplaceLine(1, "  vw 20");
    editors.qt.Select(0, 5);
    editors.qt.SetSelectionColor(kGreen);
  }
  EXPECT_FALSE(editors.widget.document()->isUndoAvailable());
  QTest::keyClicks(&editors.widget, "y");
  EXPECT_TRUE(editors.widget.document()->isUndoAvailable());
}

// Whatever changes the document (typing, pastes and deletes over several
// lines, undo and redo, a whole new text, the core's own edits), the port's
// index of lines follows: it answers as an editor made afresh from the text.
TEST(QtEditorTest, TheLineIndexFollowsEveryEditOfTheDocument) {
  std::mt19937 random(17);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto some_text = [&](int max_lines) {
    static const char* const kPieces[] = {"vw 10", "+ a", "# + ab", "", "x", "  wh 2"};
    QString text;
    for (int i = 0, n = pick(1, max_lines); i < n; ++i)
      text += (i ? "\n" : "") + QString::fromLatin1(kPieces[pick(0, 5)]);
    return text;
  };
  ProgramEdit widget;
  QtEditor qt;
  qt.Attach(&widget);
  widget.setPlainText(some_text(20));
  QTextDocument* document = widget.document();
  for (int step = 0; step < 400; ++step) {
    QTextCursor cursor(document);
    const int length = document->characterCount() - 1;
    cursor.setPosition(pick(0, length));
    std::string what;
    switch (pick(0, 9)) {
      case 0:
        what = "insert lines";
        cursor.insertText(some_text(4) + "\n" + some_text(2));
        break;
      case 1:
        what = "delete across lines";
        cursor.setPosition(pick(0, length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
      case 2:
        what = "paste over a selection";
        cursor.setPosition(pick(0, length), QTextCursor::KeepAnchor);
        widget.setTextCursor(cursor);
        QApplication::clipboard()->setText(some_text(5));
        widget.paste();
        break;
      case 3:
        what = "undo";
        widget.undo();
        break;
      case 4:
        what = "redo";
        widget.redo();
        break;
      case 5:
        what = "a new text";
        if (pick(0, 1))
          widget.setPlainText(some_text(30));
        else
          document->setPlainText(some_text(30));
        break;
      case 6: {
        what = "the core's edits";
        const int line = pick(-1, qt.LineCount());
        qt.ReplaceLine(line, pick(0, 1) ? "  + a" : "");
        qt.Select(qt.LineStart(std::max(line, 0)), pick(0, 12));
        qt.SetSelectionBold(pick(0, 1) == 1);
        qt.SetSelectionColor(kGreen);
        break;
      }
      case 7: {
        what = "keys";
        widget.setTextCursor(cursor);
        static const Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete,
                                        Qt::Key_Plus,   Qt::Key_Space,     Qt::Key_A};
        for (int i = 0, n = pick(1, 6); i < n; ++i) QTest::keyClick(&widget, kKeys[pick(0, 5)]);
        break;
      }
      case 8:
        what = "clear";
        document->clear();
        break;
      case 9:
        what = "one edit block";
        cursor.beginEditBlock();
        cursor.insertText(some_text(3) + "\n");
        cursor.setPosition(pick(0, document->characterCount() - 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
        break;
    }
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    MemoryEditor fresh;
    fresh.SetText(Utf16ToWin1252(Utf16(widget.toPlainText())));
    ASSERT_EQ(qt.LineCount(), fresh.LineCount());
    ASSERT_EQ(qt.Length(), static_cast<int>(fresh.Text().size()));
    for (int i = -1; i <= fresh.LineCount() + 1; ++i) {
      ASSERT_EQ(qt.Line(i), fresh.Line(i)) << "line " << i;
      ASSERT_EQ(qt.LineStart(i), fresh.LineStart(i)) << "line " << i;
    }
    for (const char* label : {"+ a", "+ ab", "+ "})
      ASSERT_EQ(qt.FindLine(label), fresh.FindLine(label)) << label;
    // Every position of the core, breaks included, and every one of the document.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const int start = block.position() + block.blockNumber();
      const int text_length = block.length() - 1;
      for (int p = start; p <= start + text_length + 1; ++p)
        ASSERT_EQ(qt.ToDocumentPosition(p), block.position() + std::min(p - start, text_length))
            << p;
      for (int d = block.position(); d < block.position() + block.length(); ++d)
        ASSERT_EQ(qt.FromDocumentPosition(d), d + block.blockNumber()) << d;
    }
  }
}

// The editor lays out its lines itself, so that a mark costs the same in a
// long program as in a short one; what it shows is what Qt's own plain-text
// editor shows, pixel for pixel, with the marks of a run on it.
TEST(QtEditorTest, LooksAsQtsOwnPlainTextEditor) {
  QString text;
  for (int i = 0; i < 60; ++i)
    text += (i % 7 == 3 ? "  # ein sehr langer Kommentar, breiter als das Feld " : "vw ") +
            QString::number(i) + "\n";
  ProgramEdit ours;
  // The text is compared; the gutter has no counterpart in Qt's editor.
  ours.SetLineNumbersShown(false);
  QPlainTextEdit theirs;
  theirs.setLineWrapMode(QPlainTextEdit::NoWrap);
  for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&ours), &theirs}) {
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(QFont(QStringLiteral("Arial"), 11));
    edit->resize(159, 300);
    edit->setPlainText(text);
    edit->show();
  }
  auto expect_same_look = [&](const char* when) {
    SCOPED_TRACE(when);
    QApplication::processEvents();
    const QImage a = ours.grab().toImage(), b = theirs.grab().toImage();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(ours.cursorRect(), theirs.cursorRect());
    EXPECT_EQ(ours.horizontalScrollBar()->maximum(), theirs.horizontalScrollBar()->maximum());
  };
  expect_same_look("at first");
  // The marks of a run: all bold, then line by line regular and green or
  // red, each line selected in turn, the view following it down.
  QtEditor a, b;
  a.Attach(&ours);
  b.Attach(&theirs);
  for (QtEditor* e : {&a, &b}) {
    e->Select(0, 10'000'000);
    e->SetSelectionBold(true);
  }
  expect_same_look("all bold");
  for (int line = 0; line < 40; ++line) {
    for (QtEditor* e : {&a, &b}) {
      e->ReplaceLine(line, (line % 3 ? "  " : "") + e->Line(line));
      e->Select(e->LineStart(line), e->CaretColumn());
      e->SetSelectionBold(line % 7 == 3);
      e->SetSelectionColor(line % 5 ? kGreen : kRed);
    }
    if (line % 10 == 9) expect_same_look(("after line " + std::to_string(line)).c_str());
  }
}
// A widget given a document of its own later is followed too.
TEST(QtEditorTest, FollowsANewDocumentOfTheWidget) {
  ProgramEdit widget;
  QtEditor qt;
  qt.Attach(&widget);
  widget.setPlainText(QStringLiteral("vw 10\n+ a"));
  auto* document = new QTextDocument(&widget);
  document->setDocumentLayout(new QPlainTextDocumentLayout(document));
  widget.setDocument(document);
  document->setPlainText(QStringLiteral("x\ny\nzz\n+ a\n"));
  EXPECT_EQ(qt.LineCount(), 4);
  EXPECT_EQ(qt.LineStart(3), 10);
  EXPECT_EQ(qt.FindLine("+ a"), 3);
  EXPECT_EQ(qt.ToDocumentPosition(10), 7);
  document->setPlainText(QStringLiteral("+ a"));
  EXPECT_EQ(qt.FindLine("+ a"), 0);
  EXPECT_EQ(qt.LineStart(1), 5);
}

// A line longer than the view lays out cheaply is shown cut, and the core
// still reads, replaces, selects and searches the whole line: the port
// answers as the in-memory editor holding the whole text, through the steps
// of a run that rewrites, marks, cuts and uncuts lines.
TEST(QtEditorTest, ACutLineIsWholeForTheCore) {
  const std::size_t kShown = kShownLineLength;
  const std::string label_beyond = "# " + std::string(kShown, 'x') + "+ ende";
  const std::string spaces_first = std::string(kShown + 10, ' ') + "vw 5";
  const std::string cut_at_label = std::string(kShown - 1, 'y') + "+ mitte";
  const std::string text =
      "we\r\n" + label_beyond + "\r\nvw 10\r\n" + spaces_first + "\r\n" + cut_at_label;
  ProgramEdit widget;
  QtEditor qt;
  qt.Attach(&widget);
  qt.SetLines(SplitProgramLines(text));
  MemoryEditor memory;
  memory.SetText(text);

  const auto expect_same = [&](const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_EQ(qt.LineCount(), memory.LineCount());
    for (int i = -1; i <= memory.LineCount(); ++i) {
      EXPECT_EQ(qt.Line(i), memory.Line(i)) << "line " << i;
      EXPECT_EQ(qt.LineStart(i), memory.LineStart(i)) << "line " << i;
    }
    EXPECT_EQ(qt.Length(), static_cast<int>(memory.Text().size()));
    EXPECT_EQ(qt.CaretColumn(), memory.CaretColumn());
    const QTextCursor cursor = widget.textCursor();
    EXPECT_EQ(qt.FromDocumentPosition(cursor.selectionStart()), memory.SelectionStart());
    EXPECT_EQ(qt.FromDocumentPosition(cursor.selectionEnd()),
              memory.SelectionStart() + memory.SelectionLength());
    for (const char* label : {"+ ende", "+ mitte", "+ nirgends"})
      EXPECT_EQ(qt.FindLine(label), memory.FindLine(label)) << label;
    EXPECT_EQ(WriteProgramLines(qt.Lines()), memory.Text());
    // The view holds no more of a line than it shows, and all of a short one.
    int cut = 0;
    for (QTextBlock block = widget.document()->begin(); block.isValid(); block = block.next()) {
      const std::string whole = memory.Line(block.blockNumber());
      EXPECT_EQ(Utf16ToWin1252(Utf16(block.text())), whole.substr(0, kShown))
          << block.blockNumber();
      EXPECT_EQ(HiddenRestOf(block) != nullptr, whole.size() > kShown) << block.blockNumber();
      cut += whole.size() > kShown;
    }
    EXPECT_EQ(qt.CutLines(), cut);
    EXPECT_EQ(widget.isReadOnly(), cut > 0);
  };
  // The runner's steps on line `index`: rewrite it indented, select it
  // whole, and mark it.
  const auto run_line = [](int index, int indent) {
    return [index, indent](ProgramEditor& e) {
      e.ReplaceLine(index, std::string(static_cast<std::size_t>(indent), ' ') + e.Line(index));
      e.Select(e.LineStart(index), e.CaretColumn());
      e.SetSelectionColor(kGreen);
    };
  };
  const std::vector<std::pair<const char*, std::function<void(ProgramEditor&)>>> steps = {
      {"the whole text selected", [](ProgramEditor& e) { e.Select(0, 1'000'000'000); }},
      {"bold", [](ProgramEditor& e) { e.SetSelectionBold(true); }},
      {"a cut line run", run_line(1, 2)},
      {"a short line after it", run_line(2, 4)},
      {"a line cut in its blanks", run_line(3, 0)},
      {"the last line", run_line(4, 6)},
      {"the caret at a cut line's end", [](ProgramEditor& e) { e.PlaceCaret(e.LineStart(2) - 2); }},
      {"a cut line made short", [](ProgramEditor& e) { e.ReplaceLine(1, "# kurz"); }},
      {"a short line made long",
       [](ProgramEditor& e) { e.ReplaceLine(0, std::string(3 * kShownLineLength, 'w')); }},
      {"all short again",
       [](ProgramEditor& e) {
         for (int i = 0; i < e.LineCount(); ++i) e.ReplaceLine(i, e.Line(i).substr(0, 20));
       }},
  };
  expect_same("at first");
  for (const auto& [name, step] : steps) {
    step(qt);
    step(memory);
    expect_same(name);
  }
  // A position in the hidden rest stands at the cut.
  qt.SetLines(SplitProgramLines(text));
  qt.PlaceCaret(qt.LineStart(1) + static_cast<int>(kShown) + 3);
  EXPECT_EQ(widget.textCursor().position(), qt.ToDocumentPosition(qt.LineStart(2) - 2));
  EXPECT_EQ(widget.textCursor().block().blockNumber(), 1);
}

// While a line is cut, typing cannot split it from its hidden rest: the
// text takes no keys, and takes them again once no line is cut.
TEST(QtEditorTest, TheTextTakesNoTypingWhileALineIsCut) {
  ProgramEdit widget;
  QtEditor qt;
  qt.Attach(&widget);
  const std::string line = std::string(kShownLineLength + 1, 'a');
  qt.SetLines({"vw 10", line});
  widget.setTextCursor(QTextCursor(widget.document()->lastBlock()));
  QTest::keyClicks(&widget, "x");
  QTest::keyClick(&widget, Qt::Key_Return);
  QTest::keyClick(&widget, Qt::Key_Backspace);
  EXPECT_EQ(qt.Lines(), (std::vector<std::string>{"vw 10", line}));
  qt.SetLines({"vw 10", "vw 20"});
  widget.setTextCursor(QTextCursor(widget.document()->lastBlock()));
  QTest::keyClicks(&widget, "x");
  EXPECT_EQ(qt.Lines(), (std::vector<std::string>{"vw 10", "xvw 20"}));
}

}  // namespace
}  // namespace zx::ui
