// The grader: solves a puzzle step by step as a person would - each step the easiest deduction
// that puts a mark down somewhere (deductions.h) - and scores it by what the solve needed and how
// often. The difficulty follows from the score:
//   Easy   - the local rules only: clue counts, dots, no early loop, the simplest corners;
//   Normal - the pair rules too, in a few places (at most fewPairPlaces(n) steps);
//   Hard   - the pair rules throughout, or inside and outside (parity);
//   Expert - one-step trials as well; anything short of a search.
// A puzzle the deductions and trials do not finish gets no difficulty: it has no single solution,
// or it needs search (the solution counter, counter.h, tells which).
//
// Grading runs in slices: a GradeJob does a bounded amount of work per `step` and goes on at the
// next call, with the same result however it is sliced (every decision is integer arithmetic on
// the puzzle alone). `gradePuzzle` runs a job to its end or to a deadline. One owner per job; no
// thread of its own.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "gameplay/model/geometry.h"
#include "gameplay/puzzles/deadline.h"
#include "gameplay/puzzles/deductions.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

enum class Difficulty : int { Easy, Normal, Hard, Expert };
inline constexpr int kDifficulties = 4;
inline constexpr Difficulty kDifficultiesInOrder[kDifficulties] = {
    Difficulty::Easy, Difficulty::Normal, Difficulty::Hard, Difficulty::Expert};

// "Easy", "Normal", "Hard", "Expert".
const char* difficultyName(Difficulty difficulty);
// The difficulty a name gives, in any case ("normal", "Normal"); nothing for another word.
std::optional<Difficulty> difficultyNamed(std::string_view name);

// The most steps with the pair rules that a Normal puzzle of `cellsPerSide` cells a side takes:
// one for every eight cells of the board (3 on 5 x 5, 12 on 10 x 10).
int fewPairPlaces(int cellsPerSide);

// What a solve needed: how many steps took each rule.
struct Score {
  std::array<int, kRules> steps{};

  int stepsWith(Rule rule) const { return steps[static_cast<int>(rule) - 1]; }
  int total() const;
  // The hardest rule any step needed (Basic for a puzzle of no steps).
  Rule hardest() const;
  // One number to order puzzles by: every step weighs by its rule, 1 for a basic step up to 50 for
  // a trial (weights 1, 2, 3, 8, 20, 50).
  int value() const;
};

// The difficulty of a solve with `score` on a board `cellsPerSide` wide.
Difficulty difficultyOf(const Score& score, int cellsPerSide);

struct Grading {
  enum class Outcome {
    Solved,      // the steps finished the puzzle: exactly one solution
    Stuck,       // they stopped short: several solutions, or one that needs search
    NoSolution,  // they met a contradiction: no loop fits the clues
    Undecided,   // the deadline passed first
  };
  Outcome outcome = Outcome::Undecided;
  Score score;                           // the steps taken (all of them when solved)
  EdgeSet solution;                      // when solved
  std::optional<Difficulty> difficulty;  // when solved
};

class GradeJob {
 public:
  // Grades `clues` on `g` with the rules up to `ceiling` (Trial allows everything). `g` and
  // `clues` must outlive the job.
  GradeJob(const BoardGeometry& g, const Clues& clues, Rule ceiling = Rule::Trial);
  ~GradeJob();
  GradeJob(GradeJob&&) noexcept;
  GradeJob& operator=(GradeJob&&) noexcept;

  // Does up to `units` units of work (a unit is one step of the deductions or one trial: at most
  // a few passes over the board); true once the grading is done.
  bool step(long units);
  bool done() const;
  // Final once done().
  const Grading& result() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Grades a puzzle at once, or until the deadline passes (then the outcome is Undecided).
Grading gradePuzzle(const BoardGeometry& g, const Clues& clues, Rule ceiling = Rule::Trial,
                    const Deadline& deadline = {});

}  // namespace halka::puzzle
