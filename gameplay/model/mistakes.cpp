#include "gameplay/model/mistakes.h"

#include <cassert>

namespace halka {
namespace {

// What the rule asks of a board's geometry, as flat tables built at compile time: the edges at each
// grid point and around each cell, and the ends of each edge.
struct Tables {
  std::array<std::array<EdgeIndex, 4>, kMaxGridPoints> atPoint{};
  std::array<std::uint8_t, kMaxGridPoints> edgesAtPoint{};
  std::array<std::array<EdgeIndex, 4>, kMaxCells> aroundCell{};
  std::array<std::array<std::uint8_t, 2>, kMaxEdges> ends{};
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
  }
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

}  // namespace

Mistakes findMistakes(const BoardGeometry& g, std::span<const Mark> marks,
                      std::span<const std::int8_t> clues) {
  assert(static_cast<int>(marks.size()) == g.edgeCount());
  assert(static_cast<int>(clues.size()) == g.cellCount());
  const Tables& t = tablesFor(g);
  Mistakes found;

  std::array<std::uint8_t, kMaxGridPoints> degree{};
  int lines = 0;
  for (int p = 0; p < g.pointCount(); ++p) {
    int lined = 0, crossed = 0;
    for (int i = 0; i < t.edgesAtPoint[p]; ++i) {
      const Mark m = marks[t.atPoint[p][i]];
      lined += m == Mark::Line;
      crossed += m == Mark::Cross;
    }
    degree[p] = static_cast<std::uint8_t>(lined);
    lines += lined;
    found.branches[p] = lined >= 3;
    found.deadEnds[p] = lined == 1 && crossed == t.edgesAtPoint[p] - 1;
    found.dots[p] = found.branches[p] || found.deadEnds[p];
    if (found.dots[p]) {
      for (int i = 0; i < t.edgesAtPoint[p]; ++i) {
        const EdgeIndex e = t.atPoint[p][i];
        if (marks[e] == Mark::Line) found.linesAtDots.set(static_cast<std::size_t>(e));
      }
    }
  }
  // Every line has two ends.
  lines /= 2;

  for (int k = 0; k < g.cellCount(); ++k) {
    if (clues[k] == kNoClue) continue;
    int lined = 0, crossed = 0;
    for (const EdgeIndex e : t.aroundCell[k]) {
      lined += marks[e] == Mark::Line;
      crossed += marks[e] == Mark::Cross;
    }
    found.tooManyLines[k] = lined > clues[k];
    found.tooManyCrosses[k] = crossed > 4 - clues[k];
    found.clues[k] = found.tooManyLines[k] || found.tooManyCrosses[k];
  }

  // A closed loop is a run of lines through dots of two lines each that comes back to where it
  // began. Each run is walked once, from a dot of two lines not yet seen, until it comes back (a
  // closed loop, a mistake when lines lie outside it) or reaches a dot of another count or one
  // already seen (no closed loop: a loop's dots are all seen by the walk that finds it).
  std::array<bool, kMaxGridPoints> seen{};
  std::array<EdgeIndex, kMaxGridPoints> walked{};
  for (int start = 0; start < g.pointCount(); ++start) {
    if (degree[start] != 2 || seen[start]) continue;
    int length = 0;
    int at = start;
    EdgeIndex from = kNoEdge;
    bool closed = false;
    for (;;) {
      seen[at] = true;
      EdgeIndex next = kNoEdge;
      for (int i = 0; i < t.edgesAtPoint[at]; ++i) {
        const EdgeIndex e = t.atPoint[at][i];
        if (e != from && marks[e] == Mark::Line) next = e;
      }
      walked[length++] = next;
      from = next;
      at = t.ends[next][0] == at ? t.ends[next][1] : t.ends[next][0];
      if (at == start) {
        closed = true;
        break;
      }
      if (degree[at] != 2 || seen[at]) break;
    }
    if (closed && length < lines) {
      for (int i = 0; i < length; ++i) found.lines[walked[i]] = true;
    }
  }
  return found;
}

}  // namespace halka
