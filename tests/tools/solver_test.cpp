/*
 * Checks the loop solver by counting solutions and by grading. Small boards are compared with
 * known totals, the search with full deductions is compared with the counts-only search on
 * randomly built puzzles, and a table pairs boards with the grade expected of them. Counting and
 * grading also check each other: without a ceiling, a puzzle must get a grade exactly when it has
 * one solution. Counts are capped by a limit argument, so equal capped counts say nothing about
 * the loops beyond it.
 */
#include "tools/puzzle/solver.h"

#include <gtest/gtest.h>

#include "tests/tools/boards.h"
#include "tools/puzzle/generator.h"

namespace halka::puzzle {
namespace {

using testing::border;
using testing::kSmall;
using testing::kTiny;

// A picture that does not parse is reported as a failure, then replaced by a clueless board of the
// right size, so callers can still index every cell.
Clues clues(const BoardGeometry& g, const char* picture) {
  const std::optional<Clues> parsed = parseCluePicture(g, picture);
  EXPECT_TRUE(parsed) << picture;
  return parsed.value_or(Clues(static_cast<std::size_t>(g.cellCount()), kNoClue));
}

TEST(CountSolutions, ListsEveryLoopOfASmallBoard) {
  // 4 single cells, 4 dominoes, 4 L shapes and the whole board.
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "-- --"), 100).count, 13);
  // The same board has 13 loops, but the search reports no more than the limit.
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "-- --"), 5).count, 5);
  // Three loops use exactly two sides of the corner cell: the whole board, the L without that cell
  // and the L without the opposite cell.
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "2- --"), 100).count, 3);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "00 00"), 100).count, 0);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "33 33"), 100).count, 0);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "-- --"), 0).count, 0);
}

TEST(CountSolutions, FindsEveryCycleOfLargerGridsWithEitherRules) {
  // The number of cycles of the grid graph with 4 × 4 and 5 × 5 points.
  constexpr BoardGeometry four{4};
  for (SearchRules rules : {SearchRules::Full, SearchRules::CountsOnly}) {
    EXPECT_EQ(countSolutions(kSmall, clues(kSmall, "--- --- ---"), 1000, rules).count, 213);
    EXPECT_EQ(countSolutions(four, clues(four, "---- ---- ---- ----"), 100000, rules).count, 9349);
  }
}

// Every deduction is sound: with them the search finds exactly the solutions that the counts-only
// search finds, on puzzles of every kind - parts of a loop's clues, random clues, contradictions.
TEST(CountSolutions, DeductionsNeverLoseASolution) {
  Random random(2024);
  int unique = 0;
  for (int n : {3, 4}) {
    const Grid g(n);
    for (int round = 0; round < 150; ++round) {
      Clues puzzle(static_cast<std::size_t>(g.cellCount()), kNoClue);
      // Every third round scatters arbitrary clues, which may contradict each other; the other
      // rounds start from a real loop and so have at least one solution.
      if (round % 3 == 0) {
        for (std::int8_t& clue : puzzle) {
          if (random.below(3) == 0) clue = static_cast<std::int8_t>(random.below(4));
        }
      } else {
        // Loops on a grid have even length. With n = 3 there are 16 points, so the draw gives 4 to
        // 16; with n = 4 there are 25, giving 4 to 24.
        const int length = 4 + 2 * random.below((g.pointCount() - 4) / 2 + 1);
        const std::optional<EdgeSet> loop = randomLoop(g, length, random);
        ASSERT_TRUE(loop);
        const Clues all = cluesOf(g, *loop);
        // One draw per puzzle sets how dense its clues are: 0 keeps no clue, the full cell count
        // keeps all of them.
        const int keep = random.below(g.cellCount() + 1);
        for (int cell = 0; cell < g.cellCount(); ++cell) {
          if (random.below(g.cellCount()) < keep) puzzle[cell] = all[cell];
        }
      }
      SCOPED_TRACE(cluePicture(g, puzzle));
      const SolutionCount fast = countSolutions(g, puzzle, 20, SearchRules::Full);
      const SolutionCount counted = countSolutions(g, puzzle, 20, SearchRules::CountsOnly);
      ASSERT_EQ(fast.count, counted.count);
      const Grading grading = gradePuzzle(g, puzzle);
      EXPECT_EQ(grading.grade.has_value(), counted.count == 1);
      if (counted.count == 1) {
        ++unique;
        // Only a unique solution can be compared, as the two searches may reach several loops in a
        // different order.
        EXPECT_EQ(fast.first, counted.first);
        EXPECT_EQ(grading.solution, counted.first);
      }
    }
  }
  // Guards the test itself: with few unique puzzles among the 300, the solution checks above would
  // hardly run.
  EXPECT_GT(unique, 30);
}

TEST(CountSolutions, FindsTheOnlyLoop) {
  const SolutionCount count = countSolutions(kTiny, clues(kTiny, "33 --"), 100);
  EXPECT_EQ(count.count, 1);
  EXPECT_EQ(count.first, border(kTiny, {0, 1}));
}

// An empty grade marks a puzzle with no solution or several.
struct GradeCase {
  Level level;
  const char* picture;
  std::optional<Grade> grade;
};

class GradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTest, NamesTheEasiestDeductionsThatSolveThePuzzle) {
  const GradeCase& c = GetParam();
  const BoardGeometry& g = geometry(c.level);
  const Clues puzzle = clues(g, c.picture);
  const Grading grading = gradePuzzle(g, puzzle);
  ASSERT_EQ(grading.grade, c.grade);
  // A limit of 2 is enough to tell one solution from several.
  const SolutionCount count = countSolutions(g, puzzle, 2);
  if (!c.grade) {
    EXPECT_NE(count.count, 1);
    return;
  }
  EXPECT_EQ(count.count, 1);
  EXPECT_EQ(grading.solution, count.first);
  if (*c.grade < Grade::Trial) {
    EXPECT_EQ(grading.trialDeductions, 0);
  } else if (*c.grade == Grade::Trial) {
    EXPECT_GT(grading.trialDeductions, 0);
  }
  // Below its grade the deductions stop short of a solution.
  if (*c.grade > Grade::Basic) {
    // Relies on Grade values being consecutive and ordered from easy to hard.
    const Grade easier = static_cast<Grade>(static_cast<int>(*c.grade) - 1);
    EXPECT_FALSE(gradePuzzle(g, puzzle, easier).grade);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, GradeTest,
    ::testing::Values(GradeCase{Level::Easy, "---21 013-- 1-10- 02--- -1222", Grade::Basic},
                      GradeCase{Level::Easy, "-333- 120-- 2---2 221-- 3-212", Grade::Loop},
                      GradeCase{Level::Hard, "02--1- 2-23-- 2----1 3----2 ---2-2 32--20",
                                Grade::Loop},
                      GradeCase{Level::Easy, "3---- 1-001 ----1 -013- -2--1", Grade::Pairs},
                      GradeCase{Level::Easy, "3-3-- -3-12 2-0-2 3---3 -2---", Grade::Pairs},
                      GradeCase{Level::Easy, "--12- 1-3-- 1-1-3 --12- 113--", Grade::Parity},
                      GradeCase{Level::Easy, "3211- 2-3-- --121 2---- 2--2-", Grade::Parity},
                      GradeCase{Level::Easy, "---1- 23-2- --1-3 ----- 212-0", Grade::Trial},
                      GradeCase{Level::Easy, "-1-1- -1--- 3-311 --3-- ----3", Grade::Trial},
                      GradeCase{Level::Easy, "-21-1 1--2- ---2- 222-- --01-", Grade::Search},
                      GradeCase{Level::Easy, "-2--0 23--- --1-- -12-- -32-3", Grade::Search},
                      // No clues: many loops; contradictory clues: none.
                      GradeCase{Level::Easy, "----- ----- ----- ----- -----", std::nullopt},
                      GradeCase{Level::Easy, "00000 00000 00000 00000 00000", std::nullopt}),
    [](const auto& tp) {
      // The index keeps the names distinct, as GoogleTest requires, where cases share a grade.
      return std::string(tp.param.grade ? gradeName(*tp.param.grade) : "none") +
             std::to_string(tp.index);
    });

TEST(Grade, CeilingStopsBeforeSearching) {
  // The first Search case of the table, graded under two ceilings.
  const Clues searchPuzzle = clues(kEasyGeometry, "-21-1 1--2- ---2- 222-- --01-");
  EXPECT_FALSE(gradePuzzle(kEasyGeometry, searchPuzzle, Grade::Trial).grade);
  EXPECT_EQ(gradePuzzle(kEasyGeometry, searchPuzzle, Grade::Search).grade, Grade::Search);
}

}  // namespace
}  // namespace halka::puzzle
