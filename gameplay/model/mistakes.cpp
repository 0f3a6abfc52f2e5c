#include "gameplay/model/mistakes.h"

#include <cassert>

namespace halka {
namespace {

// What the rule asks of a board's geometry, as flat tables: the edges at each grid point and
// around each cell, and the ends and cells of each edge.
struct Tables {
  std::array<std::array<EdgeIndex, 4>, kMaxGridPoints> atPoint{};
  std::array<std::uint8_t, kMaxGridPoints> edgesAtPoint{};
  std::array<std::array<EdgeIndex, 4>, kMaxCells> aroundCell{};
  std::array<std::array<std::uint8_t, 2>, kMaxEdges> ends{};
  std::array<std::array<int, 2>, kMaxEdges> cells{};
  int points = 0;
};

constexpr Tables tablesOf(const BoardGeometry& g) {
  Tables t;
  for (int p = 0; p < g.pointCount(); ++p) {
    std::uint8_t count = 0;
    for (const EdgeIndex e : g.pointEdges(g.point(p)).all()) {
      if (e != kNoEdge) t.atPoint[p][count++] = e;
    }
    t.edgesAtPoint[p] = count;
  }
  for (int k = 0; k < g.cellCount(); ++k) t.aroundCell[k] = g.cellSides(k).all();
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const EdgeEnds ends = g.edgeEnds(e);
    t.ends[e] = {static_cast<std::uint8_t>(ends.first), static_cast<std::uint8_t>(ends.second)};
    const EdgeCells cells = g.edgeCells(e);
    t.cells[e] = {cells.first, cells.second};
  }
  t.points = g.pointCount();
  return t;
}

// Built once, at first use, for every size at once: a few kilobytes that no program stores.
const Tables& tablesFor(const BoardGeometry& g) {
  static const auto all = [] {
    std::array<Tables, kMaxCellsPerSide + 1> tables{};
    for (int n = 1; n <= kMaxCellsPerSide; ++n) tables[n] = tablesOf(geometryOf(n));
    return tables;
  }();
  return all[g.cellsPerSide()];
}

// Counts of a point's or a cell's edges that show the line and the cross.
struct Counts {
  int lined = 0;
  int crossed = 0;
};

template <typename Edges>
Counts countMarks(const Edges& edges, int size, std::span<const Mark> marks) {
  Counts c;
  for (int i = 0; i < size; ++i) {
    const Mark m = marks[static_cast<std::size_t>(edges[i])];
    c.lined += m == Mark::Line;
    c.crossed += m == Mark::Cross;
  }
  return c;
}

void judgePoint(Mistakes& m, const Tables& t, std::span<const Mark> marks, int p) {
  const Counts c = countMarks(t.atPoint[p], t.edgesAtPoint[p], marks);
  const auto i = static_cast<std::size_t>(p);
  m.branches[i] = c.lined >= 3;
  m.deadEnds[i] = c.lined == 1 && c.crossed == t.edgesAtPoint[p] - 1;
  m.dots[i] = m.branches[i] || m.deadEnds[i];
}

void judgeCell(Mistakes& m, const Tables& t, std::span<const Mark> marks,
               std::span<const std::int8_t> clues, int k) {
  const auto i = static_cast<std::size_t>(k);
  const int clue = clues[i];
  if (clue == kNoClue) return;
  const Counts c = countMarks(t.aroundCell[k], 4, marks);
  m.tooManyLines[i] = c.lined > clue;
  m.tooManyCrosses[i] = c.crossed > 4 - clue;
  m.clues[i] = m.tooManyLines[i] || m.tooManyCrosses[i];
  m.satisfied[i] = c.lined == clue && c.crossed == 4 - clue;
}

void judgeLineAtDots(Mistakes& m, const Tables& t, std::span<const Mark> marks, EdgeIndex e) {
  const auto i = static_cast<std::size_t>(e);
  m.linesAtDots[i] = marks[i] == Mark::Line && (m.dots[t.ends[i][0]] || m.dots[t.ends[i][1]]);
}

int degreeOf(const Tables& t, std::span<const Mark> marks, int p) {
  return countMarks(t.atPoint[p], t.edgesAtPoint[p], marks).lined;
}

// Walks the run of lines from `start` (a point of two lines) along its lines while every point on
// the way has two; true when it comes back to `start`, the run's edges then in `run`. `visited`
// gains every point the walk reached.
bool walkRun(const Tables& t, std::span<const Mark> marks, int start, EdgeSet& run,
             std::bitset<kMaxGridPoints>& visited) {
  run.reset();
  int at = start;
  EdgeIndex from = kNoEdge;
  for (int steps = 0; steps <= t.points; ++steps) {
    visited.set(static_cast<std::size_t>(at));
    EdgeIndex next = kNoEdge;
    for (int i = 0; i < t.edgesAtPoint[at]; ++i) {
      const EdgeIndex e = t.atPoint[at][i];
      if (e != from && marks[static_cast<std::size_t>(e)] == Mark::Line) next = e;
    }
    const auto n = static_cast<std::size_t>(next);
    run.set(n);
    from = next;
    at = t.ends[n][0] == at ? t.ends[n][1] : t.ends[n][0];
    if (at == start) return true;
    if (degreeOf(t, marks, at) != 2) {
      visited.set(static_cast<std::size_t>(at));
      return false;
    }
  }
  return false;
}

bool closedAt(const Mistakes& m, const Tables& t, int p) {
  for (int i = 0; i < t.edgesAtPoint[p]; ++i) {
    if (m.closed[static_cast<std::size_t>(t.atPoint[p][i])]) return true;
  }
  return false;
}

// Every closed run of the board: a run of lines through points of two lines each that comes back
// to where it began. Each run is walked once, from a point of two lines not yet seen.
void findRuns(Mistakes& m, const Tables& t, std::span<const Mark> marks) {
  m.closed.reset();
  m.closedRuns = 0;
  std::bitset<kMaxGridPoints> seen;
  EdgeSet run;
  for (int start = 0; start < t.points; ++start) {
    if (seen[static_cast<std::size_t>(start)] || degreeOf(t, marks, start) != 2) continue;
    if (walkRun(t, marks, start, run, seen)) {
      m.closed |= run;
      ++m.closedRuns;
    }
  }
}

// A closed run is a mistake while other lines lie outside it: when it is not the only run, or
// not every line is on it.
void judgeRuns(Mistakes& m) {
  const bool stray = m.closedRuns >= 2 || static_cast<int>(m.closed.count()) < m.lineCount;
  m.lines = stray ? m.closed : EdgeSet();
}

}  // namespace

Mistakes findMistakes(const BoardGeometry& g, std::span<const Mark> marks,
                      std::span<const std::int8_t> clues) {
  assert(static_cast<int>(marks.size()) == g.edgeCount());
  assert(static_cast<int>(clues.size()) == g.cellCount());
  const Tables& t = tablesFor(g);
  Mistakes found;
  for (int p = 0; p < g.pointCount(); ++p) judgePoint(found, t, marks, p);
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    judgeLineAtDots(found, t, marks, e);
    found.lineCount += marks[static_cast<std::size_t>(e)] == Mark::Line;
  }
  for (int k = 0; k < g.cellCount(); ++k) judgeCell(found, t, marks, clues, k);
  findRuns(found, t, marks);
  judgeRuns(found);
  return found;
}

void updateMistakes(Mistakes& m, const BoardGeometry& g, std::span<const Mark> marks,
                    std::span<const std::int8_t> clues, EdgeIndex changed, Mark before) {
  const Tables& t = tablesFor(g);
  const auto c = static_cast<std::size_t>(changed);
  const bool wasLine = before == Mark::Line;
  const bool isLine = marks[c] == Mark::Line;
  const int ends[2] = {t.ends[c][0], t.ends[c][1]};
  for (const int p : ends) judgePoint(m, t, marks, p);
  for (const int p : ends) {
    for (int i = 0; i < t.edgesAtPoint[p]; ++i) judgeLineAtDots(m, t, marks, t.atPoint[p][i]);
  }
  for (const int k : t.cells[c]) {
    if (k >= 0) judgeCell(m, t, marks, clues, k);
  }
  m.lineCount += static_cast<int>(isLine) - static_cast<int>(wasLine);
  if (wasLine != isLine) {
    // The runs change only at the changed edge's ends: a run through one of them may have broken,
    // and a new one must pass through one of them. Both are rare; the common change (a line that
    // lengthens a path) costs no walk.
    bool touched = false;
    for (const int p : ends) {
      for (int i = 0; i < t.edgesAtPoint[p]; ++i) {
        touched = touched || m.closed[static_cast<std::size_t>(t.atPoint[p][i])];
      }
    }
    EdgeSet run;
    std::bitset<kMaxGridPoints> visited;
    if (touched) {
      findRuns(m, t, marks);
    } else if (isLine) {
      // A new run holds the new line, so both its ends have two lines.
      if (degreeOf(t, marks, ends[0]) == 2 && degreeOf(t, marks, ends[1]) == 2 &&
          walkRun(t, marks, ends[0], run, visited)) {
        m.closed |= run;
        ++m.closedRuns;
      }
    } else {
      // A line taken away from a point of three leaves two there, which may close a run.
      for (const int p : ends) {
        if (degreeOf(t, marks, p) == 2 && !closedAt(m, t, p) &&
            walkRun(t, marks, p, run, visited)) {
          m.closed |= run;
          ++m.closedRuns;
        }
      }
    }
  }
  judgeRuns(m);
}

}  // namespace halka
