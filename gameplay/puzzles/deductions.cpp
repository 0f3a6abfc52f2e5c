#include "gameplay/puzzles/deductions.h"

#include <algorithm>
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
// At the same corners: the grid point's two edges that leave the cell.
constexpr std::array<std::pair<int, int>, 4> kCornerOuter{{{0, 2}, {1, 2}, {0, 3}, {1, 3}}};

constexpr std::uint8_t kAnySum = 0b111;
constexpr std::uint8_t kDotSums = 0b101;  // a dot has 0 or 2 lines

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

const char* ruleName(Rule rule) {
  switch (rule) {
    case Rule::Basic:
      return "basic";
    case Rule::Loop:
      return "loop";
    case Rule::Corners:
      return "corners";
    case Rule::Pairs:
      return "pairs";
    case Rule::Parity:
      return "parity";
    case Rule::Trial:
      return "trial";
  }
  return "?";
}

Deductions::Deductions(const BoardGeometry& g, const Clues& clues) : g_(&g), clues_(&clues) {
  for (auto& point : pairs_) point.fill(kAnySum);
  for (int node = 0; node <= g.cellCount(); ++node) parent_[node] = static_cast<std::uint8_t>(node);
}

bool Deductions::setMark(EdgeIndex e, Mark mark) {
  return set(e, mark);
}

bool Deductions::set(EdgeIndex e, Mark mark) {
  if (marks_[e] == mark) return true;
  if (marks_[e] != Mark::Blank) return false;
  marks_[e] = mark;
  changed_ = true;
  ++placed_;
  return true;
}

bool Deductions::solved() const {
  for (EdgeIndex e = 0; e < g_->edgeCount(); ++e) {
    if (marks_[e] == Mark::Blank) return false;
  }
  return true;
}

EdgeSet Deductions::lines() const {
  EdgeSet set;
  for (EdgeIndex e = 0; e < g_->edgeCount(); ++e) set[e] = marks_[e] == Mark::Line;
  return set;
}

bool Deductions::finished() const {
  if (!solved()) return false;
  const EdgeSet loop = lines();
  return isSingleLoop(*g_, loop) && agreesWithClues(*g_, *clues_, loop);
}

// Clue counts and dots.
Deductions::Pass Deductions::basicPass(bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  auto fill = [&](const std::array<EdgeIndex, 4>& edges, Mark mark) {
    for (EdgeIndex e : edges) {
      if (e != kNoEdge && marks_[e] == Mark::Blank) set(e, mark);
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
      open += marks_[e] == Mark::Blank;
    }
    if (lines > need || lines + open < need) return Pass::Contradiction;
    if (open == 0) continue;
    if (lines == need) {
      fill(sides, Mark::Cross);
    } else if (lines + open == need) {
      fill(sides, Mark::Line);
    }
    if (once && placed_ > before) return Pass::Marked;
  }
  for (int p = 0; p < g.pointCount(); ++p) {
    const std::array<EdgeIndex, 4> edges = g.pointEdges(g.point(p)).all();
    int lines = 0;
    int open = 0;
    for (EdgeIndex e : edges) {
      if (e == kNoEdge) continue;
      lines += marks_[e] == Mark::Line;
      open += marks_[e] == Mark::Blank;
    }
    if (lines > 2 || (lines == 1 && open == 0)) return Pass::Contradiction;
    if (open == 0) continue;
    if (lines == 2 || (lines == 0 && open == 1)) {
      fill(edges, Mark::Cross);
    } else if (lines == 1 && open == 1) {
      fill(edges, Mark::Line);
    }
    if (once && placed_ > before) return Pass::Marked;
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

namespace {

int findRoot(std::array<int, kMaxGridPoints>& parent, int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

}  // namespace

// No early closed loop.
Deductions::Pass Deductions::loopPass(bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  std::array<int, kMaxGridPoints> parent;
  std::array<int, kMaxGridPoints> componentEdges{};
  for (int p = 0; p < g.pointCount(); ++p) parent[p] = p;
  std::array<int, kMaxCells> cellLines{};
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
      if (cycleRoot >= 0 && findRoot(parent, cycleRoot) != x) return Pass::Contradiction;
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
    if (componentEdges[findRoot(parent, cycleRoot)] != lines) return Pass::Contradiction;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (marks_[e] == Mark::Blank) set(e, Mark::Cross);
    }
    return placed_ > before ? Pass::Marked : Pass::None;
  }
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (marks_[e] != Mark::Blank) continue;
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
    if (!finishes) {
      set(e, Mark::Cross);
      if (once) return Pass::Marked;
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

// A 1 or a 3 at a corner where the line cannot go on out of the cell: the dot there has the
// cell's two sides left, so both are lines or neither is.
Deductions::Pass Deductions::cornerPass(bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const int clue = (*clues_)[cell];
    if (clue != 1 && clue != 3) continue;
    const std::array<EdgeIndex, 4> sides = g.cellSides(cell).all();
    for (int corner = 0; corner < 4; ++corner) {
      const std::array<EdgeIndex, 4> at = g.pointEdges(g.point(cellCorner(g, cell, corner))).all();
      const auto [a, b] = kCornerOuter[corner];
      const auto blocked = [&](EdgeIndex e) { return e == kNoEdge || marks_[e] == Mark::Cross; };
      if (!blocked(at[a]) || !blocked(at[b])) continue;
      const Mark both = clue == 3 ? Mark::Line : Mark::Cross;
      const auto [first, second] = kCornerSides[corner];
      if (!set(sides[first], both) || !set(sides[second], both)) return Pass::Contradiction;
      if (once && placed_ > before) return Pass::Marked;
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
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
Deductions::Pass Deductions::parityPass(bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const int a = nodeOf(g.edgeCells(e).first);
    const int b = nodeOf(g.edgeCells(e).second);
    if (marks_[e] != Mark::Blank) {
      if (!unite(a, b, marks_[e] == Mark::Line)) return Pass::Contradiction;
      continue;
    }
    const auto [ra, ca] = root(a);
    const auto [rb, cb] = root(b);
    if (ra != rb) continue;
    set(e, ca != cb ? Mark::Line : Mark::Cross);
    if (once) return Pass::Marked;
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

// Every way the view's edges can be marked that agrees with the marks, the count of lines, the
// pair knowledge and (with `parity`) the colour relations; what all of them share becomes known.
bool Deductions::consistent(const View& view, bool parity) {
  const BoardGeometry& g = *g_;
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

Deductions::Pass Deductions::localPass(bool parity, bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  for (int p = 0; p < g.pointCount(); ++p) {
    View view{g.pointEdges(g.point(p)).all(), kDotSums};
    for (int k = 0; k < 6; ++k) {
      const auto [i, j] = kPointPairs[k];
      if (view.edges[i] == kNoEdge || view.edges[j] == kNoEdge) continue;
      view.pairEdges[view.pairCount] = {i, j};
      view.pairMasks[view.pairCount++] = &pairs_[p][k];
    }
    if (!consistent(view, parity)) return Pass::Contradiction;
    if (once && placed_ > before) return Pass::Marked;
  }
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const int clue = (*clues_)[cell];
    View view{g.cellSides(cell).all(),
              static_cast<std::uint8_t>(clue == kNoClue ? 0b11111 : 1u << clue)};
    for (int corner = 0; corner < 4; ++corner) {
      view.pairEdges[view.pairCount] = kCornerSides[corner];
      view.pairMasks[view.pairCount++] = &pairs_[cellCorner(g, cell, corner)][kCornerSlot[corner]];
    }
    if (!consistent(view, parity)) return Pass::Contradiction;
    if (once && placed_ > before) return Pass::Marked;
  }
  const Pass threes = adjacentThrees(once);
  if (threes != Pass::None) return threes;
  return placed_ > before ? Pass::Marked : Pass::None;
}

// The domino's border is the whole loop only if no mark and no clue says otherwise.
bool Deductions::dominoCouldBeTheLoop(const EdgeSet& domino) const {
  const BoardGeometry& g = *g_;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (marks_[e] == (domino[e] ? Mark::Cross : Mark::Line)) return false;
  }
  return agreesWithClues(g, *clues_, domino);
}

// Two 3s side by side: were the edge between them empty, each 3 would need its three other sides,
// and those six edges close a loop around the pair. Unless that loop is the whole solution, the
// middle edge is a line, so are the two outer sides parallel to it, and the middle edge's
// continuations beyond its two ends are crossed.
Deductions::Pass Deductions::adjacentThrees(bool once) {
  const BoardGeometry& g = *g_;
  const int n = g.cellsPerSide();
  const int before = placed_;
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
      const PointEdges first = g.pointEdges(g.point(ends.first));
      const PointEdges second = g.pointEdges(g.point(ends.second));
      const EdgeIndex beyond[2] = {across ? first.above : first.left,
                                   across ? second.below : second.right};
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
      if (!set(middle, Mark::Line)) return Pass::Contradiction;
      for (int i = 0; i < 2; ++i) {
        if (!set(outer[i], Mark::Line)) return Pass::Contradiction;
        if (beyond[i] != kNoEdge && !set(beyond[i], Mark::Cross)) return Pass::Contradiction;
      }
      if (once && placed_ > before) return Pass::Marked;
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

Deductions::Pass Deductions::levelPass(Rule level, bool once) {
  switch (level) {
    case Rule::Basic:
      return basicPass(once);
    case Rule::Loop:
      return loopPass(once);
    case Rule::Corners:
      return cornerPass(once);
    case Rule::Pairs:
      return localPass(false, once);
    case Rule::Parity: {
      const Pass colours = parityPass(once);
      return colours != Pass::None ? colours : localPass(true, once);
    }
    case Rule::Trial:
      break;
  }
  return Pass::None;
}

bool Deductions::apply(Rule level) {
  const Rule top = std::min(level, Rule::Parity);
  for (;;) {
    bool progress = false;
    for (Rule rule : kRulesInOrder) {
      if (rule > top) break;
      // The colours' pass looks at pairs too.
      if (rule == Rule::Pairs && top == Rule::Parity) continue;
      changed_ = false;
      if (levelPass(rule, false) == Pass::Contradiction) return false;
      if (changed_) {
        progress = true;
        break;
      }
    }
    if (!progress) break;
  }
  return !solved() || finished();
}

Deductions::Step Deductions::step(Rule ceiling, Rule& used) {
  const Rule top = std::min(ceiling, Rule::Parity);
  for (Rule rule : kRulesInOrder) {
    if (rule > top) break;
    // Pairs and colours may learn something that marks nothing yet: go on while they do.
    for (;;) {
      changed_ = false;
      const Pass pass = levelPass(rule, true);
      if (pass == Pass::Contradiction) return Step::Contradiction;
      if (pass == Pass::Marked) {
        used = rule;
        return solved() && !finished() ? Step::Contradiction : Step::Progress;
      }
      if (!changed_) break;
    }
  }
  return Step::Stuck;
}

}  // namespace halka::puzzle
