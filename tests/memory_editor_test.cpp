// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory editor keeps an index of its lines and its formats per line;
// whatever is done to it, it answers exactly as the plain reference editor,
// which reads its text from the start for every question.

#include "headless/memory_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/language/parse.h"
#include "reference_editor.h"

namespace zx {
namespace {

constexpr Color kGreen = 128 * 256;

const char* const kLines[] = {
    "vw 10",   "",    "  wh 2",     "---",        "+ haus", "# + haus notiz",
    "pr haus", "xyz", "\xE4\xF6 +", "+ hausboot", "   ",    "kr 50 90 180",
};

std::string RandomLine(std::mt19937& random) {
  return kLines[std::uniform_int_distribution<std::size_t>(0, std::size(kLines) - 1)(random)];
}

std::string RandomText(std::mt19937& random, int max_lines) {
  std::string text;
  const int lines = std::uniform_int_distribution<int>(0, max_lines)(random);
  for (int i = 0; i < lines; ++i) text += (i ? "\r\n" : "") + RandomLine(random);
  if (std::uniform_int_distribution<int>(0, 3)(random) == 0) text += "\r\n";
  return text;
}

class Pair {
 public:
  void SetText(const std::string& text) {
    indexed.SetText(text);
    plain.SetText(text);
  }
  template <class Op>
  void Do(Op op) {
    op(static_cast<ProgramEditor&>(indexed));
    op(static_cast<ProgramEditor&>(plain));
  }
  // Whether `position` lies between the CR and the LF of a break, where the
  // plain editor would split the break when typing.
  bool InsideBreak(int position) const {
    const std::string& text = plain.Text();
    return position > 0 && position < static_cast<int>(text.size()) &&
           text[static_cast<std::size_t>(position - 1)] == '\r';
  }

  void ExpectSame(const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_EQ(indexed.Text(), plain.Text());
    ASSERT_EQ(indexed.LineCount(), plain.LineCount());
    std::string buffer;
    for (int i = -1; i <= plain.LineCount() + 2; ++i) {
      EXPECT_EQ(indexed.Line(i), plain.Line(i)) << "line " << i;
      EXPECT_EQ(indexed.LineView(i, buffer), plain.Line(i)) << "line " << i;
      EXPECT_EQ(indexed.LineStart(i), plain.LineStart(i)) << "line " << i;
    }
    for (const char* text : {"+ haus", "+ h", "+ ", "xyz", "wh", "+ fehlt"})
      EXPECT_EQ(indexed.FindLine(text), plain.FindLine(text)) << text;
    EXPECT_EQ(indexed.SelectionStart(), plain.SelectionStart());
    EXPECT_EQ(indexed.SelectionLength(), plain.SelectionLength());
    EXPECT_EQ(indexed.CaretColumn(), plain.CaretColumn());
    EXPECT_EQ(indexed.TypingFormat(), plain.TypingFormat());
    const std::string& text = plain.Text();
    for (int p = 0; p < static_cast<int>(text.size()); ++p) {
      const char c = text[static_cast<std::size_t>(p)];
      if (c == '\r' || c == '\n') continue;
      ASSERT_EQ(indexed.FormatAt(p), plain.FormatAt(p)) << "at " << p;
    }
  }

  MemoryEditor indexed;
  ReferenceEditor plain;
};

TEST(MemoryEditorTest, AnswersAsThePlainEditorThroughRandomEdits) {
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    Pair pair;
    pair.SetText(RandomText(random, 30));
    pair.ExpectSame("round " + std::to_string(round) + ", at first");
    for (int step = 0; step < 60; ++step) {
      const int length = static_cast<int>(pair.plain.Text().size());
      const int count = pair.plain.LineCount();
      auto any_position = [&] {
        return std::uniform_int_distribution<int>(-2, length + 2)(random);
      };
      std::string what;
      switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0: {
          const int line = std::uniform_int_distribution<int>(-1, count)(random);
          const std::string text = RandomLine(random);
          what = "replace line " + std::to_string(line) + " by '" + text + "'";
          pair.Do([&](ProgramEditor& e) { e.ReplaceLine(line, text); });
          break;
        }
        case 1: {
          const int position = any_position();
          const int size = std::uniform_int_distribution<int>(0, 3)(random) == 0
                               ? 10'000'000
                               : std::uniform_int_distribution<int>(-1, 40)(random);
          what = "select " + std::to_string(position) + ", " + std::to_string(size);
          pair.Do([&](ProgramEditor& e) { e.Select(position, size); });
          break;
        }
        case 2: {
          const int position = any_position();
          what = "caret " + std::to_string(position);
          pair.Do([&](ProgramEditor& e) { e.PlaceCaret(position); });
          break;
        }
        case 3: {
          const bool bold = std::uniform_int_distribution<int>(0, 1)(random) == 1;
          what = bold ? "bold" : "regular";
          pair.Do([&](ProgramEditor& e) { e.SetSelectionBold(bold); });
          break;
        }
        case 4: {
          const Color color = std::array<Color, 3>{
              0, kRed, kGreen}[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
          what = "colour " + std::to_string(color);
          pair.Do([&](ProgramEditor& e) { e.SetSelectionColor(color); });
          break;
        }
        case 5:
        case 6: {
          // Typing and pasting: text with line breaks over the selection,
          // or nothing at all, which deletes the selection.
          const int start = pair.plain.SelectionStart();
          const int end = start + pair.plain.SelectionLength();
          if (pair.InsideBreak(start) || pair.InsideBreak(end)) continue;
          const std::string text = std::uniform_int_distribution<int>(0, 2)(random) == 0
                                       ? std::string()
                                       : RandomText(random, 4);
          what = "type '" + text + "'";
          pair.indexed.Type(text);
          pair.plain.Type(text);
          break;
        }
        case 7: {
          const std::string text = RandomText(random, 30);
          what = "new text";
          pair.SetText(text);
          break;
        }
      }
      pair.ExpectSame("round " + std::to_string(round) + ", step " + std::to_string(step) + ": " +
                      what);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(MemoryEditorTest, KeepsEveryKindOfLineEndAsCrLf) {
  MemoryEditor editor;
  std::string bytes = "vw 10\ndr 90\r\n\rkr 5\r";
  editor.TakeText(std::move(bytes));
  EXPECT_EQ(editor.Text(), "vw 10\r\ndr 90\r\n\r\nkr 5\r\n");
  EXPECT_EQ(editor.LineCount(), 4);
  EXPECT_EQ(editor.Line(3), "kr 5");
  EXPECT_EQ(editor.LineStart(3), 16);
}

// A rewritten line is written where the gap of the text stands; lines far
// apart rewritten in turn move it to and fro without losing a character.
TEST(MemoryEditorTest, RewritesFarApartLinesInTurn) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "vu " + std::to_string(i) + "\r\n";
  Pair pair;
  pair.SetText(text);
  for (int i = 0; i < 200; ++i) {
    const int line = i % 2 ? 399 - i : i;
    const std::string shown =
        std::string(static_cast<std::size_t>(i % 5), ' ') + "vu " + std::to_string(line);
    pair.Do([&](ProgramEditor& e) { e.ReplaceLine(line, shown); });
  }
  pair.ExpectSame("after the rewrites");
}

// The program clock's own calls: a line taken to run (written back indented
// and selected) and marked once it ran. The in-memory editor keeps the marks
// of a run waiting and the line starts known; between edits, selections,
// formats and whole new texts it must still answer as the plain editor,
// which makes every one of these calls one after the other.
TEST(MemoryEditorTest, RunsLinesAsThePlainEditorBetweenEdits) {
  std::mt19937 random(23);
  for (int round = 0; round < 12; ++round) {
    Pair pair;
    // One text holds more lines than the editor keeps marks waiting for.
    const int size = round == 11 ? 1100 : 30;
    pair.SetText(RandomText(random, size));
    std::uint64_t version = pair.indexed.TextVersion();
    std::string text_before = pair.indexed.Text();
    const int steps = size < 100 ? 200 : 60;
    for (int step = 0; step < steps; ++step) {
      const int count = pair.plain.LineCount();
      std::string what;
      switch (std::uniform_int_distribution<int>(0, 19)(random)) {
        case 0: {
          const int line = std::uniform_int_distribution<int>(0, count)(random);
          const std::string text = RandomLine(random);
          what = "replace line " + std::to_string(line);
          pair.Do([&](ProgramEditor& e) { e.ReplaceLine(line, text); });
          break;
        }
        case 1: {
          const int length = static_cast<int>(pair.plain.Text().size());
          const int position = std::uniform_int_distribution<int>(0, length)(random);
          const int size = std::uniform_int_distribution<int>(0, 40)(random);
          what = "select " + std::to_string(position) + ", " + std::to_string(size);
          pair.Do([&](ProgramEditor& e) { e.Select(position, size); });
          break;
        }
        case 2: {
          const bool bold = std::uniform_int_distribution<int>(0, 1)(random) == 1;
          what = "bold or not";
          pair.Do([&](ProgramEditor& e) { e.SetSelectionBold(bold); });
          break;
        }
        case 3: {
          const int start = pair.plain.SelectionStart();
          const int end = start + pair.plain.SelectionLength();
          if (pair.InsideBreak(start) || pair.InsideBreak(end)) continue;
          const std::string text = RandomText(random, 2);
          what = "type '" + text + "'";
          pair.indexed.Type(text);
          pair.plain.Type(text);
          break;
        }
        case 4:
          if (std::uniform_int_distribution<int>(0, 9)(random) != 0) continue;
          what = "new text";
          pair.SetText(RandomText(random, size));
          break;
        default: {
          // Mostly lines run, a few of them again and again as in a loop,
          // with the indent of their loop, some marked as faulty or comments.
          const int line = std::uniform_int_distribution<int>(0, 3)(random) == 0
                               ? std::uniform_int_distribution<int>(0, count)(random)
                               : std::uniform_int_distribution<int>(0, std::min(count, 6))(random);
          const std::size_t indent = 2 * std::uniform_int_distribution<std::size_t>(0, 1)(random);
          const bool bold = std::uniform_int_distribution<int>(0, 5)(random) == 0;
          const Color color = std::uniform_int_distribution<int>(0, 5)(random) == 0 ? kRed : kGreen;
          what = "run line " + std::to_string(line);
          pair.Do([&](ProgramEditor& e) {
            std::string buffer;
            const std::string_view text = Trim(e.LineView(line, buffer));
            e.TakeRunningLine(line, indent, text);
            e.MarkRanLine(bold, color);
          });
          break;
        }
      }
      // Every change of the text gives it a new version.
      if (pair.indexed.Text() != text_before) {
        EXPECT_NE(pair.indexed.TextVersion(), version) << what;
      }
      version = pair.indexed.TextVersion();
      text_before = pair.indexed.Text();
      // Comparing every character is slow for the long text: at its end only.
      if (size < 100)
        pair.ExpectSame("round " + std::to_string(round) + ", step " + std::to_string(step) + ": " +
                        what);
      if (::testing::Test::HasFatalFailure()) return;
    }
    pair.ExpectSame("round " + std::to_string(round) + ", at the end");
  }
}

}  // namespace
}  // namespace zx
