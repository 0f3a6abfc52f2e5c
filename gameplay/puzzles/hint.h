// Hints: the next thing to learn from the player's own board. Given the clues, the player's marks
// and the loop the board is solved by, a hint is
//   - the first mark (in the examination order) that the loop contradicts: a line the loop does
//     not use, or a cross on the loop; it decides to take that mark away;
//   - otherwise the easiest deduction the grader would make next from those marks (deductions.h:
//     the lowest rule that puts a mark down, in one place, or a one-step trial), named by its
//     pattern, with the cells, dots and edges it reasons from and the marks it decides, each of
//     them the loop's own;
//   - and, on a board whose deductions and trials find nothing (a puzzle that needs search), one
//     edge of the loop.
// A hint never decides a mark the loop disagrees with: a deduction that would (only a solution
// that does not fit its clues can make one) gives way to an edge of the loop.
//
// Finding a hint runs in slices like the library's other jobs: a HintJob does a bounded amount of
// work per `step` (one deduction step, or one edge tried both ways) and goes on at the next call,
// with the same hint however it is sliced. `findHint` runs one to its end. One owner per job; no
// thread of its own; the job copies what it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gameplay/model/board.h"
#include "gameplay/model/geometry.h"
#include "gameplay/model/mark.h"
#include "gameplay/puzzles/deadline.h"
#include "gameplay/puzzles/deductions.h"

namespace halka::puzzle {

struct Hint {
  enum class Kind : unsigned char {
    Solved,        // the lines are the loop: nothing to hint
    WrongLine,     // a line the loop does not use
    WrongCross,    // a cross on the loop
    Deduction,     // the easiest deduction from the marks, named by `pattern`
    FromSolution,  // no deduction or trial finds anything: an edge of the loop
  };
  Kind kind = Kind::Solved;
  // For a deduction.
  Pattern pattern = Pattern::ClueZero;
  // What it reasons from (a mistake: the wrong mark itself).
  Places from;
  // The marks it puts down, in the examination order; Mark::Blank takes a wrong mark away.
  std::vector<Change> decides;
};

// "solved", "wrong-line", "wrong-cross", "from-solution", or the deduction's pattern name.
const char* hintName(const Hint& hint);

class HintJob {
 public:
  // The board of `g`: one clue per cell (kNoClue where none), one mark per edge, and its loop.
  HintJob(const BoardGeometry& g, std::span<const std::int8_t> clues, std::span<const Mark> marks,
          const EdgeSet& solution);
  ~HintJob();
  HintJob(HintJob&&) noexcept;
  HintJob& operator=(HintJob&&) noexcept;

  // Does up to `units` units of work; true once the hint is found.
  bool step(long units);
  // Steps until done or the deadline has passed, at least one unit; true once done.
  bool runUntil(const Deadline& deadline);
  bool done() const;
  // Final once done().
  const Hint& result() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A hint at once.
Hint findHint(const BoardGeometry& g, std::span<const std::int8_t> clues,
              std::span<const Mark> marks, const EdgeSet& solution);

}  // namespace halka::puzzle
