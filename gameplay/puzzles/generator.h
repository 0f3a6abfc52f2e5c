// The puzzle generator: a random loop, all of its clues, then clues taken away in random order
// while the puzzle stays within its difficulty; kept when it ends at the difficulty wanted and the
// solution counter proves its loop the only solution. Seeded and reproducible: the same seed gives
// the same puzzles on every machine and front end (random.h; no floating point, no clock, no
// thread in any decision).
//
// Generation runs in slices: a job does a bounded amount of work per `step` and goes on at the
// next call, with the same puzzle however the work is sliced, so a game can run it a few
// milliseconds a frame on its main thread or all at once on a thread of its own. One owner per
// job; the library starts no thread.
//
//   GeneratorJob job(7, Difficulty::Hard, seed);   // 7 x 7 cells
//   while (!job.runUntil(Deadline::after(4ms))) { /* next frame */ }
//   if (job.result()) play(job.result()->clues, job.result()->loop);
//
// A level plan says what a catalogue level's puzzles are like (loop lengths, clue counts,
// difficulties); the catalogue writer and `halka-puzzles generate` draw their puzzles through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "gameplay/model/geometry.h"
#include "gameplay/model/level.h"
#include "gameplay/puzzles/deadline.h"
#include "gameplay/puzzles/grader.h"
#include "gameplay/puzzles/loop.h"
#include "platform/ui/random.h"

namespace halka::puzzle {

// The generator draws from the platform's seedable source: a seed gives the same puzzles on every
// machine and front end.
using platform::Random;

// The sizes the generator makes puzzles of.
inline constexpr int kMinGeneratedSide = 5;
inline constexpr int kMaxGeneratedSide = 10;

// A random single loop of exactly `length` edges (even, 4 … points), grown as the border of a set
// of cells; nothing when none was found within the step budget.
std::optional<EdgeSet> randomLoop(const BoardGeometry& g, int length, Random& random);

// What a generated puzzle must be.
struct PuzzleRules {
  int minClueDigits = 0;
  int maxClueDigits = kMaxCells;
  Difficulty minDifficulty = Difficulty::Easy;
  Difficulty maxDifficulty = Difficulty::Expert;
};

struct GeneratedPuzzle {
  Clues clues;
  EdgeSet loop;
  Grading grading;
};

// One puzzle for a board: loops of a length drawn from [minLength, maxLength] (even numbers),
// none of them `taken` (as canonicalLoop gives them), tried one after another until one gives a
// puzzle within the rules or `attempts` loops have failed.
class PuzzleJob {
 public:
  // Draws from `random`, which must outlive the job, as must `g` and `taken` (the catalogue's
  // puzzles share one stream and one set of loops).
  PuzzleJob(const BoardGeometry& g, int minLength, int maxLength, const PuzzleRules& rules,
            const std::set<LoopKey>& taken, Random& random, int attempts = 2000);
  // Draws from a stream of its own, seeded by `seed`.
  PuzzleJob(const BoardGeometry& g, int minLength, int maxLength, const PuzzleRules& rules,
            std::uint64_t seed, int attempts);
  ~PuzzleJob();
  PuzzleJob(PuzzleJob&&) noexcept;
  PuzzleJob& operator=(PuzzleJob&&) noexcept;

  // Does up to `units` units of work (a unit is at most a few passes over the board: a stretch
  // of the loop's walk, a step of a grading, a slice of the proof); true once done.
  bool step(long units);
  // Steps until done or the deadline has passed, at least one small slice; true once done.
  bool runUntil(const Deadline& deadline);
  bool done() const;
  // The puzzle, once done; nothing when every attempt failed.
  const std::optional<GeneratedPuzzle>& result() const;
  // Units of work done so far, and loops tried.
  long work() const;
  int loopsTried() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A puzzle for the game: `cellsPerSide` from 5 to 10, exactly `difficulty`, decided by the seed,
// size and difficulty alone (one seed gives unrelated puzzles at other sizes and difficulties);
// nothing only if ten thousand loops all failed, which no size and difficulty comes near.
class GeneratorJob : public PuzzleJob {
 public:
  GeneratorJob(int cellsPerSide, Difficulty difficulty, std::uint64_t seed);
};

// The loop lengths the game's generator draws from on a board `cellsPerSide` wide: from two
// fifths to seven tenths of its grid points, even.
int minGeneratedLength(int cellsPerSide);
int maxGeneratedLength(int cellsPerSide);

// A puzzle for `loop`, run to its end: its clues taken away in random order within the rules.
// Nothing when the result falls outside them.
std::optional<GeneratedPuzzle> makePuzzle(const BoardGeometry& g, const EdgeSet& loop,
                                          const PuzzleRules& rules, Random& random);

struct LevelPlan {
  Level level;
  int minLength;
  int maxLength;
  // Out of the catalogue's generated puzzles: how many loops pass through every grid point.
  int fullLoops;
  // Out of the catalogue's generated puzzles: how many follow each set of rules.
  struct Band {
    int puzzles;
    PuzzleRules rules;
  };
  std::vector<Band> bands;

  int catalogued() const;
};

// Easy: mostly Easy puzzles, a third at most Normal. Hard: Normal or Hard, needing pairs or
// parity, never a trial.
const LevelPlan& levelPlan(Level level);

// `count` puzzles of the level, their loops all different from each other and from `taken`
// (which gains them), turned or mirrored. Loop lengths and rules are spread over the puzzles as
// the plan spreads them over the catalogue, in random order. Nothing when a puzzle cannot be
// found.
std::optional<std::vector<GeneratedPuzzle>> generatePuzzles(const LevelPlan& plan, int count,
                                                            std::set<LoopKey>& taken,
                                                            Random& random);

}  // namespace halka::puzzle
