// The editor port over the real widget answers exactly as the in-memory
// editor does: the same operations on both give the same lines, positions,
// selections and character formats.

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <functional>
#include <string>
#include <vector>

#include "colors.h"
#include "memory_editor.h"
#include "program_edit.h"
#include "qt_editor.h"
#include "win1252.h"

namespace zx::ui {
namespace {

constexpr Color kGreen = 128 * 256;

class Editors {
 public:
  explicit Editors(const std::string& text) {
    widget.setPlainText(FromWin1252(text).replace("\r\n", "\n"));
    qt.Attach(&widget);
    memory.SetText(text);
  }
  void Do(const std::function<void(ProgramEditor&)>& op) {
    op(qt);
    op(memory);
  }
  // Types at the caret, in the format set for typing.
  void Type(const std::string& text) {
    QTest::keyClicks(&widget, FromWin1252(text));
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

}  // namespace
}  // namespace zx::ui
