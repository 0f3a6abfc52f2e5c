/*
 * Solves a puzzle by small deductions and rates it by the rules they took. GradeJob::State calls
 * deduce() for one step after another; when that is stuck and the ceiling allows trials, it goes
 * over to trial() until one edge is decided, then back to deduce(). Each step adds to the Score
 * under its rule, and finish() turns the score into a Difficulty once the puzzle is solved.
 */
#include "gameplay/puzzles/grader.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace halka::puzzle {
namespace {

constexpr std::array<int, kRules> kWeights{1, 2, 3, 8, 20, 50};

}  // namespace

const char* difficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return "Easy";
    case Difficulty::Normal:
      return "Normal";
    case Difficulty::Hard:
      return "Hard";
    case Difficulty::Expert:
      return "Expert";
  }
  return "?";
}

std::optional<Difficulty> difficultyNamed(std::string_view name) {
  for (Difficulty d : kDifficultiesInOrder) {
    const std::string_view known = difficultyName(d);
    // The lengths must match first, as std::equal reads as many characters of `name` as `known`
    // has.
    if (known.size() == name.size() &&
        std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
          // tolower() is undefined for most negative values, which a plain char can hold, hence
          // the casts.
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return d;
    }
  }
  return std::nullopt;
}

int fewPairPlaces(int cellsPerSide) {
  return cellsPerSide * cellsPerSide / 8;
}

int Score::total() const {
  int sum = 0;
  for (int s : steps) sum += s;
  return sum;
}

Rule Score::hardest() const {
  // Goes down from the hardest rule; index 0 needs no test, as Basic is the answer for no steps
  // too.
  for (int i = kRules - 1; i > 0; --i) {
    if (steps[i] > 0) return kRulesInOrder[i];
  }
  return Rule::Basic;
}

int Score::value() const {
  int sum = 0;
  for (int i = 0; i < kRules; ++i) sum += kWeights[i] * steps[i];
  return sum;
}

Difficulty difficultyOf(const Score& score, int cellsPerSide) {
  switch (score.hardest()) {
    case Rule::Basic:
    case Rule::Loop:
    case Rule::Corners:
      return Difficulty::Easy;
    case Rule::Pairs:
      // On 7 x 7 cells the limit is 49 / 8 = 6: six pair steps are Normal, seven Hard.
      return score.stepsWith(Rule::Pairs) <= fewPairPlaces(cellsPerSide) ? Difficulty::Normal
                                                                         : Difficulty::Hard;
    case Rule::Parity:
      return Difficulty::Hard;
    case Rule::Trial:
      break;
  }
  return Difficulty::Expert;
}

struct GradeJob::State {
  const BoardGeometry& g;
  Rule ceiling;
  Deductions d;
  Grading result;
  bool finished = false;
  // Trials: the edge to try next, and how many blank edges in a row have been tried in vain.
  bool trying = false;
  EdgeIndex trialAt = 0;
  int vain = 0;

  State(const BoardGeometry& geometry, const Clues& clues, Rule top)
      : g(geometry), ceiling(top), d(geometry, clues) {}

  void finish(Grading::Outcome outcome) {
    finished = true;
    result.outcome = outcome;
    // Other outcomes leave the difficulty empty, so callers check the outcome before reading it.
    if (outcome != Grading::Outcome::Solved) return;
    result.solution = d.lines();
    result.difficulty = difficultyOf(result.score, g.cellsPerSide());
  }

  void count(Rule rule) { ++result.score.steps[static_cast<int>(rule) - 1]; }

  void deduce() {
    Rule used = Rule::Basic;
    switch (d.step(ceiling, used)) {
      case Deductions::Step::Contradiction:
        finish(Grading::Outcome::NoSolution);
        return;
      case Deductions::Step::Progress:
        count(used);
        if (d.solved()) finish(Grading::Outcome::Solved);
        return;
      case Deductions::Step::Stuck:
        if (ceiling < Rule::Trial) {
          finish(Grading::Outcome::Stuck);
          return;
        }
        // trialAt is not reset, so trials go on round the board from where they last stopped.
        trying = true;
        vain = 0;
        return;
    }
  }

  // One blank edge, both marks: when one of them leads to a contradiction, the other one holds.
  void trial() {
    const int edges = g.edgeCount();
    int blank = 0;
    for (EdgeIndex e = 0; e < edges; ++e) blank += d.mark(e) == Mark::Blank;
    // A trial in vain leaves `d` as it was, so once every blank edge has had its turn nothing is
    // left to try. The test also keeps a board without blanks from looping forever in the search
    // below.
    if (vain >= blank) {
      finish(Grading::Outcome::Stuck);
      return;
    }
    while (d.mark(trialAt) != Mark::Blank) trialAt = (trialAt + 1) % edges;
    const EdgeIndex e = trialAt;
    trialAt = (trialAt + 1) % edges;
    bool fails[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
      // Each try works on a copy, and with rules up to Parity only, so a trial does not start
      // others.
      Deductions attempt = d;
      attempt.setMark(e, i == 0 ? Mark::Line : Mark::Cross);
      fails[i] = !attempt.apply(Rule::Parity);
    }
    if (fails[0] && fails[1]) {
      finish(Grading::Outcome::NoSolution);
      return;
    }
    if (!fails[0] && !fails[1]) {
      ++vain;
      return;
    }
    d.setMark(e, fails[0] ? Mark::Cross : Mark::Line);
    count(Rule::Trial);
    // The new mark may open up easier steps, so the deductions come before any further trial.
    trying = false;
    if (d.solved()) finish(d.finished() ? Grading::Outcome::Solved : Grading::Outcome::NoSolution);
  }

  bool step(long units) {
    for (; units > 0 && !finished; --units) {
      if (trying) {
        trial();
      } else {
        deduce();
      }
    }
    return finished;
  }
};

GradeJob::GradeJob(const BoardGeometry& g, const Clues& clues, Rule ceiling)
    : state_(std::make_unique<State>(g, clues, ceiling)) {}
GradeJob::~GradeJob() = default;
GradeJob::GradeJob(GradeJob&&) noexcept = default;
GradeJob& GradeJob::operator=(GradeJob&&) noexcept = default;

bool GradeJob::step(long units) {
  return state_->step(units);
}
bool GradeJob::done() const {
  return state_->finished;
}
const Grading& GradeJob::result() const {
  return state_->result;
}

Grading gradePuzzle(const BoardGeometry& g, const Clues& clues, Rule ceiling,
                    const Deadline& deadline) {
  GradeJob job(g, clues, ceiling);
  while (!job.step(16)) {
    // The clock is read every 16 units. A late job returns an empty Grading, not its steps so far.
    if (deadline.passed()) return {};
  }
  return job.result();
}

}  // namespace halka::puzzle
