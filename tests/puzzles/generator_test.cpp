/*
 * Checks puzzle making from the bottom up: seeded random numbers, loops of a given length, clues
 * that leave a loop as the only solution, a whole level plan, and a job that can be done in
 * slices. A loop drawn from Random goes into makePuzzle, and the finished clues are handed to
 * countSolutions, so uniqueness is confirmed outside the generator. Seeds are fixed, which makes a
 * failure repeatable. Successive calls share one Random, so adding or reordering draws changes the
 * loops that come after.
 */
#include "gameplay/puzzles/generator.h"

#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/puzz_link.h"

#include <gtest/gtest.h>

#include <set>

namespace halka::puzzle {
namespace {

// Two generators with one seed must agree draw by draw, so a, b and c each have to be advanced
// exactly once per round.
TEST(Random, IsReproducibleAndStaysInRange) {
  Random a(42), b(42), c(43);
  bool differs = false;
  std::vector<int> seen(7);
  for (int i = 0; i < 1000; ++i) {
    const int x = a.below(7);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 7);
    EXPECT_EQ(x, b.below(7));
    // The draw from c stands on its own side of the comparison, but once differs is true it is
    // skipped, which does no harm because c is not used for anything else.
    differs = differs || x != c.below(7);
    ++seen[x];
  }
  EXPECT_TRUE(differs);
  // An even spread would give about 143 of the 1000 draws to each value; 100 leaves room for
  // chance.
  for (int count : seen) EXPECT_GT(count, 100);
}

struct LengthCase {
  Level level;
  int length;
};

class RandomLoopTest : public ::testing::TestWithParam<LengthCase> {};

// Two generators start from the same seed, and the second call must give the same edges as the
// first.
TEST_P(RandomLoopTest, HasExactlyTheAskedLengthAndRepeatsForTheSameSeed) {
  const BoardGeometry& g = geometry(GetParam().level);
  Random first(7), second(7);
  const std::optional<EdgeSet> loop = randomLoop(g, GetParam().length, first);
  ASSERT_TRUE(loop);
  EXPECT_TRUE(isSingleLoop(g, *loop));
  EXPECT_EQ(static_cast<int>(loop->count()), GetParam().length);
  EXPECT_EQ(randomLoop(g, GetParam().length, second), loop);
}

// The lengths are even because a closed path on a grid takes as many steps back as forth. Length 4
// is the smallest loop, around a single cell.
INSTANTIATE_TEST_SUITE_P(Lengths, RandomLoopTest,
                         ::testing::Values(LengthCase{Level::Easy, 4}, LengthCase{Level::Easy, 20},
                                           LengthCase{Level::Easy, 36}, LengthCase{Level::Hard, 32},
                                           LengthCase{Level::Hard, 48}),
                         [](const auto& tp) {
                           return std::string(tp.param.level == Level::Easy ? "Easy" : "Hard") +
                                  std::to_string(tp.param.length);
                         });

TEST(MakePuzzle, GivesAUniquePuzzleWithinTheRules) {
  struct Case {
    Level level;
    int length;
    PuzzleRules rules;
  };
  // The first two cases differ only in the difficulty asked for, so the same kind of loop has to
  // yield both an Easy and a Normal puzzle.
  const Case cases[] = {
      {Level::Easy, 24, {8, 18, Difficulty::Easy, Difficulty::Easy}},
      {Level::Easy, 24, {8, 18, Difficulty::Normal, Difficulty::Normal}},
      {Level::Hard, 40, {10, 24, Difficulty::Expert, Difficulty::Expert}},
      {Level::Hard, 36, {10, 24, Difficulty::Normal, Difficulty::Hard}},
      {Level::Easy, 24, {20, 25, Difficulty::Easy, Difficulty::Expert}},
  };
  for (const Case& c : cases) {
    const BoardGeometry& g = geometry(c.level);
    Random random(11);
    int made = 0;
    // Not every loop can be given clues that meet the rules, so up to 200 loops are tried until
    // three puzzles are made.
    for (int attempt = 0; attempt < 200 && made < 3; ++attempt) {
      const std::optional<EdgeSet> loop = randomLoop(g, c.length, random);
      ASSERT_TRUE(loop);
      const std::optional<GeneratedPuzzle> p = makePuzzle(g, *loop, c.rules, random);
      if (!p) continue;
      ++made;
      EXPECT_EQ(p->loop, *loop);
      EXPECT_TRUE(agreesWithClues(g, p->clues, *loop));
      EXPECT_GE(clueDigits(p->clues), c.rules.minClueDigits);
      EXPECT_LE(clueDigits(p->clues), c.rules.maxClueDigits);
      ASSERT_TRUE(p->grading.difficulty);
      EXPECT_GE(*p->grading.difficulty, c.rules.minDifficulty);
      EXPECT_LE(*p->grading.difficulty, c.rules.maxDifficulty);
      // A limit of 2 is enough to tell a unique solution from several without counting them all.
      const SolutionCount count = countSolutions(g, p->clues, 2);
      EXPECT_EQ(count.count, 1);
      EXPECT_EQ(count.first, *loop);
    }
    EXPECT_EQ(made, 3) << "level " << static_cast<int>(c.level) << " length " << c.length;
  }
}

TEST(GeneratePuzzles, FollowsTheLevelPlanWithLoopsAllDifferent) {
  const LevelPlan& plan = levelPlan(Level::Easy);
  const BoardGeometry& g = geometry(Level::Easy);
  Random random(3);
  const std::optional<EdgeSet> first = randomLoop(g, 24, random);
  ASSERT_TRUE(first);
  // The set starts with one loop, to show that generatePuzzles avoids loops taken before the call.
  // It adds its own keys too: 1 + 10 different keys make the 11 expected below.
  std::set<LoopKey> taken{canonicalLoop(g, *first)};
  const std::optional<std::vector<GeneratedPuzzle>> puzzles =
      generatePuzzles(plan, 10, taken, random);
  ASSERT_TRUE(puzzles);
  ASSERT_EQ(puzzles->size(), 10u);
  EXPECT_EQ(taken.size(), 11u);
  int normal = 0;
  for (const GeneratedPuzzle& p : *puzzles) {
    EXPECT_NE(canonicalLoop(g, p.loop), canonicalLoop(g, *first));
    EXPECT_GE(static_cast<int>(p.loop.count()), plan.minLength);
    EXPECT_LE(static_cast<int>(p.loop.count()), g.pointCount());
    ASSERT_TRUE(p.grading.difficulty);
    EXPECT_LE(*p.grading.difficulty, Difficulty::Normal);
    normal += *p.grading.difficulty == Difficulty::Normal;
    EXPECT_EQ(countSolutions(g, p.clues, 2).count, 1);
  }
  // The plan's share of Normal puzzles (22 of 69) scaled to ten.
  EXPECT_EQ(normal, 3);
}

// Every size and difficulty the game asks for: a puzzle at exactly that difficulty whose loop the
// search that trusts clue counts and dots alone proves the only solution.
class GeneratorSizeTest : public ::testing::TestWithParam<int> {};

TEST_P(GeneratorSizeTest, MakesUniquePuzzlesOfEveryDifficulty) {
  const int n = GetParam();
  const BoardGeometry& g = geometryOf(n);
  for (Difficulty difficulty : kDifficultiesInOrder) {
    SCOPED_TRACE(difficultyName(difficulty));
    // The seed depends on the size, for example 1006 for a 6 x 6 board, and is the same for its
    // difficulties.
    GeneratorJob job(n, difficulty, 1000 + static_cast<std::uint64_t>(n));
    ASSERT_TRUE(job.step(1L << 30));
    ASSERT_TRUE(job.result());
    const GeneratedPuzzle& p = *job.result();
    EXPECT_EQ(p.grading.difficulty, difficulty);
    EXPECT_EQ(p.grading.outcome, Grading::Outcome::Solved);
    EXPECT_TRUE(isSingleLoop(g, p.loop));
    EXPECT_TRUE(agreesWithClues(g, p.clues, p.loop));
    EXPECT_GE(static_cast<int>(p.loop.count()), minGeneratedLength(n));
    EXPECT_LE(static_cast<int>(p.loop.count()), maxGeneratedLength(n));
    const SolutionCount proof = countSolutions(g, p.clues, 2, CountMethod::CountsAndDots);
    EXPECT_EQ(proof.count, 1);
    EXPECT_EQ(proof.first, p.loop);
  }
}

// Range leaves out its end, so the + 1 is needed to include the largest side.
INSTANTIATE_TEST_SUITE_P(Sizes, GeneratorSizeTest,
                         ::testing::Range(kMinGeneratedSide, kMaxGeneratedSide + 1),
                         [](const auto& tp) {
                           return std::to_string(tp.param) + "x" + std::to_string(tp.param);
                         });

// The 6 x 6 Hard puzzle of seed 20261225, on every machine (checked against the WebAssembly build
// too).
constexpr const char* kKnownHard6 = "https://puzz.link/p?slither/6/6/g37cgchb11815627025cg";

// The daily puzzle is the same on every front end: the seed alone decides it, not how the game
// slices the work or how long each slice takes.
TEST(GeneratorJob, TheSeedAloneDecidesThePuzzle) {
  GeneratorJob whole(6, Difficulty::Hard, 20261225);
  ASSERT_TRUE(whole.step(1L << 30));
  GeneratorJob sliced(6, Difficulty::Hard, 20261225);
  // Starts at 1 because the call that finishes the job ends the loop without being counted in it.
  int slices = 1;
  while (!sliced.step(1)) ++slices;
  // Each step(1) does one unit of work, so the number of slices equals the work of the undivided
  // run.
  EXPECT_EQ(slices, whole.work());
  ASSERT_TRUE(whole.result() && sliced.result());
  EXPECT_EQ(sliced.result()->clues, whole.result()->clues);
  EXPECT_EQ(sliced.result()->loop, whole.result()->loop);
  // Here the clock decides where the slices end, so the cuts differ from run to run while the
  // puzzle must not.
  GeneratorJob timed(6, Difficulty::Hard, 20261225);
  while (!timed.runUntil(Deadline::after(std::chrono::microseconds(200)))) {
  }
  EXPECT_EQ(timed.result()->clues, whole.result()->clues);
  // What a seed gives is fixed: a change here changes every player's daily puzzle.
  EXPECT_EQ(puzzLinkUrl(6, whole.result()->clues), kKnownHard6);
  GeneratorJob other(6, Difficulty::Hard, 20261226);
  ASSERT_TRUE(other.step(1L << 30));
  EXPECT_NE(other.result()->clues, whole.result()->clues);
}

}  // namespace
}  // namespace halka::puzzle
