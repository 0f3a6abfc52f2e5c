/*
 * Checks how puzzles are graded: which outcome the step-by-step solver reaches, which rule was the
 * hardest it needed, and what difficulty follows from the steps. Whole puzzles go through
 * gradePuzzle and are compared with countSolutions, which supplies the number of solutions and the
 * loop. The difficulty boundaries and the score are tested on hand-made step counts, without
 * solving anything. The last tests cover GradeJob in slices and a deadline that has passed.
 */
#include "gameplay/puzzles/grader.h"

#include <gtest/gtest.h>

#include "gameplay/puzzles/counter.h"
#include "tests/puzzles/boards.h"

namespace halka::puzzle {
namespace {

using testing::clues;

// The three fields marked "when solved" are not read for other outcomes, so those rows just hold
// fillers.
struct GradeCase {
  int n;
  const char* picture;
  Grading::Outcome outcome;
  Rule hardest;           // when solved
  int hardestSteps;       // when solved
  Difficulty difficulty;  // when solved
  // Counting stops at 2, so a 2 here means two or more.
  int solutions = 1;      // counted up to 2
};

class GradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTest, SolvesStepByStepWithTheEasiestRuleThatMarksSomething) {
  const GradeCase& c = GetParam();
  const BoardGeometry& g = geometryOf(c.n);
  const Clues puzzle = clues(g, c.picture);
  const Grading grading = gradePuzzle(g, puzzle);
  ASSERT_EQ(grading.outcome, c.outcome);
  const SolutionCount count = countSolutions(g, puzzle, 2);
  EXPECT_EQ(count.count, c.solutions);
  // Only a solved puzzle has a difficulty; the remaining checks need a full solution and a hardest
  // rule.
  if (c.outcome != Grading::Outcome::Solved) {
    EXPECT_FALSE(grading.difficulty);
    return;
  }
  EXPECT_EQ(grading.solution, count.first);
  EXPECT_EQ(grading.score.hardest(), c.hardest);
  EXPECT_EQ(grading.score.stepsWith(c.hardest), c.hardestSteps);
  EXPECT_EQ(grading.difficulty, c.difficulty);
  // Every edge is decided by some step, and no step decides nothing: at least one step per few
  // edges, at most one per edge.
  EXPECT_LE(grading.score.total(), g.edgeCount());
  // A 5 x 5 board has 60 edges, so its total must lie between 15 and 60 steps.
  EXPECT_GE(4 * grading.score.total(), g.edgeCount());
  // Below its hardest rule the deductions stop short of a solution.
  if (c.hardest > Rule::Basic) {
    // Rule numbers start at 1 and the array at 0, so subtracting 2 gives the rule just below.
    // Pairs, the fourth rule, gives index 2, which is Corners.
    const Rule easier = kRulesInOrder[static_cast<int>(c.hardest) - 2];
    EXPECT_EQ(gradePuzzle(g, puzzle, easier).outcome, Grading::Outcome::Stuck);
  }
}

using O = Grading::Outcome;
// The step counts are exact, so a change in the order in which rules are tried can fail a row even
// though the puzzle is still solved. Stuck covers two situations: a unique solution that the rules
// cannot reach, and a board with several solutions.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, GradeTest,
    ::testing::Values(
        GradeCase{5, "---21 013-- 1-10- 02--- -1222", O::Solved, Rule::Basic, 42, Difficulty::Easy},
        GradeCase{5, "-333- 120-- 2---2 221-- 3-212", O::Solved, Rule::Loop, 2, Difficulty::Easy},
        GradeCase{6, "02--1- 2-23-- 2----1 3----2 ---2-2 32--20", O::Solved, Rule::Loop, 2,
                  Difficulty::Easy},
        // A 1 in a corner of the board, and 1s whose ways on are crossed.
        GradeCase{5, "0-12- -1--- 1-102 --2-- 0-1-1", O::Solved, Rule::Corners, 4,
                  Difficulty::Easy},
        // The pair rules in one place, in three, in four (more than 25 / 8 cells allow Normal).
        GradeCase{5, "-3-2- -222- -11-- 0--3- --0-3", O::Solved, Rule::Pairs, 1,
                  Difficulty::Normal},
        GradeCase{5, "-123- -0--- 3---3 --22- -211-", O::Solved, Rule::Pairs, 3,
                  Difficulty::Normal},
        GradeCase{5, "3-3-- -3-12 2-0-2 3---3 -2---", O::Solved, Rule::Pairs, 4, Difficulty::Hard},
        GradeCase{5, "--12- 1-3-- 1-1-3 --12- 113--", O::Solved, Rule::Parity, 1, Difficulty::Hard},
        GradeCase{5, "3211- 2-3-- --121 2---- 2--2-", O::Solved, Rule::Parity, 2, Difficulty::Hard},
        GradeCase{5, "---1- 23-2- --1-3 ----- 212-0", O::Solved, Rule::Trial, 7,
                  Difficulty::Expert},
        GradeCase{5, "-1-1- -1--- 3-311 --3-- ----3", O::Solved, Rule::Trial, 7,
                  Difficulty::Expert},
        // One solution, found only by search.
        GradeCase{5, "-21-1 1--2- ---2- 222-- --01-", O::Stuck, Rule::Basic, 0, Difficulty::Easy},
        GradeCase{5, "-2--0 23--- --1-- -12-- -32-3", O::Stuck, Rule::Basic, 0, Difficulty::Easy},
        // No clues: many loops; contradictory clues: none.
        GradeCase{5, "----- ----- ----- ----- -----", O::Stuck, Rule::Basic, 0, Difficulty::Easy,
                  2},
        GradeCase{5, "00000 00000 00000 00000 00000", O::NoSolution, Rule::Basic, 0,
                  Difficulty::Easy, 0}),
    [](const auto& tp) { return "Case" + std::to_string(tp.index); });

// Uses a puzzle from the table whose hardest rule is Trial. With the ceiling one rule lower the
// grader stops as Stuck.
TEST(Grade, TrialsOnlyWhenTheCeilingAllowsThem) {
  const BoardGeometry& g = geometryOf(5);
  const Clues trial = clues(g, "---1- 23-2- --1-3 ----- 212-0");
  EXPECT_EQ(gradePuzzle(g, trial, Rule::Parity).outcome, Grading::Outcome::Stuck);
  EXPECT_EQ(gradePuzzle(g, trial, Rule::Trial).outcome, Grading::Outcome::Solved);
}

struct BoundaryCase {
  int n;
  std::array<int, kRules> steps;  // basic, loop, corners, pairs, parity, trial
  Difficulty difficulty;
};

// The hardest rule used sets the difficulty, and only for Pairs does the number of steps matter as
// well. The rows therefore stand on both sides of its limit: 3 and 4 steps on a side of 5, 12 and
// 13 on a side of 10.
TEST(DifficultyOf, DrawsTheBoundariesWhereTheRulesSay) {
  const BoundaryCase cases[] = {
      {5, {40, 0, 0, 0, 0, 0}, Difficulty::Easy},
      {5, {40, 3, 9, 0, 0, 0}, Difficulty::Easy},
      {5, {40, 0, 0, 1, 0, 0}, Difficulty::Normal},
      {5, {40, 0, 0, 3, 0, 0}, Difficulty::Normal},
      {5, {40, 0, 0, 4, 0, 0}, Difficulty::Hard},
      {10, {150, 0, 0, 12, 0, 0}, Difficulty::Normal},
      {10, {150, 0, 0, 13, 0, 0}, Difficulty::Hard},
      {5, {40, 0, 0, 0, 1, 0}, Difficulty::Hard},
      {5, {40, 0, 0, 1, 1, 0}, Difficulty::Hard},
      {5, {40, 0, 0, 0, 0, 1}, Difficulty::Expert},
  };
  for (const BoundaryCase& c : cases) {
    Score score;
    score.steps = c.steps;
    EXPECT_EQ(difficultyOf(score, c.n), c.difficulty)
        << c.n << " " << score.stepsWith(Rule::Pairs) << " pairs";
  }
  // The limit is an eighth of the cells, rounded down: 25 / 8 gives 3 and 100 / 8 gives 12.
  EXPECT_EQ(fewPairPlaces(5), 3);
  EXPECT_EQ(fewPairPlaces(10), 12);
}

// The terms are steps times weight: 40 × 1, 2 × 2, 3 × 3 and 1 × 8 make 61.
TEST(Score, WeighsEachStepByItsRule) {
  Score score;
  score.steps = {40, 2, 3, 1, 0, 0};
  EXPECT_EQ(score.total(), 46);
  EXPECT_EQ(score.hardest(), Rule::Pairs);
  EXPECT_EQ(score.value(), 40 + 4 + 9 + 8);
  // Index 5 is Trial, the last rule. Two steps at 50 each raise the value from 61 to 161.
  score.steps[5] = 2;
  EXPECT_EQ(score.value(), 40 + 4 + 9 + 8 + 100);
}

// Each name must lead back to its own difficulty, and an unknown or empty name gives no value
// instead of a default.
TEST(DifficultyNamed, ReadsTheNamesInAnyCase) {
  for (Difficulty d : kDifficultiesInOrder) EXPECT_EQ(difficultyNamed(difficultyName(d)), d);
  EXPECT_EQ(difficultyNamed("expert"), Difficulty::Expert);
  EXPECT_EQ(difficultyNamed("NORMAL"), Difficulty::Normal);
  EXPECT_FALSE(difficultyNamed("medium"));
  EXPECT_FALSE(difficultyNamed(""));
}

// However the work is sliced, the grading comes out the same.
TEST(GradeJob, GivesTheSameGradingInSlices) {
  const BoardGeometry& g = geometryOf(5);
  // One puzzle that needs Trial and one that needs Parity, so the slices also cut through the
  // hardest rules.
  for (const char* picture : {"-1-1- -1--- 3-311 --3-- ----3", "3211- 2-3-- --121 2---- 2--2-"}) {
    const Clues puzzle = clues(g, picture);
    GradeJob whole(g, puzzle);
    ASSERT_TRUE(whole.step(1L << 30));
    GradeJob sliced(g, puzzle);
    int slices = 1;
    while (!sliced.step(1)) ++slices;
    // Makes sure that the work really was divided; a job that finished in a few calls would prove
    // little.
    EXPECT_GT(slices, 40);
    EXPECT_EQ(sliced.result().outcome, whole.result().outcome);
    EXPECT_EQ(sliced.result().score.steps, whole.result().score.steps);
    EXPECT_EQ(sliced.result().solution, whole.result().solution);
  }
}

TEST(GradePuzzle, IsUndecidedAtADeadlineThatHasPassed) {
  const BoardGeometry& g = geometryOf(5);
  const Clues puzzle = clues(g, "-1-1- -1--- 3-311 --3-- ----3");
  // The table above has this puzzle as Solved, so Undecided can only come from the deadline.
  EXPECT_EQ(gradePuzzle(g, puzzle, Rule::Trial, Deadline(Deadline::Clock::now())).outcome,
            Grading::Outcome::Undecided);
}

}  // namespace
}  // namespace halka::puzzle
