// The puzzle generator: random loop → its clues → clues removed one by one while the puzzle stays
// uniquely solvable within the level's grade. Seeded and reproducible: the same seed gives the same
// puzzles on every machine (the random source is std::mt19937_64, whose sequence the standard
// fixes, and every draw from it is made here, not by library distributions).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/random.h"
#include "tools/puzzle/loop.h"
#include "tools/puzzle/solver.h"

namespace halka::puzzle {

using platform::Random;

// A random single loop of exactly `length` edges (even, 4 … points), grown as the border of a set
// of cells; nothing when none was found within the step budget.
std::optional<EdgeSet> randomLoop(const BoardGeometry& g, int length, Random& random);

// What a level asks of a generated puzzle.
struct PuzzleRules {
  int minClueDigits;
  int maxClueDigits;
  Grade minGrade;
  Grade maxGrade;
};

struct GeneratedPuzzle {
  Clues clues;
  EdgeSet loop;
  Grading grading;
};

// Clues for `loop`: all of its clues, then removed in random order while the puzzle keeps a grade
// no harder than rules.maxGrade. Nothing when the result falls outside the rules.
std::optional<GeneratedPuzzle> makePuzzle(const BoardGeometry& g, const EdgeSet& loop,
                                          const PuzzleRules& rules, Random& random);

}  // namespace halka::puzzle
