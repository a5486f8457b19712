// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/line_index.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <utility>

namespace zx {

namespace {

// Keeps line lengths, marks and tags in a tree whose leaves hold the lines in order and whose
// inner nodes hold a total for each child. Lookups walk down from root_, subtracting or adding the
// totals of the children they pass. Changes first record their way with Find, then carry the
// difference up with AddToPath, and only then split, remove or merge nodes, as those steps rely on
// correct totals. root_total_ mirrors the sum of the whole tree. Each change of the line structure
// renews shape_, which makes older hints invalid. Builder creates a whole tree from the bottom up.
constexpr std::uint32_t kLengthMask = 0x7FFFFFFFu;

}  // namespace

// A node is never left full: a leaf holds at most kLeafCapacity - 1 lines and
// an inner node kFanout - 1 children between operations, so one insertion
// always has room and the split follows it.

std::uint64_t LineIndex::NewShape() {
  // Unique among all indexes, so a hint never fits an index it was not made by.
  static std::atomic<std::uint64_t> shapes{1};
  // Relaxed order is enough, because only the uniqueness of the number matters. Counting starts at
  // 1, so a default Hint with shape 0 matches no index.
  return shapes.fetch_add(1, std::memory_order_relaxed);
}

LineIndex::LineIndex() : root_(new Leaf) {}

LineIndex::~LineIndex() {
  Destroy(root_);
}

LineIndex::LineIndex(LineIndex&& other)
    : root_(std::exchange(other.root_, new Leaf)),
      root_total_(std::exchange(other.root_total_, {})) {
  // Hints made by the source point into leaves that now belong to this index, so they must stop
  // matching there.
  other.shape_ = NewShape();
}

LineIndex& LineIndex::operator=(LineIndex&& other) {
  if (this != &other) {
    // Takes over the other tree before the old one is destroyed. Both indexes get new shapes
    // afterwards, since hints to either are stale.
    Node* old = std::exchange(root_, std::exchange(other.root_, new Leaf));
    Destroy(old);
    root_total_ = std::exchange(other.root_total_, {});
    shape_ = NewShape();
    other.shape_ = NewShape();
  }
  return *this;
}

// Node has no virtual destructor, so each node must be deleted as the Leaf or Inner it really is.
// Only the first count children are followed; the slots after them may hold old or unset pointers.
void LineIndex::Destroy(Node* node) {
  if (node->leaf) {
    delete static_cast<Leaf*>(node);
    return;
  }
  Inner* inner = static_cast<Inner*>(node);
  for (int c = 0; c < inner->count; ++c) Destroy(inner->child[c]);
  delete inner;
}

// Looks one level down at most: for an inner node it adds up the stored totals of its children,
// which must therefore be right already.
LineIndex::Total LineIndex::TotalOf(const Node* node) {
  Total total;
  if (node->leaf) {
    const Leaf* leaf = static_cast<const Leaf*>(node);
    total.lines = leaf->count;
    for (int i = 0; i < leaf->count; ++i) {
      total.chars += leaf->length_mark[i] & kLengthMask;
      total.marked += (leaf->length_mark[i] & Leaf::kMark) != 0;
    }
    return total;
  }
  const Inner* inner = static_cast<const Inner*>(node);
  for (int c = 0; c < inner->count; ++c) {
    total.chars += inner->total[c].chars;
    total.lines += inner->total[c].lines;
    total.marked += inner->total[c].marked;
  }
  return total;
}

// Accepts line == Size() too, which Insert needs for appending; the slot is then one past the last
// line of the last leaf. The other callers assert that the slot holds a line.
LineIndex::Path LineIndex::Find(int line) const {
  assert(root_ && line >= 0 && line <= Size());
  Path path;
  Node* node = root_;
  int rest = line;
  while (!node->leaf) {
    Inner* inner = static_cast<Inner*>(node);
    int c = 0;
    while (c < inner->count - 1 && rest >= inner->total[c].lines) rest -= inner->total[c++].lines;
    assert(path.depth < kMaxDepth);
    path.inner[path.depth] = inner;
    path.child[path.depth] = c;
    ++path.depth;
    node = inner->child[c];
  }
  path.leaf = static_cast<Leaf*>(node);
  path.slot = rest;
  return path;
}

// Keeps the totals along the path and root_total_ in step. The path must still match the tree, so
// this runs before nodes are split or removed.
void LineIndex::AddToPath(const Path& path, const Total& delta) {
  for (int d = 0; d < path.depth; ++d) {
    Total& total = path.inner[d]->total[path.child[d]];
    total.chars += delta.chars;
    total.lines += delta.lines;
    total.marked += delta.marked;
  }
  root_total_.chars += delta.chars;
  root_total_.lines += delta.lines;
  root_total_.marked += delta.marked;
}

LineIndex::Entry LineIndex::Get(int line) const {
  const Path path = Find(line);
  assert(path.slot < path.leaf->count);
  const std::uint32_t value = path.leaf->length_mark[path.slot];
  return {value & kLengthMask, (value & Leaf::kMark) != 0, path.leaf->tag[path.slot]};
}

LineIndex::Entry LineIndex::Get(int line, Hint& hint) const {
  const Path path = Find(line);
  assert(path.slot < path.leaf->count);
  hint.leaf_ = path.leaf;
  hint.slot_ = path.slot;
  hint.shape_ = shape_;
  const std::uint32_t value = path.leaf->length_mark[path.slot];
  return {value & kLengthMask, (value & Leaf::kMark) != 0, path.leaf->tag[path.slot]};
}

bool LineIndex::GetNext(Hint& hint, Entry& entry) const {
  // Set and SetTag leave the shape alone, so hints survive them; after Insert or Erase the leaf
  // may be gone and must not be read.
  if (hint.shape_ != shape_ || !hint.leaf_) return false;
  const Leaf* leaf = static_cast<const Leaf*>(hint.leaf_);
  // Does not cross into the next leaf. The hint stays unchanged, and the line has to be fetched
  // with Get.
  if (hint.slot_ + 1 >= leaf->count) return false;
  const int slot = ++hint.slot_;
  const std::uint32_t value = leaf->length_mark[slot];
  entry = {value & kLengthMask, (value & Leaf::kMark) != 0, leaf->tag[slot]};
  return true;
}

void LineIndex::Set(int line, const Entry& entry) {
  const Path path = Find(line);
  assert(path.slot < path.leaf->count);
  std::uint32_t& value = path.leaf->length_mark[path.slot];
  // The lengths are widened to signed 64 bits before subtracting, so a line that shrinks from 10
  // to 4 gives -6. This has to happen before the stored value is overwritten.
  const Total delta{static_cast<std::int64_t>(entry.length & kLengthMask) -
                        static_cast<std::int64_t>(value & kLengthMask),
                    0,
                    static_cast<int>(entry.marked) - static_cast<int>((value & Leaf::kMark) != 0)};
  value = (entry.length & kLengthMask) | (entry.marked ? Leaf::kMark : 0);
  path.leaf->tag[path.slot] = entry.tag;
  // A change of the tag alone leaves the totals as they are and saves the way up.
  if (delta.chars != 0 || delta.marked != 0) AddToPath(path, delta);
}

void LineIndex::SetTag(int line, std::uint32_t tag) {
  const Path path = Find(line);
  assert(path.slot < path.leaf->count);
  path.leaf->tag[path.slot] = tag;
}

bool LineIndex::SetTag(const Hint& hint, std::uint32_t tag) {
  if (hint.shape_ != shape_ || !hint.leaf_) return false;
  // The tag is no part of the totals, so the leaf alone changes.
  const_cast<Leaf*>(static_cast<const Leaf*>(hint.leaf_))->tag[hint.slot_] = tag;
  return true;
}

// The new line takes the number `line`, and that line and those after it move down by one.
void LineIndex::Insert(int line, const Entry& entry) {
  Path path = Find(line);
  Leaf* leaf = path.leaf;
  const int slot = path.slot;
  const std::size_t after = static_cast<std::size_t>(leaf->count - slot);
  // memmove is needed because the ranges overlap. There is room for one more entry, as no leaf is
  // full between operations.
  std::memmove(&leaf->length_mark[slot + 1], &leaf->length_mark[slot],
               after * sizeof(std::uint32_t));
  std::memmove(&leaf->tag[slot + 1], &leaf->tag[slot], after * sizeof(std::uint32_t));
  leaf->length_mark[slot] = (entry.length & kLengthMask) | (entry.marked ? Leaf::kMark : 0);
  leaf->tag[slot] = entry.tag;
  ++leaf->count;
  // Must come before the split, which subtracts the moved half from totals that already include
  // the new line.
  AddToPath(path, {entry.length & kLengthMask, 1, entry.marked ? 1 : 0});
  SplitUpwards(path);
  shape_ = NewShape();
}

// Climbs from the leaf while nodes are full. Splitting a node adds one child to its parent, which
// may fill that in turn; the first node with room ends the climb.
void LineIndex::SplitUpwards(Path& path) {
  Node* node = path.leaf;
  for (int d = path.depth;; --d) {
    const bool full = node->leaf ? node->count == kLeafCapacity : node->count == kFanout;
    if (!full) return;
    Node* sibling = nullptr;
    // A full leaf of 64 lines becomes two of 32, and a full inner node of 32 children two of 16.
    const int keep = node->count / 2;
    const int moved = node->count - keep;
    if (node->leaf) {
      Leaf* leaf = static_cast<Leaf*>(node);
      Leaf* right = new Leaf;
      std::memcpy(right->length_mark, &leaf->length_mark[keep], moved * sizeof(std::uint32_t));
      std::memcpy(right->tag, &leaf->tag[keep], moved * sizeof(std::uint32_t));
      sibling = right;
    } else {
      Inner* inner = static_cast<Inner*>(node);
      Inner* right = new Inner;
      right->leaf = false;
      for (int c = 0; c < moved; ++c) {
        right->child[c] = inner->child[keep + c];
        right->total[c] = inner->total[keep + c];
      }
      sibling = right;
    }
    sibling->count = moved;
    node->count = keep;
    const Total moved_total = TotalOf(sibling);
    // The root has no parent to take the sibling, so a new root is put above both halves. This is
    // how the tree grows by a level; root_total_ stays the same, as no line was added or lost.
    if (d == 0) {
      Inner* root = new Inner;
      root->leaf = false;
      root->count = 2;
      root->child[0] = node;
      root->total[0] = TotalOf(node);
      root->child[1] = sibling;
      root->total[1] = moved_total;
      root_ = root;
      return;
    }
    Inner* parent = path.inner[d - 1];
    const int c = path.child[d - 1];
    // The parent's total still covers both halves, so the moved part is taken out here and entered
    // again beside it.
    Total& left_total = parent->total[c];
    left_total.chars -= moved_total.chars;
    left_total.lines -= moved_total.lines;
    left_total.marked -= moved_total.marked;
    // Runs from the back so that no child is overwritten before it has been copied.
    for (int k = parent->count; k > c + 1; --k) {
      parent->child[k] = parent->child[k - 1];
      parent->total[k] = parent->total[k - 1];
    }
    parent->child[c + 1] = sibling;
    parent->total[c + 1] = moved_total;
    ++parent->count;
    node = parent;
  }
}

void LineIndex::Erase(int line) {
  Path path = Find(line);
  Leaf* leaf = path.leaf;
  const int slot = path.slot;
  assert(slot < leaf->count);
  // Saved before the entries close up over it, since the totals need its length and mark.
  const std::uint32_t value = leaf->length_mark[slot];
  const std::size_t after = static_cast<std::size_t>(leaf->count - slot - 1);
  std::memmove(&leaf->length_mark[slot], &leaf->length_mark[slot + 1],
               after * sizeof(std::uint32_t));
  std::memmove(&leaf->tag[slot], &leaf->tag[slot + 1], after * sizeof(std::uint32_t));
  --leaf->count;
  shape_ = NewShape();
  AddToPath(path, {-static_cast<std::int64_t>(value & kLengthMask), -1,
                   (value & Leaf::kMark) != 0 ? -1 : 0});
  // Empty leaves are removed at once; one with fewer than 16 lines tries to join a neighbour,
  // which keeps the tree from filling up with tiny leaves.
  if (leaf->count == 0)
    RemoveEmpty(path);
  else if (leaf->count < kLeafCapacity / 4)
    MergeLeafWithNeighbour(path);
}

// Removes the empty leaf and then each ancestor left without children. The totals need no
// correction, because AddToPath has already taken the last line out.
void LineIndex::RemoveEmpty(Path& path) {
  Node* node = path.leaf;
  int d = path.depth;
  for (; d > 0; --d) {
    Inner* parent = path.inner[d - 1];
    const int c = path.child[d - 1];
    Destroy(node);
    for (int k = c; k + 1 < parent->count; ++k) {
      parent->child[k] = parent->child[k + 1];
      parent->total[k] = parent->total[k + 1];
    }
    --parent->count;
    if (parent->count > 0) break;
    // The parent is now empty as well and is destroyed in the next round, after which its own
    // entry in the node above is closed up.
    node = parent;
  }
  // The last line of a tree with inner nodes is gone, so an empty leaf becomes the root again. If
  // the root is a leaf it simply stays, empty.
  if (d == 0 && !root_->leaf && root_->count == 0) {
    Destroy(root_);
    root_ = new Leaf;
  }
  // A root with a single child adds a level without any choice, so the child takes its place. Only
  // the old root is deleted, not through Destroy, which would take the child with it.
  while (!root_->leaf && root_->count == 1) {
    Inner* old = static_cast<Inner*>(root_);
    root_ = old->child[0];
    delete old;
  }
}

// Only leaves under the same parent are joined, so just one inner node has to be changed.
void LineIndex::MergeLeafWithNeighbour(Path& path) {
  if (path.depth == 0) return;
  Inner* parent = path.inner[path.depth - 1];
  const int c = path.child[path.depth - 1];
  // Merge the right one of a pair into the left one, if both fit.
  int left = -1;
  // The sum must stay below 64 to leave room for an insertion: 15 and 48 lines are joined, 15 and
  // 49 are not. The stored totals already reflect the erased line.
  if (c + 1 < parent->count && parent->total[c].lines + parent->total[c + 1].lines < kLeafCapacity)
    left = c;
  else if (c > 0 && parent->total[c - 1].lines + parent->total[c].lines < kLeafCapacity)
    left = c - 1;
  if (left < 0) return;
  Leaf* into = static_cast<Leaf*>(parent->child[left]);
  Leaf* from = static_cast<Leaf*>(parent->child[left + 1]);
  std::memcpy(&into->length_mark[into->count], from->length_mark,
              static_cast<std::size_t>(from->count) * sizeof(std::uint32_t));
  std::memcpy(&into->tag[into->count], from->tag,
              static_cast<std::size_t>(from->count) * sizeof(std::uint32_t));
  into->count += from->count;
  // The lines only move within this parent, so the totals further up stay as they are.
  Total& total = parent->total[left];
  total.chars += parent->total[left + 1].chars;
  total.lines += parent->total[left + 1].lines;
  total.marked += parent->total[left + 1].marked;
  delete from;
  for (int k = left + 1; k + 1 < parent->count; ++k) {
    parent->child[k] = parent->child[k + 1];
    parent->total[k] = parent->total[k + 1];
  }
  --parent->count;
  while (!root_->leaf && root_->count == 1) {
    Inner* old = static_cast<Inner*>(root_);
    root_ = old->child[0];
    delete old;
  }
}

void LineIndex::Replace(int first, int count, const std::vector<Entry>& entries) {
  assert(first >= 0 && count >= 0 && first + count <= Size());
  const std::size_t changed = static_cast<std::size_t>(count) + entries.size();
  // A change of most lines is cheaper built anew.
  if (changed > 64 && changed > static_cast<std::size_t>(Size()) / 2) {
    Builder builder;
    // ForRange clips its bounds and does nothing for an empty range, so replacing from the first
    // or up to the last line needs no special case.
    ForRange(0, first, [&](int, const Entry& e, std::uint32_t&) { builder.Append(e); });
    for (const Entry& e : entries) builder.Append(e);
    ForRange(first + count, Size(),
             [&](int, const Entry& e, std::uint32_t&) { builder.Append(e); });
    *this = builder.Finish();
    return;
  }
  // Replacing 5 lines by 3 sets three and erases two; replacing 3 by 5 sets three and inserts two.
  const int common = std::min(count, static_cast<int>(entries.size()));
  for (int i = 0; i < common; ++i) Set(first + i, entries[static_cast<std::size_t>(i)]);
  // The same number each time, because the following lines move up after every erasure.
  for (int i = common; i < count; ++i) Erase(first + common);
  for (std::size_t i = static_cast<std::size_t>(common); i < entries.size(); ++i)
    Insert(first + static_cast<int>(i), entries[i]);
}

// Walks down like Find, but collects the totals of the children it passes. For line == Size() it
// adds up the whole text.
LineIndex::Total LineIndex::Before(int line) const {
  Total sum;
  int rest = line;
  const Node* node = root_;
  while (!node->leaf) {
    const Inner* inner = static_cast<const Inner*>(node);
    int c = 0;
    while (c < inner->count - 1 && rest >= inner->total[c].lines) {
      sum.chars += inner->total[c].chars;
      sum.marked += inner->total[c].marked;
      rest -= inner->total[c++].lines;
    }
    node = inner->child[c];
  }
  const Leaf* leaf = static_cast<const Leaf*>(node);
  for (int i = 0; i < rest; ++i) {
    sum.chars += leaf->length_mark[i] & kLengthMask;
    sum.marked += (leaf->length_mark[i] & Leaf::kMark) != 0;
  }
  sum.lines = line;
  return sum;
}

std::int64_t LineIndex::Start(int line, int break_width) const {
  assert(line >= 0 && line <= Size());
  return Before(line).chars + static_cast<std::int64_t>(break_width) * line;
}

LineIndex::Place LineIndex::Locate(std::int64_t position, int break_width) const {
  // An empty index has no last slot to fall back on, which the search below relies on.
  if (Size() == 0) return {};
  std::int64_t start = 0;
  int line = 0;
  const Node* node = root_;
  while (!node->leaf) {
    const Inner* inner = static_cast<const Inner*>(node);
    int c = 0;
    // Stops before the last child without testing it, as the loop over the leaf does with its last
    // line, so positions after the text end in the last line.
    for (; c < inner->count - 1; ++c) {
      const Total& t = inner->total[c];
      const std::int64_t span = t.chars + static_cast<std::int64_t>(break_width) * t.lines;
      if (position < start + span) break;
      start += span;
      line += t.lines;
    }
    node = inner->child[c];
  }
  const Leaf* leaf = static_cast<const Leaf*>(node);
  int i = 0;
  for (; i < leaf->count - 1; ++i) {
    const std::int64_t span = (leaf->length_mark[i] & kLengthMask) + break_width;
    if (position < start + span) break;
    start += span;
  }
  const std::uint32_t value = leaf->length_mark[i];
  return {line + i, start, {value & kLengthMask, (value & Leaf::kMark) != 0, leaf->tag[i]}};
}

int LineIndex::NextMarked(int line) const {
  if (line < 0) line = 0;
  if (line >= Size()) return -1;
  // Count the marked lines before `line`, then find the next one by rank.
  int rank = Before(line).marked;
  if (rank >= MarkedCount()) return -1;
  int found = 0;
  const Node* node = root_;
  while (!node->leaf) {
    const Inner* inner = static_cast<const Inner*>(node);
    int c = 0;
    // Children without marks are passed too, since any rank is at least 0; that skips long
    // unmarked stretches without visiting their leaves.
    while (c < inner->count - 1 && rank >= inner->total[c].marked) {
      rank -= inner->total[c].marked;
      found += inner->total[c++].lines;
    }
    node = inner->child[c];
  }
  const Leaf* leaf = static_cast<const Leaf*>(node);
  for (int i = 0; i < leaf->count; ++i) {
    if ((leaf->length_mark[i] & Leaf::kMark) == 0) continue;
    if (rank-- == 0) return found + i;
  }
  return -1;
}

// Owns the leaves until Finish takes them over, so a builder that is dropped early frees them
// here.
struct LineIndex::Builder::Impl {
  std::vector<Node*> level;  // the full leaves so far
  Leaf* current = nullptr;
  ~Impl() {
    for (Node* node : level) LineIndex::Destroy(node);
    if (current) LineIndex::Destroy(current);
  }
};

LineIndex::Builder::Builder() : impl_(std::make_unique<Impl>()) {}
LineIndex::Builder::~Builder() = default;

void LineIndex::Builder::Append(const Entry& entry) {
  // A reference to the pointer, so that setting it to null below makes the next call start a new
  // leaf.
  Leaf*& leaf = impl_->current;
  if (!leaf) leaf = new Leaf;
  leaf->length_mark[leaf->count] = (entry.length & kLengthMask) | (entry.marked ? Leaf::kMark : 0);
  leaf->tag[leaf->count] = entry.tag;
  // Stops at 63 lines, one short of the capacity, so that the finished tree accepts an insertion
  // anywhere.
  if (++leaf->count == kLeafCapacity - 1) {
    impl_->level.push_back(leaf);
    leaf = nullptr;
  }
}

// Takes the leaves out of the builder, which is left empty, and puts levels of inner nodes on top
// until one node remains.
LineIndex LineIndex::Builder::Finish() {
  std::vector<Node*> level = std::move(impl_->level);
  impl_->level.clear();
  if (impl_->current) level.push_back(std::exchange(impl_->current, nullptr));
  LineIndex index;
  if (level.empty()) return index;
  while (level.size() > 1) {
    std::vector<Node*> upper;
    // Groups of 31 children leave room in each inner node. 2000 lines make 31 full leaves and one
    // of 47, then inner nodes with 31 children and 1, then a root over these two.
    for (std::size_t i = 0; i < level.size(); i += kFanout - 1) {
      Inner* inner = new Inner;
      inner->leaf = false;
      for (std::size_t k = i; k < level.size() && k < i + kFanout - 1; ++k) {
        inner->child[inner->count] = level[k];
        inner->total[inner->count] = TotalOf(level[k]);
        ++inner->count;
      }
      upper.push_back(inner);
    }
    level = std::move(upper);
  }
  // Drops the empty leaf the constructor made before the built tree takes its place.
  Destroy(index.root_);
  index.root_ = level.front();
  index.root_total_ = TotalOf(index.root_);
  return index;
}

}  // namespace zx
