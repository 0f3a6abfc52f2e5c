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

struct PatternEntry {
  Pattern pattern;
  const char* name;
  Rule rule;
};

// In the order of Pattern, which a static assertion below holds to.
constexpr PatternEntry kPatternTable[] = {
    {Pattern::ClueZero, "clue-zero", Rule::Basic},
    {Pattern::ClueFull, "clue-full", Rule::Basic},
    {Pattern::ClueNeedsAll, "clue-needs-all", Rule::Basic},
    {Pattern::ThreeNextToZero, "three-next-to-zero", Rule::Basic},
    {Pattern::DotTwoLines, "dot-two-lines", Rule::Basic},
    {Pattern::DotDeadEnd, "dot-dead-end", Rule::Basic},
    {Pattern::DotGoOn, "dot-go-on", Rule::Basic},
    {Pattern::EarlyLoop, "early-loop", Rule::Loop},
    {Pattern::CornerThree, "corner-three", Rule::Corners},
    {Pattern::CornerOne, "corner-one", Rule::Corners},
    {Pattern::ThreeDiagonalToZero, "three-diagonal-to-zero", Rule::Corners},
    {Pattern::BlockedThree, "blocked-three", Rule::Corners},
    {Pattern::BlockedOne, "blocked-one", Rule::Corners},
    {Pattern::TwoThrees, "two-threes", Rule::Pairs},
    {Pattern::DiagonalThrees, "diagonal-threes", Rule::Pairs},
    {Pattern::LineIntoThree, "line-into-three", Rule::Pairs},
    {Pattern::TwoInCorner, "two-in-corner", Rule::Pairs},
    {Pattern::PairsAtDot, "pairs-at-dot", Rule::Pairs},
    {Pattern::PairsAtCell, "pairs-at-cell", Rule::Pairs},
    {Pattern::ParityLine, "parity-line", Rule::Parity},
    {Pattern::ParityCross, "parity-cross", Rule::Parity},
    {Pattern::ParityTied, "parity-tied", Rule::Parity},
    {Pattern::TrialLine, "trial-line", Rule::Trial},
    {Pattern::TrialCross, "trial-cross", Rule::Trial},
};
static_assert(std::size(kPatternTable) == kPatterns);
constexpr bool patternTableInOrder() {
  for (int i = 0; i < kPatterns; ++i) {
    if (static_cast<int>(kPatternTable[i].pattern) != i) return false;
  }
  return true;
}
static_assert(patternTableInOrder());

// The cell across a cell's corner (0 top left … 3 bottom right), or -1 off the board.
int diagonalCell(const BoardGeometry& g, int cell, int corner) {
  const int letter = g.cellLetter(cell) + (corner >> 1 ? 1 : -1);
  const int digit = g.cellDigit(cell) + (corner & 1 ? 1 : -1);
  const int n = g.cellsPerSide();
  if (letter < 0 || letter >= n || digit < 1 || digit > n) return -1;
  return g.cellIndex(letter, digit);
}

}  // namespace

// Up to four edges that a dot or a cell constrains together: how many of them may be lines, and
// the pairs among them whose possible sums are recorded.
// Only the first pairCount entries of the arrays are set.
struct Deductions::View {
  std::array<EdgeIndex, 4> edges;
  std::uint8_t sums;
  // Where it is: a grid point, or a cell.
  int point = -1;
  int cell = -1;
  int pairCount = 0;
  std::array<std::pair<int, int>, 6> pairEdges;
  std::array<std::uint8_t*, 6> pairMasks;
  // Each pair's grid point and slot there (kPointPairs), set only for a trace.
  std::array<std::pair<int, int>, 6> pairIds;
};

// What a view allows, asked of every way its up to four edges can be marked: their marks (bit i:
// edge i), its count of lines, the possible sums of pairs among them and the known differences
// (-1: unknown) of pairs of its open edges.
// Only the first pairCount and relationCount entries of the arrays are set (left uninitialised
// otherwise: this is made for every view of every pass).
struct Deductions::Ask {
  unsigned present = 0, lines = 0, crosses = 0;
  std::uint8_t sums = 0;
  int pairCount = 0;
  const std::pair<int, int>* pairEdges = nullptr;  // the view's
  std::array<std::uint8_t, 6> pairMasks;
  int relationCount = 0;
  std::array<std::pair<int, int>, 6> relationEdges;
  std::array<int, 6> differences;
  // With a trace, for a known difference: the nodes (cells or the surround) of the two edges, the
  // first of each edge in one colour class and the second in another.
  std::array<std::array<int, 4>, 6> relationNodes;
};

// What the ways that fit have in common.
struct Deductions::Answer {
  bool any = false;
  unsigned canBeLine = 0, alwaysLine = 0;
  std::array<std::uint8_t, 6> pairSums{};     // bit k: some way gives the pair k lines
  std::array<std::uint8_t, 6> differences{};  // bit d: some way gives the pair difference d
};

// Inlined: it is the inner loop of every pass over dots and cells.
[[gnu::always_inline]] inline Deductions::Answer Deductions::enumerate(const Ask& ask) {
  Answer out;
  out.alwaysLine = ask.present;
  for (unsigned a = 0; a < 16; ++a) {
    if ((a & ~ask.present) || (a & ask.lines) != ask.lines || (a & ask.crosses)) continue;
    if (!(ask.sums >> std::popcount(a) & 1)) continue;
    bool fits = true;
    for (int k = 0; k < ask.pairCount && fits; ++k) {
      const auto [i, j] = ask.pairEdges[k];
      fits = ask.pairMasks[k] >> ((a >> i & 1) + (a >> j & 1)) & 1;
    }
    for (int k = 0; k < ask.relationCount && fits; ++k) {
      const auto [i, j] = ask.relationEdges[k];
      fits =
          ask.differences[k] < 0 || static_cast<int>((a >> i ^ a >> j) & 1) == ask.differences[k];
    }
    if (!fits) continue;
    out.any = true;
    out.canBeLine |= a;
    out.alwaysLine &= a;
    for (int k = 0; k < ask.pairCount; ++k) {
      const auto [i, j] = ask.pairEdges[k];
      out.pairSums[k] |= static_cast<std::uint8_t>(1u << ((a >> i & 1) + (a >> j & 1)));
    }
    for (int k = 0; k < ask.relationCount; ++k) {
      const auto [i, j] = ask.relationEdges[k];
      out.differences[k] |= static_cast<std::uint8_t>(1u << ((a >> i ^ a >> j) & 1));
    }
  }
  return out;
}

const char* patternName(Pattern pattern) {
  return kPatternTable[static_cast<int>(pattern)].name;
}

Rule ruleOf(Pattern pattern) {
  return kPatternTable[static_cast<int>(pattern)].rule;
}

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
    if (lines > need || lines + open < need) return broken(cell, -1, kNoEdge);
    if (open == 0) continue;
    std::array<Mark, 4> was{};
    if (trace_) {
      for (int i = 0; i < 4; ++i) was[i] = marks_[sides[i]];
    }
    if (lines == need) {
      fill(sides, Mark::Cross);
    } else if (lines + open == need) {
      fill(sides, Mark::Line);
    }
    if (once && placed_ > before) {
      if (trace_) explainCell(cell, was);
      return Pass::Marked;
    }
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
    if (lines > 2 || (lines == 1 && open == 0)) return broken(-1, p, kNoEdge);
    if (open == 0) continue;
    std::array<Mark, 4> was{};
    if (trace_) {
      for (int i = 0; i < 4; ++i) was[i] = edges[i] == kNoEdge ? Mark::Blank : marks_[edges[i]];
    }
    if (lines == 2 || (lines == 0 && open == 1)) {
      fill(edges, Mark::Cross);
    } else if (lines == 1 && open == 1) {
      fill(edges, Mark::Line);
    }
    if (once && placed_ > before) {
      if (trace_) explainDot(p, edges, was);
      return Pass::Marked;
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

Deductions::Pass Deductions::broken(int cell, int point, EdgeIndex edge) {
  broke_ = {};
  if (cell >= 0) broke_.cells.set(cell);
  if (point >= 0) broke_.dots.set(point);
  if (edge != kNoEdge) broke_.edges.set(edge);
  return Pass::Contradiction;
}

void Deductions::explainCell(int cell, const std::array<Mark, 4>& before) {
  const BoardGeometry& g = *g_;
  const int clue = (*clues_)[cell];
  const std::array<EdgeIndex, 4> sides = g.cellSides(cell).all();
  Places from;
  from.cells.set(cell);
  int lines = 0;
  for (Mark m : before) lines += m == Mark::Line;
  Pattern pattern = Pattern::ClueNeedsAll;
  if (clue == 0) {
    pattern = Pattern::ClueZero;
  } else if (lines == clue) {
    pattern = Pattern::ClueFull;
    for (int i = 0; i < 4; ++i) {
      if (before[i] == Mark::Line) from.edges.set(sides[i]);
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      if (before[i] == Mark::Blank) continue;
      from.edges.set(sides[i]);
      if (clue != 3 || before[i] != Mark::Cross) continue;
      // A 3's one crossed side: shared with a 0?
      const EdgeCells cells = g.edgeCells(sides[i]);
      const int other = cells.first == cell ? cells.second : cells.first;
      if (other >= 0 && (*clues_)[other] == 0) {
        pattern = Pattern::ThreeNextToZero;
        from.cells.set(other);
      }
    }
  }
  trace_->pattern = pattern;
  trace_->from = from;
}

void Deductions::explainDot(int point, const std::array<EdgeIndex, 4>& edges,
                            const std::array<Mark, 4>& before) {
  Places from;
  from.dots.set(point);
  int lines = 0;
  for (Mark m : before) lines += m == Mark::Line;
  for (int i = 0; i < 4; ++i) {
    // Two lines are the reason on their own; otherwise every mark at the dot is.
    if (before[i] == Mark::Line || (lines < 2 && before[i] == Mark::Cross)) {
      from.edges.set(edges[i]);
    }
  }
  trace_->pattern = lines == 2   ? Pattern::DotTwoLines
                    : lines == 0 ? Pattern::DotDeadEnd
                                 : Pattern::DotGoOn;
  trace_->from = from;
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
      if (cycleRoot >= 0 && findRoot(parent, cycleRoot) != x) return broken(-1, -1, e);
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
    const int cycle = findRoot(parent, cycleRoot);
    if (componentEdges[cycle] != lines) {
      // The closed loop leaves lines out: it is where the board broke.
      broken(-1, -1, kNoEdge);
      for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
        if (marks_[e] == Mark::Line && findRoot(parent, g.edgeEnds(e).first) == cycle) {
          broke_.edges.set(e);
        }
      }
      return Pass::Contradiction;
    }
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
      if (once) {
        if (trace_) explainLoop(e, parent);
        return Pass::Marked;
      }
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

// The path the edge would close, and when that path holds every line, the clues the closed loop
// would leave unmet.
void Deductions::explainLoop(EdgeIndex closing, std::array<int, kMaxGridPoints> parent) {
  const BoardGeometry& g = *g_;
  const int path = findRoot(parent, g.edgeEnds(closing).first);
  Places from;
  bool everyLine = true;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (marks_[e] != Mark::Line) continue;
    if (findRoot(parent, g.edgeEnds(e).first) == path) {
      from.edges.set(e);
    } else {
      everyLine = false;
    }
  }
  if (everyLine) {
    EdgeSet loop = from.edges;
    loop.set(closing);
    const Clues met = cluesOf(g, loop);
    for (int cell = 0; cell < g.cellCount(); ++cell) {
      if ((*clues_)[cell] != kNoClue && (*clues_)[cell] != met[cell]) from.cells.set(cell);
    }
  }
  trace_->pattern = Pattern::EarlyLoop;
  trace_->from = from;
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
      if (!set(sides[first], both) || !set(sides[second], both)) {
        return broken(cell, cellCorner(g, cell, corner), kNoEdge);
      }
      if (once && placed_ > before) {
        if (trace_) explainCorner(cell, corner);
        return Pass::Marked;
      }
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

void Deductions::explainCorner(int cell, int corner) {
  const BoardGeometry& g = *g_;
  const bool three = (*clues_)[cell] == 3;
  const int point = cellCorner(g, cell, corner);
  const std::array<EdgeIndex, 4> at = g.pointEdges(g.point(point)).all();
  const auto [a, b] = kCornerOuter[corner];
  Places from;
  from.cells.set(cell);
  from.dots.set(point);
  Pattern pattern = three ? Pattern::BlockedThree : Pattern::BlockedOne;
  if (at[a] == kNoEdge && at[b] == kNoEdge) {
    pattern = three ? Pattern::CornerThree : Pattern::CornerOne;
  } else {
    for (EdgeIndex e : {at[a], at[b]}) {
      if (e != kNoEdge) from.edges.set(e);
    }
    // Both ways out are sides of the cell across the corner: crossed by a 0 there?
    const int across = diagonalCell(g, cell, corner);
    if (three && across >= 0 && (*clues_)[across] == 0) {
      pattern = Pattern::ThreeDiagonalToZero;
      from.cells.set(across);
    }
  }
  trace_->pattern = pattern;
  trace_->from = from;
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

bool Deductions::unite(int a, int b, int difference, const Places* why) {
  const auto [ra, ca] = root(a);
  const auto [rb, cb] = root(b);
  if (ra == rb) return (ca ^ cb) == difference;
  parent_[ra] = static_cast<std::uint8_t>(rb);
  colour_[ra] = static_cast<std::uint8_t>(ca ^ cb ^ difference);
  changed_ = true;
  if (trace_ && why) trace_->links.push_back({a, b, *why});
  return true;
}

// The links between two nodes of one colour class, with the cells on the way.
Places Deductions::relationWhy(int a, int b) const {
  Places why;
  if (a == b) return why;
  const std::vector<Trace::Link>& links = trace_->links;
  // The links form a forest: the way from a to b is unique; search it breadth first.
  std::array<int, kMaxCells + 1> via;
  via.fill(-1);
  std::array<int, kMaxCells + 1> queue{};
  int head = 0, tail = 0;
  queue[tail++] = a;
  via[a] = static_cast<int>(links.size());
  while (head < tail && via[b] < 0) {
    const int node = queue[head++];
    for (std::size_t k = 0; k < links.size(); ++k) {
      const int next = links[k].a == node ? links[k].b : links[k].b == node ? links[k].a : -1;
      if (next < 0 || via[next] >= 0) continue;
      via[next] = static_cast<int>(k);
      queue[tail++] = next;
    }
  }
  if (via[b] < 0) return why;
  const int surround = g_->cellCount();
  for (int node = b; node != a;) {
    if (node != surround) why.cells.set(node);
    const Trace::Link& link = links[via[node]];
    why |= link.why;
    node = link.a == node ? link.b : link.a;
  }
  if (a != surround) why.cells.set(a);
  return why;
}

// Colours of cells and the marks of the edges between them, each made to agree with the other.
Deductions::Pass Deductions::parityPass(bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const int a = nodeOf(g.edgeCells(e).first);
    const int b = nodeOf(g.edgeCells(e).second);
    if (marks_[e] != Mark::Blank) {
      bool agrees;
      if (trace_) {
        Places why;
        why.edges.set(e);
        agrees = unite(a, b, marks_[e] == Mark::Line, &why);
      } else {
        agrees = unite(a, b, marks_[e] == Mark::Line);
      }
      if (!agrees) return broken(-1, -1, e);
      continue;
    }
    const auto [ra, ca] = root(a);
    const auto [rb, cb] = root(b);
    if (ra != rb) continue;
    set(e, ca != cb ? Mark::Line : Mark::Cross);
    if (once) {
      if (trace_) {
        trace_->pattern = ca != cb ? Pattern::ParityLine : Pattern::ParityCross;
        trace_->from = relationWhy(a, b);
      }
      return Pass::Marked;
    }
  }
  return placed_ > before ? Pass::Marked : Pass::None;
}

// Every way the view's edges can be marked that agrees with the marks, the count of lines, the
// pair knowledge and (with `parity`) the colour relations; what all of them share becomes known.
bool Deductions::consistent(const View& view, bool parity) {
  const BoardGeometry& g = *g_;
  Ask ask;
  ask.sums = view.sums;
  for (int i = 0; i < 4; ++i) {
    const EdgeIndex e = view.edges[i];
    if (e == kNoEdge) continue;
    ask.present |= 1u << i;
    if (marks_[e] == Mark::Line) ask.lines |= 1u << i;
    if (marks_[e] == Mark::Cross) ask.crosses |= 1u << i;
  }
  const unsigned open = ask.present & ~ask.lines & ~ask.crosses;
  if (open == 0) return true;
  ask.pairCount = view.pairCount;
  ask.pairEdges = view.pairEdges.data();
  for (int k = 0; k < view.pairCount; ++k) ask.pairMasks[k] = *view.pairMasks[k];

  // Colour relations between open edges: the difference of two edges is known when their cells
  // fall into the same two colour classes.
  struct Relation {
    int sharedWith;      // a cell (or the surround) on a side of both edges; -1: none
    int otherI, otherJ;  // then the cell on each edge's other side: what learning relates
  };
  std::array<Relation, 6> relations;
  if (parity) {
    std::array<std::array<int, 2>, 4> nodes;
    std::array<std::array<std::pair<int, int>, 2>, 4> roots;
    for (int i = 0; i < 4; ++i) {
      if (!(open >> i & 1)) continue;
      const EdgeCells cells = g.edgeCells(view.edges[i]);
      nodes[i] = {nodeOf(cells.first), nodeOf(cells.second)};
      roots[i] = {root(nodes[i][0]), root(nodes[i][1])};
    }
    for (int i = 0; i < 4; ++i) {
      for (int j = i + 1; j < 4; ++j) {
        if (!(open >> i & 1) || !(open >> j & 1)) continue;
        Relation r{-1, -1, -1};
        int difference = -1;
        const auto& [a, b] = roots[i];
        const auto& [c, d] = roots[j];
        if ((a.first == c.first && b.first == d.first) ||
            (a.first == d.first && b.first == c.first)) {
          difference = a.second ^ b.second ^ c.second ^ d.second;
          if (trace_) {
            const bool crossed = a.first != c.first || b.first != d.first;
            ask.relationNodes[ask.relationCount] = {
                nodes[i][0], nodes[i][1], nodes[j][crossed ? 1 : 0], nodes[j][crossed ? 0 : 1]};
          }
        }
        for (int x = 0; x < 2 && r.sharedWith < 0; ++x) {
          for (int y = 0; y < 2 && r.sharedWith < 0; ++y) {
            if (nodes[i][x] != nodes[j][y]) continue;
            r.sharedWith = nodes[i][x];
            r.otherI = nodes[i][1 - x];
            r.otherJ = nodes[j][1 - y];
          }
        }
        ask.relationEdges[ask.relationCount] = {i, j};
        ask.differences[ask.relationCount] = difference;
        relations[ask.relationCount++] = r;
      }
    }
  }

  const Answer answer = enumerate(ask);
  if (!answer.any) {
    broken(view.cell, view.point, kNoEdge);
    return false;
  }

  const int before = placed_;
  for (int i = 0; i < 4; ++i) {
    if (!(open >> i & 1)) continue;
    if (answer.alwaysLine >> i & 1) set(view.edges[i], Mark::Line);
    if (!(answer.canBeLine >> i & 1)) set(view.edges[i], Mark::Cross);
  }
  if (trace_ && placed_ > before) {
    const unsigned toLine = open & answer.alwaysLine;
    const unsigned toCross = open & ~answer.canBeLine;
    explainView(view, ask, parity, [&](const Answer& a) {
      return (a.alwaysLine & toLine) == toLine && (a.canBeLine & toCross) == 0;
    });
  }
  for (int k = 0; k < view.pairCount; ++k) {
    const std::uint8_t narrowed = *view.pairMasks[k] & answer.pairSums[k];
    if (narrowed == *view.pairMasks[k]) continue;
    *view.pairMasks[k] = narrowed;
    changed_ = true;
    if (trace_) {
      const auto [point, slot] = view.pairIds[k];
      trace_->pairs[point][slot] = grounds(
          view, ask, k, [&](const Answer& a) { return a.pairSums[k] == answer.pairSums[k]; });
    }
  }
  for (int k = 0; k < ask.relationCount; ++k) {
    const Relation& r = relations[k];
    if (ask.differences[k] >= 0 || r.sharedWith < 0 || std::popcount(answer.differences[k]) != 1) {
      continue;
    }
    const int difference = answer.differences[k] == 2;
    bool agrees;
    if (trace_) {
      const Places why = grounds(view, ask, -1, [&](const Answer& a) {
        return a.differences[k] == answer.differences[k];
      });
      agrees = unite(r.otherI, r.otherJ, difference, &why);
    } else {
      agrees = unite(r.otherI, r.otherJ, difference);
    }
    if (!agrees) {
      broken(view.cell, view.point, kNoEdge);
      return false;
    }
  }
  return true;
}

Places Deductions::grounds(const View& view, const Ask& ask, int keepPair,
                           const Holds& holds) const {
  // Leave out what the conclusion can do without: colour relations and pair knowledge first
  // (their own grounds may lie far away), the board's marks last.
  Ask kept = ask;
  for (int k = 0; k < kept.relationCount; ++k) {
    if (kept.differences[k] < 0) continue;
    Ask without = kept;
    without.differences[k] = -1;
    if (holds(enumerate(without))) kept = without;
  }
  for (int k = 0; k < kept.pairCount; ++k) {
    if (k == keepPair || kept.pairMasks[k] == kAnySum) continue;
    Ask without = kept;
    without.pairMasks[k] = kAnySum;
    if (holds(enumerate(without))) kept = without;
  }
  for (int i = 0; i < 4; ++i) {
    if (!((kept.lines | kept.crosses) >> i & 1)) continue;
    Ask without = kept;
    without.lines &= ~(1u << i);
    without.crosses &= ~(1u << i);
    if (holds(enumerate(without))) kept = without;
  }
  Places why;
  if (view.point >= 0) why.dots.set(view.point);
  if (view.cell >= 0) why.cells.set(view.cell);
  for (int i = 0; i < 4; ++i) {
    if ((kept.lines | kept.crosses) >> i & 1) why.edges.set(view.edges[i]);
  }
  for (int k = 0; k < kept.pairCount; ++k) {
    if (k != keepPair && kept.pairMasks[k] == kAnySum) continue;
    const auto [point, slot] = view.pairIds[k];
    why |= trace_->pairs[point][slot];
  }
  for (int k = 0; k < kept.relationCount; ++k) {
    if (kept.differences[k] < 0) continue;
    const std::array<int, 4>& nodes = kept.relationNodes[k];
    why |= relationWhy(nodes[0], nodes[2]);
    why |= relationWhy(nodes[1], nodes[3]);
  }
  return why;
}

void Deductions::explainView(const View& view, const Ask& ask, bool parity, const Holds& holds) {
  EdgeSet lines, decided;
  for (int i = 0; i < 4; ++i) {
    const EdgeIndex e = view.edges[i];
    if (e == kNoEdge || !((ask.present & ~ask.lines & ~ask.crosses) >> i & 1)) continue;
    if (marks_[e] == Mark::Blank) continue;
    decided.set(e);
    if (marks_[e] == Mark::Line) lines.set(e);
  }
  if (parity ? explainColours(decided, lines) : lines == decided && explainNamed(decided)) return;
  trace_->pattern = parity            ? Pattern::ParityTied
                    : view.point >= 0 ? Pattern::PairsAtDot
                                      : Pattern::PairsAtCell;
  trace_->from = grounds(view, ask, -1, holds);
}

// Lines that a pattern people know by name gives: the far corner of a 3 from another 3 across
// its corner, or from a line that runs into that corner; the border edges beside a 2 in a corner
// of the board.
bool Deductions::explainNamed(const EdgeSet& decided) {
  const BoardGeometry& g = *g_;
  const int n = g.cellsPerSide();
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const int clue = (*clues_)[cell];
    Places from;
    from.cells.set(cell);
    if (clue == 2) {
      for (int corner = 0; corner < 4; ++corner) {
        const int letter = corner >> 1 ? n - 1 : 0;
        const int digit = corner & 1 ? n : 1;
        if (n < 2 || cell != g.cellIndex(letter, digit)) continue;
        EdgeSet beside;
        beside.set(g.horizontalEdge(corner >> 1 ? n : 0, corner & 1 ? n - 1 : 2));
        beside.set(g.verticalEdge(corner >> 1 ? n - 2 : 1, corner & 1 ? n + 1 : 1));
        if ((decided & ~beside).any()) continue;
        trace_->pattern = Pattern::TwoInCorner;
        trace_->from = from;
        return true;
      }
    }
    if (clue != 3) continue;
    const std::array<EdgeIndex, 4> sides = g.cellSides(cell).all();
    for (int corner = 0; corner < 4; ++corner) {
      const auto [first, second] = kCornerSides[3 - corner];
      EdgeSet far;
      far.set(sides[first]);
      far.set(sides[second]);
      if ((decided & ~far).any()) continue;
      const int point = cellCorner(g, cell, corner);
      const int across = diagonalCell(g, cell, corner);
      if (across >= 0 && (*clues_)[across] == 3) {
        from.cells.set(across);
        trace_->pattern = Pattern::DiagonalThrees;
        trace_->from = from;
        return true;
      }
      const std::array<EdgeIndex, 4> at = g.pointEdges(g.point(point)).all();
      for (int slot : {kCornerOuter[corner].first, kCornerOuter[corner].second}) {
        if (at[slot] == kNoEdge || marks_[at[slot]] != Mark::Line) continue;
        from.dots.set(point);
        from.edges.set(at[slot]);
        trace_->pattern = Pattern::LineIntoThree;
        trace_->from = from;
        return true;
      }
    }
  }
  return false;
}

// Marks that the colours alone give, once known (the classes can grow within the pass that puts
// them down): then it is said as the simpler deduction.
bool Deductions::explainColours(const EdgeSet& decided, const EdgeSet& lines) {
  const BoardGeometry& g = *g_;
  Places from;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (!decided[e]) continue;
    const int a = nodeOf(g.edgeCells(e).first);
    const int b = nodeOf(g.edgeCells(e).second);
    const auto [ra, ca] = root(a);
    const auto [rb, cb] = root(b);
    if (ra != rb || (ca != cb) != lines[e]) return false;
    from |= relationWhy(a, b);
  }
  if (lines.any() && lines != decided) return false;
  trace_->pattern = lines.any() ? Pattern::ParityLine : Pattern::ParityCross;
  trace_->from = from;
  return true;
}

Deductions::Pass Deductions::localPass(bool parity, bool once) {
  const BoardGeometry& g = *g_;
  const int before = placed_;
  for (int p = 0; p < g.pointCount(); ++p) {
    View view;
    view.edges = g.pointEdges(g.point(p)).all();
    view.sums = kDotSums;
    view.point = p;
    for (int k = 0; k < 6; ++k) {
      const auto [i, j] = kPointPairs[k];
      if (view.edges[i] == kNoEdge || view.edges[j] == kNoEdge) continue;
      view.pairEdges[view.pairCount] = {i, j};
      if (trace_) view.pairIds[view.pairCount] = {p, k};
      view.pairMasks[view.pairCount++] = &pairs_[p][k];
    }
    if (!consistent(view, parity)) return Pass::Contradiction;
    if (once && placed_ > before) return Pass::Marked;
  }
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const int clue = (*clues_)[cell];
    View view;
    view.edges = g.cellSides(cell).all();
    view.sums = static_cast<std::uint8_t>(clue == kNoClue ? 0b11111 : 1u << clue);
    view.cell = cell;
    for (int corner = 0; corner < 4; ++corner) {
      const int point = cellCorner(g, cell, corner);
      view.pairEdges[view.pairCount] = kCornerSides[corner];
      if (trace_) view.pairIds[view.pairCount] = {point, kCornerSlot[corner]};
      view.pairMasks[view.pairCount++] = &pairs_[point][kCornerSlot[corner]];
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
      bool agrees = set(middle, Mark::Line);
      for (int i = 0; i < 2; ++i) {
        agrees = agrees && set(outer[i], Mark::Line) &&
                 (beyond[i] == kNoEdge || set(beyond[i], Mark::Cross));
      }
      if (!agrees) return broken(cell, -1, middle);
      if (once && placed_ > before) {
        if (trace_) {
          trace_->pattern = Pattern::TwoThrees;
          trace_->from = {};
          trace_->from.cells.set(cell);
          trace_->from.cells.set(next);
        }
        return Pass::Marked;
      }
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
  if (trace_) trace_->pattern.reset();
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
