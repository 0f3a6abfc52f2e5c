// A small board for each deduction a hint names, on which the hint of that board is that
// deduction: the information page draws them, and a test holds each to its pattern. Any thread.
#pragma once

#include <array>

#include "gameplay/model/geometry.h"
#include "gameplay/model/mark.h"
#include "gameplay/puzzles/deductions.h"
#include "gameplay/puzzles/hint.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

struct PatternExample {
  int cellsPerSide = 0;
  Clues clues;
  // The marks before the hint.
  std::array<Mark, kMaxEdges> marks{};
  // A loop that fits the clues and the marks (the example needs not have only one).
  EdgeSet loop;
  // The hint of the board: the pattern's own.
  Hint hint;
};

PatternExample patternExample(Pattern pattern);

}  // namespace halka::puzzle
