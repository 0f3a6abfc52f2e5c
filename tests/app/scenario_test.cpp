// The scenario scripts of tests/scenarios, run through the headless driver in this process (so the
// sanitizer builds watch the game's whole roads), checked dump by dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/board/history_buttons.h"
#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/geometry.h"
#include "gameplay/progress/saved_board.h"
#include "platform/core/file_settings_store.h"
#include "tests/app/script_run.h"
#include "tests/game_fixture.h"

namespace halka::testing {
namespace {

// Whether a dump's colour is the light theme's finished clock; each channel reads back as the
// float that was written.
bool finishedRed(const json& colour) {
  const platform::Color red = platform::kLightTheme.finishedClock;
  return colour.size() == 4 && colour[0].get<float>() == red.r && colour[1].get<float>() == red.g &&
         colour[2].get<float>() == red.b && colour[3].get<float>() == red.a;
}
constexpr float kFrameStep = 1.0f / 60;

ScriptRun runClean(std::string_view file, headless::Options options = {}) {
  ScriptRun run = runScenario(file, std::move(options));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  return run;
}

// The edge tiles showing `sprite`.
std::set<std::string> tilesShowing(const json& dump, std::string_view sprite) {
  std::set<std::string> names;
  for (const json& o : dump.at("objects")) {
    const std::string name = o.at("name");
    if (name.ends_with("KP") && o.value("sprite", json()) == sprite) names.insert(name);
  }
  return names;
}

int edgeTiles(const json& dump) {
  return static_cast<int>(
      std::count_if(dump.at("objects").begin(), dump.at("objects").end(),
                    [](const json& o) { return o.at("name").get<std::string>().ends_with("KP"); }));
}

// Whether the clue fields show exactly the clue row of `puzzle`, and none can be edited.
void expectClues(const json& dump, Level level, int puzzle) {
  const BoardGeometry& g = geometry(level);
  for (int cell = 0; cell < g.cellCount(); ++cell) {
    const json& field = object(dump, g.clueFieldName(cell));
    const auto clue = catalogues(level).clues.at(puzzle, cell);
    ASSERT_TRUE(clue.has_value());
    EXPECT_EQ(field.at("text"), std::string(*clue)) << g.clueFieldName(cell);
    EXPECT_EQ(field.at("interactable"), false) << g.clueFieldName(cell);
  }
}

bool shown(const json& panel) {
  return panel.at("alpha") == 1 && panel.at("blocks") == true;
}
bool hidden(const json& panel) {
  return panel.at("alpha") == 0 && panel.at("blocks") == false;
}

float time(const json& dump) {
  return dump.at("time").get<float>();
}

TEST(EasyBoardScenario, SolvedBoardCelebratesThenReplayOpensTheSamePuzzleFresh) {
  const ScriptRun run = runClean("easy_solve_replay.halka");
  ASSERT_EQ(run.dumps.size(), 9u);
  const auto& d = run.dumps;

  EXPECT_EQ(d[0].at("scene"), "AnaEkran");
  EXPECT_EQ(d[0].at("frame"), 0);
  EXPECT_EQ(d[0].at("time"), 0);

  // The replay marker was consumed and the stored puzzle kept.
  EXPECT_EQ(d[1].at("scene"), "SampleScene");
  EXPECT_EQ(d[1].at("settings"), (json{{"BuyukSayi", 0}, {"OyunSayi", 0}}));
  expectClues(d[1], Level::Easy, 0);
  EXPECT_EQ(edgeTiles(d[1]), 60);
  EXPECT_EQ(tilesShowing(d[1], "blank").size(), 60u);
  EXPECT_EQ(d[1].at("log"), (json{"34 :: "}));
  EXPECT_TRUE(hidden(object(d[1], "bravoPanel")));

  // The wrong edge was logged by the completion check (not in the solution, nothing right lined,
  // one lined in all) and cleared again.
  EXPECT_EQ(d[2].at("log"), (json{"34 :: ", "False 0 1"}));
  EXPECT_EQ(object(d[2], "b32KP").at("sprite"), "blank");
  const std::vector<std::string> tiles = solutionTiles(Level::Easy, 0);
  const std::set<std::string> solution(tiles.begin(), tiles.end());
  ASSERT_EQ(solution.size(), 34u);
  std::set<std::string> allButLast = solution;
  allButLast.erase("f52KP");
  EXPECT_EQ(tilesShowing(d[2], "line"), allButLast);
  EXPECT_TRUE(hidden(object(d[2], "bravoPanel")));
  EXPECT_EQ(d[2].at("particles"), (json{{"live", 0}, {"created", 0}}));

  // The last edge: celebrated within the frame of the tap.
  const json& solved = d[3];
  EXPECT_EQ(solved.at("frame"), d[2].at("frame").get<int>() + 1);
  EXPECT_FLOAT_EQ(time(solved), time(d[2]) + kFrameStep);
  EXPECT_EQ(tilesShowing(solved, "line"), solution);
  EXPECT_TRUE(shown(object(solved, "bravoPanel")));
  EXPECT_TRUE(finishedRed(object(solved, "gecenZaman").at("color")));
  EXPECT_EQ(solved.at("particles"), (json{{"live", 4}, {"created", 4}}));
  // Asked for, but nothing is ready to show.
  EXPECT_EQ(solved.at("ads").at("interstitial"), "loading");
  EXPECT_EQ(solved.at("ads").at("shown"), 0);

  EXPECT_EQ(d[4].at("particles"), (json{{"live", 26}, {"created", 26}}));

  // The panel took the tap on a lined edge; the clock stayed frozen.
  EXPECT_LT(time(d[5]) - time(d[2]), 2);
  EXPECT_TRUE(shown(object(d[5], "bravoPanel")));
  EXPECT_EQ(tilesShowing(d[5], "line"), solution);
  EXPECT_EQ(object(d[5], "gecenZaman").at("text"), object(solved, "gecenZaman").at("text"));
  // Every burst has burnt out.
  EXPECT_EQ(d[5].at("particles"), (json{{"live", 0}, {"created", 26}}));

  // Two seconds after the tap that solved it.
  EXPECT_GE(time(d[6]) - time(d[2]), 2);
  EXPECT_TRUE(hidden(object(d[6], "bravoPanel")));
  EXPECT_EQ(tilesShowing(d[6], "line"), solution);
  EXPECT_TRUE(finishedRed(object(d[6], "gecenZaman").at("color")));

  const json& replay = d[7];
  EXPECT_EQ(replay.at("scene"), "SampleScene");
  EXPECT_EQ(replay.at("settings"), (json{{"BuyukSayi", 0}, {"OyunSayi", 0}}));
  expectClues(replay, Level::Easy, 0);
  EXPECT_EQ(tilesShowing(replay, "blank").size(), 60u);
  EXPECT_TRUE(hidden(object(replay, "bravoPanel")));
  EXPECT_EQ(object(replay, "gecenZaman").at("text"), "0:0");
  EXPECT_FALSE(finishedRed(object(replay, "gecenZaman").at("color")));
  EXPECT_EQ(replay.at("log").back(), "34 :: ");
  // The old board's interstitial went with it; the new board loads its own.
  EXPECT_EQ(replay.at("ads").at("created"), 2);
  EXPECT_EQ(replay.at("ads").at("destroyed"), 1);

  EXPECT_EQ(d[8].at("scene"), "AnaEkran");
  EXPECT_EQ(d[8].at("ads").at("interstitial"), "none");
  EXPECT_EQ(d[8].at("ads").at("destroyed"), 2);
  EXPECT_EQ(d[8].at("ads").at("banner"), "loaded");
}

// Run without pictures and with a picture for every hard puzzle.
class HardBoardScenario : public ::testing::TestWithParam<bool> {};

TEST_P(HardBoardScenario, SolutionPanelCoversTheBoardAndTheClockStaysStopped) {
  const bool withPictures = GetParam();
  TempDir assets;
  if (withPictures) {
    std::filesystem::create_directories(assets.path() / "Sprites" / "bb");
    for (int k = 0; k < kHardLevel.puzzles; ++k) {
      std::ofstream(assets.path() / "Sprites" / "bb" / ("resim" + std::to_string(k) + ".png"));
    }
  }
  headless::Options options;
  options.assetRoot = assets.path();
  const ScriptRun run = runClean("hard_solution.halka", options);
  ASSERT_EQ(run.dumps.size(), 6u);
  const auto& d = run.dumps;

  EXPECT_EQ(d[0].at("scene"), "SampleSceneHard");
  const int puzzle = d[0].at("settings").at("OyunSayi");
  ASSERT_GE(puzzle, 0);
  ASSERT_LT(puzzle, kHardLevel.puzzles);
  expectClues(d[0], Level::Hard, puzzle);
  EXPECT_EQ(edgeTiles(d[0]), 84);
  // The hard board writes no log lines.
  EXPECT_EQ(d[0].at("log"), json::array());
  EXPECT_EQ(object(d[1], "gecenZaman").at("text"), "0:3");

  const json& open = d[2];
  EXPECT_TRUE(shown(object(open, "cozumPanel")));
  EXPECT_TRUE(hidden(object(open, "topPanel")));
  EXPECT_TRUE(hidden(object(open, "ustPanel")));
  EXPECT_EQ(object(open, "SonucGosterKapat").at("interactable"), true);
  EXPECT_EQ(object(open, "LoadTheGame").at("interactable"), false);
  EXPECT_EQ(object(open, "a12KP").at("interactable"), false);
  EXPECT_TRUE(finishedRed(object(open, "gecenZaman").at("color")));
  const json picture =
      withPictures ? json("Sprites/bb/resim" + std::to_string(puzzle)) : json(nullptr);
  EXPECT_EQ(object(open, "cozumPanelim").at("sprite"), picture);

  EXPECT_EQ(d[3].at("scene"), "SampleSceneHard");

  const json& closed = d[4];
  EXPECT_TRUE(hidden(object(closed, "cozumPanel")));
  EXPECT_TRUE(shown(object(closed, "topPanel")));
  EXPECT_TRUE(shown(object(closed, "ustPanel")));
  EXPECT_EQ(object(closed, "LoadTheGame").at("interactable"), true);
  EXPECT_TRUE(finishedRed(object(closed, "gecenZaman").at("color")));
  EXPECT_EQ(object(closed, "gecenZaman").at("text"), "0:3");
  EXPECT_GE(time(closed) - time(open), 2);

  EXPECT_EQ(d[5].at("scene"), "AnaEkran");
}

INSTANTIATE_TEST_SUITE_P(Pictures, HardBoardScenario, ::testing::Bool(), [](const auto& p) {
  return p.param ? "WithPictures" : "WithoutPictures";
});

// The names of the objects shown as errors.
std::set<std::string> errors(const json& dump) {
  std::set<std::string> names;
  for (const json& o : dump.at("objects")) {
    if (o.value("error", false)) names.insert(o.at("name").get<std::string>());
  }
  return names;
}

TEST(BoardToolsScenario, DragUndoRedoTheMistakesShownAndThePenSwitch) {
  const ScriptRun run = runClean("board_tools.halka");
  ASSERT_EQ(run.dumps.size(), 7u);
  const auto& d = run.dumps;
  const std::set<std::string> topRow{"a12KP", "a22KP", "a32KP", "a42KP", "a52KP"};
  const auto pressable = [](const json& dump, std::string_view name) {
    return object(dump, name).at("interactable").get<bool>();
  };

  EXPECT_EQ(tilesShowing(d[0], "line"), topRow);
  EXPECT_TRUE(pressable(d[0], "Undo"));
  EXPECT_FALSE(pressable(d[0], "Redo"));
  EXPECT_FLOAT_EQ(object(d[0], "Redo").at("alpha").get<float>(), kDisabledAlpha);
  // One step: a single undo takes the whole drag back.
  EXPECT_TRUE(tilesShowing(d[1], "line").empty());
  EXPECT_FALSE(pressable(d[1], "Undo"));
  EXPECT_TRUE(pressable(d[1], "Redo"));
  EXPECT_EQ(tilesShowing(d[2], "line"), topRow);
  EXPECT_TRUE(errors(d[2]).empty());

  // The clue 0 below the new line is shown as a mistake, and only it; the check ran as ever.
  EXPECT_EQ(errors(d[3]), (std::set<std::string>{"b3IF"}));
  EXPECT_EQ(object(d[3], "b3IF").at("text"), "0");
  EXPECT_EQ(d[3].at("log").back(), "False 3 6");

  // The press undid the line; the drag that followed it drew nothing.
  std::set<std::string> lined = topRow;
  EXPECT_EQ(tilesShowing(d[4], "line"), lined);
  EXPECT_TRUE(errors(d[4]).empty());

  for (const char* tile : {"a11KP", "b11KP", "c11KP", "d11KP", "e11KP"}) lined.insert(tile);
  EXPECT_EQ(tilesShowing(d[5], "line"), lined);
  EXPECT_EQ(d[5].at("scene"), "SampleScene");
  // The drag is a new step, so the undone line cannot come back; passing over Undo pressed nothing.
  EXPECT_FALSE(pressable(d[5], "Redo"));

  EXPECT_EQ(object(d[5], "PenCaption").at("text"), "Line");
  EXPECT_EQ(object(d[6], "Pen").at("sprite"), "cross");
  EXPECT_EQ(object(d[6], "PenOther").at("sprite"), "line");
  EXPECT_EQ(object(d[6], "PenCaption").at("text"), "Cross");
  EXPECT_EQ(d[6].at("log"), d[5].at("log")) << "no check";
}

TEST(HintScenario, TapHintShowsTheHintInTheDumpAndASecondTapPutsItDown) {
  const ScriptRun run = runClean("hint.halka");
  ASSERT_EQ(run.dumps.size(), 4u);
  const auto& d = run.dumps;
  const json& first = d[0].at("hint");
  EXPECT_EQ(first.at("rule"), "corner-three");
  EXPECT_EQ(first.at("text"), "The 3 in the corner: its two outer sides are lines");
  EXPECT_EQ(first.at("from"),
            (json{{"cells", {"A1"}}, {"dots", {"A1"}}, {"edges", json::array()}}));
  EXPECT_EQ(first.at("decides"), (json{{"A12KP", "line"}, {"A11KP", "line"}}));
  EXPECT_EQ(d[1].at("hint"), nullptr);
  EXPECT_EQ(tilesShowing(d[1], "line"), (std::set<std::string>{"a12KP", "a11KP"}));
  EXPECT_EQ(d[2].at("hint").at("rule"), "wrong-line");
  EXPECT_EQ(d[2].at("hint").at("decides"), (json{{"C12KP", "blank"}}));
  EXPECT_EQ(tilesShowing(d[3], "line"), (std::set<std::string>{"a12KP", "a11KP"}));
  EXPECT_EQ(d[3].at("hint"), nullptr);
}

TEST(InfoScenario, BackGoesToTheMenuAndPlayOpensTheEasyBoardTwoSecondsLater) {
  const ScriptRun run = runClean("info_page.halka");
  ASSERT_EQ(run.dumps.size(), 4u);
  const auto& d = run.dumps;

  EXPECT_EQ(d[0].at("scene"), "Info");
  // The info page has an interstitial and no banner.
  EXPECT_EQ(d[0].at("ads").at("interstitial"), "loading");
  EXPECT_EQ(d[0].at("ads").at("banner"), "none");
  EXPECT_EQ(d[1].at("scene"), "AnaEkran");
  EXPECT_EQ(d[1].at("ads").at("banner"), "loaded");

  // The tap on OynamayaGit came two frames after the menu's dump.
  const float tapFrameTime = time(d[1]) + 2 * kFrameStep;
  EXPECT_EQ(d[2].at("scene"), "Info");
  EXPECT_LT(time(d[2]) - tapFrameTime, 2);
  EXPECT_EQ(d[3].at("scene"), "SampleScene");
  EXPECT_GE(time(d[3]) - tapFrameTime, 2);
  // Both info pages let their interstitials go; the board has a fresh one.
  EXPECT_EQ(d[3].at("ads").at("destroyed"), 2);
  EXPECT_EQ(d[3].at("ads").at("interstitial"), "loading");
  EXPECT_EQ(tilesShowing(d[3], "blank").size(), 60u);
}

// Both quit roads, with the settings in a file so that what the game leaves behind is on disk.
TEST(QuitScenario, QuitFromTheMenuForgetsEverySettingAndEndsTheRun) {
  TempDir dir;
  headless::Options options;
  options.settingsFile = dir.path() / "settings";
  const ScriptRun run = runClean("quit_menu.halka", options);
  ASSERT_EQ(run.dumps.size(), 3u);
  const auto& d = run.dumps;

  EXPECT_EQ(d[0].at("settings"), (json{{"BuyukSayi", 987654321}, {"OyunSayi", 12}}));
  EXPECT_EQ(d[0].at("quit"), false);
  EXPECT_EQ(d[1].at("quit"), true);
  EXPECT_EQ(d[1].at("settings"), json::object());
  EXPECT_TRUE(platform::FileSettingsStore(*options.settingsFile).entries().empty());
  // A tap, a load, a write and frames after the quit change nothing at all.
  EXPECT_EQ(d[2], d[1]);
}

TEST(QuitScenario, QuitFromABoardKeepsTheSettings) {
  TempDir dir;
  headless::Options options;
  options.settingsFile = dir.path() / "settings";
  const ScriptRun run = runClean("quit_board.halka", options);
  ASSERT_EQ(run.dumps.size(), 2u);
  const auto& d = run.dumps;

  EXPECT_EQ(d[0].at("scene"), "SampleSceneHard");
  EXPECT_EQ(d[0].at("quit"), false);
  const json settings = d[0].at("settings");
  ASSERT_TRUE(settings.contains("OyunSayi"));
  EXPECT_EQ(d[1].at("quit"), true);
  EXPECT_EQ(d[1].at("settings"), settings);
  // The quitting frame ran; the ten after it did not.
  EXPECT_EQ(d[1].at("frame"), d[0].at("frame").get<int>() + 1);
  const auto onDisk = platform::FileSettingsStore(*options.settingsFile).entries();
  EXPECT_EQ(json(onDisk), settings);
}

// The daily puzzle of 2026-12-21, as every front end makes it (web/tests/puzzles.test.js holds the
// same address).
constexpr std::string_view kDaily20261221 = "https://puzz.link/p?slither/5/5/g1215cgb7700cb";

TEST(PuzzlesScenario, TheDailyIsTheDatesAndMorePuzzlesMakesTheChoice) {
  const ScriptRun run = runClean("daily.halka");
  ASSERT_EQ(run.dumps.size(), 2u);
  const auto& d = run.dumps;
  EXPECT_EQ(d[0].at("scene"), "BoardScene");
  EXPECT_EQ(d[0].at("today"), "2026-12-21");
  EXPECT_EQ(d[0].at("puzzle").at("source"), "daily");
  EXPECT_EQ(d[0].at("puzzle").at("url"), kDaily20261221);
  EXPECT_EQ(object(d[0], "BoardTitle").at("text"), "Daily 21 Dec");
  EXPECT_EQ(d[1].at("scene"), "BoardScene");
  EXPECT_EQ(d[1].at("puzzle").at("source"), "generated");
  EXPECT_EQ(d[1].at("puzzle").at("n"), 8);
  EXPECT_EQ(d[1].at("puzzle").at("difficulty"), "hard");
  EXPECT_EQ(object(d[1], "BoardTitle").at("text"), "8×8 Hard");
}

TEST(PuzzlesScenario, APuzzleLinkOnTheCommandLineOpensItsBoard) {
  headless::Options options;
  options.puzzleLink = std::string(kDaily20261221);
  const ScriptRun run = runScript("frame 30\ndump\n", options);
  ASSERT_EQ(run.dumps.size(), 1u) << run.errors;
  EXPECT_EQ(run.dumps[0].at("scene"), "BoardScene");
  EXPECT_EQ(run.dumps[0].at("puzzle").at("source"), "link");
  EXPECT_EQ(run.dumps[0].at("puzzle").at("url"), kDaily20261221);
}

TEST(ContinueScenario, TheClockGoesOnFromTheTimeTheBoardWasLeft) {
  TempDir dir;
  headless::Options options;
  options.boardFile = dir.path() / "board";
  const ScriptRun run = runClean("continue_time.halka", options);
  ASSERT_EQ(run.dumps.size(), 2u);
  const auto& d = run.dumps;
  EXPECT_EQ(d[0].at("scene"), "SampleScene");
  EXPECT_EQ(object(d[0], "a12KP").at("sprite"), "line");
  // Marked at 0 s, left at 5 s: the clock shows at least 0:5.
  EXPECT_EQ(object(d[0], "gecenZaman").at("text"), "0:5");
  // Quitting from the board keeps its time too.
  EXPECT_EQ(d[1].at("quit"), true);
  std::ifstream file(*options.boardFile);
  const std::string kept{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::optional<SavedBoard> saved = parseSavedBoard(kept);
  ASSERT_TRUE(saved) << kept;
  EXPECT_NEAR(saved->elapsed, 7, 0.1);
  EXPECT_EQ(saved->marks[0], Mark::Line);
}

TEST(InterstitialScenario, ShownWhenSolvedCoversTheGameUntilClosedThenReplaced) {
  const ScriptRun run = runClean("interstitial.halka");
  ASSERT_EQ(run.dumps.size(), 16u);
  const auto& d = run.dumps;
  const auto ads = [&](std::size_t i) { return d[i].at("ads"); };

  // The menu has a banner and no interstitial; closing with none on screen did nothing.
  EXPECT_EQ(ads(0), (json{{"interstitial", "none"},
                          {"created", 0},
                          {"destroyed", 0},
                          {"shown", 0},
                          {"requests", 0},
                          {"banner", "loaded"},
                          {"bannerLoads", 1}}));

  EXPECT_EQ(ads(1).at("interstitial"), "loading");
  EXPECT_EQ(ads(1).at("created"), 1);
  EXPECT_EQ(ads(1).at("requests"), 1);
  EXPECT_EQ(ads(2).at("interstitial"), "ready");

  // Shown in the frame that solved the board.
  EXPECT_TRUE(shown(object(d[3], "bravoPanel")));
  EXPECT_EQ(ads(3).at("interstitial"), "showing");
  EXPECT_EQ(ads(3).at("shown"), 1);

  // The celebration is over, but the back button's tap went to the interstitial.
  EXPECT_TRUE(hidden(object(d[4], "bravoPanel")));
  EXPECT_EQ(d[4].at("scene"), "SampleScene");
  EXPECT_EQ(ads(4).at("interstitial"), "showing");

  // Closed: the notice's work waits for the next frame, which destroys it and loads a new one.
  EXPECT_EQ(ads(5).at("interstitial"), "none");
  EXPECT_EQ(ads(5).at("created"), 1);
  EXPECT_EQ(ads(5).at("destroyed"), 0);
  EXPECT_EQ(ads(6).at("interstitial"), "loading");
  EXPECT_EQ(ads(6).at("created"), 2);
  EXPECT_EQ(ads(6).at("destroyed"), 1);
  EXPECT_EQ(ads(6).at("requests"), 2);
  EXPECT_EQ(ads(6).at("shown"), 1);

  // A failed one is never shown: the back button's request leaves it, and the board goes.
  EXPECT_EQ(ads(7).at("interstitial"), "failed");
  EXPECT_EQ(d[8].at("scene"), "AnaEkran");
  EXPECT_EQ(ads(8).at("interstitial"), "none");
  EXPECT_EQ(ads(8).at("shown"), 1);
  EXPECT_EQ(ads(8).at("destroyed"), 2);

  // Sideways, then square: no banner; upright again: a new one loads.
  const int loads = ads(8).at("bannerLoads");
  EXPECT_EQ(ads(8).at("banner"), "loaded");
  EXPECT_EQ(ads(9).at("banner"), "none");
  EXPECT_EQ(ads(10).at("banner"), "none");
  EXPECT_EQ(ads(11).at("banner"), "loaded");
  EXPECT_EQ(ads(11).at("bannerLoads"), loads + 1);
  // The menu's paper covers the wide screen, the title beside the buttons rather than above them.
  EXPECT_EQ(object(d[9], "Background").at("rect"), (json{0, 0, 1920, 1080}));
  const json title = object(d[9], "Title").at("rect");
  const json easy = object(d[9], "LoadTheLevelEasy").at("rect");
  EXPECT_LT(title[0].get<float>() + title[2].get<float>(), easy[0].get<float>());
  EXPECT_GT(title[1].get<float>() + title[3].get<float>(), easy[1].get<float>());

  // With a load delay of half a second the new board's interstitial becomes ready by itself.
  EXPECT_EQ(d[12].at("scene"), "SampleScene");
  EXPECT_EQ(ads(12).at("interstitial"), "loading");
  EXPECT_EQ(ads(13).at("interstitial"), "ready");

  // Shown by the back button as the board went: it covers the menu until closed, and its notice,
  // arriving after its board has gone, starts nothing.
  EXPECT_EQ(d[14].at("scene"), "AnaEkran");
  EXPECT_EQ(ads(14).at("interstitial"), "showing");
  EXPECT_EQ(ads(14).at("shown"), 2);
  EXPECT_EQ(ads(15).at("interstitial"), "none");
  EXPECT_EQ(ads(15).at("created"), ads(14).at("created"));
}

}  // namespace
}  // namespace halka::testing
