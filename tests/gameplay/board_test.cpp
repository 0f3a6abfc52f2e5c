/*
 * Loads the game's scenes through the Game fixture and plays them as a user would, by tapping
 * objects by name, then checks sprites, panels, log lines, stored keys and the board model behind
 * them. A test first fixes its puzzle through the settings, usually with replay(), because the
 * choice is made while the scene loads. Taps then go through the controller, which changes the
 * halka::Board and runs the completion check, while a MarkRecorder sees the changes from the side.
 * The helpers find the controller by its level's class. The last tests play puzzles of other
 * sizes, handed over from the menu.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/edge_tile.h"
#include "gameplay/catalogue/catalogue.h"
#include "gameplay/progress/progress_menu.h"
#include "shell/ana_ekran.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using testing::Game;
using testing::replay;
using testing::solutionTiles;

// Board tests run on both levels through this table of what differs.
struct LevelCase {
  Level level;
  std::string_view scene;
};
// The scene and the controller class differ by level, so both travel together; a test that loads
// one level's scene and asks for the other level's class would look for a controller that belongs
// to another board.
const LevelCase kLevels[] = {{Level::Easy, kEasyLevel.boardScene},
                             {Level::Hard, kHardLevel.boardScene}};

// Becomes part of a parameterized test's name, so it must stay unique for each level and hold only
// letters, digits or underscores.
std::string caseName(Level level) {
  return level == Level::Easy ? "Easy" : "Hard";
}

// The live controller of `level`'s board, found by the class of that level.
BoardControllerBase& controllerOf(Game& game, Level level) {
  if (level == Level::Easy) return game.single<BaslangicSc>();
  return game.single<BaslangicScHard>();
}

// Drives one board's controller whichever level it is.
struct Board {
  // Inside this namespace the short name Board means this helper and hides the model's class,
  // which is why the model is written halka::Board below.
  Game& game;
  Level level;

  // Looked up again at each call and not kept, so the helper holds no reference to a controller
  // that a scene load has replaced.
  BoardControllerBase& controller() { return controllerOf(game, level); }
  std::int32_t puzzle() { return controller().puzzleIndex(); }
  std::int32_t doluSayisi() { return controller().doluSayisi; }
  bool celebrating() { return game.object("bravoPanel").panelGroup()->shown(); }
};

// ---- Game start -------------------------------------------------------------------------------

struct StartCase {
  const char* what;
  std::optional<int> replayKey;  // BuyukSayi before the start
  std::optional<int> puzzleKey;  // OyunSayi before the start
  // When empty, the test asks only that the puzzle is in the level's range and that its index was
  // stored.
  std::optional<int> played;     // the puzzle expected, when it is not a fresh draw
  // Empty means the key must still be absent after the start, which is not the same as holding 0.
  std::optional<int> replayAfter;
};

// Each of the two levels runs with each of the eight stored states, sixteen tests in all.
class GameStartTest : public ::testing::TestWithParam<std::tuple<LevelCase, StartCase>> {};

TEST_P(GameStartTest, ChoosesThePuzzleAndKeepsBothKeys) {
  const auto& [level, c] = GetParam();
  Game game(7);
  // Both keys must be in place before the load, since the start reads them; an empty optional
  // leaves its key out of the store altogether.
  if (c.replayKey) game.settings.setInt("BuyukSayi", *c.replayKey);
  if (c.puzzleKey) game.settings.setInt("OyunSayi", *c.puzzleKey);
  game.load(level.scene);
  Board board{game, level.level};
  const int puzzle = board.puzzle();
  ASSERT_GE(puzzle, 0);
  ASSERT_LT(puzzle, levelTable(level.level).puzzles);
  if (c.played) {
    // A replay plays the stored index and leaves the key as it was.
    EXPECT_EQ(puzzle, *c.played);
    // Compares optionals, so absence counts too: ReplayWithoutIndex plays puzzle 0 but must not
    // write that 0 to the store.
    EXPECT_EQ(game.settings.find("OyunSayi"), c.puzzleKey);
  } else {
    EXPECT_EQ(game.settings.find("OyunSayi"), puzzle);
  }
  // A replay marker is used up: 987654321 turns into 0 whether or not the stored index was
  // playable. Another value, such as 1, stays as it was, and a missing key stays missing.
  EXPECT_EQ(game.settings.find("BuyukSayi"), c.replayAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GameStartTest,
    ::testing::Combine(
        ::testing::ValuesIn(kLevels),
        ::testing::Values(
            StartCase{"EmptyStore", {}, {}, {}, {}}, StartCase{"ReplayOf12", 987654321, 12, 12, 0},
            StartCase{"OtherMarkerValue", 1, 12, {}, 1},
            StartCase{"ReplayWithoutIndex", 987654321, {}, 0, 0},
            // A stored index that is no puzzle of the level gives a fresh puzzle, stored.
            StartCase{"ReplayOfIndex80", 987654321, 80, {}, 0},
            StartCase{"ReplayOfIndex70", 987654321, 70, {}, 0},
            StartCase{"ReplayOfNegative", 987654321, -1, {}, 0},
            StartCase{"ReplayOfHugeIndex", 987654321, 987654321, {}, 0})),
    [](const auto& tp) {
      // The two parts are joined into names such as EasyReplayOf12.
      return caseName(std::get<0>(tp.param).level) + std::get<1>(tp.param).what;
    });

// Index 60 lies past the hard level's last puzzle, 56, but is a puzzle of the easy level. The
// range test must therefore use the limits of the level being loaded.
TEST(GameStart, ReplayOfIndexBeyondTheHardLevelStillPlaysThatEasyPuzzle) {
  Game game;
  replay(game, 60);
  game.load("SampleScene");
  EXPECT_EQ(Board(game, Level::Easy).puzzle(), 60);
}

TEST(GameStart, FreshDrawsCoverTheWholeRange) {
  Game game(3);
  std::set<int> seen;
  // No replay marker is set, so each load draws afresh even though the load before it stored an
  // index. With 57 puzzles, 400 draws leave very few unseen; the test asks for both ends of the
  // range and at least 51 different indices.
  for (int i = 0; i < 400; ++i) {
    game.load("SampleSceneHard");
    seen.insert(Board(game, Level::Hard).puzzle());
  }
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 56);
  EXPECT_GT(seen.size(), 50u);
}

TEST(GameStart, ShowsTheCluesReadOnlyAndCountsTheSolution) {
  for (const LevelCase& level : kLevels) {
    SCOPED_TRACE(level.scene);
    Game game;
    replay(game, 0);
    game.load(level.scene);
    const BoardGeometry& g = geometry(level.level);
    const TextCatalogue& clues = catalogues(level.level).clues;
    for (int k = 0; k < g.cellCount(); ++k) {
      // Checked for null before use, so that a wrongly named field ends the test with a clear
      // failure.
      platform::TextField* field = game.object(g.clueFieldName(k)).textField();
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->text(), *clues.at(0, k));
      EXPECT_FALSE(field->interactable());
    }
    // The number of edges on the loop of puzzle 0, which the completion check has to reach.
    EXPECT_EQ(Board(game, level.level).doluSayisi(), level.level == Level::Easy ? 34 : 38);
  }
}

TEST(GameStart, OnlyTheEasyBoardLogsTheSolutionLength) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  EXPECT_EQ(game.app.log().lines(), std::vector<std::string>{"34 :: "});
  // The first load has used up the marker, so it has to be set again for the hard board to replay
  // puzzle 0 as well.
  replay(game, 0);
  game.load("SampleSceneHard");
  EXPECT_EQ(game.logLines(), 1u);
}

TEST(GameStart, TheSingleBlankPuzzleShowsItsBlanksAsStored) {
  int blankPuzzle = -1;
  const TextCatalogue& clues = catalogues(Level::Easy).clues;
  // The outer loop stops after the first row with a blank; the inner one runs on to the row's end
  // but can only store the same row again.
  for (int r = 0; r < clues.rows() && blankPuzzle < 0; ++r) {
    for (int c = 0; c < clues.columns(); ++c) {
      if (*clues.at(r, c) == " ") blankPuzzle = r;
    }
  }
  ASSERT_GE(blankPuzzle, 0);
  Game game;
  replay(game, blankPuzzle);
  game.load("SampleScene");
  int blanks = 0;
  // The easy board has 5 × 5 cells.
  for (int k = 0; k < 25; ++k) {
    const std::string shown = game.text(kEasyGeometry.clueFieldName(k));
    EXPECT_EQ(shown, *clues.at(blankPuzzle, k));
    blanks += shown == " ";
  }
  EXPECT_GT(blanks, 0);
}

// ---- Marking ----------------------------------------------------------------------------------

struct MarkCase {
  const char* before;  // the tile's mark
  const char* pen;
  const char* after;
};

class MarkingTest : public ::testing::TestWithParam<MarkCase> {};

// One mark change as an observer of the board saw it.
struct MarkChange {
  EdgeIndex edge;
  Mark before;
  Mark after;
  // Lets whole lists of changes be compared with EXPECT_EQ.
  friend bool operator==(const MarkChange&, const MarkChange&) = default;
  // GoogleTest finds this by argument lookup and prints a failed comparison as, say, "7: 0 -> 1"
  // and not as raw bytes.
  friend void PrintTo(const MarkChange& c, std::ostream* out) {
    *out << c.edge << ": " << static_cast<int>(c.before) << " -> " << static_cast<int>(c.after);
  }
};

// Every change of a board's marks, from when it subscribes; it must outlive the board's telling
// (declare it after the Game).
struct MarkRecorder : BoardObserver {
  explicit MarkRecorder(halka::Board& watched) : board(watched) { board.subscribe(*this); }
  void markChanged(EdgeIndex e, Mark before) override {
    // Relies on the board having stored the new mark before it tells its observers; told earlier,
    // this would record the old mark twice.
    changes.push_back({e, before, board.mark(e)});
  }
  halka::Board& board;
  std::vector<MarkChange> changes;
};

// Any other picture name counts as a blank tile.
Mark markNamed(std::string_view picture) {
  if (picture == "line") return Mark::Line;
  if (picture == "cross") return Mark::Cross;
  return Mark::Blank;
}

TEST_P(MarkingTest, ATapPutsThePensMarkDownOrClearsIt) {
  const MarkCase& c = GetParam();
  Game game;
  game.load("SampleScene");
  BaslangicSc& board = game.single<BaslangicSc>();
  const EdgeIndex b32 = *kEasyGeometry.findEdge("B32KP");
  // The starting mark goes straight into the model, so it depends neither on the pen nor on an
  // earlier tap.
  board.board().apply({b32, markNamed(c.before)});
  EXPECT_EQ(game.sprite("b32KP"), c.before);
  // The pen is chosen by giving its image another sprite, so the tap below is expected to follow
  // the picture that the pen shows.
  game.object("Pen").image()->setSprite(&game.resources.sprite(c.pen));
  // Subscribed only after the starting mark is down, so the tap's change is the single entry
  // expected.
  const MarkRecorder recorder(board.board());
  game.tap("b32KP");
  EXPECT_EQ(game.sprite("b32KP"), c.after);
  EXPECT_EQ(game.sprite("Pen"), c.pen);
  EXPECT_EQ(recorder.changes,
            (std::vector<MarkChange>{{b32, markNamed(c.before), markNamed(c.after)}}));
}

// The six pairs of three marks and two pens. A tile that already shows the pen's mark is cleared,
// as line with line gives blank; otherwise the pen's mark replaces what is there, as cross with
// line gives line.
INSTANTIATE_TEST_SUITE_P(
    Marks, MarkingTest,
    ::testing::Values(MarkCase{"blank", "line", "line"}, MarkCase{"line", "line", "blank"},
                      MarkCase{"cross", "line", "line"}, MarkCase{"blank", "cross", "cross"},
                      MarkCase{"line", "cross", "cross"}, MarkCase{"cross", "cross", "blank"}),
    [](const auto& tp) { return std::string(tp.param.before) + "With" + tp.param.pen; });

TEST(Pen, SwitchesBetweenLineAndCrossAndRunsNoCheck) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.tap("b32KP");  // a line on the logged edge: every check now writes a line
  const std::size_t lines = game.logLines();
  const halka::Board& marks = game.single<BaslangicSc>().board();
  const MarkRecorder recorder(game.single<BaslangicSc>().board());
  EXPECT_EQ(game.sprite("Pen"), "line");
  game.tap("Pen");
  EXPECT_EQ(game.sprite("Pen"), "cross");
  EXPECT_EQ(marks.state().pen, Mark::Cross);
  game.tap("Pen");
  EXPECT_EQ(game.sprite("Pen"), "line");
  EXPECT_EQ(marks.state().pen, Mark::Line);
  EXPECT_EQ(game.logLines(), lines);
  // A picture that is neither of the pen's two: the switch is expected to go to line, so only a
  // pen showing line moves on to cross.
  game.object("Pen").image()->setSprite(&game.resources.sprite("dot"));
  game.tap("Pen");
  EXPECT_EQ(game.sprite("Pen"), "line");
  EXPECT_TRUE(recorder.changes.empty()) << "the pen is no edge";
}

TEST(Marking, EveryTapOnAnEdgeRunsTheCheckOnce) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.tap("b32KP");
  // The tap before this put a line on B32KP, and none of the taps below touches that edge, so each
  // check they cause adds one log line. The seven taps include second taps that clear a mark,
  // which must run the check too.
  const std::size_t before = game.logLines();
  const char* taps[] = {"a12KP", "a12KP", "f52KP", "c31KP", "c31KP", "e61KP", "a11KP"};
  for (const char* t : taps) game.tap(t);
  EXPECT_EQ(game.logLines() - before, std::size(taps));
}

// Board::apply on both levels: the tile shows the mark, each observer hears of a real change once,
// and the board is not checked until someone runs the check.
TEST(Marking, ApplyShowsTheMarkAndTellsEachObserverOfEachChange) {
  for (const LevelCase& level : kLevels) {
    SCOPED_TRACE(level.scene);
    Game game;
    replay(game, 0);
    game.load(level.scene);
    BoardControllerBase& board = controllerOf(game, level.level);
    halka::Board& marks = board.board();
    const EdgeIndex last = geometry(level.level).edgeCount() - 1;
    const std::string lastTile = geometry(level.level).tileName(last);
    // Two observers, to show that the second is told as fully as the first.
    const MarkRecorder first(marks);
    const MarkRecorder second(marks);

    EXPECT_TRUE(marks.apply({last, Mark::Cross}));
    EXPECT_EQ(game.sprite(lastTile), "cross");
    EXPECT_EQ(marks.mark(last), Mark::Cross);
    EXPECT_FALSE(marks.apply({last, Mark::Cross})) << "already shown: nobody is told";
    marks.apply({last, Mark::Line});
    EXPECT_EQ(game.sprite(lastTile), "line");
    marks.apply({last, Mark::Blank});
    EXPECT_EQ(game.sprite(lastTile), "blank");
    const std::vector<MarkChange> expected{{last, Mark::Blank, Mark::Cross},
                                           {last, Mark::Cross, Mark::Line},
                                           {last, Mark::Line, Mark::Blank}};
    EXPECT_EQ(first.changes, expected);
    EXPECT_EQ(second.changes, expected);

    const std::size_t logged = game.logLines();
    const std::size_t told = first.changes.size();
    // The last edge was set back to blank above, so the board is empty here and each solution edge
    // is a real change. A line left on it could make one apply do nothing and the count below fall
    // short.
    for (EdgeIndex e : testing::solutionEdgeList(level.level, 0)) marks.apply({e, Mark::Line});
    EXPECT_EQ(first.changes.size() - told, static_cast<std::size_t>(board.doluSayisi));
    EXPECT_EQ(game.logLines(), logged) << "apply ran the check";
    EXPECT_FALSE(Board(game, level.level).celebrating());
    // The marks already match the solution; only this explicit check notices it and starts the
    // celebration.
    board.Tamammi();
    EXPECT_TRUE(Board(game, level.level).celebrating());
  }
}

TEST(Marking, TapsBetweenTheDotsMarkTheNearestEdge) {
  Game game;
  game.load("SampleScene");
  const platform::Rect b = scenes::boardScreen(game.app.layout().area).board;
  const float cell = b.w / 5;
  struct Tap {
    platform::Vec2 at;  // reference units
    const char* edge;   // empty: nothing is marked
  };
  // Each point is given in cells from the board's corner, y growing downwards. The first is 0.1
  // cell from A1's top edge and 0.5 from its left one, so the top edge wins. Outside the border a
  // tap 0.1 cell away still counts, but one 0.6 away hits nothing.
  const Tap taps[] = {
      {{b.x + cell * 0.5f, b.y + cell * 0.1f}, "a12KP"},   // inside A1, near its top
      {{b.x + cell * 0.1f, b.y + cell * 0.5f}, "a11KP"},   // inside A1, near its left
      {{b.x + cell * 1.5f, b.y + cell * 0.9f}, "b22KP"},   // inside A2, near its bottom
      {{b.x + cell * 0.5f, b.y - cell * 0.1f}, "a12KP"},   // just outside the top border
      {{b.x + cell * 2.5f, b.y - cell * 0.6f}, ""},        // well outside the board
      {{b.x + cell * 4.9f, b.y + cell * 4.5f}, "e61KP"}};  // inside E5, near its right
  for (const Tap& t : taps) {
    // The points are in reference units while tapAt takes screen ones, hence the conversion.
    platform::GameObject* hit = game.app.tapAt(game.app.layout().toScreen(t.at));
    EXPECT_EQ(hit ? hit->name() : "", t.edge);
  }
}

// ---- Completion check -------------------------------------------------------------------------

class CompletionTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CompletionTest, TheLinesMustBeExactlyTheSolution) {
  const LevelCase& level = GetParam();
  Game game;
  replay(game, 0);
  game.load(level.scene);
  Board board{game, level.level};
  std::vector<std::string> tiles = solutionTiles(level.level, 0);
  const std::string last = tiles.back();
  // One edge is held back, so the taps below leave the loop a single line short.
  tiles.pop_back();
  for (const std::string& t : tiles) game.tap(t);
  EXPECT_FALSE(board.celebrating());
  // A cross where the last line belongs keeps it unsolved.
  game.tap("Pen");
  game.tap(last);
  EXPECT_FALSE(board.celebrating());
  // Crossing an edge off the loop changes nothing about the lines.
  const std::string outside = geometry(level.level).tileName(1);  // A22KP, on neither loop
  // The pen is still the cross here, so this adds no line.
  game.tap(outside);
  EXPECT_FALSE(board.celebrating());
  game.tap("Pen");
  game.tap(last);  // replaces the cross: this tap completes the solution
  EXPECT_TRUE(board.celebrating());
}

TEST_P(CompletionTest, AnExtraLineKeepsItUnsolvedAndRemovingItSolves) {
  const LevelCase& level = GetParam();
  Game game;
  replay(game, 0);
  game.load(level.scene);
  Board board{game, level.level};
  const std::string extra = geometry(level.level).tileName(1);
  // The wrong line comes first, so the board later holds the full solution plus one line, and
  // covering the loop is not enough.
  game.tap(extra);
  for (const std::string& t : solutionTiles(level.level, 0)) game.tap(t);
  EXPECT_FALSE(board.celebrating());
  game.tap(extra);  // the removal of the last wrong line completes it
  EXPECT_TRUE(board.celebrating());
}

INSTANTIATE_TEST_SUITE_P(BothLevels, CompletionTest, ::testing::ValuesIn(kLevels),
                         [](const auto& tp) { return caseName(tp.param.level); });

TEST(Completion, TheLogLineShowsTheRunningCountsAtB32KP) {
  // A puzzle whose loop holds A12KP and B32KP but not A22KP.
  const BoardGeometry& g = kEasyGeometry;
  // Searches for the first such puzzle, so the test does not depend on a fixed index. Tile names
  // start with a small letter, edge names with a capital.
  int puzzle = -1;
  for (int r = 0; r < kEasyLevel.puzzles && puzzle < 0; ++r) {
    std::set<std::string> names;
    for (const std::string& t : solutionTiles(Level::Easy, r)) names.insert(t);
    if (names.count("a12KP") && names.count("b32KP") && !names.count("a22KP")) puzzle = r;
  }
  ASSERT_GE(puzzle, 0);
  Game game;
  replay(game, puzzle);
  game.load("SampleScene");
  game.tap("a12KP");
  game.tap("a22KP");
  // The single line is the one written at the start.
  EXPECT_EQ(game.logLines(), 1u);  // B32KP shows no line yet
  game.tap("b32KP");
  // Up to B32KP three lines are drawn: A12KP, A22KP and B32KP. Two of them, the first and the
  // last, are on the loop, which gives 2 and 3.
  EXPECT_EQ(game.app.log().lines().back(), "True 2 3");
  // Lines after B32KP in the order are not in the logged counts.
  game.tap(g.tileName(g.edgeCount() - 1));
  EXPECT_EQ(game.app.log().lines().back(), "True 2 3");
  game.tap("a12KP");
  // With A12KP cleared, B32KP is the one loop line among the two left, so both counts drop by one.
  EXPECT_EQ(game.app.log().lines().back(), "True 1 2");
  EXPECT_FALSE(game.single<BaslangicSc>().IsimdenAra("A22KP"));
}

TEST(Completion, TheHardBoardLogsNothing) {
  Game game;
  replay(game, 0);
  game.load("SampleSceneHard");
  for (const char* t : {"b32KP", "a12KP", "b32KP"}) game.tap(t);
  EXPECT_TRUE(game.app.log().lines().empty());
}

TEST(Completion, IsimdenAraSearchesTheWholeRowAsWritten) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  const BaslangicSc& board = game.single<BaslangicSc>();
  struct Case {
    const char* name;
    bool found;
  };
  // The search minds the case of letters and trailing spaces: A12KP is found, a12KP and "A12KP "
  // are not.
  const Case cases[] = {{"A12KP", true},  {"F52KP", true}, {"A22KP", false}, {"a12KP", false},
                        {"G12KP", false}, {"", true},      {"A12KP ", false}};
  for (const Case& c : cases) EXPECT_EQ(board.IsimdenAra(c.name), c.found) << c.name;
}

// ---- After the solve --------------------------------------------------------------------------

void solve(Game& game, Level level) {
  // Taps the loop of puzzle 0, so the scene must have been loaded after replay(game, 0) and the
  // pen must be on line.
  for (const std::string& t : solutionTiles(level, 0)) game.tap(t, 0);
}

TEST(Celebration, BurstsStopsTheClockAndHidesThePanelAfterTwoSeconds) {
  Game game;
  game.ads.completePendingLoads();
  replay(game, 0);
  game.load("SampleScene");
  game.wait(5);
  const std::string clockText = game.text("gecenZaman");
  EXPECT_EQ(clockText, "0:5");
  solve(game, Level::Easy);
  EXPECT_TRUE(Board(game, Level::Easy).celebrating());
  EXPECT_EQ(game.app.particles().created(), 4u);
  // 22 more particles are expected within this tenth of a second, bringing the 4 made at the solve
  // to 26.
  game.wait(0.1f);
  EXPECT_EQ(game.app.particles().created(), 26u);
  // The waits add up to 1.95 seconds after the solve, just before the panel goes; the next one
  // takes them to 2.05, just past it.
  game.wait(1.85f);
  EXPECT_TRUE(Board(game, Level::Easy).celebrating());
  game.wait(0.1f);
  EXPECT_FALSE(Board(game, Level::Easy).celebrating());
  EXPECT_EQ(game.text("gecenZaman"), clockText);
  EXPECT_EQ(game.object("gecenZaman").label()->color(), platform::kLightTheme.finishedClock);
}

TEST(Celebration, ACrossAfterTheSolveCelebratesAgainWithANewRequest) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  solve(game, Level::Easy);
  game.wait(2.5f);
  ASSERT_FALSE(Board(game, Level::Easy).celebrating());
  game.ads.completePendingLoads();
  game.tap("Pen");
  // A22KP is not on this loop, so the cross leaves the lines equal to the solution and the check
  // after the tap succeeds again.
  game.tap("a22KP");
  EXPECT_TRUE(Board(game, Level::Easy).celebrating());
  // The 26 of the first celebration and the 4 that start the second.
  EXPECT_EQ(game.app.particles().created(), 30u);
  // The first celebration's request was waiting for an interstitial; this one's too. The first
  // to step after the load shows it.
  EXPECT_EQ(game.ads.stats().shown, 1);
}

TEST(Celebration, LeavingTheBoardEndsItsWaitingTasks) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  solve(game, Level::Easy);
  // Loaded before the later bursts are due. The count belongs to the app and outlives the scene,
  // so staying at 4 shows that the old board's tasks made nothing more.
  game.load("SampleScene");
  game.wait(3);
  EXPECT_EQ(game.app.particles().created(), 4u);
  EXPECT_FALSE(Board(game, Level::Easy).celebrating());
}

TEST(Solution, ShowsThePictureAndLeavesTheClockStopped) {
  const std::filesystem::path assets = std::filesystem::path(::testing::TempDir()) / "halka-pics";
  std::filesystem::create_directories(assets / "Sprites" / "bb");
  { std::ofstream(assets / "Sprites" / "bb" / "resim9.svg") << "<svg/>"; }
  // The picture file is written before the game is made with this folder; its number matches the
  // puzzle index replayed below.
  Game game(1, assets);
  replay(game, 9);
  game.load("SampleSceneHard");
  game.wait(1);
  game.tap("SonucGoster");
  EXPECT_TRUE(game.object("cozumPanel").panelGroup()->shown());
  EXPECT_FALSE(game.object("topPanel").panelGroup()->shown());
  EXPECT_FALSE(game.object("ustPanel").panelGroup()->shown());
  EXPECT_EQ(game.sprite("cozumPanelim"), "Sprites/bb/resim9");
  // The board cannot be tapped through the solution panel.
  game.tap("a12KP");
  EXPECT_EQ(game.sprite("a12KP"), "blank");
  game.tap("SonucGosterKapat");
  EXPECT_FALSE(game.object("cozumPanel").panelGroup()->shown());
  EXPECT_TRUE(game.object("topPanel").panelGroup()->shown());
  // Taken after the panel is closed, to show that closing it does not start the clock again.
  const std::string stopped = game.text("gecenZaman");
  game.wait(3);
  EXPECT_EQ(game.text("gecenZaman"), stopped);
  EXPECT_EQ(game.object("gecenZaman").label()->color(), platform::kLightTheme.finishedClock);
  std::filesystem::remove_all(assets);
}

TEST(Solution, AMissingPictureLeavesTheImageEmpty) {
  Game game;
  replay(game, 3);
  game.load("SampleScene");
  game.tap("SonucGoster");
  EXPECT_TRUE(game.object("cozumPanel").panelGroup()->shown());
  // The panel opens all the same; only its image has no sprite.
  EXPECT_EQ(game.object("cozumPanelim").image()->sprite(), nullptr);
}

TEST(Replay, RestartsTheSamePuzzleWithAFreshBoard) {
  for (const LevelCase& level : kLevels) {
    SCOPED_TRACE(level.scene);
    Game game;
    game.load(level.scene);
    const int puzzle = Board(game, level.level).puzzle();
    game.tap("a12KP");
    // Lets the clock move on, so that 0:0 after the restart means a new clock.
    game.wait(3);
    game.tap("YenidenAc");
    EXPECT_EQ(game.app.scene()->name(), level.scene);
    EXPECT_EQ(Board(game, level.level).puzzle(), puzzle);
    // The marker was set by the tap and is 0 again here, so the new start has already used it.
    EXPECT_EQ(game.settings.find("BuyukSayi"), 0);
    EXPECT_EQ(game.sprite("a12KP"), "blank");
    EXPECT_EQ(game.text("gecenZaman"), "0:0");
  }
}

TEST(Replay, WritesTheMarkerBeforeTheLoad) {
  Game game;
  game.load("SampleScene");
  // Called directly and not by a tap, with no frame run afterwards, so the load is still pending
  // and the marker can be read before the new start clears it.
  game.single<BaslangicSc>().YenidenAc();
  EXPECT_EQ(game.settings.find("BuyukSayi"), 987654321);
  EXPECT_TRUE(game.app.loadPending());
}

TEST(Leaving, BackGoesToTheMenuAndQuitKeepsTheStore) {
  Game game;
  game.load("SampleSceneHard");
  game.tap("LoadTheGame");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
  game.load("SampleScene");
  const auto keys = game.settings.entries();
  game.tap("QuitFromApp");
  EXPECT_TRUE(game.app.quitRequested());
  EXPECT_EQ(game.settings.entries(), keys);
}

// ---- Boards of no level --------------------------------------------------------------------

// A puzzle of `n` cells a side whose loop runs round the block of the top-left `k` × `k` cells,
// with every cell's clue given.
Puzzle blockPuzzle(int n, int k) {
  const BoardGeometry& g = geometryOf(n);
  // The clues need their full size here, because they are filled by index below.
  Puzzle p{.cellsPerSide = n, .clues = CellRow<std::int8_t>(g.cellCount()), .solution = {}};
  for (int r = 0; r < k; ++r) {
    for (int c = 1; c <= k; ++c) {
      // An edge between two cells of the block is flipped twice and ends up off, while one on the
      // border is flipped once and stays on. For k = 2, 16 flips cancel on the 4 inner edges and
      // leave a loop of 8. Needs k between 1 and n, with columns counted from 1 and rows from 0.
      for (const EdgeIndex e : g.cellSides(g.cellIndex(r, c)).all()) p.solution.flip(e);
    }
  }
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    int sides = 0;
    // Counts the loop edges round the cell, 0 to 4. With k = 2 each block cell gets 2, a cell
    // beside the block gets 1, and the far corner gets 0.
    for (const EdgeIndex e : g.cellSides(cell).all()) sides += p.solution[e];
    p.clues[cell] = static_cast<std::int8_t>(sides);
  }
  return p;
}

// Any size plays with the same board: its edges named as the catalogue names them (two digits past
// eight cells), its clues shown, a solve celebrated, replay playing it again, its solution drawn.
TEST(FreeBoard, AnySizePlaysTheSameWay) {
  // None of these is the size of a level's board, and 10 also brings names with two-digit numbers.
  for (const int n : {3, 7, 10}) {
    SCOPED_TRACE(n);
    Game game;
    game.load("AnaEkran");
    const Puzzle puzzle = blockPuzzle(n, 2);
    FreePuzzle free;
    free.puzzle = puzzle;
    game.single<MenuProgress>().progress->playFree(free);
    // The load asked for by playFree is carried out in this frame.
    game.frame();
    ASSERT_EQ(game.app.scene()->name(), "BoardScene");
    const BoardGeometry& g = geometryOf(n);
    EXPECT_EQ(game.text("a1IF"), "2");
    EXPECT_EQ(game.text(g.clueFieldName(g.cellCount() - 1)), "0");
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (puzzle.solution[e]) game.tap(g.tileName(e));
    }
    EXPECT_TRUE(game.object("bravoPanel").panelGroup()->shown());
    EXPECT_TRUE(game.single<BoardControllerBase>().board().state().solved);
    // Waits out the two seconds of the celebration before the restart.
    game.wait(2.1f);
    game.tap("YenidenAc");
    ASSERT_EQ(game.app.scene()->name(), "BoardScene");
    EXPECT_EQ(game.sprite(g.tileName(0)), "blank");
    // The restart must keep the handed-over puzzle and not draw one from a level.
    EXPECT_EQ(game.single<BoardControllerBase>().board().state().solution, puzzle.solution);
    game.tap("SonucGoster");
    // There is one solution object for each edge of the board, and only those on the loop may be
    // active.
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      EXPECT_EQ(game.object("solution" + g.tileName(e)).activeInHierarchy(),
                static_cast<bool>(puzzle.solution[e]))
          << g.tileName(e);
    }
    if (n == 10) {
      // Ten cells a side need eleven dots, so the last one is in row K, the eleventh letter, and
      // column 11.
      EXPECT_EQ(game.object("dotK11").name(), "dotK11");
    }
  }
}

TEST(FreeBoard, WithoutAPuzzleTheSceneLeadsBackToTheMenu) {
  Game game;
  // Loaded directly, with no puzzle handed over from the menu; the scene must still come up with a
  // working way back.
  game.load("BoardScene");
  game.tap("AnaMenuyeGit");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
}

}  // namespace
}  // namespace halka
