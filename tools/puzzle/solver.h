// The puzzle solver: counts the loops that fit a puzzle's clues (up to a limit, which proves a
// puzzle unique) and grades a puzzle by the deductions a person needs to solve it.
//
// Grades, from easiest:
//   Basic  - clue counts (a cell with d lines has its other sides crossed, a cell that needs all
//   its
//            open sides has them lined) and dots (a dot has 0 or 2 lines);
//   Loop   - and no early closed loop (an edge that would close a loop before the puzzle is done is
//            crossed);
//   Trial  - and one-step trials: put a line or a cross on one edge, apply the rules above, and
//   when
//            that leads to a contradiction the edge takes the other mark;
//   Search - the puzzle has one solution but needs deeper search than that.
// Every deduction is sound, so a puzzle solved by deductions has exactly one solution.
//
// Pure functions of their arguments; safe to call from several threads.
#pragma once

#include <optional>

#include "tools/puzzle/loop.h"

namespace halka::puzzle {

enum class Grade : int { Basic = 1, Loop = 2, Trial = 3, Search = 4 };

const char* gradeName(Grade grade);

struct SolutionCount {
  int count = 0;  // solutions found, at most the limit asked for
  EdgeSet first;  // the first solution found, when count > 0
};

// Which deductions prune the search for solutions.
enum class SearchRules {
  // Clue counts, dots and no early closed loop: the fast search.
  Full,
  // Clue counts and dots only; a finished board is checked as a whole. Slower, and it trusts no
  // loop reasoning, which makes it an independent proof of what the fast search finds.
  CountsOnly,
};

// Counts the single loops that agree with `clues`, stopping at `limit`.
SolutionCount countSolutions(const BoardGeometry& g, const Clues& clues, int limit,
                             SearchRules rules = SearchRules::Full);

struct Grading {
  // The easiest grade that solves the puzzle; nothing when the deductions up to the ceiling do not
  // solve it, or (with the ceiling Search) when it has no solution or more than one.
  std::optional<Grade> grade;
  // Edges fixed by one-step trials on the way to the solution.
  int trialDeductions = 0;
  // The solution, when graded.
  EdgeSet solution;
};

Grading gradePuzzle(const BoardGeometry& g, const Clues& clues, Grade ceiling = Grade::Search);

}  // namespace halka::puzzle
