#include "gameplay/puzzles/counter.h"

#include <vector>

#include "gameplay/puzzles/deductions.h"

namespace halka::puzzle {
namespace {

// The sweep visits the grid points row by row. Between two points, the frontier between what is
// decided and what is not crosses up to n + 2 edges, its slots, left to right: the down edges of
// the points already visited in this row, the edge to the right of the last point visited, the
// down edges of the row above for the points still to come. A slot holds 0 (no line), kOpen or
// kClose: the line there is a path's left or right end along the frontier. Paths never cross, so
// the ends pair up like brackets and that is all the sweep needs to know of how they connect.
constexpr int kOpen = 1;
constexpr int kClose = 2;

// A state: the slots (2 bits each, 12 at most), then for each cell of the row above the point
// what its bottom side must be (2 bits: 0 anything, 1 no line, 2 a line), then whether the loop
// has closed.
using Key = std::uint64_t;
constexpr int kNeedShift = 24;
constexpr Key kClosed = Key{1} << 44;

int slot(Key k, int i) {
  return static_cast<int>(k >> (2 * i) & 3);
}
Key withSlot(Key k, int i, int v) {
  return (k & ~(Key{3} << (2 * i))) | (static_cast<Key>(v) << (2 * i));
}
int need(Key k, int column) {
  return static_cast<int>(k >> (kNeedShift + 2 * column) & 3);
}
Key withNeed(Key k, int column, int v) {
  const int at = kNeedShift + 2 * column;
  return (k & ~(Key{3} << at)) | (static_cast<Key>(v) << at);
}

// The slot of the other end of the path whose end is at `i`.
int partner(Key k, int i, int slots) {
  int depth = 0;
  if (slot(k, i) == kOpen) {
    for (int j = i; j < slots; ++j) {
      const int v = slot(k, j);
      depth += v == kOpen ? 1 : v == kClose ? -1 : 0;
      if (depth == 0) return j;
    }
  } else {
    for (int j = i; j >= 0; --j) {
      const int v = slot(k, j);
      depth += v == kClose ? 1 : v == kOpen ? -1 : 0;
      if (depth == 0) return j;
    }
  }
  return -1;
}

struct Entry {
  Key key;
  std::uint32_t count;
  EdgeSet lines;  // the lines of the first way found to this state
};

// The states after one grid point, in the order they were first reached.
class Layer {
 public:
  void clear() {
    entries_.clear();
    std::fill(table_.begin(), table_.end(), -1);
  }
  void add(Key key, std::uint32_t count, const EdgeSet& lines, std::uint32_t limit) {
    if (table_.empty() || 2 * (entries_.size() + 1) > table_.size()) grow();
    const std::size_t mask = table_.size() - 1;
    for (std::size_t h = hash(key) & mask;; h = (h + 1) & mask) {
      const int at = table_[h];
      if (at < 0) {
        table_[h] = static_cast<int>(entries_.size());
        entries_.push_back({key, std::min(count, limit), lines});
        return;
      }
      Entry& e = entries_[static_cast<std::size_t>(at)];
      if (e.key == key) {
        e.count = e.count >= limit - std::min(count, limit) ? limit : e.count + count;
        return;
      }
    }
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static std::size_t hash(Key key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20);
  }
  void grow() {
    table_.assign(std::max<std::size_t>(64, table_.size() * 2), -1);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t h = hash(entries_[i].key) & mask;
      while (table_[h] >= 0) h = (h + 1) & mask;
      table_[h] = static_cast<int>(i);
    }
  }

  std::vector<Entry> entries_;
  std::vector<int> table_;
};

}  // namespace

struct SolutionCounter::Search {
  const BoardGeometry& g;
  const Clues& clues;
  std::uint32_t limit;
  int n;
  int point = 0;          // the grid point being visited, row-major
  std::size_t index = 0;  // the next state of `current` to extend
  long work = 0;
  bool finished = false;
  SolutionCount result;
  Layer current;
  Layer next;

  Search(const BoardGeometry& grid, const Clues& c, int l)
      : g(grid),
        clues(c),
        limit(static_cast<std::uint32_t>(std::max(l, 0))),
        n(grid.cellsPerSide()) {
    if (limit == 0) {
      finished = true;
      return;
    }
    current.add(0, 1, EdgeSet{}, limit);
  }

  // Extends one state across the current point with a down edge `down` and a right edge `right`
  // (0 or 1 each), as the slots `left` and `up` allow.
  void extend(const Entry& from, int row, int column, int down, int right) {
    const int slots = n + 2;
    Key k = from.key;
    const int left = slot(k, column);
    const int up = slot(k, column + 1);
    // The bottom side of the cell above the point to the right, decided here.
    if (row >= 1 && column < n) {
      const int wanted = need(k, column);
      if (wanted != 0 && wanted - 1 != right) return;
      k = withNeed(k, column, 0);
    }
    // The cell to the lower left has its top, left and right sides now: what its bottom needs.
    if (row < n && column >= 1) {
      const int clue = clues[g.cellIndex(row, column)];
      if (clue != kNoClue) {
        const int bottom = clue - (left != 0) - (slot(k, column - 1) != 0) - down;
        if (bottom < 0 || bottom > 1) return;
        k = withNeed(k, column - 1, bottom + 1);
      }
    }
    if (left == 0 && up == 0) {
      if (down != right) return;
      if (down == 1) {
        if (k & kClosed) return;
        k = withSlot(withSlot(k, column, kOpen), column + 1, kClose);
      }
    } else if (left == 0 || up == 0) {
      if (down + right != 1) return;
      const int end = left + up;
      k = withSlot(withSlot(k, column, down ? end : 0), column + 1, right ? end : 0);
    } else {
      if (down || right) return;
      if (left == kOpen && up == kClose) {
        // The two ends of one path meet: the loop closes, and it must be the only one.
        k = withSlot(withSlot(k, column, 0), column + 1, 0);
        if ((k & ((Key{1} << (2 * slots)) - 1)) != 0) return;
        k |= kClosed;
      } else {
        if (left == kOpen) k = withSlot(k, partner(k, column + 1, slots), kOpen);
        if (left == kClose && up == kClose) k = withSlot(k, partner(k, column, slots), kClose);
        k = withSlot(withSlot(k, column, 0), column + 1, 0);
      }
    }
    EdgeSet lines = from.lines;
    // Points of the top row name their cells' row as `row`; the grid's letters are point rows.
    if (right) lines.set(g.horizontalEdge(row, column + 1));
    if (down) lines.set(g.verticalEdge(row, column + 1));
    if (column == n) {
      // The row is done: its last slot is empty, and the next row's first point has no left edge.
      k = ((k & ((Key{1} << (2 * (n + 1))) - 1)) << 2) | (k & ~((Key{1} << kNeedShift) - 1));
    }
    next.add(k, from.count, lines, limit);
  }

  bool step(long budget) {
    const int points = g.pointCount();
    while (!finished && budget > 0) {
      if (index == current.entries().size()) {
        std::swap(current, next);
        next.clear();
        index = 0;
        if (++point == points || current.entries().empty()) {
          finish();
          break;
        }
        continue;
      }
      const int row = point / (n + 1);
      const int column = point % (n + 1);
      const Entry from = current.entries()[index++];
      for (int down = 0; down <= (row < n ? 1 : 0); ++down) {
        for (int right = 0; right <= (column < n ? 1 : 0); ++right) {
          extend(from, row, column, down, right);
        }
      }
      --budget;
      ++work;
    }
    return finished;
  }

  void finish() {
    finished = true;
    for (const Entry& e : current.entries()) {
      if (!(e.key & kClosed)) continue;
      if (result.count == 0) result.first = e.lines;
      result.count += static_cast<int>(e.count);
    }
    result.count = std::min(result.count, static_cast<int>(limit));
  }
};

namespace {

// The next edge to branch on: one at the open end of a path keeps the search narrow.
EdgeIndex branchEdge(const Deductions& d) {
  const BoardGeometry& g = d.geometry();
  EdgeIndex fallback = kNoEdge;
  for (int p = 0; p < g.pointCount(); ++p) {
    int lines = 0;
    EdgeIndex open = kNoEdge;
    for (EdgeIndex e : g.pointEdges(g.point(p)).all()) {
      if (e == kNoEdge) continue;
      if (d.mark(e) == Mark::Line) ++lines;
      if (d.mark(e) == Mark::Blank) open = e;
    }
    if (open == kNoEdge) continue;
    if (lines == 1) return open;
    if (fallback == kNoEdge) fallback = open;
  }
  return fallback;
}

void search(Deductions d, int limit, SolutionCount& result) {
  if (!d.apply(Rule::Basic)) return;
  const EdgeIndex e = branchEdge(d);
  if (e == kNoEdge) {
    if (result.count++ == 0) result.first = d.lines();
    return;
  }
  for (Mark guess : {Mark::Line, Mark::Cross}) {
    Deductions next = d;
    next.setMark(e, guess);
    search(next, limit, result);
    if (result.count >= limit) return;
  }
}

}  // namespace

SolutionCount countSolutions(const BoardGeometry& g, const Clues& clues, int limit,
                             CountMethod method, const Deadline& deadline) {
  SolutionCount result;
  if (method == CountMethod::CountsAndDots) {
    if (limit > 0) search(Deductions(g, clues), limit, result);
    return result;
  }
  SolutionCounter counter(g, clues, limit);
  while (!counter.step(4096)) {
    if (deadline.passed()) {
      result.undecided = true;
      return result;
    }
  }
  return counter.result();
}

SolutionCounter::SolutionCounter(const BoardGeometry& g, const Clues& clues, int limit)
    : search_(std::make_unique<Search>(g, clues, limit)) {}
SolutionCounter::~SolutionCounter() = default;
SolutionCounter::SolutionCounter(SolutionCounter&&) noexcept = default;
SolutionCounter& SolutionCounter::operator=(SolutionCounter&&) noexcept = default;

bool SolutionCounter::step(long states) {
  return search_->step(states);
}
bool SolutionCounter::done() const {
  return search_->finished;
}
const SolutionCount& SolutionCounter::result() const {
  return search_->result;
}
long SolutionCounter::work() const {
  return search_->work;
}

}  // namespace halka::puzzle
