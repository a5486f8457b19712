// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a text as a balanced tree of their lengths, so that the start
// of a line and the line at a position are found in O(log n) and an edit
// updates the tree instead of rebuilding it. A text of n line breaks has
// n + 1 lines here; the last may be empty.
//
// Each line also carries a mark (the editors mark the lines that contain
// "+ ", where a procedure's label can stand) and a tag the owner uses freely.

#include <cstdint>
#include <memory>
#include <vector>

namespace zx {

class LineIndex {
 public:
  struct Entry {
    std::uint32_t length = 0;  // characters, without the line break
    bool marked = false;
    std::uint32_t tag = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  // Where a line stands in the tree, to reach the line after it at once;
  // good until lines are inserted or erased.
  class Hint {
    friend class LineIndex;
    const void* leaf_ = nullptr;
    int slot_ = 0;
    std::uint64_t shape_ = 0;
  };
  // A line, where it begins, and its entry.
  struct Place {
    int line = 0;
    std::int64_t start = 0;
    Entry entry;
  };

  LineIndex();
  ~LineIndex();
  // A moved-from index is empty.
  LineIndex(LineIndex&&);
  LineIndex& operator=(LineIndex&&);

  int Size() const { return root_total_.lines; }
  std::int64_t Characters() const { return root_total_.chars; }
  int MarkedCount() const { return root_total_.marked; }

  Entry Get(int line) const;
  // The same, leaving in `hint` where the line stands.
  Entry Get(int line, Hint& hint) const;
  // The entry of the line after the one `hint` names, if the hint is still
  // good and that line stands beside it; the hint then names that line.
  bool GetNext(Hint& hint, Entry& entry) const;
  // Changes the length or the mark of a line.
  void Set(int line, const Entry& entry);
  void SetTag(int line, std::uint32_t tag);
  // The same for the line `hint` names, if the hint is still good.
  bool SetTag(const Hint& hint, std::uint32_t tag);
  void Insert(int line, const Entry& entry);
  void Erase(int line);
  // Replaces lines [first, first + count) by `entries`.
  void Replace(int first, int count, const std::vector<Entry>& entries);

  // Where `line` begins when every line break counts `break_width`
  // characters; line Size() begins after the last line and its break.
  std::int64_t Start(int line, int break_width) const;
  // The last line that begins at or before `position` (line 0 for positions
  // before the text, the last line for positions after it).
  Place Locate(std::int64_t position, int break_width) const;
  // The first marked line at or after `line`, or -1.
  int NextMarked(int line) const;

  // Calls f(line, entry, tag) for the lines [first, end) in order; f may
  // change the tag only.
  template <class F>
  void ForRange(int first, int end, F&& f);

  // Builds the index anew from lines appended in order.
  class Builder {
   public:
    Builder();
    ~Builder();
    void Append(const Entry& entry);
    LineIndex Finish();

   private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
  };

 private:
  static constexpr int kLeafCapacity = 64;
  static constexpr int kFanout = 32;
  static constexpr int kMaxDepth = 24;

  struct Total {
    std::int64_t chars = 0;
    int lines = 0;
    int marked = 0;
  };
  struct Node;
  struct Leaf;
  struct Inner;
  // The way from the root down to a line: the inner nodes and the child
  // taken in each, then the leaf and the slot.
  struct Path {
    Inner* inner[kMaxDepth];
    int child[kMaxDepth];
    int depth = 0;
    Leaf* leaf = nullptr;
    int slot = 0;
  };

  Path Find(int line) const;
  // The lengths and marks of all lines before `line`.
  Total Before(int line) const;
  // Adds `delta` to the totals of every inner node on the path.
  void AddToPath(const Path& path, const Total& delta);
  void SplitUpwards(Path& path);
  void RemoveEmpty(Path& path);
  void MergeLeafWithNeighbour(Path& path);
  static Total TotalOf(const Node* node);
  static void Destroy(Node* node);
  template <class F>
  static void Walk(Node* node, int base, int first, int end, F& f);

  // A new value for shape_ after lines were inserted or erased.
  static std::uint64_t NewShape();

  Node* root_;
  Total root_total_;
  std::uint64_t shape_ = NewShape();
};

struct LineIndex::Node {
  bool leaf = true;
  int count = 0;
};

struct LineIndex::Leaf : Node {
  // The length in the low 31 bits, the mark in the top bit.
  std::uint32_t length_mark[kLeafCapacity];
  std::uint32_t tag[kLeafCapacity];
  static constexpr std::uint32_t kMark = 0x80000000u;
};

struct LineIndex::Inner : Node {
  Node* child[kFanout];
  Total total[kFanout];
};

template <class F>
void LineIndex::Walk(Node* node, int base, int first, int end, F& f) {
  if (node->leaf) {
    Leaf* leaf = static_cast<Leaf*>(node);
    for (int i = first > base ? first - base : 0; i < leaf->count && base + i < end; ++i) {
      const std::uint32_t value = leaf->length_mark[i];
      f(base + i, Entry{value & ~Leaf::kMark, (value & Leaf::kMark) != 0, leaf->tag[i]},
        leaf->tag[i]);
    }
    return;
  }
  Inner* inner = static_cast<Inner*>(node);
  for (int c = 0; c < inner->count && base < end; ++c) {
    const int lines = inner->total[c].lines;
    if (base + lines > first) Walk(inner->child[c], base, first, end, f);
    base += lines;
  }
}

template <class F>
void LineIndex::ForRange(int first, int end, F&& f) {
  if (first < 0) first = 0;
  if (end > Size()) end = Size();
  if (first >= end) return;
  Walk(root_, 0, first, end, f);
}

}  // namespace zx
