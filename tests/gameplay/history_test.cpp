// Undo and redo on both boards: every change of a mark is recorded through the mark path, undo and
// redo put marks back and run the completion check as a tap would, a new mark drops what was
// undone, the buttons are dimmed and not pressable when there is nothing to do, and a new board
// starts with an empty history.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/history_buttons.h"
#include "platform/core/hit_test.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using testing::Game;
using testing::replay;
using testing::solutionTiles;

struct HistoryCase {
  const char* what;
  std::vector<std::string> taps;
  // Objects and the picture each shows afterwards.
  std::vector<std::pair<std::string, std::string>> shown;
  bool undo, redo;  // whether each button can be pressed afterwards
};
void PrintTo(const HistoryCase& c, std::ostream* os) {
  *os << c.what;
}

const HistoryCase kCases[] = {
    {"a fresh board", {}, {{"a12KP", "blank"}}, false, false},
    {"a tap undone", {"a12KP", "Undo"}, {{"a12KP", "blank"}}, false, true},
    {"undone and redone", {"a12KP", "Undo", "Redo"}, {{"a12KP", "line"}}, true, false},
    {"a cross over a line, undone: the line",
     {"a12KP", "Pen", "a12KP", "Undo"},
     {{"a12KP", "line"}, {"Pen", "cross"}},
     true,
     true},
    {"two steps back",
     {"a12KP", "b12KP", "Undo", "Undo"},
     {{"a12KP", "blank"}, {"b12KP", "blank"}},
     false,
     true},
    {"two back, one forward",
     {"a12KP", "b12KP", "Undo", "Undo", "Redo"},
     {{"a12KP", "line"}, {"b12KP", "blank"}},
     true,
     true},
    {"a new mark drops the redo",
     {"a12KP", "Undo", "b12KP", "Redo"},
     {{"a12KP", "blank"}, {"b12KP", "line"}},
     true,
     false},
    {"a cleared mark is a step too", {"a12KP", "a12KP", "Undo"}, {{"a12KP", "line"}}, true, true},
    {"undo with nothing to undo", {"Undo", "Undo"}, {{"a12KP", "blank"}}, false, false},
    {"redo with nothing to redo", {"a12KP", "Redo"}, {{"a12KP", "line"}}, true, false},
    {"the pen is not part of it", {"Pen", "Undo"}, {{"Pen", "cross"}}, false, false},
};

class HistoryTest : public ::testing::TestWithParam<std::tuple<Level, HistoryCase>> {};

TEST_P(HistoryTest, TapsOnUndoAndRedo) {
  const auto& [level, c] = GetParam();
  Game game;
  replay(game, 0);
  game.load(levelTable(level).boardScene);
  game.frame();
  for (const std::string& name : c.taps) game.tap(name);
  for (const auto& [object, sprite] : c.shown) EXPECT_EQ(game.sprite(object), sprite) << object;
  for (const auto& [name, pressable] : {std::pair{"Undo", c.undo}, std::pair{"Redo", c.redo}}) {
    const platform::GameObject& button = game.object(name);
    EXPECT_EQ(platform::effectiveInteractable(button), pressable) << name;
    // Dimmed with its caption when it cannot be pressed.
    EXPECT_FLOAT_EQ(platform::effectiveAlpha(game.object(std::string(name) + "Caption")),
                    pressable ? 1 : kDisabledAlpha)
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, HistoryTest,
                         ::testing::Combine(::testing::Values(Level::Easy, Level::Hard),
                                            ::testing::ValuesIn(kCases)));

bool celebrating(Game& game) {
  return game.object("bravoPanel").panelGroup()->shown();
}

// Undo and redo run the completion check after putting the marks back: taking back the last wrong
// mark completes the puzzle and celebrates, and so does redoing the last missing line.
template <Level L>
void checkUndoRedoCelebrate() {
  Game game;
  replay(game, 0);
  game.load(levelTable(L).boardScene);
  game.frame();
  const std::vector<std::string> tiles = solutionTiles(L, 0);
  for (const std::string& t : tiles) game.tap(t);
  ASSERT_TRUE(celebrating(game));
  game.wait(2.1f);
  ASSERT_FALSE(celebrating(game));

  // A cross over a solution line: unsolved; undone: solved again.
  game.tap("Pen");
  game.tap(tiles.front());
  EXPECT_FALSE(celebrating(game));
  const std::size_t bursts = game.app.particles().created();
  game.tap("Undo");
  EXPECT_EQ(game.sprite(tiles.front()), "line");
  EXPECT_TRUE(celebrating(game));
  EXPECT_EQ(game.app.particles().created(), bursts + 4) << "a celebration of its own";
  game.wait(2.1f);

  // Undo the last line of the solve, then redo it.
  game.tap("Undo");
  EXPECT_EQ(game.sprite(tiles.back()), "blank");
  EXPECT_FALSE(celebrating(game));
  game.tap("Redo");
  EXPECT_EQ(game.sprite(tiles.back()), "line");
  EXPECT_TRUE(celebrating(game));
}

TEST(History, UndoAndRedoRunTheCheckAndCanCelebrate) {
  checkUndoRedoCelebrate<Level::Easy>();
  checkUndoRedoCelebrate<Level::Hard>();
}

// Every undo and redo runs the check once, as a tap does; one with nothing to do runs none.
TEST(History, EachUndoAndRedoRunsTheCheckOnce) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.frame();
  // The easy board logs one line per check while B32KP shows the line.
  game.tap("b32KP");
  game.tap("a12KP");
  const std::size_t lines = game.logLines();
  game.tap("Undo");
  game.tap("Redo");
  EXPECT_EQ(game.logLines(), lines + 2);
  game.tap("Redo");
  EXPECT_EQ(game.logLines(), lines + 2);
}

// A new board, a replay of the same one included, has nothing to undo: the old board's steps
// cannot reach it.
TEST(History, ANewBoardStartsEmpty) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.frame();
  game.tap("a12KP");
  game.tap("YenidenAc");
  game.frame();
  ASSERT_EQ(game.sprite("a12KP"), "blank");
  EXPECT_FALSE(game.single<BaslangicSc>().board().canUndo());
  game.tap("Undo");
  EXPECT_EQ(game.sprite("a12KP"), "blank");
  game.tap("LoadTheGame");
  game.tap("LoadTheLevelHard");
  game.frame();
  EXPECT_FALSE(game.single<BaslangicScHard>().board().canUndo());
}

}  // namespace
}  // namespace halka
