// Hints in the game: what each says, in both languages; the board's Hint button shows the hint of
// the player's own marks and puts its marks down as one step on a second tap; a solve with hints
// keeps no best time and says how many it took; the hints a game used are kept with its board.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "gameplay/board/board_controller.h"
#include "gameplay/progress/hint_button.h"
#include "gameplay/progress/hint_texts.h"
#include "gameplay/progress/records.h"
#include "gameplay/progress/saved_board.h"
#include "gameplay/puzzles/pattern_examples.h"
#include "platform/core/keys.h"
#include "platform/host/state_dump.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using nlohmann::json;
using platform::Language;
using testing::Game;

// Every deduction a hint names, and every other kind of hint, says words of its own in both
// languages.
TEST(HintTexts, EachHintSaysItsOwnWords) {
  std::set<Text> seen;
  std::set<std::string> english, turkish;
  auto says = [&](Text id) {
    EXPECT_TRUE(seen.insert(id).second) << static_cast<int>(id);
    EXPECT_TRUE(english.insert(std::string(text(Language::English, id))).second);
    EXPECT_TRUE(turkish.insert(std::string(text(Language::Turkish, id))).second);
  };
  for (int i = 0; i < puzzle::kPatterns; ++i) {
    const auto pattern = static_cast<puzzle::Pattern>(i);
    says(patternText(pattern));
    // A deduction's hint says its pattern's words.
    EXPECT_EQ(hintText(puzzle::patternExample(pattern).hint), patternText(pattern));
  }
  using Kind = puzzle::Hint::Kind;
  for (Kind kind : {Kind::Solved, Kind::WrongLine, Kind::WrongCross, Kind::FromSolution}) {
    puzzle::Hint hint;
    hint.kind = kind;
    says(hintText(hint));
  }
  EXPECT_EQ(text(Language::English, patternText(puzzle::Pattern::CornerThree)),
            "The 3 in the corner: its two outer sides are lines");
  EXPECT_EQ(text(Language::Turkish, patternText(puzzle::Pattern::CornerThree)),
            "Köşedeki 3: iki dış kenarı çizgi");
}

json dump(Game& game) {
  return json::parse(platform::host::stateDumpText(game.app, game.ads));
}

void startBoard(Game& game, Level level, int puzzle) {
  testing::replay(game, puzzle);
  game.load(levelTable(level).boardScene);
  game.frame();
}

const Board& boardOf(Game& game) {
  if (const auto* easy = game.app.FindSingle<BaslangicSc>()) return easy->board();
  return game.single<BaslangicScHard>().board();
}

int activeHighlights(Game& game) {
  int n = 0;
  for (const auto* o : game.app.scene()->objects()) {
    n += o->name().starts_with("HintMark") && o->activeInHierarchy();
  }
  return n;
}

// Easy puzzle 0 has a 0 in cell B3: the first hint on its blank board crosses the 0's sides.
TEST(HintButton, AFirstTapShowsTheHintAndASecondPutsItDownAsOneStep) {
  Game game;
  startBoard(game, Level::Easy, 0);
  EXPECT_EQ(dump(game).at("hint"), nullptr);
  game.tap("Hint");
  const json hint = dump(game).at("hint");
  ASSERT_TRUE(hint.is_object()) << dump(game).dump();
  EXPECT_EQ(hint.at("rule"), "clue-zero");
  EXPECT_EQ(hint.at("text"), "A 0: none of its sides is on the loop, so all four are crosses");
  EXPECT_EQ(hint.at("from"),
            (json{{"cells", {"B3"}}, {"dots", json::array()}, {"edges", json::array()}}));
  EXPECT_EQ(hint.at("decides"),
            (json{{"B32KP", "cross"}, {"B31KP", "cross"}, {"B41KP", "cross"}, {"C32KP", "cross"}}));
  EXPECT_EQ(game.text("HintText"),
            "A 0: none of its sides is on the loop, so all four are crosses. Tap Hint again to "
            "put it down");
  EXPECT_EQ(game.app.announcements().lines().back(),
            "A 0: none of its sides is on the loop, so all four are crosses: top of row B, column "
            "3; left of row B, column 3; left of row B, column 4; top of row C, column 3. Tap "
            "Hint again to put it down");
  // The cell glows, and the four crosses to come are drawn; nothing is marked yet.
  EXPECT_EQ(activeHighlights(game), 5);
  EXPECT_EQ(boardOf(game).lines().count(), 0u);
  EXPECT_EQ(game.sprite("b32KP"), "blank");
  EXPECT_EQ(boardOf(game).state().hintsUsed, 1);

  game.tap("Hint");
  for (const char* tile : {"b32KP", "b31KP", "b41KP", "c32KP"}) {
    EXPECT_EQ(game.sprite(tile), "cross") << tile;
  }
  EXPECT_EQ(dump(game).at("hint"), nullptr);
  EXPECT_EQ(activeHighlights(game), 0);
  EXPECT_EQ(game.text("HintText"), "");
  EXPECT_EQ(boardOf(game).state().hintsUsed, 1) << "putting a hint down is the same hint";
  // One step: a single undo takes all four back.
  game.tap("Undo");
  for (const char* tile : {"b32KP", "b31KP", "b41KP", "c32KP"}) {
    EXPECT_EQ(game.sprite(tile), "blank") << tile;
  }
  EXPECT_FALSE(boardOf(game).canUndo());
}

TEST(HintButton, AChangeOfTheBoardTakesTheHintAwayAndAWrongMarkIsTakenAway) {
  Game game;
  startBoard(game, Level::Easy, 0);
  game.tap("Hint");
  ASSERT_TRUE(dump(game).at("hint").is_object());
  // A line beside the 0: the hint shown is gone with it, and no mark of it is put down.
  game.tap("b32KP");
  EXPECT_EQ(dump(game).at("hint"), nullptr);
  EXPECT_EQ(activeHighlights(game), 0);
  game.tap("Hint");
  const json wrong = dump(game).at("hint");
  EXPECT_EQ(wrong.at("rule"), "wrong-line");
  EXPECT_EQ(wrong.at("text"), "This line is not part of the loop");
  EXPECT_EQ(wrong.at("from").at("edges"), json{"B32KP"});
  EXPECT_EQ(wrong.at("decides"), (json{{"B32KP", "blank"}}));
  EXPECT_EQ(game.text("HintText"),
            "This line is not part of the loop. Tap Hint again to remove it");
  EXPECT_EQ(boardOf(game).state().hintsUsed, 2);
  // H presses Hint like the button.
  game.app.queueKey(platform::Key::letter('H'));
  game.frame();
  EXPECT_EQ(game.sprite("b32KP"), "blank");
  EXPECT_EQ(dump(game).at("hint"), nullptr);
}

// Hints alone, from the blank board to the solve: each second tap puts marks down, the last one
// completes the loop and the celebration says how many hints it took; the records count the solve
// and its hints but keep no best time.
TEST(HintButton, APuzzlePlayedByHintsIsSolvedWithoutABestTime) {
  Game game;
  startBoard(game, Level::Easy, 4);
  int hints = 0;
  while (!game.object("bravoPanel").panelGroup()->shown() && hints < 100) {
    game.tap("Hint");
    ASSERT_TRUE(dump(game).at("hint").is_object());
    ++hints;
    game.tap("Hint");
  }
  ASSERT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(boardOf(game).lines(), boardOf(game).state().solution);
  EXPECT_EQ(game.text("BravoTime"), "Solved with " + std::to_string(hints) + " hints");
  const PuzzleRecord r = Records::parse(game.records.text()).of(Level::Easy, 4);
  EXPECT_EQ(r, (PuzzleRecord{1, std::nullopt, hints}));
  EXPECT_EQ(dump(game).at("records").at("easy").at("4").at("hints"), hints);
  // On the solved board a hint only says so, and counts for nothing.
  game.wait(2.1f);
  game.tap("Hint");
  EXPECT_EQ(dump(game).at("hint").at("rule"), "solved");
  EXPECT_EQ(dump(game).at("hint").at("decides"), json::object());
  EXPECT_EQ(boardOf(game).state().hintsUsed, hints);
}

TEST(HintButton, OneHintIsSaidInTheSingularInBothLanguages) {
  for (const auto& [language, said] : {std::pair{Language::English, "Solved with 1 hint"},
                                       {Language::Turkish, "1 ipucuyla çözüldü"}}) {
    Game game;
    game.app.setLanguage(language);
    startBoard(game, Level::Easy, 0);
    game.tap("Hint");
    for (const std::string& tile : testing::solutionTiles(Level::Easy, 0)) game.tap(tile, 0);
    ASSERT_TRUE(game.object("bravoPanel").panelGroup()->shown());
    EXPECT_EQ(game.text("BravoTime"), said);
  }
}

// The hints a game has used are kept with its board: Continue goes on with them, and the solve
// that follows sets no best time.
TEST(HintButton, TheHintsUsedGoOnWithTheKeptBoard) {
  std::string kept;
  {
    Game game;
    startBoard(game, Level::Easy, 0);
    game.tap("Hint");
    game.tap("Hint");
    game.tap("Hint");
    game.tap("LoadTheGame");
    kept = game.board.text();
  }
  const std::optional<SavedBoard> saved = parseSavedBoard(kept);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->hints, 2);
  EXPECT_NE(kept.find("\nhints 2\n"), std::string::npos);
  Game game(1, {}, {{}, kept});
  game.load("AnaEkran");
  game.tap("Continue");
  game.frame();
  EXPECT_EQ(boardOf(game).state().hintsUsed, 2);
  for (const std::string& tile : testing::solutionTiles(Level::Easy, 0)) {
    if (game.sprite(tile) != "line") game.tap(tile, 0);
  }
  ASSERT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 0),
            (PuzzleRecord{1, std::nullopt, 2}));
}

// The information page's patterns: every pattern a hint names, in turn, with its example board
// drawn (its clues, its marks, what it reasons from glowing, the marks it decides faint) and its
// words; Escape closes the page.
TEST(PatternsPage, ShowsEveryPatternOnItsExampleWithTheHintsWords) {
  Game game;
  game.load("Info");
  game.frame();
  EXPECT_FALSE(game.object("patternsPanel").activeInHierarchy());
  game.tap("Patterns");
  ASSERT_TRUE(game.object("patternsPanel").activeInHierarchy());
  const auto active = [&game](std::string_view prefix) {
    int n = 0;
    for (const auto* o : game.app.scene()->objects()) {
      n += o->name().starts_with(prefix) && o->activeInHierarchy();
    }
    return n;
  };
  for (int i = 0; i < puzzle::kPatterns; ++i) {
    const auto pattern = static_cast<puzzle::Pattern>(i);
    SCOPED_TRACE(puzzle::patternName(pattern));
    const puzzle::PatternExample example = puzzle::patternExample(pattern);
    const BoardGeometry& g = geometryOf(example.cellsPerSide);
    EXPECT_EQ(game.text("PatternText"), text(Language::English, patternText(pattern)));
    EXPECT_EQ(game.app.announcements().lines().back(), game.text("PatternText"));
    EXPECT_EQ(game.text("PatternCount"), std::to_string(i + 1) + " / 24");
    EXPECT_EQ(active("PatternDot") - active("PatternDotGlow"), g.pointCount());
    EXPECT_EQ(active("PatternCellGlow"), static_cast<int>(example.hint.from.cells.count()));
    EXPECT_EQ(active("PatternDotGlow"), static_cast<int>(example.hint.from.dots.count()));
    int faint = 0;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      const std::string sprite = game.sprite("PatternEdge" + std::to_string(e));
      faint += sprite.starts_with("hint-");
      if (!sprite.starts_with("hint-")) {
        EXPECT_EQ(sprite, example.marks[e] == Mark::Line    ? "line"
                          : example.marks[e] == Mark::Cross ? "cross"
                                                            : "blank");
      }
    }
    EXPECT_EQ(faint, static_cast<int>(example.hint.decides.size()));
    for (int k = 0; k < g.cellCount(); ++k) {
      const std::int8_t clue = example.clues[static_cast<std::size_t>(k)];
      EXPECT_EQ(game.text("PatternClue" + std::to_string(k)),
                clue < 0 ? "" : std::string(1, static_cast<char>('0' + clue)));
    }
    game.tap("PatternNext");
  }
  EXPECT_EQ(game.text("PatternCount"), "1 / 24") << "round again";
  game.tap("PatternPrev");
  EXPECT_EQ(game.text("PatternCount"), "24 / 24");
  game.app.setLanguage(Language::Turkish);
  EXPECT_EQ(game.text("PatternText"),
            text(Language::Turkish, patternText(puzzle::Pattern::TrialCross)));
  game.app.queueKey(platform::Key::named(platform::KeyCode::Escape));
  game.frame();
  EXPECT_FALSE(game.object("patternsPanel").activeInHierarchy());
  EXPECT_EQ(game.app.scene()->name(), "Info") << "Escape closed the page, not the scene";
}

// A board of no level has its Hint too.
TEST(HintButton, EveryBoardHasIt) {
  Game game;
  game.load("AnaEkran");
  game.tap("MorePuzzles");
  game.tap("Size5");
  game.tap("DiffEasy");
  game.app.queueTap(game.app.layout().toScreen(game.object("PlayGenerated").rect().centre()));
  for (int i = 0; i < 2000 && game.app.scene()->name() != "BoardScene"; ++i) game.frame();
  ASSERT_EQ(game.app.scene()->name(), "BoardScene");
  game.frame();
  game.tap("Hint");
  const json hint = dump(game).at("hint");
  ASSERT_TRUE(hint.is_object());
  EXPECT_FALSE(hint.at("decides").empty());
  game.tap("Hint");
  for (const auto& [edge, mark] : hint.at("decides").items()) {
    const BoardGeometry& g = geometryOf(5);
    EXPECT_EQ(game.sprite(g.tileName(*g.findEdge(edge))), mark.get<std::string>()) << edge;
  }
}

}  // namespace
}  // namespace halka
