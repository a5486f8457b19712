// SPDX-License-Identifier: GPL-3.0-or-later
// The line index answers as a plain list of lines does, through inserts and
// erases that split and merge its nodes.

#include "core/text/line_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zx {
namespace {

using Entry = LineIndex::Entry;

// Every answer of the index against the same questions put to a plain list.
void ExpectSame(const LineIndex& index, const std::vector<Entry>& model, std::mt19937& random) {
  // A wrong size ends only this helper, not the calling test; the checks below index the model by
  // line and need the sizes equal.
  ASSERT_EQ(index.Size(), static_cast<int>(model.size()));
  std::int64_t chars = 0;
  int marked = 0;
  std::vector<std::int64_t> starts;  // with two-character breaks
  for (const Entry& e : model) {
    // Before the push, starts.size() is the number of earlier lines, so lengths 3, 0, 4 give
    // starts 0, 5, 7.
    starts.push_back(chars + 2 * static_cast<std::int64_t>(starts.size()));
    chars += e.length;
    marked += e.marked;
  }
  EXPECT_EQ(index.Characters(), chars);
  EXPECT_EQ(index.MarkedCount(), marked);
  const int n = static_cast<int>(model.size());
  // An empty model skips the probes, since a distribution from 0 to -1 is undefined.
  for (int probe = 0; probe < 40 && n > 0; ++probe) {
    const int line = std::uniform_int_distribution<int>(0, n - 1)(random);
    EXPECT_EQ(index.Get(line), model[static_cast<std::size_t>(line)]) << line;
    EXPECT_EQ(index.Start(line, 2), starts[static_cast<std::size_t>(line)]) << line;
    EXPECT_EQ(index.Start(line, 1), starts[static_cast<std::size_t>(line)] - line) << line;
    // Every position of the line and its break belongs to it.
    const std::int64_t start = starts[static_cast<std::size_t>(line)];
    // The break makes the span at least 2, so even an empty line has positions to locate.
    const std::int64_t span = model[static_cast<std::size_t>(line)].length + 2;
    for (std::int64_t at : {start, start + span / 2, start + span - 1}) {
      const LineIndex::Place place = index.Locate(at, 2);
      EXPECT_EQ(place.line, line) << at;
      EXPECT_EQ(place.start, start) << at;
      EXPECT_EQ(place.entry, model[static_cast<std::size_t>(line)]) << at;
    }
    // The search includes the line itself and gives -1 when no marked line follows.
    int next = line;
    while (next < n && !model[static_cast<std::size_t>(next)].marked) ++next;
    EXPECT_EQ(index.NextMarked(line), next < n ? next : -1) << line;
  }
  if (n > 0) {
    // Start also takes the line count itself and gives the end of the text, with a break counted
    // after the last line too. Locate clamps positions outside the text to the first or last line.
    EXPECT_EQ(index.Start(n, 2), chars + 2 * n);
    EXPECT_EQ(index.Locate(-5, 2).line, 0);
    EXPECT_EQ(index.Locate(chars + 2 * n + 100, 2).line, n - 1);
  }
  EXPECT_EQ(index.NextMarked(n), -1);
}

// Lengths include 0, and only about one entry in ten is marked, so NextMarked often has to pass
// over long unmarked runs.
Entry RandomEntry(std::mt19937& random) {
  return {std::uniform_int_distribution<std::uint32_t>(0, 30)(random),
          std::uniform_int_distribution<int>(0, 9)(random) == 0,
          std::uniform_int_distribution<std::uint32_t>(0, 5)(random)};
}

TEST(LineIndexTest, AnswersAsAPlainListThroughEdits) {
  // One generator with a fixed seed serves all sizes, so changing the list of sizes or the number
  // of draws changes the edits of every later case.
  std::mt19937 random(7);
  for (const int initial : {0, 1, 5, 63, 64, 2000, 70'000}) {
    SCOPED_TRACE(initial);
    std::vector<Entry> model;
    LineIndex::Builder builder;
    for (int i = 0; i < initial; ++i) {
      model.push_back(RandomEntry(random));
      builder.Append(model.back());
    }
    LineIndex index = builder.Finish();
    ExpectSame(index, model, random);
    for (int step = 0; step < 3000; ++step) {
      const int n = static_cast<int>(model.size());
      const int kind = std::uniform_int_distribution<int>(0, 9)(random);
      // An empty list always gets an insert, because erasing and setting need an existing line to
      // draw.
      if (kind < 4 || n == 0) {  // insert, more often than erase so the tree grows and splits
        const int at = std::uniform_int_distribution<int>(0, n)(random);
        const Entry e = RandomEntry(random);
        index.Insert(at, e);
        model.insert(model.begin() + at, e);
      } else if (kind < 7) {
        const int at = std::uniform_int_distribution<int>(0, n - 1)(random);
        index.Erase(at);
        model.erase(model.begin() + at);
      } else if (kind < 9) {
        const int at = std::uniform_int_distribution<int>(0, n - 1)(random);
        const Entry e = RandomEntry(random);
        index.Set(at, e);
        model[static_cast<std::size_t>(at)] = e;
      } else {  // a paste over some lines: a run of lines replaced by others
        // The position may be n, which leaves a count of 0, and the new lines may be none: the
        // same call covers appending, pure insertion, pure removal and no change at all.
        const int at = std::uniform_int_distribution<int>(0, n)(random);
        const int count = std::uniform_int_distribution<int>(0, std::min(n - at, 200))(random);
        std::vector<Entry> lines(std::uniform_int_distribution<std::size_t>(0, 200)(random));
        for (Entry& e : lines) e = RandomEntry(random);
        index.Replace(at, count, lines);
        model.erase(model.begin() + at, model.begin() + at + count);
        model.insert(model.begin() + at, lines.begin(), lines.end());
      }
      // A check walks the whole model, so it runs only every hundredth step; a fault may come from
      // any edit since the previous check.
      if (step % 100 == 0) ExpectSame(index, model, random);
    }
    ExpectSame(index, model, random);
    // Emptied line by line, it is a valid empty index again.
    while (index.Size() > 0) index.Erase(index.Size() / 2);
    ExpectSame(index, {}, random);
    index.Insert(0, {3, true, 1});
    ExpectSame(index, {{3, true, 1}}, random);
  }
}

TEST(LineIndexTest, ReplacingMostLinesBuildsTheSameIndex) {
  std::mt19937 random(3);
  std::vector<Entry> model(500);
  for (Entry& e : model) e = RandomEntry(random);
  LineIndex index;
  index.Replace(0, 0, model);
  ExpectSame(index, model, random);
  std::vector<Entry> others(900);
  for (Entry& e : others) e = RandomEntry(random);
  // Ten old lines stay at each end, giving 920 lines. Replace takes a count, while the model's
  // erase takes an end, 10 + 480 = 490.
  index.Replace(10, 480, others);
  model.erase(model.begin() + 10, model.begin() + 490);
  model.insert(model.begin() + 10, others.begin(), others.end());
  ExpectSame(index, model, random);
}

TEST(LineIndexTest, ForRangeVisitsTheLinesInOrderAndKeepsTheirTags) {
  std::vector<Entry> model;
  LineIndex::Builder builder;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    model.push_back({i % 7, i % 5 == 0, i});
    builder.Append(model.back());
  }
  LineIndex index = builder.Finish();
  // Counts up with each visit, so skipped, repeated or misordered lines show, and 900 at the end
  // proves that the range excludes its upper bound.
  int expected = 100;
  index.ForRange(100, 900, [&](int line, const Entry& e, std::uint32_t& tag) {
    EXPECT_EQ(line, expected++);
    // Compared before the tag is overwritten, while the entry still holds what was appended.
    EXPECT_EQ(e, model[static_cast<std::size_t>(line)]);
    tag = 5000 + static_cast<std::uint32_t>(line);
  });
  EXPECT_EQ(expected, 900);
  EXPECT_EQ(index.Get(99).tag, 99u);
  EXPECT_EQ(index.Get(100).tag, 5100u);
  EXPECT_EQ(index.Get(899).tag, 5899u);
  EXPECT_EQ(index.Get(900).tag, 900u);
}

}  // namespace
}  // namespace zx
