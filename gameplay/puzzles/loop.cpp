#include "gameplay/puzzles/loop.h"

#include <algorithm>
#include <numeric>

namespace halka::puzzle {
namespace {

// Maps (row, column), both 0 … size, through symmetry s: bit 2 transposes, bit 0 flips the rows,
// bit 1 flips the columns.
std::pair<int, int> transformCoord(int row, int column, int size, int s) {
  if (s & 4) std::swap(row, column);
  if (s & 1) row = size - row;
  if (s & 2) column = size - column;
  return {row, column};
}

int find(std::array<int, kMaxGridPoints>& parent, int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

}  // namespace

bool isSingleLoop(const BoardGeometry& g, const EdgeSet& edges) {
  if (edges.none()) return false;
  std::array<int, kMaxGridPoints> degree{};
  std::array<int, kMaxGridPoints> parent{};
  std::iota(parent.begin(), parent.end(), 0);
  int components = g.pointCount();
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (!edges[e]) continue;
    const EdgeEnds ends = g.edgeEnds(e);
    ++degree[ends.first];
    ++degree[ends.second];
    const int a = find(parent, ends.first);
    const int b = find(parent, ends.second);
    if (a != b) {
      parent[a] = b;
      --components;
    }
  }
  int untouched = 0;
  for (int p = 0; p < g.pointCount(); ++p) {
    if (degree[p] == 0) {
      ++untouched;
    } else if (degree[p] != 2) {
      return false;
    }
  }
  return components - untouched == 1;
}

Clues cluesOf(const BoardGeometry& g, const EdgeSet& edges) {
  Clues clues(static_cast<std::size_t>(g.cellCount()));
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    int count = 0;
    for (EdgeIndex e : g.cellSides(cell).all()) count += edges[e] ? 1 : 0;
    clues[cell] = static_cast<std::int8_t>(count);
  }
  return clues;
}

bool agreesWithClues(const BoardGeometry& g, const Clues& clues, const EdgeSet& edges) {
  const Clues actual = cluesOf(g, edges);
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if (clues[cell] != kNoClue && clues[cell] != actual[cell]) return false;
  }
  return true;
}

int clueDigits(const Clues& clues) {
  return static_cast<int>(
      std::count_if(clues.begin(), clues.end(), [](std::int8_t c) { return c != kNoClue; }));
}

EdgeSet transformLoop(const BoardGeometry& g, const EdgeSet& edges, int symmetry) {
  const int n = g.cellsPerSide();
  auto mapPoint = [&](int index) {
    const auto [row, column] = transformCoord(index / (n + 1), index % (n + 1), n, symmetry);
    return g.pointIndex({row, column + 1});
  };
  EdgeSet out;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (!edges[e]) continue;
    const EdgeEnds ends = g.edgeEnds(e);
    out.set(g.edgeBetween(mapPoint(ends.first), mapPoint(ends.second)));
  }
  return out;
}

Clues transformClues(const BoardGeometry& g, const Clues& clues, int symmetry) {
  const int n = g.cellsPerSide();
  Clues out(clues.size(), kNoClue);
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const auto [row, column] =
        transformCoord(g.cellLetter(cell), g.cellDigit(cell) - 1, n - 1, symmetry);
    out[g.cellIndex(row, column + 1)] = clues[cell];
  }
  return out;
}

LoopKey edgeWords(const EdgeSet& edges) {
  LoopKey words{};
  for (int e = 0; e < kMaxEdges; ++e) {
    if (edges[e]) words[e / 64] |= std::uint64_t{1} << (e % 64);
  }
  return words;
}

LoopKey canonicalLoop(const BoardGeometry& g, const EdgeSet& edges) {
  LoopKey best = edgeWords(edges);
  for (int s = 1; s < kSymmetries; ++s)
    best = std::min(best, edgeWords(transformLoop(g, edges, s)));
  return best;
}

std::string cellLabel(const BoardGeometry& g, int cell) {
  return static_cast<char>('A' + g.cellLetter(cell)) + std::to_string(g.cellDigit(cell));
}

std::string cluePicture(const BoardGeometry& g, const Clues& clues) {
  std::string text;
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    if (cell > 0 && cell % g.cellsPerSide() == 0) text += ' ';
    text += clues[cell] == kNoClue ? '-' : static_cast<char>('0' + clues[cell]);
  }
  return text;
}

std::optional<Clues> parseCluePicture(const BoardGeometry& g, std::string_view picture) {
  Clues clues;
  for (char c : picture) {
    if (c == ' ') continue;
    if (c != '-' && (c < '0' || c > '3')) return std::nullopt;
    clues.push_back(c == '-' ? kNoClue : static_cast<std::int8_t>(c - '0'));
  }
  if (static_cast<int>(clues.size()) != g.cellCount()) return std::nullopt;
  return clues;
}

}  // namespace halka::puzzle
