// The player's progress in play: the board saved after every change of a mark and continued from
// the menu through the replay path, the records of each solve and the celebration's time, the
// puzzle list, the menu's counts and theme button, what the menu's quit keeps, and the game
// carrying on whatever the kept documents hold or whether they can be written.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/model/geometry.h"
#include "gameplay/progress/records.h"
#include "gameplay/progress/saved_board.h"
#include "platform/core/hit_test.h"
#include "platform/core/text_store.h"
#include "scenes/scenes.h"
#include "shell/zaman_goster.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using namespace std::string_literals;

using testing::Game;
using testing::replay;
using testing::solutionTiles;

void startBoard(Game& game, Level level, int puzzle) {
  replay(game, puzzle);
  game.load(levelTable(level).boardScene);
  game.frame();
}

// The marks the board's tiles show now, by edge.
SavedBoard shownMarks(Game& game, Level level) {
  SavedBoard b{.level = level};
  const BoardGeometry& g = geometry(level);
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const std::string sprite = game.sprite(g.tileName(e));
    b.marks[e] = sprite == "line" ? Mark::Line : sprite == "cross" ? Mark::Cross : Mark::Blank;
  }
  return b;
}

bool pressable(Game& game, std::string_view name) {
  return platform::effectiveInteractable(game.object(name)) &&
         game.object(name).activeInHierarchy();
}

void solve(Game& game, Level level, int puzzle) {
  for (const std::string& tile : solutionTiles(level, puzzle)) game.tap(tile, 0);
}

TEST(KeptBoard, EveryChangeOfAMarkSavesTheBoardAndOpeningItSavesNothing) {
  Game game;
  startBoard(game, Level::Easy, 3);
  game.wait(2);
  EXPECT_EQ(game.board.text(), "");
  game.tap("a12KP");
  std::optional<SavedBoard> saved = parseSavedBoard(game.board.text());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, Level::Easy);
  EXPECT_EQ(saved->puzzle, 3);
  EXPECT_NEAR(saved->elapsed, 2, 0.05);
  EXPECT_FALSE(saved->solutionShown);
  EXPECT_EQ(saved->marks, shownMarks(game, Level::Easy).marks);
  EXPECT_EQ(saved->marks[0], Mark::Line);

  game.tap("Pen");
  game.tap("b12KP");
  EXPECT_EQ(
      parseSavedBoard(game.board.text())->marks[geometry(Level::Easy).findEdge("B12KP").value()],
      Mark::Cross);
  // Undo goes through the mark path too.
  game.tap("Undo");
  saved = parseSavedBoard(game.board.text());
  EXPECT_EQ(saved->marks, shownMarks(game, Level::Easy).marks);
  EXPECT_EQ(saved->marks[geometry(Level::Easy).findEdge("B12KP").value()], Mark::Blank);
}

TEST(KeptBoard, ContinueOpensTheBoardAsItWasThroughTheReplayPath) {
  Game game;
  startBoard(game, Level::Hard, 5);
  game.tap("a12KP");
  game.tap("Pen");
  game.tap("c31KP");
  game.wait(65);
  game.tap("Pen");
  game.tap("g62KP");
  const SavedBoard before = shownMarks(game, Level::Hard);
  game.tap("LoadTheGame");
  ASSERT_EQ(game.app.scene()->name(), "AnaEkran");
  ASSERT_TRUE(pressable(game, "Continue"));
  // Whatever the settings say since, Continue plays the saved puzzle.
  game.settings.setInt("OyunSayi", 40);
  game.tap("Continue");
  ASSERT_EQ(game.app.scene()->name(), "SampleSceneHard");
  EXPECT_EQ(game.settings.entries(),
            (std::map<std::string, std::int32_t>{{"BuyukSayi", 0}, {"OyunSayi", 5}}));
  EXPECT_EQ(game.single<BaslangicScHard>().puzzleIndex(), 5);
  EXPECT_EQ(shownMarks(game, Level::Hard).marks, before.marks);
  // The clock runs on from the saved time.
  EXPECT_EQ(game.text("gecenZaman"), "1:5");
  game.wait(1);
  EXPECT_EQ(game.text("gecenZaman"), "1:6");
  // The restored board is where the history starts.
  EXPECT_FALSE(pressable(game, "Undo"));
  game.tap("b12KP");
  ASSERT_TRUE(pressable(game, "Undo"));
  game.tap("Undo");
  EXPECT_FALSE(pressable(game, "Undo"));
  EXPECT_EQ(shownMarks(game, Level::Hard).marks, before.marks);
}

// A run that may end without another word (the page hidden, a signal) keeps the board's time as
// it is then, though no mark changed since.
TEST(KeptBoard, ASuspendedRunKeepsTheTimeOfTheMoment) {
  Game game;
  startBoard(game, Level::Easy, 3);
  game.tap("a12KP");
  game.wait(4);
  EXPECT_NEAR(parseSavedBoard(game.board.text())->elapsed, 0, 0.1);
  game.app.suspend();
  EXPECT_NEAR(parseSavedBoard(game.board.text())->elapsed, 4, 0.1);
  // A board opened and left untouched keeps the kept one as it was.
  game.tap("LoadTheGame");
  const std::string kept = game.board.text();
  startBoard(game, Level::Easy, 5);
  game.wait(2);
  game.app.suspend();
  game.tap("LoadTheGame");
  EXPECT_EQ(game.board.text(), kept);
}

TEST(KeptBoard, ANewRunOffersTheBoardTheLastOneLeft) {
  Game first;
  startBoard(first, Level::Easy, 12);
  first.tap("c22KP");
  first.tap("LoadTheGame");
  Game second(1, {}, {first.records.text(), first.board.text()});
  second.load("AnaEkran");
  ASSERT_TRUE(pressable(second, "Continue"));
  second.tap("Continue");
  ASSERT_EQ(second.app.scene()->name(), "SampleScene");
  EXPECT_EQ(second.single<BaslangicSc>().puzzleIndex(), 12);
  EXPECT_EQ(second.sprite("c22KP"), "line");
}

TEST(KeptBoard, OnlyContinueRestoresABoard) {
  Game game;
  startBoard(game, Level::Easy, 12);
  game.tap("c22KP");
  game.tap("LoadTheGame");
  // The same puzzle again through the replay path, but not through Continue: a fresh board.
  replay(game, 12);
  game.tap("LoadTheLevelEasy");
  EXPECT_EQ(game.single<BaslangicSc>().puzzleIndex(), 12);
  EXPECT_EQ(game.sprite("c22KP"), "blank");
  // Its first mark makes it the saved board.
  game.tap("a12KP");
  EXPECT_EQ(parseSavedBoard(game.board.text())->marks[0], Mark::Line);
  EXPECT_EQ(
      parseSavedBoard(game.board.text())->marks[geometry(Level::Easy).findEdge("C22KP").value()],
      Mark::Blank);
}

TEST(KeptBoard, AShownSolutionIsKeptAndItsSolveSetsNoTime) {
  Game game;
  startBoard(game, Level::Easy, 0);
  game.tap("a12KP");
  game.wait(5);
  game.tap("SonucGoster");
  game.frame();
  EXPECT_TRUE(parseSavedBoard(game.board.text())->solutionShown);
  game.tap("SonucGosterKapat");
  const std::string stopped = game.text("gecenZaman");
  game.tap("LoadTheGame");
  game.tap("Continue");
  EXPECT_TRUE(game.single<ZamanGosterSimple>().finished);
  EXPECT_EQ(game.text("gecenZaman"), stopped);
  game.wait(3);
  EXPECT_EQ(game.text("gecenZaman"), stopped);
  game.tap("a12KP");
  solve(game, Level::Easy, 0);
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 0),
            (PuzzleRecord{1, std::nullopt}));
}

TEST(Records, EachSolveCountsWithTheClocksTimeAndTheCelebrationSaysANewBest) {
  Game game;
  startBoard(game, Level::Easy, 0);
  game.wait(30.2f);
  solve(game, Level::Easy, 0);
  EXPECT_EQ(game.text("gecenZaman"), "0:30");
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 0), (PuzzleRecord{1, 30}));
  EXPECT_EQ(game.text("BravoTime"), "Time 0:30");
  // A solved board is not one to go on with.
  EXPECT_EQ(game.board.text(), "");
  // Celebrating again in the same game counts nothing more.
  game.wait(2.1f);
  game.tap("Pen");
  game.tap("b32KP");
  ASSERT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 0), (PuzzleRecord{1, 30}));
  EXPECT_EQ(game.board.text(), "") << "nor saves the solved board";

  game.wait(2.1f);
  game.tap("YenidenAc");
  game.wait(10);
  solve(game, Level::Easy, 0);
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 0), (PuzzleRecord{2, 10}));
  EXPECT_EQ(game.text("BravoTime"), "New best: 0:10");

  game.wait(2.1f);
  game.tap("YenidenAc");
  game.wait(20);
  solve(game, Level::Easy, 0);
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 0), (PuzzleRecord{3, 10}));
  EXPECT_EQ(game.text("BravoTime"), "Time 0:20");

  game.wait(2.1f);
  game.tap("LoadTheGame");
  EXPECT_FALSE(game.object("Continue").activeInHierarchy());
  EXPECT_EQ(game.text("SolvedEasy"), "Solved 1 / 70");
  EXPECT_EQ(game.text("SolvedHard"), "Solved 0 / 57");
}

TEST(Menu, TheQuitForgetsTheSettingsAndKeepsTheRecordsAndTheBoard) {
  Game game;
  startBoard(game, Level::Easy, 0);
  solve(game, Level::Easy, 0);
  game.wait(2.1f);
  game.tap("YenidenAc");
  game.tap("a12KP");
  game.tap("LoadTheGame");
  const std::string records = game.records.text(), board = game.board.text();
  ASSERT_NE(records, "");
  ASSERT_NE(board, "");
  game.tap("QuitFromApp");
  EXPECT_TRUE(game.app.quitRequested());
  EXPECT_TRUE(game.settings.entries().empty());
  EXPECT_EQ(game.records.text(), records);
  EXPECT_EQ(game.board.text(), board);
}

TEST(Menu, TheThemeButtonGoesFromTheSystemsToLightToDarkAndIsKept) {
  Game game;
  game.load("AnaEkran");
  EXPECT_EQ(game.text("Theme"), "Theme: system");
  const std::vector<std::pair<platform::ThemeChoice, std::string>> steps = {
      {platform::ThemeChoice::Light, "Theme: light"},
      {platform::ThemeChoice::Dark, "Theme: dark"},
      {platform::ThemeChoice::System, "Theme: system"},
      {platform::ThemeChoice::Light, "Theme: light"}};
  for (const auto& [choice, caption] : steps) {
    game.tap("Theme");
    EXPECT_EQ(game.app.themeChoice(), choice);
    EXPECT_EQ(game.text("Theme"), caption);
    EXPECT_EQ(Records::parse(game.records.text()).theme, choice);
  }
  game.tap("Theme");
  EXPECT_EQ(game.app.theme(), platform::kDarkTheme);
  // The next run starts in the kept theme.
  Game next(1, {}, {game.records.text(), {}});
  EXPECT_EQ(next.app.themeChoice(), platform::ThemeChoice::Dark);
  EXPECT_EQ(next.app.theme(), platform::kDarkTheme);
}

TEST(Menu, TheRunsOwnThemeWinsOverTheKeptOneWithoutReplacingIt) {
  platform::host::Setup setup;
  const std::string kept = "halka-records 1\ntheme dark\n";
  setup.records = std::make_unique<platform::MemoryTextStore>(kept);
  setup.theme = platform::ThemeChoice::Light;
  setup.systemPrefersDark = true;
  platform::host::Host host(std::move(setup));
  ASSERT_EQ(host.start(scenes::theGame()), "");
  EXPECT_EQ(host.app().themeChoice(), platform::ThemeChoice::Light);
  EXPECT_EQ(host.app().theme(), platform::kLightTheme);
  EXPECT_EQ(host.app().records().text(), kept);
}

TEST(Menu, TheThemeAndLanguageButtonsAreNamedByTheirChoice) {
  Game game;
  game.load("AnaEkran");
  const auto named = [&game](std::string_view button) {
    return game.object(button).accessible()->name();
  };
  EXPECT_EQ(named("Theme"), "Theme: system");
  EXPECT_EQ(named("Language"), "Language: system");
  game.tap("Theme");
  game.tap("Theme");
  EXPECT_EQ(named("Theme"), "Theme: dark");
  EXPECT_EQ(game.text("Theme"), "Theme: dark");
  game.tap("Language");
  game.tap("Language");
  EXPECT_EQ(named("Theme"), "Tema: koyu");
  EXPECT_EQ(named("Language"), "Dil: Türkçe");
}

TEST(Menu, TheLanguageButtonGoesFromTheSystemsToEnglishToTurkishAndIsKept) {
  // A Turkish system: its language is the system's choice.
  platform::host::Setup setup;
  setup.language = platform::Language::Turkish;
  setup.records = std::make_unique<platform::MemoryTextStore>();
  platform::host::Host host(std::move(setup));
  ASSERT_EQ(host.start(scenes::theGame()), "");
  platform::Application& app = host.app();
  const auto tapLanguage = [&app] {
    app.tapAt(app.layout().toScreen(app.scene()->find("Language")->rect().centre()));
  };
  const auto caption = [&app] { return app.scene()->find("Language")->label()->text(); };
  EXPECT_EQ(app.language(), platform::Language::Turkish);
  EXPECT_EQ(caption(), "Dil: sistem");
  const std::vector<std::tuple<platform::LanguageChoice, platform::Language, std::string>> steps = {
      {platform::LanguageChoice::English, platform::Language::English, "Language: English"},
      {platform::LanguageChoice::Turkish, platform::Language::Turkish, "Dil: Türkçe"},
      {platform::LanguageChoice::System, platform::Language::Turkish, "Dil: sistem"},
      {platform::LanguageChoice::English, platform::Language::English, "Language: English"}};
  for (const auto& [choice, language, shown] : steps) {
    tapLanguage();
    EXPECT_EQ(app.languageChoice(), choice);
    EXPECT_EQ(app.language(), language);
    EXPECT_EQ(caption(), shown);
    EXPECT_EQ(Records::parse(app.records().text()).language, choice);
  }
  // The next run, on a Turkish system too, starts in the kept English.
  Game next(1, {}, {app.records().text(), {}});
  next.app.setSystemLanguage(platform::Language::Turkish);
  EXPECT_EQ(next.app.language(), platform::Language::English);
  // The run's own language wins over the kept one, and keeps it.
  platform::host::Setup run;
  run.records = std::make_unique<platform::MemoryTextStore>(app.records().text());
  run.runLanguage = platform::Language::Turkish;
  platform::host::Host other(std::move(run));
  ASSERT_EQ(other.start(scenes::theGame()), "");
  EXPECT_EQ(other.app().language(), platform::Language::Turkish);
  EXPECT_EQ(other.app().records().text(), app.records().text());
}

// A records line of today's catalogue: level, index, the puzzle's fingerprint, then `rest`.
std::string recordOf(Level level, int index, const std::string& rest) {
  return std::string(levelName(level)) + " " + std::to_string(index) + " " +
         hex8(puzzleCheck(level, index)) + " " + rest;
}

TEST(PuzzleList, ShowsEachPuzzlesNumberSolvedMarkAndBestTimeAndPlaysIt) {
  Game game(1, {},
            {"halka-records 2\n" + recordOf(Level::Easy, 0, "2 42\n") +
                 recordOf(Level::Easy, 69, "1 -\n") + recordOf(Level::Hard, 56, "1 3725\n"),
             {}});
  game.load("AnaEkran");
  EXPECT_EQ(game.text("SolvedEasy"), "Solved 2 / 70");
  EXPECT_EQ(game.text("SolvedHard"), "Solved 1 / 57");
  game.tap("Puzzles");
  ASSERT_EQ(game.app.scene()->name(), "Puzzles");
  int easy = 0, hard = 0;
  for (const auto& o : game.app.scene()->objects()) {
    const std::string& name = o->name();
    if (!o->button() || !name.starts_with("Puzzle") || name.starts_with("PuzzleTab")) continue;
    (name[6] == 'E' ? easy : hard) += 1;
    EXPECT_EQ(o->activeInHierarchy(), name[6] == 'E') << name;
  }
  EXPECT_EQ(easy, 70);
  EXPECT_EQ(hard, 57);
  EXPECT_EQ(game.text("PuzzleE0"), "1");
  EXPECT_EQ(game.text("PuzzleE0Best"), "✓ 0:42");
  EXPECT_EQ(game.text("PuzzleE1Best"), "");
  EXPECT_EQ(game.text("PuzzleE69"), "70");
  EXPECT_EQ(game.text("PuzzleE69Best"), "✓");
  EXPECT_EQ(game.text("PuzzleH56Best"), "✓ 62:5");
  // Each tile's difficulty is its puzzle's in the catalogue.
  EXPECT_EQ(game.text("PuzzleE0Grade"), "Easy");
  EXPECT_EQ(game.text("PuzzleE1Grade"), "Normal");
  EXPECT_EQ(game.text("PuzzleH56Grade"), "Hard");

  game.tap("PuzzleTabHard");
  EXPECT_FALSE(game.object("PuzzleE0").activeInHierarchy());
  EXPECT_TRUE(game.object("PuzzleH56").activeInHierarchy());
  game.tap("PuzzleH56");
  ASSERT_EQ(game.app.scene()->name(), "SampleSceneHard");
  EXPECT_EQ(game.settings.entries(),
            (std::map<std::string, std::int32_t>{{"BuyukSayi", 0}, {"OyunSayi", 56}}));
  EXPECT_EQ(game.single<BaslangicScHard>().puzzleIndex(), 56);

  game.tap("LoadTheGame");
  game.tap("Puzzles");
  // The saved board's level shows first; the back button leads to the menu.
  EXPECT_TRUE(game.object("PuzzleE0").activeInHierarchy());
  game.tap("PuzzleTabHard");
  game.tap("PuzzleH3");
  game.tap("a12KP");
  game.tap("LoadTheGame");
  game.tap("Puzzles");
  EXPECT_TRUE(game.object("PuzzleH0").activeInHierarchy());
  game.tap("AnaMenuyeGit");
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
}

TEST(KeptDocuments, ADamagedOneNeverSpoilsTheOther) {
  SavedBoard board{.level = Level::Easy, .puzzle = 8};
  board.marks[0] = Mark::Cross;
  {
    Game game(1, {}, {"\xff\x00garbage\neasy 99 1 1\n"s, formatSavedBoard(board)});
    game.load("AnaEkran");
    EXPECT_EQ(game.text("SolvedEasy"), "Solved 0 / 70");
    ASSERT_TRUE(pressable(game, "Continue"));
    game.tap("Continue");
    EXPECT_EQ(game.sprite("a12KP"), "cross");
  }
  {
    Game game(1, {},
              {"halka-records 2\n" + recordOf(Level::Easy, 3, "1 9\n"),
               "halka-board 1\nlevel easy\npuzzle 8\n"});
    game.load("AnaEkran");
    EXPECT_EQ(game.text("SolvedEasy"), "Solved 1 / 70");
    EXPECT_FALSE(game.object("Continue").activeInHierarchy());
  }
}

std::vector<std::string> logLinesWith(const platform::Application& app, std::string_view part) {
  std::vector<std::string> found;
  for (const std::string& line : app.log().lines()) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

// Three records in a file with Windows line ends and blanks after a line: read, and kept through
// the next write.
TEST(KeptDocuments, RecordsWithWindowsLineEndsSurviveAThemeTap) {
  Game game(1, {},
            {"halka-records 2\r\ntheme dark\r\n" + recordOf(Level::Easy, 0, "2 42\r\n") +
                 recordOf(Level::Easy, 5, "1 -  \r\n") + recordOf(Level::Hard, 12, "3 95\t\r\n"),
             {}});
  game.load("AnaEkran");
  EXPECT_EQ(game.app.themeChoice(), platform::ThemeChoice::Dark);
  EXPECT_EQ(game.text("SolvedEasy"), "Solved 2 / 70");
  EXPECT_EQ(game.text("SolvedHard"), "Solved 1 / 57");
  game.tap("Theme");
  const Records kept = Records::parse(game.records.kept());
  EXPECT_EQ(kept.of(Level::Easy, 0), (PuzzleRecord{2, 42}));
  EXPECT_EQ(kept.of(Level::Easy, 5), (PuzzleRecord{1, std::nullopt}));
  EXPECT_EQ(kept.of(Level::Hard, 12), (PuzzleRecord{3, 95}));
  EXPECT_TRUE(game.records.keptAside().empty()) << "it was read whole";
  EXPECT_TRUE(logLinesWith(game.app, "records").empty());
}

// A file with lines this version cannot read, or records of puzzles that have changed since (a
// regenerated catalogue: the fingerprint is another puzzle's), is kept aside before it is
// replaced; what was sound is kept, what was of another puzzle no longer counts.
TEST(KeptDocuments, RecordsReadOnlyInPartAreKeptAsideBeforeTheNextWrite) {
  const std::string damaged = "halka-records 2\neasy 0 " + hex8(puzzleCheck(Level::Easy, 0)) +
                              " 2 42\neasy 5 00000000 4 17\n\x01garbage\n";
  Game game(1, {}, {damaged, {}});
  game.load("AnaEkran");
  EXPECT_EQ(game.text("SolvedEasy"), "Solved 1 / 70");
  const std::vector<std::string> said = logLinesWith(game.app, "records: ");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("1 line could not be read, 1 of puzzles that have changed since"),
            std::string::npos)
      << said[0];
  EXPECT_EQ(game.records.kept(), damaged) << "nothing is written before a change";
  game.tap("Theme");
  ASSERT_EQ(game.records.keptAside(), std::vector<std::string>{damaged});
  EXPECT_EQ(Records::parse(game.records.kept()).of(Level::Easy, 0), (PuzzleRecord{2, 42}));
  EXPECT_EQ(Records::parse(game.records.kept()).of(Level::Easy, 5), PuzzleRecord{});
  game.tap("Theme");
  EXPECT_EQ(game.records.keptAside().size(), 1u) << "once";
}

// A records file of a newer version is left as it is; this run's records live in memory.
TEST(KeptDocuments, RecordsOfANewerVersionAreLeftAsTheyAre) {
  const std::string newer = "halka-records 5\ntheme dark\neasy 0 " +
                            hex8(puzzleCheck(Level::Easy, 0)) + " 2 42\nstreak 12 2031-02-03\n";
  Game game(1, {}, {newer, {}});
  game.load("AnaEkran");
  EXPECT_EQ(game.text("SolvedEasy"), "Solved 1 / 70") << "what it knows is read";
  ASSERT_EQ(logLinesWith(game.app, "newer version").size(), 1u);
  game.tap("Theme");
  startBoard(game, Level::Easy, 3);
  solve(game, Level::Easy, 3);
  EXPECT_EQ(game.records.kept(), newer);
  EXPECT_TRUE(game.records.keptAside().empty());
  EXPECT_EQ(Records::parse(game.records.text()).of(Level::Easy, 3).solves, 1);
  EXPECT_FALSE(game.app.storageFailed()) << "nothing failed";
}

// A kept board of a puzzle that has changed since (or damaged past reading) is not gone on with,
// and is kept aside before the next board replaces it.
TEST(KeptDocuments, ABoardOfAChangedPuzzleIsNotGoneOnWithAndIsKeptAside) {
  const std::string stale =
      "halka-board 1\nlevel easy\npuzzle 5\ncheck 00000000\ntime 1000\n"
      "shown no\nline A12KP\n";
  Game game(1, {}, {{}, stale});
  game.load("AnaEkran");
  EXPECT_FALSE(game.object("Continue").activeInHierarchy());
  ASSERT_EQ(logLinesWith(game.app, "board: ").size(), 1u);
  startBoard(game, Level::Easy, 5);
  EXPECT_EQ(game.sprite("a12KP"), "blank");
  game.tap("b12KP");
  game.frame();
  EXPECT_EQ(game.board.keptAside(), std::vector<std::string>{stale});
  ASSERT_TRUE(parseSavedBoard(game.board.kept()).has_value());
}

// A tap at the centre of the object named `name`, handled in one frame.
void tapOn(platform::Application& app, std::string_view name) {
  app.queueTap(app.layout().toScreen(app.scene()->find(name)->rect().centre()));
  app.frame();
}

// A file where the board file's folder should be, so that every write of the board fails.
std::filesystem::path boardBlocker(std::string_view name) {
  const std::filesystem::path blocker =
      std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  std::ofstream(blocker) << "x";
  return blocker;
}

// A store that refuses every write.
class RefusingStore final : public platform::TextStore {
 private:
  std::optional<std::string> persist(const std::string&) override {
    return "records not saved: the quota is full";
  }
};

// The player hears of a store that cannot keep progress once, on the menu, in the language in
// force, and plays on.
TEST(Menu, AStoreThatCannotKeepProgressIsToldOnceOnTheMenu) {
  for (const platform::Language language :
       {platform::Language::English, platform::Language::Turkish}) {
    platform::host::Setup setup;
    setup.records = std::make_unique<RefusingStore>();
    setup.seed = 1;
    setup.language = language;
    platform::host::Host host(std::move(setup));
    ASSERT_EQ(host.start(scenes::theGame()), "");
    platform::Application& app = host.app();
    const auto tap = [&app](std::string_view name) { tapOn(app, name); };
    const auto noticeShown = [&app] {
      return app.scene()->find("StorageNotice")->activeInHierarchy();
    };
    const std::string notice = language == platform::Language::Turkish
                                   ? "İlerleme bu cihazda kaydedilemiyor"
                                   : "Progress can't be saved on this device";
    EXPECT_FALSE(noticeShown()) << "nothing has failed yet";
    tap("Theme");
    EXPECT_TRUE(app.records().lastWriteFailed());
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(app.scene()->find("StorageNotice")->label()->text(), notice);
    EXPECT_EQ(app.announcements().lines().back(), notice);
    EXPECT_EQ(logLinesWith(app, "quota is full").size(), 1u);
    // Once: the next visit of the menu, and the next failure, show nothing.
    tap("LoadInfoPage");
    tap("AnaMenuyeGit");
    EXPECT_FALSE(noticeShown());
    tap("Theme");
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(app.themeChoice(), platform::ThemeChoice::Dark) << "the game plays on";
  }
}

// A failure on a board is told when the menu comes back.
TEST(Menu, AFailureOnTheBoardIsToldWhenTheMenuComesBack) {
  const std::filesystem::path blocker = boardBlocker("halka-notice-blocker-");
  platform::host::Setup setup;
  setup.board = platform::host::openDocument(blocker / "board", "board");
  setup.seed = 1;
  platform::host::Host host(std::move(setup));
  ASSERT_EQ(host.start(scenes::theGame()), "");
  platform::Application& app = host.app();
  const auto tap = [&app](std::string_view name) { tapOn(app, name); };
  EXPECT_FALSE(app.scene()->find("StorageNotice")->activeInHierarchy());
  tap("LoadTheLevelEasy");
  tap("a12KP");
  app.frame();
  EXPECT_TRUE(app.storageFailed());
  tap("LoadTheGame");
  app.frame();
  ASSERT_EQ(app.scene()->name(), "AnaEkran");
  EXPECT_TRUE(app.scene()->find("StorageNotice")->activeInHierarchy());
  EXPECT_TRUE(app.scene()->find("Continue")->activeInHierarchy()) << "kept in memory";
  std::filesystem::remove(blocker);
}

// A board file that cannot be written: the game plays on from memory and says so once.
TEST(KeptDocuments, AnUnwritableBoardFileSaysSoOnceAndTheGamePlaysOn) {
  const std::filesystem::path blocker = boardBlocker("halka-board-blocker-");
  platform::host::Setup setup;
  setup.board = platform::host::openDocument(blocker / "board", "board");
  setup.seed = 1;
  auto clock = std::make_unique<platform::ManualClock>();
  platform::ManualClock& time = *clock;
  setup.clock = std::move(clock);
  platform::host::Host host(std::move(setup));
  ASSERT_EQ(host.start(scenes::theGame()), "");
  platform::Application& app = host.app();
  const auto tap = [&](std::string_view name) {
    app.queueTap(app.layout().toScreen(app.scene()->find(name)->rect().centre()));
    time.advance(1.0f / 60);
    app.frame();
  };
  tap("LoadTheLevelEasy");
  for (const char* edge : {"a12KP", "b12KP", "c12KP", "d12KP"}) tap(edge);
  std::vector<std::string> warnings;
  for (const std::string& line : app.log().lines()) {
    if (line.find("board not saved to") != std::string::npos) warnings.push_back(line);
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((blocker / "board").string()), std::string::npos) << warnings[0];
  tap("LoadTheGame");
  tap("Continue");
  EXPECT_EQ(app.scene()->find("d12KP")->image()->sprite()->name(), "line");
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace halka
