#include "tools/puzzle/solver.h"

#include <bit>
#include <utility>

namespace halka::puzzle {
namespace {

// The pairs of a grid point's edge slots (PointEdges::all(): left, right, above, below).
constexpr std::array<std::pair<int, int>, 6> kPointPairs{
    {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
// At a cell's corners (top left, top right, bottom left, bottom right): the cell's two sides
// there (CellSides::all(): top, bottom, left, right) and the pair slot they take at that corner's
// grid point.
constexpr std::array<std::pair<int, int>, 4> kCornerSides{{{0, 2}, {0, 3}, {1, 2}, {1, 3}}};
constexpr std::array<int, 4> kCornerSlot{4, 2, 3, 1};

constexpr std::uint8_t kAnySum = 0b111;
constexpr std::uint8_t kDotSums = 0b101;  // a dot has 0 or 2 lines

Mark other(Mark mark) {
  return mark == Mark::Line ? Mark::Cross : Mark::Line;
}

}  // namespace

// Up to four edges that a dot or a cell constrains together: how many of them may be lines, and
// the pairs among them whose possible sums are recorded.
struct Deductions::View {
  std::array<EdgeIndex, 4> edges;
  std::uint8_t sums;
  int pairCount = 0;
  std::array<std::pair<int, int>, 6> pairEdges{};
  std::array<std::uint8_t*, 6> pairMasks{};
};

const char* gradeName(Grade grade) {
  switch (grade) {
    case Grade::Basic:
      return "basic";
    case Grade::Loop:
      return "loop";
    case Grade::Pairs:
      return "pairs";
    case Grade::Parity:
      return "parity";
    case Grade::Trial:
      return "trial";
    case Grade::Search:
      return "search";
  }
  return "?";
}

Deductions::Deductions(const Grid& grid, const Clues& clues) : grid_(&grid), clues_(&clues) {
  for (auto& point : pairs_) point.fill(kAnySum);
  for (int node = 0; node <= grid.cellCount(); ++node)
    parent_[node] = static_cast<std::uint8_t>(node);
}

bool Deductions::setMark(EdgeIndex e, Mark mark) {
  return set(e, mark);
}

bool Deductions::set(EdgeIndex e, Mark mark) {
  if (marks_[e] == mark) return true;
  if (marks_[e] != Mark::Unknown) return false;
  marks_[e] = mark;
  changed_ = true;
  return true;
}

bool Deductions::solved() const {
  for (EdgeIndex e = 0; e < grid_->edgeCount(); ++e) {
    if (marks_[e] == Mark::Unknown) return false;
  }
  return true;
}

EdgeSet Deductions::lines() const {
  EdgeSet set;
  for (EdgeIndex e = 0; e < grid_->edgeCount(); ++e) set[e] = marks_[e] == Mark::Line;
  return set;
}

bool Deductions::finished() const {
  const EdgeSet loop = lines();
  return isSingleLoop(*grid_, loop) && agreesWithClues(*grid_, *clues_, loop);
}

// Clue counts and dots.
bool Deductions::basicPass() {
  const Grid& g = *grid_;
  auto fill = [&](const std::array<EdgeIndex, 4>& edges, Mark mark) {
    for (EdgeIndex e : edges) {
      if (e != kNoEdge && marks_[e] == Mark::Unknown) set(e, mark);
    }
  };
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const int need = (*clues_)[cell];
    if (need == kNoClue) continue;
    const std::array<EdgeIndex, 4> sides = g.cellSides(cell).all();
    int lines = 0;
    int open = 0;
    for (EdgeIndex e : sides) {
      lines += marks_[e] == Mark::Line;
      open += marks_[e] == Mark::Unknown;
    }
    if (lines > need || lines + open < need) return false;
    if (open == 0) continue;
    if (lines == need) {
      fill(sides, Mark::Cross);
    } else if (lines + open == need) {
      fill(sides, Mark::Line);
    }
  }
  for (int p = 0; p < g.pointCount(); ++p) {
    const std::array<EdgeIndex, 4> edges = g.pointEdges(p).all();
    int lines = 0;
    int open = 0;
    for (EdgeIndex e : edges) {
      if (e == kNoEdge) continue;
      lines += marks_[e] == Mark::Line;
      open += marks_[e] == Mark::Unknown;
    }
    if (lines > 2 || (lines == 1 && open == 0)) return false;
    if (open == 0) continue;
    if (lines == 2 || (lines == 0 && open == 1)) {
      fill(edges, Mark::Cross);
    } else if (lines == 1 && open == 1) {
      fill(edges, Mark::Line);
    }
  }
  return true;
}

namespace {

int findRoot(std::array<int, kGridMaxPoints>& parent, int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

}  // namespace

// No early closed loop.
bool Deductions::loopPass() {
  const Grid& g = *grid_;
  std::array<int, kGridMaxPoints> parent;
  std::array<int, kGridMaxPoints> componentEdges{};
  for (int p = 0; p < g.pointCount(); ++p) parent[p] = p;
  std::array<int, kGridMaxCells> cellLines{};
  int lines = 0;
  int cycleRoot = -1;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (marks_[e] != Mark::Line) continue;
    ++lines;
    const EdgeCells cells = g.edgeCells(e);
    if (cells.first >= 0) ++cellLines[cells.first];
    if (cells.second >= 0) ++cellLines[cells.second];
    const int x = findRoot(parent, g.edgeEnds(e).first);
    const int y = findRoot(parent, g.edgeEnds(e).second);
    if (x == y) {
      // Two closed loops can never become one.
      if (cycleRoot >= 0 && findRoot(parent, cycleRoot) != x) return false;
      cycleRoot = x;
      ++componentEdges[x];
    } else {
      parent[x] = y;
      componentEdges[y] += componentEdges[x] + 1;
    }
  }
  if (cycleRoot >= 0) {
    // A closed loop is the whole solution: any line outside it is a contradiction, every open edge
    // is crossed, and the clue pass then checks the clues.
    if (componentEdges[findRoot(parent, cycleRoot)] != lines) return false;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (marks_[e] == Mark::Unknown) set(e, Mark::Cross);
    }
    return true;
  }
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (marks_[e] != Mark::Unknown) continue;
    const int x = findRoot(parent, g.edgeEnds(e).first);
    if (componentEdges[x] == 0 || x != findRoot(parent, g.edgeEnds(e).second)) continue;
    // This edge would close the path it joins. That is allowed only when the path holds every line
    // and the closed loop meets every clue.
    bool finishes = componentEdges[x] == lines;
    const EdgeCells cells = g.edgeCells(e);
    for (int cell = 0; finishes && cell < g.cellCount(); ++cell) {
      if ((*clues_)[cell] == kNoClue) continue;
      const int with = cellLines[cell] + (cells.first == cell || cells.second == cell);
      finishes = with == (*clues_)[cell];
    }
    if (!finishes) set(e, Mark::Cross);
  }
  return true;
}

std::pair<int, int> Deductions::root(int node) {
  int top = node;
  int colour = 0;
  while (parent_[top] != top) {
    colour ^= colour_[top];
    top = parent_[top];
  }
  // Point every node on the way straight at the root.
  int relative = colour;
  while (parent_[node] != top && node != top) {
    const int next = parent_[node];
    const int step = colour_[node];
    parent_[node] = static_cast<std::uint8_t>(top);
    colour_[node] = static_cast<std::uint8_t>(relative);
    relative ^= step;
    node = next;
  }
  return {top, colour};
}

bool Deductions::unite(int a, int b, int difference) {
  const auto [ra, ca] = root(a);
  const auto [rb, cb] = root(b);
  if (ra == rb) return (ca ^ cb) == difference;
  parent_[ra] = static_cast<std::uint8_t>(rb);
  colour_[ra] = static_cast<std::uint8_t>(ca ^ cb ^ difference);
  changed_ = true;
  return true;
}

// Colours of cells and the marks of the edges between them, each made to agree with the other.
bool Deductions::parityPass() {
  const Grid& g = *grid_;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const int a = nodeOf(g.edgeCells(e).first);
    const int b = nodeOf(g.edgeCells(e).second);
    if (marks_[e] != Mark::Unknown) {
      if (!unite(a, b, marks_[e] == Mark::Line)) return false;
      continue;
    }
    const auto [ra, ca] = root(a);
    const auto [rb, cb] = root(b);
    if (ra == rb) set(e, ca != cb ? Mark::Line : Mark::Cross);
  }
  return true;
}

// Every way the view's edges can be marked that agrees with the marks, the count of lines, the
// pair knowledge and (with `parity`) the colour relations; what all of them share becomes known.
bool Deductions::consistent(const View& view, bool parity) {
  const Grid& g = *grid_;
  unsigned present = 0, lines = 0, crosses = 0;
  for (int i = 0; i < 4; ++i) {
    const EdgeIndex e = view.edges[i];
    if (e == kNoEdge) continue;
    present |= 1u << i;
    if (marks_[e] == Mark::Line) lines |= 1u << i;
    if (marks_[e] == Mark::Cross) crosses |= 1u << i;
  }
  const unsigned open = present & ~lines & ~crosses;
  if (open == 0) return true;

  // Colour relations between open edges: the difference of two edges is known when their cells
  // fall into the same two colour classes.
  struct Relation {
    int i, j;
    int difference;      // -1: unknown
    int sharedWith;      // a cell (or the surround) on a side of both edges; -1: none
    int otherI, otherJ;  // then the cell on each edge's other side: what learning relates
  };
  std::array<Relation, 6> relations{};
  int relationCount = 0;
  if (parity) {
    std::array<std::array<int, 2>, 4> nodes{};
    std::array<std::array<std::pair<int, int>, 2>, 4> roots{};
    for (int i = 0; i < 4; ++i) {
      if (!(open >> i & 1)) continue;
      const EdgeCells cells = g.edgeCells(view.edges[i]);
      nodes[i] = {nodeOf(cells.first), nodeOf(cells.second)};
      roots[i] = {root(nodes[i][0]), root(nodes[i][1])};
    }
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j) {
        if (!(open >> i & 1) || !(open >> j & 1)) continue;
        Relation r{i, j, -1, -1, -1, -1};
        const auto& [a, b] = roots[i];
        const auto& [c, d] = roots[j];
        if ((a.first == c.first && b.first == d.first) ||
            (a.first == d.first && b.first == c.first)) {
          r.difference = a.second ^ b.second ^ c.second ^ d.second;
        }
        for (int x = 0; x < 2 && r.sharedWith < 0; ++x) {
          for (int y = 0; y < 2 && r.sharedWith < 0; ++y) {
            if (nodes[i][x] != nodes[j][y]) continue;
            r.sharedWith = nodes[i][x];
            r.otherI = nodes[i][1 - x];
            r.otherJ = nodes[j][1 - y];
          }
        }
        relations[relationCount++] = r;
      }
    }
  }

  unsigned canBeLine = 0, alwaysLine = present;
  std::array<std::uint8_t, 6> pairSums{};
  std::array<std::uint8_t, 6> differences{};
  bool any = false;
  for (unsigned a = 0; a < 16; ++a) {
    if ((a & ~present) || (a & lines) != lines || (a & crosses)) continue;
    if (!(view.sums >> std::popcount(a) & 1)) continue;
    bool fits = true;
    for (int k = 0; k < view.pairCount && fits; ++k) {
      const auto [i, j] = view.pairEdges[k];
      fits = *view.pairMasks[k] >> ((a >> i & 1) + (a >> j & 1)) & 1;
    }
    for (int k = 0; k < relationCount && fits; ++k) {
      const Relation& r = relations[k];
      fits = r.difference < 0 || static_cast<int>((a >> r.i ^ a >> r.j) & 1) == r.difference;
    }
    if (!fits) continue;
    any = true;
    canBeLine |= a;
    alwaysLine &= a;
    for (int k = 0; k < view.pairCount; ++k) {
      const auto [i, j] = view.pairEdges[k];
      pairSums[k] |= static_cast<std::uint8_t>(1u << ((a >> i & 1) + (a >> j & 1)));
    }
    for (int k = 0; k < relationCount; ++k) {
      differences[k] |=
          static_cast<std::uint8_t>(1u << ((a >> relations[k].i ^ a >> relations[k].j) & 1));
    }
  }
  if (!any) return false;

  for (int i = 0; i < 4; ++i) {
    if (!(open >> i & 1)) continue;
    if (alwaysLine >> i & 1) set(view.edges[i], Mark::Line);
    if (!(canBeLine >> i & 1)) set(view.edges[i], Mark::Cross);
  }
  for (int k = 0; k < view.pairCount; ++k) {
    const std::uint8_t narrowed = *view.pairMasks[k] & pairSums[k];
    if (narrowed != *view.pairMasks[k]) {
      *view.pairMasks[k] = narrowed;
      changed_ = true;
    }
  }
  for (int k = 0; k < relationCount; ++k) {
    const Relation& r = relations[k];
    if (r.difference >= 0 || r.sharedWith < 0 || std::popcount(differences[k]) != 1) continue;
    if (!unite(r.otherI, r.otherJ, differences[k] == 2)) return false;
  }
  return true;
}

bool Deductions::localPass(bool parity) {
  const Grid& g = *grid_;
  for (int p = 0; p < g.pointCount(); ++p) {
    View view{g.pointEdges(p).all(), kDotSums};
    for (int k = 0; k < 6; ++k) {
      const auto [i, j] = kPointPairs[k];
      if (view.edges[i] == kNoEdge || view.edges[j] == kNoEdge) continue;
      view.pairEdges[view.pairCount] = {i, j};
      view.pairMasks[view.pairCount++] = &pairs_[p][k];
    }
    if (!consistent(view, parity)) return false;
  }
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const int clue = (*clues_)[cell];
    View view{g.cellSides(cell).all(),
              static_cast<std::uint8_t>(clue == kNoClue ? 0b11111 : 1u << clue)};
    for (int corner = 0; corner < 4; ++corner) {
      view.pairEdges[view.pairCount] = kCornerSides[corner];
      view.pairMasks[view.pairCount++] = &pairs_[g.cellCorner(cell, corner)][kCornerSlot[corner]];
    }
    if (!consistent(view, parity)) return false;
  }
  return adjacentThrees();
}

// The domino's border is the whole loop only if no mark and no clue says otherwise.
bool Deductions::dominoCouldBeTheLoop(const EdgeSet& domino) const {
  const Grid& g = *grid_;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (marks_[e] == (domino[e] ? Mark::Cross : Mark::Line)) return false;
  }
  return agreesWithClues(g, *clues_, domino);
}

// Two 3s side by side: were the edge between them empty, each 3 would need its three other sides,
// and those six edges close a loop around the pair. Unless that loop is the whole solution, the
// middle edge is a line, so are the two outer sides parallel to it, and the middle edge's
// continuations beyond its two ends are crossed.
bool Deductions::adjacentThrees() {
  const Grid& g = *grid_;
  const int n = g.cellsPerSide();
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if ((*clues_)[cell] != 3) continue;
    const CellSides a = g.cellSides(cell);
    for (bool across : {true, false}) {
      if (across ? g.cellDigit(cell) == n : g.cellLetter(cell) == n - 1) continue;
      const int next = cell + (across ? 1 : n);
      if ((*clues_)[next] != 3) continue;
      const CellSides b = g.cellSides(next);
      const EdgeIndex middle = across ? a.right : a.bottom;
      const EdgeIndex outer[2] = {across ? a.left : a.top, across ? b.right : b.bottom};
      const EdgeEnds ends = g.edgeEnds(middle);
      const EdgeIndex beyond[2] = {
          across ? g.pointEdges(ends.first).above : g.pointEdges(ends.first).left,
          across ? g.pointEdges(ends.second).below : g.pointEdges(ends.second).right};
      bool pending = marks_[middle] != Mark::Line;
      for (int i = 0; i < 2; ++i) {
        pending = pending || marks_[outer[i]] != Mark::Line ||
                  (beyond[i] != kNoEdge && marks_[beyond[i]] != Mark::Cross);
      }
      if (!pending) continue;
      EdgeSet domino;
      for (EdgeIndex e : a.all()) domino.flip(e);
      for (EdgeIndex e : b.all()) domino.flip(e);
      if (dominoCouldBeTheLoop(domino)) continue;
      if (!set(middle, Mark::Line)) return false;
      for (int i = 0; i < 2; ++i) {
        if (!set(outer[i], Mark::Line)) return false;
        if (beyond[i] != kNoEdge && !set(beyond[i], Mark::Cross)) return false;
      }
    }
  }
  return true;
}

bool Deductions::apply(Grade level) {
  for (;;) {
    changed_ = false;
    if (!basicPass()) return false;
    if (changed_) continue;
    if (level >= Grade::Loop && !loopPass()) return false;
    if (changed_) continue;
    if (level >= Grade::Parity && !parityPass()) return false;
    if (changed_) continue;
    if (level >= Grade::Pairs && !localPass(level >= Grade::Parity)) return false;
    if (!changed_) break;
  }
  return !solved() || finished();
}

namespace {

// One-step trials until solved or stuck (or the deadline passes: `undecided`). False on a
// contradiction.
bool trialSolve(Deductions& d, int& deductions, const Deadline& deadline, bool& undecided) {
  const int edges = d.grid().edgeCount();
  bool progress = true;
  while (progress && !d.solved()) {
    progress = false;
    for (EdgeIndex e = 0; e < edges; ++e) {
      if (d.mark(e) != Mark::Unknown) continue;
      if (deadline.passed()) {
        undecided = true;
        return true;
      }
      for (Mark guess : {Mark::Line, Mark::Cross}) {
        Deductions trial = d;
        trial.setMark(e, guess);
        if (trial.apply(Grade::Parity)) continue;
        d.setMark(e, other(guess));
        ++deductions;
        progress = true;
        if (!d.apply(Grade::Parity)) return false;
        break;
      }
    }
  }
  return true;
}

// The next edge to branch on: one at the open end of a path keeps the search narrow.
EdgeIndex branchEdge(const Deductions& d) {
  const Grid& g = d.grid();
  EdgeIndex fallback = kNoEdge;
  for (int p = 0; p < g.pointCount(); ++p) {
    int lines = 0;
    EdgeIndex open = kNoEdge;
    for (EdgeIndex e : g.pointEdges(p).all()) {
      if (e == kNoEdge) continue;
      if (d.mark(e) == Mark::Line) ++lines;
      if (d.mark(e) == Mark::Unknown) open = e;
    }
    if (open == kNoEdge) continue;
    if (lines == 1) return open;
    if (fallback == kNoEdge) fallback = open;
  }
  return fallback;
}

void search(Deductions d, Grade rules, int limit, SolutionCount& result) {
  if (!d.apply(rules)) return;
  const EdgeIndex e = branchEdge(d);
  if (e == kNoEdge) {
    if (result.count++ == 0) result.first = d.lines();
    return;
  }
  for (Mark guess : {Mark::Line, Mark::Cross}) {
    Deductions next = d;
    next.setMark(e, guess);
    search(next, rules, limit, result);
    if (result.count >= limit) return;
  }
}

}  // namespace

SolutionCount countSolutions(const Grid& g, const Clues& clues, int limit, SearchRules rules,
                             const Deadline& deadline) {
  if (rules == SearchRules::Full) {
    SolutionCounter counter(g, clues, limit);
    while (!counter.step(4096)) {
      if (deadline.passed()) {
        SolutionCount undecided;
        undecided.undecided = true;
        return undecided;
      }
    }
    return counter.result();
  }
  SolutionCount result;
  if (limit > 0) search(Deductions(g, clues), Grade::Basic, limit, result);
  return result;
}

Grading gradePuzzle(const Grid& g, const Clues& clues, Grade ceiling, const Deadline& deadline) {
  Grading result;
  Deductions d(g, clues);
  auto solvedAs = [&](Grade grade) {
    result.grade = grade;
    result.solution = d.lines();
    return result;
  };
  for (Grade level : kDeductionGrades) {
    if (ceiling < level || !d.apply(level)) return result;
    if (d.solved()) return solvedAs(level);
    if (deadline.passed()) {
      result.undecided = true;
      return result;
    }
  }
  if (ceiling < Grade::Trial ||
      !trialSolve(d, result.trialDeductions, deadline, result.undecided) || result.undecided) {
    return result;
  }
  if (d.solved()) return solvedAs(Grade::Trial);
  if (ceiling < Grade::Search) return result;
  const SolutionCount count = countSolutions(g, clues, 2, SearchRules::Full, deadline);
  result.undecided = count.undecided;
  if (count.count != 1) return result;
  result.grade = Grade::Search;
  result.solution = count.first;
  return result;
}

}  // namespace halka::puzzle
