#include "tools/puzzle/solver.h"

#include <array>
#include <cstdint>
#include <vector>

namespace halka::puzzle {
namespace {

enum Mark : std::uint8_t { kUnknown = 0, kLine = 1, kCross = 2 };
using Marks = std::array<std::uint8_t, kMaxEdges>;

// The board's adjacency, laid out for the inner loops.
struct Board {
  Board(const BoardGeometry& geometry, const Clues& clueRow)
      : g(geometry), edges(geometry.edgeCount()), points(geometry.pointCount()), clues(clueRow) {
    for (int cell = 0; cell < g.cellCount(); ++cell) {
      cellEdges[cell] = g.cellSides(cell).all();
      if (clues[cell] != kNoClue) clueCells.push_back(cell);
    }
    for (int p = 0; p < points; ++p) pointEdges[p] = g.pointEdges(g.point(p)).all();
    for (EdgeIndex e = 0; e < edges; ++e) {
      ends[e] = g.edgeEnds(e);
      cells[e] = g.edgeCells(e);
    }
  }

  const BoardGeometry& g;
  int edges;
  int points;
  const Clues& clues;
  std::vector<int> clueCells;
  std::array<std::array<EdgeIndex, 4>, kMaxCells> cellEdges{};
  std::array<std::array<EdgeIndex, 4>, kMaxGridPoints> pointEdges{};
  std::array<EdgeEnds, kMaxEdges> ends{};
  std::array<EdgeCells, kMaxEdges> cells{};
};

void setUnknowns(Marks& m, const std::array<EdgeIndex, 4>& edges, Mark mark, bool& changed) {
  for (EdgeIndex e : edges) {
    if (e != kNoEdge && m[e] == kUnknown) {
      m[e] = mark;
      changed = true;
    }
  }
}

// Clue counts and dots. False on a contradiction.
bool basicPass(const Board& b, Marks& m, bool& changed) {
  for (int cell : b.clueCells) {
    const int need = b.clues[cell];
    int lines = 0;
    int open = 0;
    for (EdgeIndex e : b.cellEdges[cell]) {
      lines += m[e] == kLine;
      open += m[e] == kUnknown;
    }
    if (lines > need || lines + open < need) return false;
    if (open == 0) continue;
    if (lines == need) {
      setUnknowns(m, b.cellEdges[cell], kCross, changed);
    } else if (lines + open == need) {
      setUnknowns(m, b.cellEdges[cell], kLine, changed);
    }
  }
  for (int p = 0; p < b.points; ++p) {
    int lines = 0;
    int open = 0;
    for (EdgeIndex e : b.pointEdges[p]) {
      if (e == kNoEdge) continue;
      lines += m[e] == kLine;
      open += m[e] == kUnknown;
    }
    if (lines > 2 || (lines == 1 && open == 0)) return false;
    if (open == 0) continue;
    if (lines == 2 || (lines == 0 && open == 1)) {
      setUnknowns(m, b.pointEdges[p], kCross, changed);
    } else if (lines == 1 && open == 1) {
      setUnknowns(m, b.pointEdges[p], kLine, changed);
    }
  }
  return true;
}

int findRoot(std::array<int, kMaxGridPoints>& parent, int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

// No early closed loop. False on a contradiction.
bool loopPass(const Board& b, Marks& m, bool& changed) {
  std::array<int, kMaxGridPoints> parent;
  std::array<int, kMaxGridPoints> componentEdges{};
  for (int p = 0; p < b.points; ++p) parent[p] = p;
  std::array<int, kMaxCells> cellLines{};
  int lines = 0;
  int cycleRoot = -1;
  for (EdgeIndex e = 0; e < b.edges; ++e) {
    if (m[e] != kLine) continue;
    ++lines;
    if (b.cells[e].first >= 0) ++cellLines[b.cells[e].first];
    if (b.cells[e].second >= 0) ++cellLines[b.cells[e].second];
    const int x = findRoot(parent, b.ends[e].first);
    const int y = findRoot(parent, b.ends[e].second);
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
    for (EdgeIndex e = 0; e < b.edges; ++e) {
      if (m[e] == kUnknown) {
        m[e] = kCross;
        changed = true;
      }
    }
    return true;
  }
  for (EdgeIndex e = 0; e < b.edges; ++e) {
    if (m[e] != kUnknown) continue;
    const int x = findRoot(parent, b.ends[e].first);
    if (componentEdges[x] == 0 || x != findRoot(parent, b.ends[e].second)) continue;
    // This edge would close the path it joins. That is allowed only when the path holds every line
    // and the closed loop meets every clue.
    bool finishes = componentEdges[x] == lines;
    for (int i = 0; finishes && i < static_cast<int>(b.clueCells.size()); ++i) {
      const int cell = b.clueCells[i];
      const int with = cellLines[cell] + (b.cells[e].first == cell || b.cells[e].second == cell);
      finishes = with == b.clues[cell];
    }
    if (!finishes) {
      m[e] = kCross;
      changed = true;
    }
  }
  return true;
}

bool decided(const Board& b, const Marks& m) {
  for (EdgeIndex e = 0; e < b.edges; ++e) {
    if (m[e] == kUnknown) return false;
  }
  return true;
}

EdgeSet linesOf(const Board& b, const Marks& m) {
  EdgeSet set;
  for (EdgeIndex e = 0; e < b.edges; ++e) set[e] = m[e] == kLine;
  return set;
}

// Applies the rules to a fixpoint. False on a contradiction, including a fully marked board that is
// not one loop meeting every clue.
bool propagate(const Board& b, Marks& m, bool loopRule) {
  for (;;) {
    bool changed = false;
    if (!basicPass(b, m, changed)) return false;
    if (changed) continue;
    if (loopRule && !loopPass(b, m, changed)) return false;
    if (!changed) break;
  }
  if (!decided(b, m)) return true;
  const EdgeSet lines = linesOf(b, m);
  return isSingleLoop(b.g, lines) && agreesWithClues(b.g, b.clues, lines);
}

// One-step trials until solved or stuck. False on a contradiction.
bool trialSolve(const Board& b, Marks& m, int& deductions) {
  if (!propagate(b, m, true)) return false;
  bool progress = true;
  while (progress && !decided(b, m)) {
    progress = false;
    for (EdgeIndex e = 0; e < b.edges; ++e) {
      if (m[e] != kUnknown) continue;
      for (Mark guess : {kLine, kCross}) {
        Marks trial = m;
        trial[e] = guess;
        if (propagate(b, trial, true)) continue;
        m[e] = guess == kLine ? kCross : kLine;
        ++deductions;
        progress = true;
        if (!propagate(b, m, true)) return false;
        break;
      }
    }
  }
  return true;
}

// The next edge to branch on: one at the open end of a path keeps the search narrow.
EdgeIndex branchEdge(const Board& b, const Marks& m) {
  EdgeIndex fallback = kNoEdge;
  for (int p = 0; p < b.points; ++p) {
    int lines = 0;
    EdgeIndex open = kNoEdge;
    for (EdgeIndex e : b.pointEdges[p]) {
      if (e == kNoEdge) continue;
      if (m[e] == kLine) ++lines;
      if (m[e] == kUnknown) open = e;
    }
    if (open == kNoEdge) continue;
    if (lines == 1) return open;
    if (fallback == kNoEdge) fallback = open;
  }
  return fallback;
}

void search(const Board& b, Marks m, int limit, bool loopRule, SolutionCount& result) {
  if (!propagate(b, m, loopRule)) return;
  const EdgeIndex e = branchEdge(b, m);
  if (e == kNoEdge) {
    if (result.count++ == 0) result.first = linesOf(b, m);
    return;
  }
  for (Mark guess : {kLine, kCross}) {
    Marks next = m;
    next[e] = guess;
    search(b, next, limit, loopRule, result);
    if (result.count >= limit) return;
  }
}

}  // namespace

const char* gradeName(Grade grade) {
  switch (grade) {
    case Grade::Basic:
      return "basic";
    case Grade::Loop:
      return "loop";
    case Grade::Trial:
      return "trial";
    case Grade::Search:
      return "search";
  }
  return "?";
}

SolutionCount countSolutions(const BoardGeometry& g, const Clues& clues, int limit,
                             SearchRules rules) {
  const Board b(g, clues);
  SolutionCount result;
  if (limit > 0) search(b, Marks{}, limit, rules == SearchRules::Full, result);
  return result;
}

Grading gradePuzzle(const BoardGeometry& g, const Clues& clues, Grade ceiling) {
  const Board b(g, clues);
  Grading result;
  Marks m{};
  auto solvedAs = [&](Grade grade) {
    result.grade = grade;
    result.solution = linesOf(b, m);
    return result;
  };
  if (!propagate(b, m, false)) return result;
  if (decided(b, m)) return solvedAs(Grade::Basic);
  if (ceiling < Grade::Loop || !propagate(b, m, true)) return result;
  if (decided(b, m)) return solvedAs(Grade::Loop);
  if (ceiling < Grade::Trial || !trialSolve(b, m, result.trialDeductions)) return result;
  if (decided(b, m)) return solvedAs(Grade::Trial);
  if (ceiling < Grade::Search) return result;
  const SolutionCount count = countSolutions(g, clues, 2);
  if (count.count != 1) return result;
  result.grade = Grade::Search;
  result.solution = count.first;
  return result;
}

}  // namespace halka::puzzle
