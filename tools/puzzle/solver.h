// The puzzle solver: counts the loops that fit a puzzle's clues (up to a limit, which proves a
// puzzle unique) and grades a puzzle by the deductions a person needs to solve it.
//
// Grades, from easiest; each level uses its own rules and every rule below it:
//   Basic  - clue counts (a cell with d lines has its other sides crossed, a cell that needs all
//            its open sides has them lined) and dots (a dot has 0 or 2 lines);
//   Loop   - no early closed loop (an edge that would close a loop before the puzzle is done is
//            crossed);
//   Pairs  - what a dot or a cell forces on a pair of edges that meet at a dot: "both or
//            neither", "exactly one", "at least one", "at most one". A cell passes what it learns
//            at one corner to the opposite corner, a dot to its other edges. This is where the
//            classic patterns come from: a 3 or a 1 or a 2 in a corner of the board, a 3
//            diagonally next to a 0 or to another 3, a line running into a corner of a 3 or a 1,
//            chains of 2s between them; and two 3s side by side, which needs one more step - the
//            edge between them can only stay empty if the two cells' border is the whole loop;
//   Parity - inside and outside: every cell is in or out of the loop, a side is a line exactly
//            when the cells on its two sides differ (the board's surround counts as out), so
//            edges become known equal or opposite even when far apart, and a row or column of
//            the board always crosses the loop an even number of times;
//   Trial  - one-step trials: put a line or a cross on one edge, apply all the rules above, and
//            when that leads to a contradiction the edge takes the other mark;
//   Search - the puzzle has one solution but needs deeper search than that.
// Every rule is sound, so a puzzle solved by deductions has exactly one solution.
//
// Pure functions of their arguments and a value type; safe to use from several threads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tools/puzzle/counter.h"
#include "tools/puzzle/deadline.h"
#include "tools/puzzle/grid.h"
#include "tools/puzzle/loop.h"

namespace halka::puzzle {

enum class Grade : int { Basic = 1, Loop, Pairs, Parity, Trial, Search };
inline constexpr Grade kDeductionGrades[] = {Grade::Basic, Grade::Loop, Grade::Pairs,
                                             Grade::Parity};

const char* gradeName(Grade grade);

enum class Mark : std::uint8_t { Unknown, Line, Cross };

// A board being solved: the marks found so far and what the rules know about pairs of edges and
// about the colours of cells. Copy it to try something without losing the original.
class Deductions {
 public:
  // `clues` must outlive this object and every copy of it.
  Deductions(const Grid& grid, const Clues& clues);

  // Applies every rule of `level` (Basic … Parity) and the levels below until none makes
  // progress. False when the board contradicts itself: no loop fits the clues and the marks.
  bool apply(Grade level);

  Mark mark(EdgeIndex e) const { return marks_[e]; }
  // Puts a mark on an edge, as a trial or a test does; the rules take it as given. False when the
  // edge already holds the other mark.
  bool setMark(EdgeIndex e, Mark mark);

  // Every edge is marked (after a successful apply: the lines are the solution).
  bool solved() const;
  EdgeSet lines() const;
  const Grid& grid() const { return *grid_; }

 private:
  struct View;

  bool set(EdgeIndex e, Mark mark);
  bool basicPass();
  bool loopPass();
  bool localPass(bool parity);
  bool consistent(const View& view, bool parity);
  bool adjacentThrees();
  bool dominoCouldBeTheLoop(const EdgeSet& domino) const;
  bool parityPass();
  bool finished() const;

  // Union-find over cells and the surround, each node knowing whether it is the same colour as
  // its root (0) or the other one (1).
  std::pair<int, int> root(int node);
  bool unite(int a, int b, int difference);
  int nodeOf(int cell) const { return cell >= 0 ? cell : grid_->cellCount(); }

  const Grid* grid_;
  const Clues* clues_;
  std::array<Mark, kGridMaxEdges> marks_{};
  // For each grid point and each pair of its edges (kPointPairs in solver.cpp), the numbers of
  // lines (bit k: k lines) the pair may still hold.
  std::array<std::array<std::uint8_t, 6>, kGridMaxPoints> pairs_{};
  std::array<std::uint8_t, kGridMaxCells + 1> parent_{};
  std::array<std::uint8_t, kGridMaxCells + 1> colour_{};
  bool changed_ = false;
};

// How solutions are counted.
enum class SearchRules {
  // The sweep of counter.h: fast on every board.
  Full,
  // A search that prunes with clue counts and dots only and checks a finished board as a whole.
  // Slower, and it shares nothing with the sweep, which makes it an independent proof of what the
  // sweep finds.
  CountsOnly,
};

// Counts the single loops that agree with `clues`, stopping at `limit`; the sweep stops at the
// deadline too, leaving the count undecided.
SolutionCount countSolutions(const Grid& g, const Clues& clues, int limit,
                             SearchRules rules = SearchRules::Full, const Deadline& deadline = {});

struct Grading {
  // The easiest grade that solves the puzzle; nothing when the deductions up to the ceiling do not
  // solve it, or (with the ceiling Search) when it has no solution or more than one.
  std::optional<Grade> grade;
  // Edges fixed by one-step trials on the way to the solution.
  int trialDeductions = 0;
  // The solution, when graded.
  EdgeSet solution;
  // The deadline passed before the grade was known.
  bool undecided = false;
};

Grading gradePuzzle(const Grid& g, const Clues& clues, Grade ceiling = Grade::Search,
                    const Deadline& deadline = {});

}  // namespace halka::puzzle
