#include "tools/puzzle/generator.h"

#include <cstdlib>

namespace halka::puzzle {
namespace {

EdgeSet toggledCell(const BoardGeometry& g, EdgeSet loop, int cell) {
  for (EdgeIndex e : g.cellSides(cell).all()) loop.flip(e);
  return loop;
}

}  // namespace

std::optional<EdgeSet> randomLoop(const BoardGeometry& g, int length, Random& random) {
  const int cells = g.cellCount();
  // Enough toggles that the loop forgets where it started before it is taken.
  const int minSteps = 40 * cells;
  const int maxSteps = 400 * cells;
  for (int attempt = 0; attempt < 100; ++attempt) {
    EdgeSet loop = toggledCell(g, EdgeSet{}, random.below(cells));
    int current = 4;
    for (int step = 0; step < maxSteps; ++step) {
      if (current == length && step >= minSteps) return loop;
      const EdgeSet next = toggledCell(g, loop, random.below(cells));
      if (!isSingleLoop(g, next)) continue;
      const int nextLength = static_cast<int>(next.count());
      // A walk that drifts towards the wanted length: a step away from it is taken with a chance
      // of one in 3^distance.
      const int uphill = std::abs(nextLength - length) - std::abs(current - length);
      if (uphill > 0) {
        int odds = 1;
        for (int i = 0; i < uphill && i < 8; ++i) odds *= 3;
        if (random.below(odds) != 0) continue;
      }
      loop = next;
      current = nextLength;
    }
  }
  return std::nullopt;
}

std::optional<GeneratedPuzzle> makePuzzle(const BoardGeometry& g, const EdgeSet& loop,
                                          const PuzzleRules& rules, Random& random) {
  Clues clues = cluesOf(g, loop);
  std::vector<int> order(static_cast<std::size_t>(g.cellCount()));
  for (int cell = 0; cell < g.cellCount(); ++cell) order[cell] = cell;
  random.shuffle(order);
  int digits = g.cellCount();
  for (int cell : order) {
    if (digits <= rules.minClueDigits) break;
    const std::int8_t kept = clues[cell];
    clues[cell] = kNoClue;
    if (gradePuzzle(g, clues, rules.maxGrade).grade) {
      --digits;
    } else {
      clues[cell] = kept;
    }
  }
  GeneratedPuzzle result{clues, loop, gradePuzzle(g, clues, rules.maxGrade)};
  if (!result.grading.grade || *result.grading.grade < rules.minGrade) return std::nullopt;
  if (digits < rules.minClueDigits || digits > rules.maxClueDigits) return std::nullopt;
  if (result.grading.solution != loop) return std::nullopt;
  return result;
}

}  // namespace halka::puzzle
