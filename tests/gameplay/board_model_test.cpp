// The board as a value, without any scene: a change is told once and only when it is one, the
// mistakes follow every change, the history groups steps, takes them back and puts them down
// again, forgets what was undone once a new step comes, keeps at most its bound, and starts empty
// on a new game or a kept board put back; boards of every size name and find their edges.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gameplay/model/board.h"
#include "gameplay/model/geometry.h"

namespace halka {
namespace {

// What a board told, in order, as short words.
struct Log : BoardObserver {
  explicit Log(Board& b) : board(b) { board.subscribe(*this); }
  void markChanged(EdgeIndex e, Mark before) override {
    said.push_back("mark " + std::to_string(e) + " " + std::to_string(static_cast<int>(before)) +
                   ">" + std::to_string(static_cast<int>(board.mark(e))));
  }
  void replaced() override { said.push_back("replaced"); }
  void historyChanged() override {
    said.push_back(std::string("history ") + (board.canUndo() ? "u" : "-") +
                   (board.canRedo() ? "r" : "-"));
  }
  void penChanged() override { said.push_back("pen"); }
  void solved() override { said.push_back("solved"); }
  void solutionShown() override { said.push_back("shown"); }
  void hintUsed() override { said.push_back("hint " + std::to_string(board.state().hintsUsed)); }
  std::vector<std::string> take() { return std::exchange(said, {}); }

  Board& board;
  std::vector<std::string> said;
};

// A 3 × 3 board with a 3 in its top-left cell and the loop round that cell as its solution.
struct Small {
  Small() : board(3) {
    std::vector<std::int8_t> clues(9, kNoClue);
    clues[0] = 3;
    EdgeSet solution;
    for (const EdgeIndex e : geometryOf(3).cellSides(0).all()) solution.set(e);
    board.reset(3, clues, solution);
  }
  Board board;
};

TEST(BoardModel, TellsEachChangeOnceAndOnlyWhenItIsOne) {
  Small s;
  Log log(s.board);
  EXPECT_TRUE(s.board.apply({4, Mark::Line}));
  EXPECT_FALSE(s.board.apply({4, Mark::Line}));
  EXPECT_TRUE(s.board.apply({4, Mark::Cross}));
  EXPECT_EQ(log.take(), (std::vector<std::string>{"mark 4 0>1", "history u-", "mark 4 1>2"}));
  EXPECT_TRUE(s.board.lines().none());
  s.board.setPen(Mark::Cross);
  s.board.setPen(Mark::Cross);
  s.board.showSolution();
  s.board.showSolution();
  s.board.markSolved();
  s.board.markSolved();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"pen", "shown", "solved", "solved"}));
  EXPECT_EQ(s.board.state().pen, Mark::Cross);
  EXPECT_TRUE(s.board.state().solutionShown);
  EXPECT_TRUE(s.board.state().solved);
}

TEST(BoardModel, WorksOutTheMistakesOfEveryChangeAndKeepsThoseBefore) {
  Small s;
  const CellSides a1 = s.board.geometry().cellSides(0);
  // Four lines round the 3: too many, and a closed loop with nothing outside it is no mistake.
  for (const EdgeIndex e : a1.all()) s.board.apply({e, Mark::Line});
  EXPECT_TRUE(s.board.mistakes().tooManyLines[0]);
  EXPECT_FALSE(s.board.mistakesBefore().tooManyLines[0]);
  EXPECT_FALSE(s.board.mistakes().strayLoop());
  // A line sticking out of the loop's corner: three lines meet at the dot, and all three show it.
  const EdgeIndex out = s.board.geometry().horizontalEdge(0, 2);
  s.board.apply({out, Mark::Line});
  EXPECT_TRUE(s.board.mistakes().branches[1]);
  EXPECT_EQ(s.board.mistakes().linesAtDots.count(), 3u);
  EXPECT_TRUE(s.board.mistakes().linesAtDots[out]);
  s.board.apply({out, Mark::Blank});
  EXPECT_TRUE(s.board.mistakes().linesAtDots.none());
  EXPECT_TRUE(s.board.mistakesBefore().branches[1]);
}

// The mistakes worked out near each change are those of the whole rule, on every size, through
// random play that draws and breaks loops (lines along the border of random blocks of cells, then
// random marks over them).
TEST(BoardModel, MistakesNearEachChangeAreThoseOfTheWholeRule) {
  std::mt19937 random(20261225);
  for (int n = kMinCellsPerSide; n <= kMaxCellsPerSide; ++n) {
    const BoardGeometry& g = geometryOf(n);
    std::vector<std::int8_t> clues(static_cast<std::size_t>(g.cellCount()));
    for (std::int8_t& c : clues) c = static_cast<std::int8_t>(random() % 5) - 1;
    Board board(n);
    board.reset(n, clues, EdgeSet());
    for (int round = 0; round < 40; ++round) {
      // A loop round a block of cells, put down edge by edge.
      const int top = static_cast<int>(random() % n), left = static_cast<int>(random() % n);
      const int rows = 1 + static_cast<int>(random() % (n - top));
      const int columns = 1 + static_cast<int>(random() % (n - left));
      EdgeSet loop;
      for (int r = top; r < top + rows; ++r) {
        for (int c = left; c < left + columns; ++c) {
          for (const EdgeIndex e : g.cellSides(g.cellIndex(r, c + 1)).all()) loop.flip(e);
        }
      }
      for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
        if (loop[e]) board.apply({e, Mark::Line});
        ASSERT_EQ(board.mistakes(), findMistakes(g, board.state().marks.span(), clues))
            << n << " round " << round;
      }
      for (int k = 0; k < 12; ++k) {
        const auto e = static_cast<EdgeIndex>(random() % g.edgeCount());
        board.apply({e, static_cast<Mark>(random() % 3)});
        ASSERT_EQ(board.mistakes(), findMistakes(g, board.state().marks.span(), clues))
            << n << " round " << round << " mark " << k;
      }
      if (round % 8 == 7) {
        while (board.undo()) {
          ASSERT_EQ(board.mistakes(), findMistakes(g, board.state().marks.span(), clues));
        }
      }
    }
  }
}

TEST(BoardModel, UndoAndRedoTakeStepsBackAndPutThemDownAgain) {
  Small s;
  s.board.apply({0, Mark::Line});
  s.board.apply({1, Mark::Cross});
  Log log(s.board);
  ASSERT_TRUE(s.board.undo());
  EXPECT_EQ(s.board.mark(1), Mark::Blank);
  EXPECT_EQ(s.board.mark(0), Mark::Line);
  ASSERT_TRUE(s.board.undo());
  EXPECT_FALSE(s.board.undo());
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"mark 1 2>0", "history ur", "mark 0 1>0", "history -r"}));
  ASSERT_TRUE(s.board.redo());
  EXPECT_EQ(s.board.mark(0), Mark::Line);
  // A new step drops what was undone.
  s.board.apply({2, Mark::Line});
  EXPECT_FALSE(s.board.canRedo());
  EXPECT_FALSE(s.board.redo());
  s.board.undo();
  s.board.undo();
  EXPECT_EQ(s.board.mark(0), Mark::Blank);
  EXPECT_EQ(s.board.mark(2), Mark::Blank);
  EXPECT_FALSE(s.board.canUndo());
}

TEST(BoardModel, AStepGroupsItsChangesAndACancelledOneLeavesNoTrace) {
  Small s;
  s.board.apply({0, Mark::Line});
  s.board.undo();
  ASSERT_TRUE(s.board.canRedo());

  s.board.beginStep();
  s.board.apply({1, Mark::Line});
  s.board.apply({2, Mark::Line});
  EXPECT_TRUE(s.board.cancelStep());
  EXPECT_EQ(s.board.mark(1), Mark::Blank);
  EXPECT_EQ(s.board.mark(2), Mark::Blank);
  EXPECT_TRUE(s.board.canRedo()) << "nothing was recorded";
  EXPECT_FALSE(s.board.canUndo());
  EXPECT_FALSE(s.board.cancelStep()) << "nothing open";

  s.board.beginStep();
  s.board.apply({1, Mark::Line});
  s.board.apply({2, Mark::Line});
  EXPECT_FALSE(s.board.canUndo()) << "recorded once the step closes";
  s.board.endStep();
  EXPECT_FALSE(s.board.canRedo());
  s.board.undo();
  EXPECT_EQ(s.board.mark(1), Mark::Blank);
  EXPECT_EQ(s.board.mark(2), Mark::Blank);
  s.board.redo();
  EXPECT_EQ(s.board.mark(1), Mark::Line);
  EXPECT_EQ(s.board.mark(2), Mark::Line);
  // An empty step records nothing.
  s.board.beginStep();
  s.board.endStep();
  s.board.undo();
  EXPECT_EQ(s.board.mark(2), Mark::Blank);
}

TEST(BoardModel, KeepsAtMostItsBoundOfStepsTheOldestDroppedFirst) {
  Small s;
  const std::size_t steps = Board::kHistorySteps + 5;
  // Each step a drag of two changes, so that the dropped steps' changes must go with them.
  for (std::size_t i = 0; i < steps; ++i) {
    s.board.beginStep();
    s.board.apply({static_cast<EdgeIndex>(i % 2), i % 4 < 2 ? Mark::Line : Mark::Cross});
    s.board.apply({5, i % 2 == 0 ? Mark::Line : Mark::Blank});
    s.board.endStep();
  }
  std::size_t undone = 0;
  while (s.board.undo()) ++undone;
  EXPECT_EQ(undone, Board::kHistorySteps);
  // Back at the board as it was after the first five steps (0 … 4), which were dropped.
  EXPECT_EQ(s.board.mark(0), Mark::Line);
  EXPECT_EQ(s.board.mark(1), Mark::Cross);
  EXPECT_EQ(s.board.mark(5), Mark::Line);
  s.board.redo();
  EXPECT_EQ(s.board.mark(1), Mark::Line) << "step 5 puts edge 1's line down";
  EXPECT_EQ(s.board.mark(5), Mark::Blank);
  std::size_t redone = 1;
  while (s.board.redo()) ++redone;
  EXPECT_EQ(redone, Board::kHistorySteps);
  // As after the last step, 10004.
  EXPECT_EQ(s.board.mark(0), Mark::Line);
  EXPECT_EQ(s.board.mark(1), Mark::Cross);
  EXPECT_EQ(s.board.mark(5), Mark::Line);
}

TEST(BoardModel, ANewGameAndAKeptBoardStartWithAnEmptyHistory) {
  Small s;
  s.board.apply({0, Mark::Line});
  Log log(s.board);
  std::vector<Mark> kept(static_cast<std::size_t>(s.board.edgeCount()), Mark::Blank);
  kept[3] = Mark::Cross;
  kept[6] = Mark::Line;
  s.board.noteHint();
  s.board.noteHint();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"hint 1", "hint 2"}));
  s.board.putBack(kept, true, 5);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"replaced", "history --"}));
  EXPECT_TRUE(s.board.state().solutionShown);
  EXPECT_EQ(s.board.state().hintsUsed, 5);
  EXPECT_EQ(s.board.mark(0), Mark::Blank);
  EXPECT_EQ(s.board.mark(3), Mark::Cross);
  EXPECT_TRUE(s.board.lines()[6]);
  EXPECT_FALSE(s.board.undo());

  s.board.apply({7, Mark::Line});
  const std::vector<std::int8_t> clues(16, kNoClue);
  s.board.reset(4, clues, EdgeSet());
  EXPECT_EQ(s.board.edgeCount(), 40);
  EXPECT_EQ(s.board.mark(7), Mark::Blank);
  EXPECT_FALSE(s.board.canUndo());
  EXPECT_EQ(s.board.state().hintsUsed, 0) << "a new game has used no hint";
  EXPECT_EQ(s.board.state().pen, Mark::Line) << "the pen is the scene's, not the game's";
}

TEST(Geometry, EveryBoardSizeNamesItsEdgesAndFindsThemByName) {
  for (int n = kMinCellsPerSide; n <= kMaxCellsPerSide; ++n) {
    SCOPED_TRACE(n);
    const BoardGeometry& g = geometryOf(n);
    EXPECT_EQ(&g, &geometryOf(n)) << "one shared geometry per size";
    EXPECT_EQ(g.cellsPerSide(), n);
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      const std::string_view name = g.edgeName(e);
      EXPECT_EQ(g.findEdge(name), e) << name;
      const EdgeCoord c = g.edgeCoord(e);
      EXPECT_EQ(name.size(), c.digit >= 10 ? 6u : 5u) << name;
    }
  }
  EXPECT_EQ(&geometryOf(5), &kEasyGeometry);
  EXPECT_EQ(&geometryOf(6), &kHardGeometry);
  const BoardGeometry& ten = geometryOf(10);
  EXPECT_EQ(ten.edgeName(ten.verticalEdge(0, 11)), "A111KP");
  EXPECT_EQ(ten.edgeName(ten.horizontalEdge(10, 10)), "K102KP");
  EXPECT_EQ(ten.tileName(ten.verticalEdge(0, 10)), "a101KP");
  EXPECT_EQ(ten.clueFieldName(9), "a10IF");
  for (const char* bad : {"A011KP", "A121KP", "L12KP", "A1KP", "A1x2KP", "A12K", "a12KP"}) {
    EXPECT_FALSE(ten.findEdge(bad)) << bad;
  }
  EXPECT_FALSE(geometryOf(8).findEdge("A101KP")) << "an eight-cell board has no tenth line";
}

}  // namespace
}  // namespace halka
