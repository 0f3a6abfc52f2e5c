// The game played by keys on the null platform, keys handed to the host as a front end hands
// them: the cursor's moves on the edges (a table), a puzzle solved by keys alone leaving exactly
// the state the same taps leave, what keys reach under the celebration and the solution panel, the
// keys that press named buttons, the focus order of every screen, and what a screen reader hears.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/board/board_cursor.h"
#include "gameplay/board/board_narrator.h"
#include "gameplay/progress/records.h"
#include "gameplay/progress/saved_board.h"
#include "platform/core/accessibility.h"
#include "platform/core/keys.h"
#include "platform/host/state_dump.h"
#include "scenes/puzzles.h"
#include "tests/render/boards.h"

namespace halka::testing {
namespace {

// What a screen reader is told of the clock whose label reads `text` ("2:7": "2 minutes 7
// seconds").
std::string spokenClock(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string minutes(text.substr(0, colon));
  const std::string seconds(text.substr(colon + 1));
  return minutes + (minutes == "1" ? " minute " : " minutes ") + seconds +
         (seconds == "1" ? " second" : " seconds");
}

using nlohmann::json;
using platform::Key;
using platform::parseKey;

// Each key of `keys` (names separated by spaces), handed to the host and handled in one frame.
void press(Game& game, std::string_view keys) {
  std::istringstream words{std::string(keys)};
  for (std::string name; words >> name;) {
    const std::optional<Key> key = parseKey(name);
    ASSERT_TRUE(key) << name;
    game.host.key(*key);
    game.frame();
  }
}

std::string focus(Game& game) {
  const platform::GameObject* o = platform::effectiveFocus(*game.app.scene());
  return o ? o->name() : "";
}

std::string lastSaid(Game& game) {
  const auto& lines = game.app.announcements().lines();
  return lines.empty() ? "" : lines.back();
}

std::vector<std::string> saidSince(Game& game, std::size_t from) {
  const auto& lines = game.app.announcements().lines();
  return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

std::string access(Game& game, std::string_view object) {
  const platform::Accessible* a = game.object(object).accessible();
  return a ? a->name() : "";
}

// The arrows that take the cursor from where it is and faces to `target`, by the cursor's own
// rule: a shortest way over (edge, facing) states.
std::vector<std::string> arrowsTo(Level level, EdgeCursor from, EdgeIndex target,
                                  EdgeCursor* arrived) {
  const BoardGeometry& g = geometry(level);
  const std::pair<Direction, std::string> arrows[] = {{Direction::Left, "Left"},
                                                      {Direction::Right, "Right"},
                                                      {Direction::Up, "Up"},
                                                      {Direction::Down, "Down"}};
  const auto id = [](EdgeCursor c) { return c.edge * 4 + static_cast<int>(c.heading); };
  std::map<int, std::pair<EdgeCursor, std::string>> cameFrom;
  std::deque<EdgeCursor> queue{from};
  cameFrom[id(from)] = {from, ""};
  while (!queue.empty()) {
    const EdgeCursor at = queue.front();
    queue.pop_front();
    if (at.edge == target) {
      *arrived = at;
      std::vector<std::string> path;
      for (EdgeCursor c = at; !(c == from); c = cameFrom[id(c)].first) {
        path.insert(path.begin(), cameFrom[id(c)].second);
      }
      return path;
    }
    for (const auto& [direction, name] : arrows) {
      const EdgeCursor next = moveCursor(g, at, direction);
      if (cameFrom.count(id(next))) continue;
      cameFrom[id(next)] = {at, name};
      queue.push_back(next);
    }
  }
  ADD_FAILURE() << "edge " << target << " cannot be reached";
  return {};
}

// ---- The cursor's moves ------------------------------------------------------------------------

struct MoveCase {
  Level level;
  const char* start;  // focused without an arrow, so it faces its default way
  const char* keys;
  const char* end;
};

TEST(CursorMoves, ArrowsWalkTheGridLinesAndTurnAtTheEndTheCursorFaces) {
  const MoveCase cases[] = {
      // Along a horizontal line, and its ends.
      {Level::Easy, "a12KP", "Right", "a22KP"},
      {Level::Easy, "a12KP", "Right Right Right Right Right Right", "a52KP"},
      {Level::Easy, "a52KP", "Left Left", "a32KP"},
      {Level::Easy, "a12KP", "Left", "a12KP"},
      // Across it: at the end it faces (the right one at first), not past the border.
      {Level::Easy, "a12KP", "Down", "a21KP"},
      {Level::Easy, "a12KP", "Up", "a12KP"},
      {Level::Easy, "a12KP", "Left Down", "a11KP"},
      {Level::Easy, "c32KP", "Up", "b41KP"},
      {Level::Easy, "c32KP", "Left Up", "b21KP"},
      {Level::Easy, "c32KP", "Left Down", "c21KP"},
      // Along a vertical line, and across it at the end it faces (the lower one at first).
      {Level::Easy, "c31KP", "Up Up", "a31KP"},
      {Level::Easy, "c31KP", "Down Down Down", "e31KP"},
      {Level::Easy, "c31KP", "Right", "d32KP"},
      {Level::Easy, "c31KP", "Up Left", "b22KP"},
      {Level::Easy, "c31KP", "Left", "d22KP"},
      {Level::Easy, "a11KP", "Up Right", "a12KP"},
      {Level::Easy, "a11KP", "Left", "a11KP"},
      // Round a cell and back, and along the bottom and right borders.
      {Level::Easy, "b22KP", "Down Left Up Right", "b22KP"},
      {Level::Easy, "b22KP", "Right Down Left Up Right", "b32KP"},
      {Level::Easy, "a22KP", "Down Left Up", "a21KP"},
      {Level::Easy, "f52KP", "Right", "f52KP"},
      {Level::Easy, "f52KP", "Down", "f52KP"},
      {Level::Easy, "f52KP", "Up", "e61KP"},
      {Level::Easy, "e61KP", "Down Right", "e61KP"},
      {Level::Easy, "e61KP", "Left", "f52KP"},
      // The hard board's last line and column.
      {Level::Hard, "g62KP", "Up", "f71KP"},
      {Level::Hard, "a12KP", "Right Right Right Right Right Right Right", "a62KP"},
      {Level::Hard, "a71KP", "Down Down Down Down Down Down", "f71KP"},
      // Keys with Shift are not arrows; Tab leaves the board.
      {Level::Easy, "c32KP", "Shift+Right Shift+Down", "c32KP"},
      {Level::Easy, "c32KP", "Tab", "Pen"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.keys);
    Game game;
    startBoard(game, c.level);
    ASSERT_EQ(focus(game), "a12KP");
    ASSERT_TRUE(game.host.focus(c.start));
    press(game, c.keys);
    EXPECT_EQ(focus(game), c.end);
  }
}

// ---- Keys mark as taps do ----------------------------------------------------------------------

// The dump without what only keys change (where the focus is, whether it shows, what is said).
json stateWithoutFocus(Game& game) {
  json dump = json::parse(platform::host::stateDumpText(game.app, game.ads));
  for (const char* key : {"focus", "focusShown", "announced"}) dump.erase(key);
  return dump;
}

// What the player sees and what is kept, for keys that must change nothing while frames go on.
json stateOfPlay(Game& game) {
  json dump = stateWithoutFocus(game);
  return {{"scene", dump["scene"]}, {"settings", dump["settings"]}, {"objects", dump["objects"]}};
}

TEST(KeyboardPlay, KeysAloneSolveThePuzzleLeavingWhatTheSameTapsLeave) {
  // A wrong line on the logged edge put down and taken back, then the solution, edge by edge.
  std::vector<std::string> edges{"b32KP", "b32KP"};
  for (const std::string& tile : solutionTiles(Level::Easy, 0)) edges.push_back(tile);

  Game tapped;
  startBoard(tapped, Level::Easy);
  Game keyed;
  startBoard(keyed, Level::Easy);
  const BoardGeometry& g = geometry(Level::Easy);
  EdgeCursor cursor{0, defaultHeading(g, 0)};
  for (const std::string& tile : edges) {
    SCOPED_TRACE(tile);
    std::string name = tile;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    EdgeCursor arrived = cursor;
    for (const std::string& arrow : arrowsTo(Level::Easy, cursor, *g.findEdge(name), &arrived)) {
      press(keyed, arrow);
      // An arrow changes nothing but the focus: the same frame on the tapped board.
      tapped.frame();
    }
    cursor = arrived;
    ASSERT_EQ(focus(keyed), tile);
    press(keyed, "Space");
    tapped.tap(tile);
    ASSERT_EQ(stateWithoutFocus(keyed), stateWithoutFocus(tapped));
  }
  EXPECT_TRUE(keyed.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(keyed.app.particles().created(), 4);
  EXPECT_EQ(lastSaid(keyed), "Solved in " + spokenClock(keyed.text("gecenZaman")));
}

TEST(KeyboardPlay, UnderTheCelebrationKeysReachNothingAndEscapeThenLeaves) {
  Game game;
  startBoard(game, Level::Easy);
  solve(game, Level::Easy);
  ASSERT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  const json solved = stateOfPlay(game);
  press(game, "Space Backspace Enter Escape P Tab Left");
  // Only the frames' clock moved on; no mark, panel, pen or scene changed.
  EXPECT_EQ(stateOfPlay(game), solved);
  EXPECT_EQ(focus(game), "");
  game.wait(2.1f);
  // The taps moved the focus along; it comes back once the panel has gone.
  EXPECT_EQ(focus(game), solutionTiles(Level::Easy, 0).back());
  press(game, "Escape");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
}

TEST(KeyboardPlay, EscapeLeavesTheBoardAsTheBackButtonDoes) {
  Game keyed, tapped;
  for (Game* game : {&keyed, &tapped}) {
    startBoard(*game, Level::Easy);
    game->ads.completePendingLoads();
  }
  press(keyed, "Escape");
  tapped.tap("LoadTheGame");
  EXPECT_EQ(keyed.app.scene()->name(), "AnaEkran");
  EXPECT_TRUE(keyed.ads.interstitialOnScreen()) << "the ready interstitial shows on the way back";
  EXPECT_EQ(stateWithoutFocus(keyed), stateWithoutFocus(tapped));
}

TEST(KeyboardPlay, BackspaceClearsTheFocusedEdgeAndChecksTheBoard) {
  Game game;
  startBoard(game, Level::Easy);
  // The solution and one line too many (round B3's 0): unsolved until that line goes.
  solve(game, Level::Easy);
  game.wait(2.1f);
  game.tap("b32KP");
  ASSERT_FALSE(game.object("bravoPanel").panelGroup()->shown());
  ASSERT_TRUE(game.host.focus("b32KP"));
  const std::size_t said = game.app.announcements().lines().size();
  press(game, "Backspace");
  EXPECT_EQ(game.sprite("b32KP"), "blank");
  EXPECT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(saidSince(game, said),
            (std::vector<std::string>{"top of row B, column 3: blank",
                                      "Solved in " + spokenClock(game.text("gecenZaman"))}));
  // A blank edge stays as it is and nothing is said.
  game.wait(2.1f);
  const std::size_t before = game.app.announcements().lines().size();
  press(game, "Delete");
  EXPECT_EQ(game.app.announcements().lines().size(), before);
}

TEST(KeyboardPlay, PenSolutionPanelAndTheWaysBack) {
  Game game;
  startBoard(game, Level::Easy);
  press(game, "P");
  EXPECT_EQ(game.sprite("Pen"), "cross");
  EXPECT_EQ(lastSaid(game), "Pen: cross");
  EXPECT_EQ(access(game, "Pen"), "Pen: cross");
  press(game, "Space");
  EXPECT_EQ(game.sprite("a12KP"), "cross");
  EXPECT_EQ(lastSaid(game), "top of row A, column 1: cross");

  // Shift+Tab from the board: Quit, Share, then the solution button, which Enter presses.
  press(game, "Shift+Tab Shift+Tab Shift+Tab");
  ASSERT_EQ(focus(game), "SonucGoster");
  press(game, "Enter");
  EXPECT_TRUE(game.object("cozumPanel").panelGroup()->shown());
  EXPECT_EQ(focus(game), "SonucGosterKapat");
  EXPECT_EQ(lastSaid(game), "The solution is shown; the clock has stopped");
  press(game, "Escape");
  EXPECT_FALSE(game.object("cozumPanel").panelGroup()->shown());
  EXPECT_EQ(game.app.scene()->name(), "SampleScene");
  EXPECT_EQ(focus(game), "SonucGoster");
  press(game, "T");
  EXPECT_EQ(lastSaid(game), "Time " + spokenClock(game.text("gecenZaman")) + ", stopped");
  press(game, "Escape");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
  press(game, "Escape");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran") << "the menu has no way back";
  // Continue (the board played is kept), Easy, Hard, More puzzles, Daily, Puzzles, How to play.
  press(game, "Tab Tab Tab Tab Tab Tab Enter");
  EXPECT_EQ(game.app.scene()->name(), "Info");
  press(game, "Escape");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
}

// Every button of every screen in focus order, named as a screen reader names it.
std::vector<std::string> buttons(Game& game) {
  std::vector<std::string> names;
  for (const platform::GameObject* o : platform::focusStops(*game.app.scene())) {
    names.push_back(o->accessible() ? o->accessible()->name() : o->name());
  }
  return names;
}

TEST(KeyboardPlay, EveryScreensButtonsInReadingOrder) {
  Game game;
  game.load("AnaEkran");
  EXPECT_EQ(buttons(game), (std::vector<std::string>{"Easy 5×5", "Hard 6×6", "More puzzles",
                                                     "Daily puzzle", "Puzzles", "How to play",
                                                     "Theme: system", "Language: system", "Quit"}));
  EXPECT_EQ(lastSaid(game), "Halka");
  game.load("Info");
  EXPECT_EQ(buttons(game),
            (std::vector<std::string>{"Play", "Back", "Patterns", "Done clues: dimmed"}));
  EXPECT_EQ(lastSaid(game), "How to play");
  startBoard(game, Level::Hard);
  EXPECT_EQ(buttons(game),
            (std::vector<std::string>{"Back", "Replay", "Solution", "Share", "Quit",
                                      "top of row A, column 1: blank", "Pen: line", "Hint"}));
  EXPECT_EQ(lastSaid(game), "Hard puzzle 1, 6 by 6");
  game.tap("SonucGoster");
  EXPECT_EQ(buttons(game), (std::vector<std::string>{"Close"}));
  // Under the celebration nothing can be pressed; its word is read.
  startBoard(game, Level::Easy);
  solve(game, Level::Easy);
  EXPECT_EQ(buttons(game), std::vector<std::string>{});
  std::vector<std::string> shown;
  for (const platform::AccessNode& node : platform::describe(*game.app.scene())) {
    shown.push_back(node.object->accessible()->name());
  }
  EXPECT_EQ(shown, std::vector<std::string>{"Solved!"});
}

// A screen of the test's own with the two history buttons, which the keys press by name, and the
// board's own: the keys undo and redo its marks.
// A tap on a button that cannot be pressed now (Undo with nothing to undo) presses nothing, so it
// takes the focus nowhere: the next Space marks the edge the cursor is on.
TEST(KeyboardPlay, ATapOnADimmedButtonLeavesTheFocusWhereItWas) {
  Game game;
  game.load("AnaEkran");
  game.tap("LoadTheLevelEasy");
  game.frame();
  press(game, "Right Right");
  ASSERT_EQ(focus(game), "a32KP");
  game.tap("Undo");
  EXPECT_EQ(focus(game), "a32KP");
  press(game, "Space");
  EXPECT_EQ(game.app.scene()->name(), "SampleScene");
  EXPECT_EQ(game.sprite("a32KP"), "line");
}

TEST(KeyboardPlay, UndoAndRedoKeysPressTheButtonsOfThoseNamesWhereTheyExist) {
  Game game;
  std::vector<std::string> pressed;
  game.app.registerScene("History", [&](platform::Scene& s) {
    s.create("Undo", {100, 100, 300, 150}).addButton([&] { pressed.push_back("Undo"); });
    s.create("Redo", {500, 100, 300, 150}).addButton([&] { pressed.push_back("Redo"); });
  });
  game.load("History");
  press(game, "Ctrl+Z U Ctrl+Y Ctrl+Shift+Z R Shift+U Z");
  EXPECT_EQ(pressed, (std::vector<std::string>{"Undo", "Undo", "Redo", "Redo", "Redo"}));
  // A fresh board has nothing to undo or redo: the keys change nothing.
  startBoard(game, Level::Easy);
  const json before = stateOfPlay(game);
  press(game, "Ctrl+Z U Ctrl+Y R");
  EXPECT_EQ(stateOfPlay(game), before);
  // A mark by key, taken back and put again by the history keys.
  press(game, "Space");
  EXPECT_EQ(game.sprite("a12KP"), "line");
  press(game, "Ctrl+Z");
  EXPECT_EQ(game.sprite("a12KP"), "blank");
  press(game, "R");
  EXPECT_EQ(game.sprite("a12KP"), "line");
  press(game, "U");
  EXPECT_EQ(game.sprite("a12KP"), "blank");
  press(game, "Ctrl+Shift+Z");
  EXPECT_EQ(game.sprite("a12KP"), "line");
}

// ---- What a screen reader hears ----------------------------------------------------------------

TEST(BoardNarration, CellsAndEdgesAreNamedByPlaceAndMarksAndFollowEveryChange) {
  Game game;
  startBoard(game, Level::Easy);
  EXPECT_EQ(access(game, "Board"), "Easy puzzle 1, 5 by 5");
  EXPECT_EQ(access(game, "a1IF"), "row A, column 1: no clue, 0 lines, 0 crosses");
  EXPECT_EQ(access(game, "a2IF"), "row A, column 2: clue 3, 0 lines, 0 crosses");
  EXPECT_EQ(access(game, "a12KP"), "top of row A, column 1: blank");
  EXPECT_EQ(access(game, "f52KP"), "bottom of row E, column 5: blank");
  EXPECT_EQ(access(game, "a11KP"), "left of row A, column 1: blank");
  EXPECT_EQ(access(game, "a61KP"), "right of row A, column 5: blank");
  EXPECT_EQ(access(game, "Pen"), "Pen: line");
  // Cells at odd rows and columns, edges between them, on 2n + 1 rows.
  const platform::Accessible* b3 = game.object("b3IF").accessible();
  const platform::Accessible* b32 = game.object("b32KP").accessible();
  const platform::Accessible* b31 = game.object("b31KP").accessible();
  EXPECT_EQ(std::pair(b3->row(), b3->column()), std::pair(3, 5));
  EXPECT_EQ(std::pair(b32->row(), b32->column()), std::pair(2, 5));
  EXPECT_EQ(std::pair(b31->row(), b31->column()), std::pair(3, 4));

  game.tap("a22KP");
  game.tap("Pen");
  game.tap("a21KP");
  EXPECT_EQ(access(game, "a22KP"), "top of row A, column 2: line");
  EXPECT_EQ(access(game, "a2IF"), "row A, column 2: clue 3, 1 line, 1 cross");
  EXPECT_EQ(access(game, "a1IF"), "row A, column 1: no clue, 0 lines, 1 cross");
  EXPECT_EQ(access(game, "Pen"), "Pen: cross");
}

struct SaidCase {
  const char* taps;               // with the line pen, and "Pen" to switch
  std::vector<std::string> said;  // what the last tap brings
};

// The puzzle list's tiles, named by their puzzle and its record, and walked with the arrows as
// with Tab: left and right one tile, up and down one row, stopping at the ends.
TEST(KeyboardPlay, TheArrowsWalkThePuzzleListAndEachTileSaysItsRecord) {
  const auto check = [](int puzzle) { return hex8(puzzleCheck(Level::Easy, puzzle)); };
  Game game(1, {},
            {"halka-records 2\neasy 0 " + check(0) + " 2 17\neasy 2 " + check(2) + " 1 -\n", {}});
  game.load("Puzzles");
  game.frame();
  EXPECT_EQ(access(game, "PuzzleE0"), "Easy puzzle 1, Easy, solved, best 0:17");
  EXPECT_EQ(access(game, "PuzzleE1"), "Easy puzzle 2, Normal, not solved");
  EXPECT_EQ(access(game, "PuzzleE2"), "Easy puzzle 3, Easy, solved");
  EXPECT_EQ(access(game, "PuzzleH56"), "Hard puzzle 57, Hard, not solved");
  game.app.setLanguage(platform::Language::Turkish);
  EXPECT_EQ(access(game, "PuzzleE0"), "Kolay bulmaca 1, Kolay, çözüldü, en iyi 0:17");
  EXPECT_EQ(access(game, "PuzzleE1"), "Kolay bulmaca 2, Orta, çözülmedi");
  game.app.setLanguage(platform::Language::English);

  // Back, the two tabs, then the first tile.
  press(game, "Tab Tab Tab");
  ASSERT_EQ(focus(game), "PuzzleE0");
  const int columns = scenes::puzzleScreen(game.app.layout().area).columns;
  struct Step {
    const char* keys;
    int tile;
  };
  const Step steps[] = {{"Left", 0},           {"Up", 0},         {"Right", 1},
                        {"Down", 1 + columns}, {"Left", columns}, {"Left", columns - 1},
                        {"Up", columns - 1},   {"Tab", columns}};
  for (const Step& step : steps) {
    press(game, step.keys);
    EXPECT_EQ(focus(game), "PuzzleE" + std::to_string(step.tile)) << step.keys;
  }
  EXPECT_TRUE(game.app.focusShown());
  // To the last tile and past it: the arrows stop there.
  for (int i = 0; i < 20; ++i) press(game, "Down");
  for (int i = 0; i < 20; ++i) press(game, "Right");
  EXPECT_EQ(focus(game), "PuzzleE69");
  press(game, "Enter");
  EXPECT_EQ(game.app.scene()->name(), "SampleScene");
  EXPECT_EQ(game.settings.getInt("OyunSayi"), 69);
  // Off the tiles the arrows are not the list's.
  game.load("Puzzles");
  press(game, "Tab");
  ASSERT_EQ(focus(game), "PuzzleTabEasy");
  press(game, "Down");
  EXPECT_EQ(focus(game), "PuzzleTabEasy");
}

TEST(BoardNarration, EachChangeIsAnnouncedWithTheMistakesItBrings) {
  const SaidCase cases[] = {
      {"a12KP", {"top of row A, column 1: line"}},
      {"a12KP a12KP", {"top of row A, column 1: blank"}},
      // B3 holds the puzzle's 0.
      {"b32KP",
       {"top of row B, column 3: line", "Mistake: too many lines round the 0 in row B, column 3"}},
      {"a12KP a22KP a21KP",
       {"left of row A, column 2: line",
        "Mistake: three or more lines meet at the top left corner of row A, column 2"}},
      {"Pen a11KP Pen a12KP",
       {"top of row A, column 1: line",
        "Mistake: the line ends at the top left corner of row A, column 1"}},
      // A2 holds a 3: two crosses round it are one too many.
      {"Pen a22KP a21KP",
       {"left of row A, column 2: cross",
        "Mistake: too many crosses round the 3 in row A, column 2"}},
      // The four sides of E2 closed while a line lies elsewhere; E2 has no clue.
      {"a12KP e22KP f22KP e21KP e31KP",
       {"left of row E, column 3: line", "Mistake: a closed loop with other lines outside it"}},
      // An old mistake is not announced again when another change comes.
      {"b32KP a12KP", {"top of row A, column 1: line"}},
  };
  for (const SaidCase& c : cases) {
    SCOPED_TRACE(c.taps);
    Game game;
    startBoard(game, Level::Easy);
    std::istringstream taps{std::string(c.taps)};
    std::size_t before = 0;
    for (std::string tap; taps >> tap;) {
      before = game.app.announcements().lines().size();
      game.tap(tap);
    }
    EXPECT_EQ(saidSince(game, before), c.said);
  }
}

// ---- The web page's mirror feed ----------------------------------------------------------------

std::vector<std::string> ids(const json& update) {
  std::vector<std::string> names;
  for (const json& node : update.at("nodes")) names.push_back(node.at("id"));
  return names;
}

// The player's language: every name and announcement of the board, and the interstitial's.
TEST(BoardNarration, SpeaksTheLanguageInForce) {
  Game game;
  game.app.setLanguage(platform::Language::Turkish);
  replay(game, 0);
  game.load("SampleScene");
  game.frame();
  EXPECT_EQ(lastSaid(game), "Kolay bulmaca 1, 5 × 5");
  EXPECT_EQ(access(game, "b3IF"), "B satırı, 3. sütun: ipucu 0, 0 çizgi, 0 çarpı");
  game.tap("b32KP");
  EXPECT_EQ(
      saidSince(game, game.app.announcements().lines().size() - 2),
      (std::vector<std::string>{"B satırı, 3. sütun, üst kenar: çizgi",
                                "Hata: B satırı, 3. sütun içindeki 0 çevresinde çizgi fazla"}));
  EXPECT_EQ(access(game, "b32KP"), "B satırı, 3. sütun, üst kenar: çizgi");
  // A change of language reads every name again in the new one.
  game.app.setLanguage(platform::Language::English);
  EXPECT_EQ(access(game, "b32KP"), "top of row B, column 3: line");
  EXPECT_EQ(access(game, "Board"), "Easy puzzle 1, 5 by 5");
}

TEST(MirrorFeed, TheWholeScreenFirstThenOnlyWhatChanged) {
  Game game;
  platform::host::MirrorFeed feed(game.host);
  startBoard(game, Level::Easy);
  const json first = json::parse(feed.next());
  EXPECT_EQ(first.at("full"), true);
  const std::vector<std::string> nodes = ids(first);
  ASSERT_EQ(nodes.size(), 5u + 1u + 60u + 25u + 4u) << ::testing::PrintToString(nodes);
  EXPECT_EQ(std::vector<std::string>(nodes.begin(), nodes.begin() + 9),
            (std::vector<std::string>{"LoadTheGame", "YenidenAc", "SonucGoster", "Share",
                                      "QuitFromApp", "Board", "a12KP", "a22KP", "a32KP"}));
  EXPECT_EQ(std::vector<std::string>(nodes.end() - 4, nodes.end()),
            (std::vector<std::string>{"Undo", "Pen", "Redo", "Hint"}));
  const json& grid = first.at("nodes")[5];
  EXPECT_EQ(grid.at("role"), "grid");
  EXPECT_EQ(grid.at("rows"), 11);
  EXPECT_EQ(grid.at("columns"), 11);
  const json& a1 = first.at("nodes")[5 + 1 + 5 + 1];
  EXPECT_EQ(a1.at("id"), "a1IF");
  EXPECT_EQ(a1.at("focusable"), false);
  EXPECT_EQ(first.at("focus"), "a12KP");
  EXPECT_EQ(first.at("say"), (json{"Easy puzzle 1, 5 by 5"}));

  // Frames that change nothing a screen reader reads (the clock's text) send nothing.
  EXPECT_EQ(feed.next(), "");
  game.wait(1.5f);
  EXPECT_EQ(feed.next(), "");

  // A mark: the edge, the one cell it borders, the Undo button that now has something to undo,
  // and what is said; the tap moved the focus there.
  game.tap("a22KP");
  const json mark = json::parse(feed.next());
  EXPECT_EQ(mark.at("full"), false);
  EXPECT_EQ(ids(mark), (std::vector<std::string>{"a22KP", "a2IF", "Undo"}));
  EXPECT_EQ(mark.at("nodes")[0].at("name"), "top of row A, column 2: line");
  EXPECT_EQ(mark.at("focus"), "a22KP");
  EXPECT_EQ(mark.at("say"), (json{"top of row A, column 2: line"}));
  press(game, "Right");
  const json moved = json::parse(feed.next());
  EXPECT_EQ(ids(moved), std::vector<std::string>{});
  EXPECT_EQ(moved.at("focus"), "a32KP");

  // A panel changes what is shown: the whole screen again.
  game.tap("SonucGoster");
  const json solution = json::parse(feed.next());
  EXPECT_EQ(solution.at("full"), true);
  EXPECT_EQ(ids(solution), (std::vector<std::string>{"cozumPanelim", "SonucGosterKapat"}));
  EXPECT_EQ(solution.at("focus"), "SonucGosterKapat");
}

// A provider that puts its own advertisements on the page: the host draws nothing of them.
class OwnAds final : public platform::AdProvider {
 public:
  bool on = false;
  void advance(float) override {}
  bool interstitialOnScreen() const override { return on; }
  int closes = 0;
  bool closeShown() override {
    ++closes;
    return false;
  }
  void waitForNotices() override {}
  std::optional<platform::BannerPlacement> bannerOnScreen(int, int) const override { return {}; }
  platform::AdStats stats() const override { return {}; }
  bool drawnByHost() const override { return false; }
  std::shared_ptr<platform::Interstitial> createInterstitial(const std::string&) override {
    return nullptr;
  }
  std::shared_ptr<platform::Banner> createBanner(const std::string&, platform::AdSize,
                                                 platform::AdPosition) override {
    return nullptr;
  }
};

TEST(MirrorFeed, AnInterstitialIsTheScreenWithItsCloseButtonWhereTheHostDrawsOne) {
  Game game;
  platform::host::MirrorFeed feed(game.host);
  startBoard(game, Level::Easy);
  game.ads.completePendingLoads();
  feed.next();
  solve(game, Level::Easy);
  ASSERT_TRUE(game.ads.interstitialOnScreen());
  const json drawn = json::parse(feed.next());
  EXPECT_EQ(drawn.at("full"), true);
  EXPECT_EQ(ids(drawn), (std::vector<std::string>{"#advert", "#close"}));
  EXPECT_EQ(drawn.at("focus"), "#close");
  EXPECT_EQ(drawn.at("say").back(), "An advertisement covers the game; Escape or Enter closes it");
}

TEST(MirrorFeed, AProvidersOwnInterstitialHasNoCloseButtonOfTheGameAndTakesEveryKey) {
  Game game;
  platform::host::MirrorFeed feed(game.host);
  startBoard(game, Level::Easy);
  OwnAds own;
  feed.next(own);
  own.on = true;
  const json placed = json::parse(feed.next(own));
  EXPECT_EQ(ids(placed), std::vector<std::string>{"#advert"});
  EXPECT_EQ(placed.at("focus"), nullptr);
  EXPECT_EQ(placed.at("say"), (json{"An advertisement covers the game"}));
  for (const char* name : {"Escape", "Enter", "Space", "Right"}) {
    EXPECT_FALSE(platform::host::deliverKey(game.app, own, *parseKey(name), false));
  }
  game.frame();
  EXPECT_EQ(own.closes, 0);
  EXPECT_EQ(focus(game), "a12KP");
  EXPECT_EQ(game.sprite("a12KP"), "blank");
}

}  // namespace
}  // namespace halka::testing
