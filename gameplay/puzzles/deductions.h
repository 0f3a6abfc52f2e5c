// The deductions a person makes on a board of this genre, from the easiest, as an engine that
// applies them: the grader (grader.h) counts how often a solve needs each, the generator keeps a
// puzzle within the rules a difficulty allows, and the solution counter's tests cross-check them.
//
// Rules, from easiest; each level uses its own rules and every rule below it:
//   Basic   - clue counts (a cell with d lines has its other sides crossed, a cell that needs all
//             its open sides has them lined) and dots (a dot has 0 or 2 lines);
//   Loop    - no early closed loop (an edge that would close a loop before the puzzle is done is
//             crossed);
//   Corners - the simplest corner patterns: at a corner of a 1 or a 3 where the line cannot go on
//             (the board's corner, or both edges out of the cell crossed, as next to a 0 on the
//             diagonal), the cell's two sides there are both lines (3) or both crossed (1);
//   Pairs   - what a dot or a cell forces on a pair of edges that meet at a dot: "both or
//             neither", "exactly one", "at least one", "at most one". A cell passes what it learns
//             at one corner to the opposite corner, a dot to its other edges. This is where the
//             classic patterns come from: a 2 in a corner of the board, a 3 diagonally next to
//             another 3, a line running into a corner of a 3 or a 1, chains of 2s between them;
//             and two 3s side by side, which needs one more step - the edge between them can only
//             stay empty if the two cells' border is the whole loop;
//   Parity  - inside and outside: every cell is in or out of the loop, a side is a line exactly
//             when the cells on its two sides differ (the board's surround counts as out), so
//             edges become known equal or opposite even when far apart, and a row or column of
//             the board always crosses the loop an even number of times;
//   Trial   - one-step trials: put a line or a cross on one edge, apply all the rules above, and
//             when that leads to a contradiction the edge takes the other mark.
// Every rule is sound, so a puzzle solved by deductions has exactly one solution.
//
// A value type: copy it to try something without losing the original. One owner at a time.
#pragma once

#include <array>
#include <cstdint>

#include "gameplay/model/geometry.h"
#include "gameplay/model/mark.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

enum class Rule : int { Basic = 1, Loop, Corners, Pairs, Parity, Trial };
inline constexpr int kRules = 6;
inline constexpr Rule kRulesInOrder[kRules] = {Rule::Basic, Rule::Loop,   Rule::Corners,
                                               Rule::Pairs, Rule::Parity, Rule::Trial};

// "basic", "loop", "corners", "pairs", "parity", "trial".
const char* ruleName(Rule rule);

// A board being solved: the marks found so far (Mark::Blank where none is) and what the rules
// know about pairs of edges and about the colours of cells.
class Deductions {
 public:
  // `g` and `clues` must outlive this object and every copy of it.
  Deductions(const BoardGeometry& g, const Clues& clues);

  // Applies every rule of `level` (Basic … Parity) and the levels below until none makes
  // progress. False when the board contradicts itself: no loop fits the clues and the marks.
  bool apply(Rule level);

  enum class Step { Progress, Stuck, Contradiction };
  // One step as a person takes it: the easiest rule up to `ceiling` (Basic … Parity) that puts a
  // mark down, used in one place (a cell, a dot, a pair of edges, an edge, a closed loop), and
  // `used` says which. Knowledge that marks nothing yet (pairs, colours) is kept on the way.
  Step step(Rule ceiling, Rule& used);

  Mark mark(EdgeIndex e) const { return marks_[e]; }
  // Puts a mark on an edge, as a trial or a test does; the rules take it as given. False when the
  // edge already holds the other mark.
  bool setMark(EdgeIndex e, Mark mark);

  // Every edge is marked (after a successful apply: the lines are the solution).
  bool solved() const;
  // Every edge marked, and the lines a single loop that meets every clue.
  bool finished() const;
  EdgeSet lines() const;
  const BoardGeometry& geometry() const { return *g_; }

 private:
  struct View;
  // What a pass did: nothing, put down marks, or found a contradiction.
  enum class Pass { None, Marked, Contradiction };

  bool set(EdgeIndex e, Mark mark);
  Pass basicPass(bool once);
  Pass loopPass(bool once);
  Pass cornerPass(bool once);
  Pass localPass(bool parity, bool once);
  Pass parityPass(bool once);
  Pass adjacentThrees(bool once);
  Pass levelPass(Rule level, bool once);
  bool consistent(const View& view, bool parity);
  bool dominoCouldBeTheLoop(const EdgeSet& domino) const;

  // Union-find over cells and the surround, each node knowing whether it is the same colour as
  // its root (0) or the other one (1).
  std::pair<int, int> root(int node);
  bool unite(int a, int b, int difference);
  int nodeOf(int cell) const { return cell >= 0 ? cell : g_->cellCount(); }

  const BoardGeometry* g_;
  const Clues* clues_;
  std::array<Mark, kMaxEdges> marks_{};
  // For each grid point and each pair of its edges (kPointPairs in deductions.cpp), the numbers
  // of lines (bit k: k lines) the pair may still hold.
  std::array<std::array<std::uint8_t, 6>, kMaxGridPoints> pairs_{};
  std::array<std::uint8_t, kMaxCells + 1> parent_{};
  std::array<std::uint8_t, kMaxCells + 1> colour_{};
  // Set by any change: a mark, a pair narrowed, two colours related.
  bool changed_ = false;
  // Marks put down so far.
  int placed_ = 0;
};

}  // namespace halka::puzzle
