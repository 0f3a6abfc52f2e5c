// Puzzles beyond the catalogue, as the player reaches them: MorePuzzles makes a puzzle of the
// chosen size and difficulty and plays it, Next after a solve makes another of the same kind (or
// opens the level's next unsolved puzzle), the daily puzzle is the date's, a shared link opens
// its puzzle or says why it cannot, and every board has its title and shares its address.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "gameplay/board/board_controller.h"
#include "gameplay/progress/board_info.h"
#include "gameplay/progress/free_puzzle.h"
#include "gameplay/progress/records.h"
#include "gameplay/progress/saved_board.h"
#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/grader.h"
#include "platform/host/state_dump.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using nlohmann::json;
using testing::Game;

// Frames until a scene named `name` is loaded anew, at most `frames` of them.
bool frameUntil(Game& game, std::string_view name, int frames = 2000) {
  const std::uint64_t loads = game.app.loads();
  for (int i = 0; i < frames && game.app.loads() == loads; ++i) game.frame();
  return game.app.loads() > loads && game.app.scene()->name() == name;
}

json dump(Game& game) {
  return json::parse(platform::host::stateDumpText(game.app, game.ads));
}

// Lines the board's stored solution, tap by tap.
void solveFree(Game& game) {
  const Board& board = game.single<BoardControllerBase>().board();
  const EdgeSet solution = board.state().solution;
  for (EdgeIndex e = 0; e < board.edgeCount(); ++e) {
    if (solution[e] && board.mark(e) != Mark::Line) game.tap(board.geometry().tileName(e));
  }
}

TEST(MorePuzzles, MakesAPuzzleOfTheChoiceAndNextMakesAnother) {
  Game game;
  game.load("AnaEkran");
  game.tap("MorePuzzles");
  ASSERT_EQ(game.app.scene()->name(), "MorePuzzles");
  game.tap("Size8");
  game.tap("DiffHard");
  EXPECT_EQ(game.text("Size8"), "✓ 8×8");
  EXPECT_EQ(game.text("Size7"), "7×7");
  EXPECT_EQ(game.text("DiffHard"), "✓ Hard");
  game.app.queueTap(game.app.layout().toScreen(game.object("PlayGenerated").rect().centre()));
  ASSERT_TRUE(frameUntil(game, "BoardScene"));
  const json first = dump(game).at("puzzle");
  EXPECT_EQ(first.at("source"), "generated");
  EXPECT_EQ(first.at("n"), 8);
  EXPECT_EQ(first.at("difficulty"), "hard");
  EXPECT_GT(first.at("score").get<int>(), 0);
  EXPECT_EQ(first.at("clues").size(), 64u);
  EXPECT_EQ(game.text("BoardTitle"), "8×8 Hard");
  // Unique, as the counter proves it, and exactly as hard as asked.
  const BoardState& state = game.single<BoardControllerBase>().board().state();
  const puzzle::Clues clues(state.clues.begin(), state.clues.end());
  EXPECT_EQ(puzzle::countSolutions(geometryOf(8), clues, 2).count, 1);
  EXPECT_EQ(puzzle::gradePuzzle(geometryOf(8), clues).difficulty, puzzle::Difficulty::Hard);

  EXPECT_FALSE(game.object("Next").activeInHierarchy()) << "Next waits for the solve";
  solveFree(game);
  ASSERT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  game.wait(2.1f);
  ASSERT_TRUE(game.object("Next").activeInHierarchy());
  game.app.queueTap(game.app.layout().toScreen(game.object("Next").rect().centre()));
  ASSERT_TRUE(frameUntil(game, "BoardScene"));
  const json second = dump(game).at("puzzle");
  EXPECT_EQ(second.at("n"), 8);
  EXPECT_EQ(second.at("difficulty"), "hard");
  EXPECT_NE(second.at("clues"), first.at("clues"));
  EXPECT_FALSE(game.object("Next").activeInHierarchy());
}

TEST(Daily, TheDatesPuzzleAloneTheWeekRisingFromEasyToExpert) {
  EXPECT_EQ(dailyPlan({2026, 12, 21}).cellsPerSide, 5);
  EXPECT_EQ(dailyPlan({2026, 12, 21}).difficulty, puzzle::Difficulty::Easy);
  EXPECT_EQ(dailyPlan({2026, 12, 27}).cellsPerSide, 10);
  EXPECT_EQ(dailyPlan({2026, 12, 27}).difficulty, puzzle::Difficulty::Expert);
  for (int day = 21; day < 27; ++day) {
    EXPECT_LE(dailyPlan({2026, 12, day}).cellsPerSide, dailyPlan({2026, 12, day + 1}).cellsPerSide);
    EXPECT_LE(dailyPlan({2026, 12, day}).difficulty, dailyPlan({2026, 12, day + 1}).difficulty);
  }
  EXPECT_NE(dailySeed({2026, 12, 25}), dailySeed({2026, 12, 26}));

  // Two runs with other seeds on the same date: the same puzzle.
  json clues;
  for (const std::uint64_t seed : {1u, 77u}) {
    Game game(seed);
    game.app.setToday(platform::Date{2026, 12, 22});
    game.load("AnaEkran");
    game.app.queueTap(game.app.layout().toScreen(game.object("Daily").rect().centre()));
    ASSERT_TRUE(frameUntil(game, "BoardScene"));
    const json puzzle = dump(game).at("puzzle");
    EXPECT_EQ(puzzle.at("source"), "daily");
    EXPECT_EQ(puzzle.at("n"), 6);
    EXPECT_EQ(puzzle.at("difficulty"), "easy");
    EXPECT_EQ(game.text("BoardTitle"), "Daily 22 Dec");
    if (clues.is_null()) {
      clues = puzzle.at("clues");
    } else {
      EXPECT_EQ(puzzle.at("clues"), clues);
    }
  }
}

TEST(SharedLink, OpensItsPuzzleOrSaysWhyNot) {
  // Easy puzzle 0 of the catalogue, shared.
  Game game;
  game.load("AnaEkran");
  game.frame();
  replay(game, 0);
  game.load("SampleScene");
  game.tap("Share");
  const json shared = dump(game);
  ASSERT_EQ(shared.at("shared").size(), 1u);
  const std::string url = shared.at("shared")[0];
  EXPECT_EQ(url, shared.at("puzzle").at("url"));
  EXPECT_TRUE(url.starts_with("https://puzz.link/p?slither/5/5/")) << url;
  // Without a share sheet or a clipboard, the board shows the address to copy.
  EXPECT_EQ(game.text("ShareNote"), url);
  game.wait(BoardInfo::kNoteSeconds + 0.1f);
  EXPECT_EQ(game.text("ShareNote"), "");

  Game opened;
  opened.app.setStartLink(url);
  opened.load("AnaEkran");
  ASSERT_TRUE(frameUntil(opened, "BoardScene") || opened.app.scene()->name() == "BoardScene");
  const json puzzle = dump(opened).at("puzzle");
  EXPECT_EQ(puzzle.at("source"), "link");
  EXPECT_EQ(puzzle.at("clues"), shared.at("puzzle").at("clues"));
  EXPECT_EQ(opened.text("BoardTitle"), "Shared 5×5");
  EXPECT_EQ(opened.single<BoardControllerBase>().board().state().solution,
            solutionEdges(Level::Easy, 0));

  // A 3 × 3 board with no clue has many loops; one with four 3s round the middle has none.
  for (const auto& [link, said] :
       {std::pair{"https://puzz.link/p?slither/3/3/o", "This puzzle has more than one solution"},
        std::pair{"https://puzz.link/p?slither/3/3/0g0g0g0g0", "This puzzle has no solution"},
        std::pair{"https://example.com/p?slither/3/3/o",
                  "This link is not a puzzle Halka can play"}}) {
    Game refused;
    refused.app.setStartLink(link);
    refused.load("AnaEkran");
    for (int i = 0; i < 60; ++i) refused.frame();
    EXPECT_EQ(refused.app.scene()->name(), "AnaEkran") << link;
    EXPECT_EQ(refused.text("PuzzleMessage"), said) << link;
  }
}

TEST(BoardInfo, NamesTheCataloguePuzzleAndNextOpensTheLevelsNextUnsolved) {
  Game game;
  game.load("AnaEkran");
  replay(game, 3);
  game.load("SampleScene");
  game.frame();
  EXPECT_EQ(game.text("BoardTitle"), "Easy 4");
  game.app.setLanguage(platform::Language::Turkish);
  EXPECT_EQ(game.text("BoardTitle"), "Kolay 4");
  game.app.setLanguage(platform::Language::English);
  const json puzzle = dump(game).at("puzzle");
  EXPECT_EQ(puzzle.at("source"), "catalogue");
  EXPECT_EQ(puzzle.at("n"), 5);
  EXPECT_TRUE(puzzle.at("difficulty") == "easy" || puzzle.at("difficulty") == "normal");
  for (const std::string& tile : testing::solutionTiles(Level::Easy, 3)) game.tap(tile);
  game.wait(2.1f);
  game.tap("Next");
  game.frame();
  ASSERT_EQ(game.app.scene()->name(), "SampleScene");
  EXPECT_EQ(game.single<BaslangicSc>().puzzleIndex(), 4);
  EXPECT_EQ(game.text("BoardTitle"), "Easy 5");
  EXPECT_EQ(dump(game).at("puzzle").at("n"), 5);
  game.tap("LoadTheGame");
  EXPECT_EQ(dump(game).at("puzzle"), nullptr) << "no board, no puzzle";
}

// A board of no level is kept like a catalogue one: Continue goes on with its puzzle, marks and
// time, in another run too; its solve counts in the records, the daily's by date, which the
// menu's streak counts.
TEST(FreeBoard, IsKeptAndItsSolveCounts) {
  Game first;
  first.app.setToday(platform::Date{2026, 12, 21});
  first.load("AnaEkran");
  first.app.queueTap(first.app.layout().toScreen(first.object("Daily").rect().centre()));
  ASSERT_TRUE(frameUntil(first, "BoardScene"));
  const json puzzle = dump(first).at("puzzle");
  const Board& board = first.single<BoardControllerBase>().board();
  EdgeIndex lined = kNoEdge;
  for (EdgeIndex e = 0; e < board.edgeCount() && lined == kNoEdge; ++e) {
    if (board.state().solution[e]) lined = e;
  }
  first.tap(board.geometry().tileName(lined));
  first.wait(3);
  first.tap("LoadTheGame");
  EXPECT_EQ(dump(first).at("saved"), (json{{"source", "daily"}, {"n", 5}}));

  Game second(9, {}, {first.records.text(), first.board.text()});
  second.app.setToday(platform::Date{2026, 12, 21});
  second.load("AnaEkran");
  second.tap("Continue");
  second.frame();
  ASSERT_EQ(second.app.scene()->name(), "BoardScene");
  EXPECT_EQ(dump(second).at("puzzle"), puzzle);
  const Board& again = second.single<BoardControllerBase>().board();
  EXPECT_EQ(again.mark(lined), Mark::Line);
  EXPECT_EQ(second.text("gecenZaman"), "0:3");
  EXPECT_FALSE(again.canUndo()) << "the kept board is where the history starts";
  solveFree(second);
  ASSERT_TRUE(second.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(dump(second).at("saved"), nullptr);
  ASSERT_TRUE(Records::parse(second.records.text()).daily({2026, 12, 21}));
  second.wait(2.1f);
  second.tap("LoadTheGame");
  EXPECT_EQ(second.text("DailyStreak"), "Streak: 1 day");
}

// A kept board of no level whose puzzle is not sound (its loop not one loop, or not fitting its
// clues) is no board.
TEST(FreeBoard, AKeptBoardWithAnUnsoundPuzzleIsNoBoard) {
  const std::string sound =
      "halka-board 2\nsource generated\nsize 3\nclues 33-------\nedge A12KP\nedge A22KP\n"
      "edge A11KP\nedge A31KP\nedge B12KP\nedge B22KP\nscore 4\nnext 5 easy\ntime 1500\n"
      "shown no\nline A12KP\n";
  const std::optional<SavedBoard> read = parseSavedBoard(sound);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->free);
  EXPECT_EQ(read->free->puzzle.cellsPerSide, 3);
  EXPECT_EQ(read->marks[0], Mark::Line);
  EXPECT_EQ(formatSavedBoard(*read), sound);
  for (const auto& [what, from, to] :
       {std::tuple{"a clue the loop does not fit", "clues 33-------", "clues 23-------"},
        std::tuple{"a loop with a gap", "edge B12KP\n", ""},
        std::tuple{"a size the game has not", "size 3", "size 11"},
        std::tuple{"an edge of no board", "edge A11KP", "edge Z11KP"}}) {
    std::string broken = sound;
    broken.replace(broken.find(from), std::string_view(from).size(), to);
    EXPECT_FALSE(parseSavedBoard(broken)) << what;
  }
}

}  // namespace
}  // namespace halka
