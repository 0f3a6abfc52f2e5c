/*
 * Makes puzzles backwards from a finished loop. LoopWalk finds a random loop of a wanted length,
 * ClueRemoval grades its full clue set and drops clue after clue while the grading still fits, and
 * a SolutionCounter checks what is left. PuzzleJob::State chains the three stages, one live at a
 * time, copying a stage's result out before dropping it; a failure at any stage leads to a fresh
 * loop. The walk and the removal draw from one Random, so the order of the draws decides the
 * puzzle.
 */
#include "gameplay/puzzles/generator.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gameplay/puzzles/counter.h"

namespace halka::puzzle {
namespace {

// Toggles of the loop's walk per unit of work, and states of the proof per unit.
constexpr int kWalkPerUnit = 32;
constexpr long kProofPerUnit = 64;

// A side the loop uses goes out and one it lacks comes in. A cell outside the loop with one side
// on it gives up that side and adds the other three, so the loop grows by 2 around the cell.
EdgeSet toggledCell(const BoardGeometry& g, EdgeSet loop, int cell) {
  for (EdgeIndex e : g.cellSides(cell).all()) loop.flip(e);
  return loop;
}

// The hardest rule a difficulty allows.
Rule ceilingOf(Difficulty difficulty) {
  // The ceiling alone does not bound the difficulty: with many steps of the pair rules a puzzle
  // grades Hard, so ClueRemoval compares the graded difficulty too.
  switch (difficulty) {
    case Difficulty::Easy:
      return Rule::Corners;
    case Difficulty::Normal:
      return Rule::Pairs;
    case Difficulty::Hard:
      return Rule::Parity;
    case Difficulty::Expert:
      break;
  }
  return Rule::Trial;
}

// A random walk over single loops, each step toggling one cell in or out of the loop's inside,
// that drifts towards the wanted length and stops there once it has wandered long enough.
class LoopWalk {
 public:
  LoopWalk(const BoardGeometry& g, int length, Random& random)
      : g_(g), length_(length), random_(random) {
    restart();
  }

  // Walks up to `steps` steps; true once the walk is over (see result()).
  bool step(int steps) {
    const int cells = g_.cellCount();
    // Enough toggles that the loop forgets where it started before it is taken.
    const int minSteps = 40 * cells;
    const int maxSteps = 400 * cells;
    for (; steps > 0 && !over_; --steps) {
      if (taken_ == maxSteps) {
        // The hundredth walk to run out ends the search with no result, as an odd length must:
        // loops on a square grid are even.
        if (++restarts_ == 100) {
          over_ = true;
          break;
        }
        restart();
        continue;
      }
      if (current_ == length_ && taken_ >= minSteps) {
        result_ = loop_;
        over_ = true;
        break;
      }
      // Counted before the toggle is judged, so refused toggles also bring the walk nearer to
      // maxSteps.
      ++taken_;
      const EdgeSet next = toggledCell(g_, loop_, random_.below(cells));
      if (!isSingleLoop(g_, next)) continue;
      const int nextLength = static_cast<int>(next.count());
      // A step away from the wanted length is taken with a chance of one in 3^distance.
      const int uphill = std::abs(nextLength - length_) - std::abs(current_ - length_);
      // Lengths as near or nearer are taken without a draw. At the wanted length 30, a step to 32
      // has uphill 2 and odds 9, so it passes one time in nine.
      if (uphill > 0) {
        int odds = 1;
        for (int i = 0; i < uphill && i < 8; ++i) odds *= 3;
        if (random_.below(odds) != 0) continue;
      }
      loop_ = next;
      current_ = nextLength;
    }
    return over_;
  }

  const std::optional<EdgeSet>& result() const { return result_; }

 private:
  void restart() {
    loop_ = toggledCell(g_, EdgeSet{}, random_.below(g_.cellCount()));
    current_ = 4;
    taken_ = 0;
  }

  const BoardGeometry& g_;
  int length_;
  Random& random_;
  EdgeSet loop_;
  int current_ = 4;
  int taken_ = 0;
  int restarts_ = 0;
  bool over_ = false;
  std::optional<EdgeSet> result_;
};

// Takes clues away from one loop's full set, one grading per clue tried.
class ClueRemoval {
 public:
  ClueRemoval(const BoardGeometry& g, const EdgeSet& loop, const PuzzleRules& rules, Random& random)
      : g_(g),
        rules_(rules),
        loop_(loop),
        clues_(cluesOf(g, loop)),
        candidate_(clues_),
        digits_(g.cellCount()) {
    order_.resize(static_cast<std::size_t>(g.cellCount()));
    for (int cell = 0; cell < g.cellCount(); ++cell) order_[cell] = cell;
    random.shuffle(order_);
    // The full set first: a loop whose every clue is not enough is no use.
    grading_.emplace(g_, candidate_, ceilingOf(rules_.maxDifficulty));
  }

  // Works up to `units`; true once the clues are final (see result()).
  bool step(long& units) {
    while (units > 0 && !over_) {
      if (!grading_) {
        // Each cell is tried once, in the shuffled order. An accepted removal takes one digit, so
        // the count stops on reaching the minimum.
        if (next_ == order_.size() || digits_ <= rules_.minClueDigits) {
          finish();
          break;
        }
        cell_ = order_[next_++];
        // A GradeJob needs its clues to outlive it, so candidate_ is a member and is rewritten
        // only while grading_ is empty. Starting from the accepted clues leaves one clue at a time
        // in doubt.
        candidate_ = clues_;
        candidate_[cell_] = kNoClue;
        grading_.emplace(g_, candidate_, ceilingOf(rules_.maxDifficulty));
      }
      const bool graded = grading_->step(1);
      --units;
      if (!graded) continue;
      const Grading& grading = grading_->result();
      const bool fits = grading.outcome == Grading::Outcome::Solved &&
                        *grading.difficulty <= rules_.maxDifficulty;
      // cell_ is still -1 only for the grading of the full set; if that does not fit, nothing is
      // removed and the result stays empty.
      if (cell_ < 0) {
        if (!fits) {
          over_ = true;
          return true;
        }
        accepted_ = grading;
      } else if (fits) {
        // clues_ and accepted_ change together, so once the full set has passed, accepted_ is the
        // grading of clues_; a misfit leaves both as they were.
        clues_ = candidate_;
        --digits_;
        accepted_ = grading;
      }
      grading_.reset();
    }
    return over_;
  }

  const std::optional<GeneratedPuzzle>& result() const { return result_; }

 private:
  void finish() {
    over_ = true;
    // Removal only keeps the difficulty from going over the maximum; a puzzle that stayed too easy
    // is turned away here. accepted_ is a solved grading by now, so its difficulty is set.
    if (*accepted_.difficulty < rules_.minDifficulty) return;
    if (digits_ < rules_.minClueDigits || digits_ > rules_.maxClueDigits) return;
    if (accepted_.solution != loop_) return;
    result_ = GeneratedPuzzle{clues_, loop_, accepted_};
  }

  const BoardGeometry& g_;
  PuzzleRules rules_;
  EdgeSet loop_;
  Clues clues_;
  // The clues being graded: `clues_` less the one at `cell_` (-1: none less).
  Clues candidate_;
  int cell_ = -1;
  std::vector<int> order_;
  std::size_t next_ = 0;
  int digits_;
  std::optional<GradeJob> grading_;
  Grading accepted_;
  bool over_ = false;
  std::optional<GeneratedPuzzle> result_;
};

}  // namespace

std::optional<EdgeSet> randomLoop(const BoardGeometry& g, int length, Random& random) {
  LoopWalk walk(g, length, random);
  while (!walk.step(1 << 20)) {
  }
  return walk.result();
}

std::optional<GeneratedPuzzle> makePuzzle(const BoardGeometry& g, const EdgeSet& loop,
                                          const PuzzleRules& rules, Random& random) {
  ClueRemoval removal(g, loop, rules, random);
  for (long units = 1 << 20; !removal.step(units); units = 1 << 20) {
  }
  return removal.result();
}

// The seeded constructor binds `taken` and `random` to members of this object, so a State must
// keep its address: PuzzleJob holds it by pointer, and moving a job leaves it in place. ownRandom
// is declared before `random` because members are initialised in that order and the reference
// needs the value to be there.
struct PuzzleJob::State {
  const BoardGeometry& g;
  int minLength;
  int maxLength;
  PuzzleRules rules;
  // A job of its own draws from these.
  std::optional<Random> ownRandom;
  std::set<LoopKey> ownTaken;
  const std::set<LoopKey>& taken;
  Random& random;
  int attempts;

  int tried = 0;
  long work = 0;
  bool finished = false;
  std::optional<GeneratedPuzzle> result;
  std::optional<LoopWalk> walk;
  std::optional<ClueRemoval> removal;
  std::optional<GeneratedPuzzle> candidate;
  std::optional<SolutionCounter> proof;

  State(const BoardGeometry& geometry, int shortest, int longest, const PuzzleRules& r,
        const std::set<LoopKey>& t, Random& source, int tries)
      : g(geometry),
        minLength(shortest),
        maxLength(longest),
        rules(r),
        taken(t),
        random(source),
        attempts(tries) {}
  State(const BoardGeometry& geometry, int shortest, int longest, const PuzzleRules& r,
        std::uint64_t seed, int tries)
      : g(geometry),
        minLength(shortest),
        maxLength(longest),
        rules(r),
        ownRandom(seed),
        taken(ownTaken),
        random(*ownRandom),
        attempts(tries) {}

  void nextLoop() {
    removal.reset();
    candidate.reset();
    proof.reset();
    if (tried == attempts) {
      finished = true;
      return;
    }
    ++tried;
    // Steps of 2 keep the parity of minLength: from 24 to 44 the draw is one of 11 values, giving
    // 24, 26 and so on up to 44. Equal bounds fix the length.
    const int length = minLength + 2 * random.below((maxLength - minLength) / 2 + 1);
    walk.emplace(g, length, random);
  }

  bool step(long units) {
    if (!finished && !walk && !removal && !proof) nextLoop();
    while (units > 0 && !finished) {
      if (walk) {
        --units;
        ++work;
        if (!walk->step(kWalkPerUnit)) continue;
        // Copied, because result() refers into the walk dropped next.
        const std::optional<EdgeSet> loop = walk->result();
        walk.reset();
        if (!loop || taken.count(canonicalLoop(g, *loop))) {
          nextLoop();
          continue;
        }
        removal.emplace(g, *loop, rules, random);
      } else if (removal) {
        const long before = units;
        const bool over = removal->step(units);
        work += before - units;
        if (!over) continue;
        candidate = removal->result();
        removal.reset();
        if (!candidate) {
          nextLoop();
          continue;
        }
        // The deductions are sound, so the puzzle has one solution; the counter, which shares
        // nothing with them, proves it again.
        proof.emplace(g, candidate->clues, 2);
      } else if (proof) {
        --units;
        ++work;
        if (!proof->step(kProofPerUnit)) continue;
        const SolutionCount& count = proof->result();
        // A single solution is not enough, it must be the loop the clues came from. Anything else
        // costs this loop and starts the next.
        if (count.count == 1 && count.first == candidate->loop) {
          result = std::move(candidate);
          finished = true;
        } else {
          nextLoop();
        }
      }
    }
    return finished;
  }
};

PuzzleJob::PuzzleJob(const BoardGeometry& g, int minLength, int maxLength, const PuzzleRules& rules,
                     const std::set<LoopKey>& taken, Random& random, int attempts)
    : state_(std::make_unique<State>(g, minLength, maxLength, rules, taken, random, attempts)) {}
PuzzleJob::PuzzleJob(const BoardGeometry& g, int minLength, int maxLength, const PuzzleRules& rules,
                     std::uint64_t seed, int attempts)
    : state_(std::make_unique<State>(g, minLength, maxLength, rules, seed, attempts)) {}
PuzzleJob::~PuzzleJob() = default;
PuzzleJob::PuzzleJob(PuzzleJob&&) noexcept = default;
PuzzleJob& PuzzleJob::operator=(PuzzleJob&&) noexcept = default;

bool PuzzleJob::step(long units) {
  return state_->step(units);
}
bool PuzzleJob::runUntil(const Deadline& deadline) {
  // One unit between looks at the clock: the deadline decides when the work pauses, not which
  // puzzle comes out.
  while (!step(1)) {
    if (deadline.passed()) return false;
  }
  return true;
}
bool PuzzleJob::done() const {
  return state_->finished;
}
const std::optional<GeneratedPuzzle>& PuzzleJob::result() const {
  return state_->result;
}
long PuzzleJob::work() const {
  return state_->work;
}
int PuzzleJob::loopsTried() const {
  return state_->tried;
}

int minGeneratedLength(int cellsPerSide) {
  // The last / 2 * 2 rounds down to even. For 7 cells a side there are 64 grid points: 128 / 5 is
  // 25, giving 24, and maxGeneratedLength makes 448 / 10 = 44.
  return (cellsPerSide + 1) * (cellsPerSide + 1) * 2 / 5 / 2 * 2;
}
int maxGeneratedLength(int cellsPerSide) {
  return (cellsPerSide + 1) * (cellsPerSide + 1) * 7 / 10 / 2 * 2;
}

// The size and the difficulty go into the stream's seed, so that one seed gives unrelated puzzles
// (other loops) at different sizes and difficulties.
GeneratorJob::GeneratorJob(int cellsPerSide, Difficulty difficulty, std::uint64_t seed)
    : PuzzleJob(geometryOf(cellsPerSide), minGeneratedLength(cellsPerSide),
                maxGeneratedLength(cellsPerSide), PuzzleRules{0, kMaxCells, difficulty, difficulty},
                seed ^ static_cast<std::uint64_t>(cellsPerSide) << 56 ^
                    static_cast<std::uint64_t>(difficulty) << 48,
                10000) {}

int LevelPlan::catalogued() const {
  int total = 0;
  for (const Band& band : bands) total += band.puzzles;
  return total;
}

const LevelPlan& levelPlan(Level level) {
  static const LevelPlan easy{Level::Easy,
                              20,
                              36,
                              12,
                              {{47, {8, 18, Difficulty::Easy, Difficulty::Easy}},
                               {22, {8, 18, Difficulty::Normal, Difficulty::Normal}}}};
  static const LevelPlan hard{
      Level::Hard, 32, 48, 0, {{56, {10, 24, Difficulty::Normal, Difficulty::Hard}}}};
  return level == Level::Easy ? easy : hard;
}

std::optional<std::vector<GeneratedPuzzle>> generatePuzzles(const LevelPlan& plan, int count,
                                                            std::set<LoopKey>& taken,
                                                            Random& random) {
  const BoardGeometry& g = geometry(plan.level);
  const int catalogued = plan.catalogued();
  // The catalogue's share of each kind, scaled to `count` puzzles.
  auto share = [&](int ofCatalogue) { return (ofCatalogue * count + catalogued / 2) / catalogued; };

  // For 10 Easy puzzles, 12 full loops out of 69 become (120 + 34) / 69 = 2.
  std::vector<int> lengths(static_cast<std::size_t>(share(plan.fullLoops)), g.pointCount());
  std::vector<int> evens;
  for (int l = plan.minLength; l <= std::min(plan.maxLength, g.pointCount() - 1); l += 2) {
    evens.push_back(l);
  }
  for (std::size_t i = 0; lengths.size() < static_cast<std::size_t>(count); ++i) {
    lengths.push_back(evens[i % evens.size()]);
  }
  lengths.resize(static_cast<std::size_t>(count));

  std::vector<std::pair<int, PuzzleRules>> jobs;
  int banded = 0;
  for (const LevelPlan::Band& band : plan.bands) {
    // Sharing the running total keeps rounding errors from adding up: for 10 Easy puzzles
    // share(47) is 7 and share(69) is 10, so the bands get 7 and 3.
    banded += band.puzzles;
    while (static_cast<int>(jobs.size()) < share(banded) && jobs.size() < lengths.size()) {
      jobs.emplace_back(0, band.rules);
    }
  }
  while (jobs.size() < lengths.size()) jobs.emplace_back(0, plan.bands.back().rules);
  // Full loops stand first in `lengths`, so without this shuffle they would go to the first bands.
  // The second shuffle mixes the bands.
  random.shuffle(lengths);
  for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i].first = lengths[i];
  random.shuffle(jobs);

  std::vector<GeneratedPuzzle> puzzles;
  for (const auto& [length, rules] : jobs) {
    // Each job sees the loops of the ones before it, as they are added to `taken` once a job is
    // done.
    PuzzleJob job(g, length, length, rules, taken, random);
    while (!job.step(1 << 20)) {
    }
    // One failure gives up the whole batch, yet loops added so far stay in `taken`.
    if (!job.result()) return std::nullopt;
    taken.insert(canonicalLoop(g, job.result()->loop));
    puzzles.push_back(*job.result());
  }
  return puzzles;
}

}  // namespace halka::puzzle
