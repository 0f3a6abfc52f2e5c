#include "gameplay/puzzles/counter.h"

#include <gtest/gtest.h>

#include "gameplay/puzzles/generator.h"
#include "gameplay/puzzles/grader.h"
#include "tests/puzzles/boards.h"

namespace halka::puzzle {
namespace {

using testing::border;
using testing::clues;
using testing::kSmall;
using testing::kTiny;

TEST(CountSolutions, ListsEveryLoopOfASmallBoard) {
  // 4 single cells, 4 dominoes, 4 L shapes and the whole board.
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "-- --"), 100).count, 13);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "-- --"), 5).count, 5);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "2- --"), 100).count, 3);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "00 00"), 100).count, 0);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "33 33"), 100).count, 0);
  EXPECT_EQ(countSolutions(kTiny, clues(kTiny, "-- --"), 0).count, 0);
}

TEST(CountSolutions, FindsEveryCycleOfLargerGridsEitherWay) {
  // The number of cycles of the grid graph with 4 × 4 and 5 × 5 points.
  constexpr BoardGeometry four{4};
  for (CountMethod method : {CountMethod::Sweep, CountMethod::CountsAndDots}) {
    EXPECT_EQ(countSolutions(kSmall, clues(kSmall, "--- --- ---"), 1000, method).count, 213);
    EXPECT_EQ(countSolutions(four, clues(four, "---- ---- ---- ----"), 100000, method).count, 9349);
  }
}

TEST(CountSolutions, FindsTheOnlyLoop) {
  const SolutionCount count = countSolutions(kTiny, clues(kTiny, "33 --"), 100);
  EXPECT_EQ(count.count, 1);
  EXPECT_EQ(count.first, border(kTiny, {0, 1}));
}

// The sweep and the search share no code: on puzzles of every kind - parts of a loop's clues,
// random clues, contradictions - they find the same number of solutions and, when there is one,
// the same loop; and the deductions never lose a solution: what they solve has the counted loop as
// its only solution, and what they refute has none.
TEST(CountSolutions, SweepSearchAndDeductionsAgree) {
  Random random(2024);
  int unique = 0;
  int none = 0;
  for (int n : {3, 4, 5}) {
    const BoardGeometry& g = geometryOf(n);
    for (int round = 0; round < (n == 5 ? 60 : 150); ++round) {
      Clues puzzle(static_cast<std::size_t>(g.cellCount()), kNoClue);
      if (round % 3 == 0) {
        for (std::int8_t& clue : puzzle) {
          if (random.below(3) == 0) clue = static_cast<std::int8_t>(random.below(4));
        }
      } else {
        const int length = 4 + 2 * random.below((g.pointCount() - 4) / 2 + 1);
        const std::optional<EdgeSet> loop = randomLoop(g, length, random);
        ASSERT_TRUE(loop);
        const Clues all = cluesOf(g, *loop);
        const int keep = random.below(g.cellCount() + 1);
        for (int cell = 0; cell < g.cellCount(); ++cell) {
          if (random.below(g.cellCount()) < keep) puzzle[cell] = all[cell];
        }
      }
      SCOPED_TRACE(cluePicture(g, puzzle));
      const SolutionCount swept = countSolutions(g, puzzle, 20, CountMethod::Sweep);
      const SolutionCount searched = countSolutions(g, puzzle, 20, CountMethod::CountsAndDots);
      ASSERT_EQ(swept.count, searched.count);
      const Grading grading = gradePuzzle(g, puzzle);
      if (grading.outcome == Grading::Outcome::Solved) {
        EXPECT_EQ(searched.count, 1);
        EXPECT_EQ(grading.solution, searched.first);
      }
      if (grading.outcome == Grading::Outcome::NoSolution) {
        EXPECT_EQ(searched.count, 0);
      }
      if (searched.count == 1) {
        ++unique;
        EXPECT_EQ(swept.first, searched.first);
      }
      none += searched.count == 0;
    }
  }
  EXPECT_GT(unique, 30);
  EXPECT_GT(none, 30);
}

// However the work is sliced, the count and the loop come out the same.
TEST(SolutionCounter, GivesTheSameAnswerInSlices) {
  const BoardGeometry& g = geometryOf(7);
  Random random(5);
  const Clues all = cluesOf(g, *randomLoop(g, 30, random));
  Clues some(all.size(), kNoClue);
  for (int cell = 0; cell < g.cellCount(); cell += 2) some[cell] = all[cell];
  for (const Clues* puzzle : std::initializer_list<const Clues*>{&all, &some}) {
    SolutionCounter whole(g, *puzzle, 2);
    ASSERT_TRUE(whole.step(1L << 30));
    SolutionCounter sliced(g, *puzzle, 2);
    int slices = 1;
    while (!sliced.step(3)) ++slices;
    EXPECT_GT(slices, 10);
    EXPECT_EQ(sliced.result().count, whole.result().count);
    EXPECT_EQ(sliced.result().first, whole.result().first);
    EXPECT_EQ(sliced.work(), whole.work());
  }
}

TEST(CountSolutions, StopsUndecidedAtADeadlineThatHasPassed) {
  const BoardGeometry& g = geometryOf(10);
  const Clues empty(100, kNoClue);
  const SolutionCount count =
      countSolutions(g, empty, 2, CountMethod::Sweep, Deadline(Deadline::Clock::now()));
  EXPECT_TRUE(count.undecided);
  EXPECT_EQ(countSolutions(g, empty, 2).count, 2);
}

}  // namespace
}  // namespace halka::puzzle
