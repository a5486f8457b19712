// SPDX-License-Identifier: GPL-3.0-or-later
// A run whose text changes under it: the program rewrites itself
// (translation, letter case), a new text arrives, a label line is edited
// between calls. The session over the indexed in-memory editor must do, tick
// by tick, exactly what it does over the plain reference editor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/session.h"
#include "headless/headless_machine.h"
#include "headless/memory_panel.h"
#include "headless/virtual_clock.h"
#include "reference_editor.h"

namespace zx {
namespace {

template <class Editor>
struct Rig {
  Rig() {
    clock.SetTickHandler([this](TimerId id) { session.OnTimer(id); });
    session.ResetMachine();
    session.SelectProgramMode();
  }
  MemoryPanel panel;
  Editor editor;
  VirtualClock clock;
  Session session{panel, editor, clock};
};

// An edit made between two ticks, after tick `after`: line `line` replaced
// by `text`, or with `line` -1 the whole text (as opening a file does).
struct Edit {
  int after;
  int line;
  std::string text;
};

struct Scenario {
  const char* name;
  std::string program;
  std::vector<Edit> edits;
};

class Lockstep {
 public:
  explicit Lockstep(const Scenario& s) : scenario_(s) {
    indexed.editor.SetText(s.program);
    plain.editor.SetText(s.program);
  }

  void Run() {
    indexed.session.B_StartClick();
    plain.session.B_StartClick();
    Compare("after Start");
    for (int tick = 1; tick <= 20'000; ++tick) {
      const bool a = indexed.clock.FireNext(indexed.clock.Now() + 100'000);
      const bool b = plain.clock.FireNext(plain.clock.Now() + 100'000);
      ASSERT_EQ(a, b) << "tick " << tick;
      for (const Edit& edit : scenario_.edits) {
        if (edit.after != tick) continue;
        if (edit.line < 0) {
          indexed.editor.SetText(edit.text);
          plain.editor.SetText(edit.text);
        } else {
          indexed.editor.ReplaceLine(edit.line, edit.text);
          plain.editor.ReplaceLine(edit.line, edit.text);
        }
      }
      Compare("tick " + std::to_string(tick));
      if (::testing::Test::HasFailure() || !a ||
          (!indexed.clock.Active(TimerId::Timer2) && indexed.session.Ready()))
        return;
    }
  }

  void Compare(const std::string& when) {
    SCOPED_TRACE(std::string(scenario_.name) + ", " + when);
    ASSERT_EQ(indexed.editor.Text(), plain.editor.Text());
    EXPECT_EQ(indexed.clock.Now(), plain.clock.Now());
    EXPECT_EQ(indexed.editor.SelectionStart(), plain.editor.SelectionStart());
    EXPECT_EQ(indexed.editor.SelectionLength(), plain.editor.SelectionLength());
    const std::string& text = plain.editor.Text();
    for (int p = 0; p < static_cast<int>(text.size()); ++p) {
      const char c = text[static_cast<std::size_t>(p)];
      if (c == '\r' || c == '\n') continue;
      ASSERT_EQ(indexed.editor.FormatAt(p), plain.editor.FormatAt(p)) << p;
    }
    for (int d = 0; d < kDisplayCount; ++d)
      EXPECT_EQ(indexed.panel.Text(Display(d)), plain.panel.Text(Display(d))) << "display " << d;
    EXPECT_EQ(indexed.panel.errors, plain.panel.errors);
    const Session& a = indexed.session;
    const Session& b = plain.session;
    EXPECT_EQ(a.Position().CurrentLine, b.Position().CurrentLine);
    EXPECT_EQ(a.Position().LineOffset, b.Position().LineOffset);
    EXPECT_EQ(a.Position().IndentEnabled, b.Position().IndentEnabled);
    EXPECT_EQ(a.LoopStack().Depth(), b.LoopStack().Depth());
    EXPECT_EQ(a.CallStack().Depth(), b.CallStack().Depth());
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(a.Variable(v), b.Variable(v)) << "v_" << v;
    EXPECT_EQ(a.LinesRun(), b.LinesRun());
  }

  Rig<MemoryEditor> indexed;
  Rig<ReferenceEditor> plain;

 private:
  const Scenario& scenario_;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(EditingDuringRunTest, TheIndexedEditorRunsAsThePlainOne) {
  std::string long_body;
  for (int i = 0; i < 150; ++i) long_body += (i % 3 ? "\tvu 1 1\r\n" : "vu 2 v_1\r\n");
  const std::vector<Scenario> scenarios = {
      {"translation inside a loop",
       Lines({"bt 1", "WH 3", "  VW 10", "pr Haus", "eng", "dr 90", "---", "deu", "", "+ haus",
              "  FW 5", "# + haus im Kommentar", "+++"}),
       {}},
      {"letter case changed between calls",
       Lines({"bt 1", "pr haus", "gb", "pr haus", "kb", "wh 2", "pr haus", "---", "", "+ haus",
              "vu 1 1", "+++"}),
       {}},
      {"a whole new text while running",
       Lines({"bt 1", "wh 5", "vu 1 1", "---", "vw 10"}),
       {{4, -1, Lines({"bt 1", "wh 2", "  pr b", "---", "", "+ b", "vu 2 1", "+++"})}}},
      {"the label line edited between calls",
       Lines({"bt 1", "wh 4", "pr a", "---", "", "# notiz", "+ a", "vu 1 1", "+++", "+ b", "vu 2 1",
              "+++"}),
       {{6, 6, "+ x"}, {9, 9, "+ a"}, {14, 5, "# + a steht jetzt hier"}, {20, 5, "     + a"}}},
      {"indentation from procedures at different depths",
       Lines({"bt 1", "pr p",   "wh 2", "pr p",   "wh 2", "pr p", "pr q", "---",    "---", "",
              "+ p",  "vu 3 1", "pr q", "vu 3 1", "+++",  "+ q",  "wh 2", "vu 4 1", "---", "+++"}),
       {}},
      {"a long loop body far from its procedure",
       "bt 1\r\nwh 3\r\n" + long_body + "pr ende\r\n---\r\n\r\n" + long_body +
           "+ ende\r\nvu 3 1\r\n+++",
       {{700, 3, "   vu 4 1"}}},
      {"stopped by a flow error and by the end of the text",
       Lines({"bt 1", "vu 1 1", "+++", "---"}),
       {}},
      // Lines run again and again are decoded once and marked late: an edit
      // of such a line, of the same length or with other blanks before it,
      // is what runs next time; comments and faulty lines keep their marks.
      {"lines of a loop edited between its passes",
       Lines({"bt 1", "wh 6", "vu 1 1", "# notiz", "xyz 1", "vu 2 v_1", "---"}),
       {{4, 2, "vu 3 1"}, {9, 5, "      vu 2 v_3"}, {15, 4, "vu 4 7"}, {20, 3, "vu 1 2"}}},
  };
  for (const Scenario& s : scenarios) {
    Lockstep run(s);
    run.Run();
    if (HasFatalFailure()) return;
  }
}

// A loop of more lines than the run keeps decoded by their number: lines
// 1,024 apart share a place there, and each still runs its own text, also
// after one of them was edited between two passes.
TEST(EditingDuringRunTest, LinesFarApartRunTheirOwnText) {
  HeadlessMachine m;
  std::string text = "bt 1\r\nwh 3\r\n";
  for (int line = 3; line <= 1100; ++line)
    text += line == 10 ? "vu 1 1\r\n" : line == 10 + 1024 ? "vu 2 10\r\n" : "# n\r\n";
  text += "---\r\n";
  m.editor.SetText(text);
  m.StartUp();
  m.session.B_StartClick();
  // Through the first pass and into the second, then line 10 is edited.
  while (m.session.LinesRun() < 1200) ASSERT_TRUE(m.clock.FireNext(m.clock.Now() + 100'000));
  m.editor.ReplaceLine(9, "vu 3 100");
  ASSERT_TRUE(m.RunOn(100'000'000));
  EXPECT_EQ(m.session.Variable(1), 2);
  EXPECT_EQ(m.session.Variable(2), 30);
  EXPECT_EQ(m.session.Variable(3), 100);
  EXPECT_EQ(m.session.LinesRun(), 2 + 3 * 1099);
}

// The call reads the lines as they stand when it runs: a label renamed after
// the first call sends the second one elsewhere.
TEST(EditingDuringRunTest, ACallFindsTheLabelAsTheLinesStandNow) {
  HeadlessMachine m;
  m.StartUp();
  m.editor.SetText(
      Lines({"bt 1", "pr a", "pr a", "", "+ a", "vu 1 1", "+++", "+ b", "vu 2 1", "+++"}));
  m.session.B_StartClick();
  // Up to the return of the first call.
  while (m.session.Variable(1) == 0 || m.session.CallStack().Depth() > 0)
    ASSERT_TRUE(m.clock.FireNext(m.clock.Now() + 1000));
  ASSERT_EQ(m.session.Position().CurrentLine, 2);
  m.editor.ReplaceLine(4, "+ x");
  m.editor.ReplaceLine(7, "  + a");
  while (m.clock.Active(TimerId::Timer2)) ASSERT_TRUE(m.clock.FireNext(m.clock.Now() + 1000));
  EXPECT_EQ(m.session.Variable(1), 1);
  EXPECT_EQ(m.session.Variable(2), 1);
  EXPECT_TRUE(m.panel.errors.empty());
}

}  // namespace
}  // namespace zx
