// The solution counter: counts the single loops that fit a puzzle's clues, up to a limit, which
// proves a puzzle unique (or not) and finds its solution.
//
// It does not search. It sweeps the grid points row by row and keeps every way the part of the
// board behind the sweep can be drawn, as far as the rest of the board can tell them apart: which
// edges the line crosses the sweep's front on, how those ends pair up into paths, and what the
// cells just above the front still need of their bottom sides. Ways that agree on all of that are
// merged, with their number kept (up to the limit) and the first one's lines. So its time depends
// on the board's size, not on where the clues are: a sparse 10 × 10 board with many solutions
// takes as long as a full one, a few tens of milliseconds at most, and no board takes longer.
//
// The counter runs in slices: `step` extends a bounded number of states and returns, and the next
// call goes on where it stopped. The result is the same however the work is sliced. One owner; no
// thread of its own.
#pragma once

#include <memory>

#include "gameplay/model/geometry.h"
#include "gameplay/puzzles/deadline.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

struct SolutionCount {
  int count = 0;  // solutions found, at most the limit asked for
  EdgeSet first;  // the first solution found, when count > 0
  // The count stopped at a deadline and is not final.
  bool undecided = false;
};

class SolutionCounter {
 public:
  // Counts the loops that fit `clues` on `g`, up to `limit` (0 finds nothing). `g` and `clues`
  // must outlive the counter.
  SolutionCounter(const BoardGeometry& g, const Clues& clues, int limit);
  ~SolutionCounter();
  SolutionCounter(SolutionCounter&&) noexcept;
  SolutionCounter& operator=(SolutionCounter&&) noexcept;

  // Extends up to `states` states; true once the count is final.
  bool step(long states);
  bool done() const;
  // The count so far; final once done().
  const SolutionCount& result() const;
  // States extended so far: the work done.
  long work() const;

 private:
  struct Search;
  std::unique_ptr<Search> search_;
};

// How solutions are counted.
enum class CountMethod {
  // The sweep of SolutionCounter: fast on every board.
  Sweep,
  // A search that prunes with clue counts and dots only and checks a finished board as a whole.
  // Slower, and it shares nothing with the sweep, which makes it an independent proof of what the
  // sweep finds.
  CountsAndDots,
};

// Counts the single loops that agree with `clues`, stopping at `limit`; the sweep stops at the
// deadline too, leaving the count undecided.
SolutionCount countSolutions(const BoardGeometry& g, const Clues& clues, int limit,
                             CountMethod method = CountMethod::Sweep,
                             const Deadline& deadline = {});

}  // namespace halka::puzzle
