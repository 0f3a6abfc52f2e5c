// The headless driver's command language and command line, on a one-button game where that shows
// the fault best and on the real game where the game's own state is the evidence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/app/script_run.h"
#include "tests/game_fixture.h"

namespace halka::testing {
namespace {

using platform::Application;
using platform::Scene;
using ::testing::HasSubstr;

// One scene: button "B" at (100, 100), 200 × 100 reference units, that records the frame it was
// pressed in, and button "Q" that quits.
struct ButtonGame {
  // Frame index at each press, in order. It is not cleared between runs, so a second run on the
  // same object adds to it.
  std::vector<std::uint64_t> clicks;

  // The setup function captures this, so the ButtonGame has to outlive the run that uses the
  // returned game.
  platform::host::Game game() {
    return {[this](Application& app) {
              app.registerScene("Only", [this](Scene& s) {
                s.create("B", {100, 100, 200, 100}).addButton([this, &s] {
                  clicks.push_back(s.app().frameIndex());
                });
                s.create("Q", {100, 1500, 200, 100}).addButton([&s] { s.app().quit(); });
              });
            },
            "Only"};
  }
  // Options are taken by value, so a test can change the screen or files for one run and leave the
  // next at the defaults.
  ScriptRun run(std::string_view script, headless::Options options = {}) {
    return runScript(script, options, game());
  }
};

TEST(HeadlessTap, IsQueuedAndHandledInsideTheOneFrameItRuns) {
  ButtonGame g;
  // The first tap runs frame 1, dump runs none, frame 2 runs frames 2 and 3, and the second tap
  // runs frame 4. A tap handled a frame late would be recorded as 2 or 5.
  const ScriptRun run = g.run("tap B\ndump\nframe 2\ntap B\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(g.clicks, (std::vector<std::uint64_t>{1, 4}));
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].at("frame"), 1);
  EXPECT_FLOAT_EQ(run.dumps[0].at("time").get<float>(), 1.0f / 60);
  EXPECT_EQ(run.dumps[1].at("frame"), 4);
}

// A key is queued and handled in the one frame it runs, as a tap is; the dump names the focus and
// whether it is drawn.
TEST(HeadlessKey, IsQueuedAndHandledInsideTheOneFrameItRuns) {
  ButtonGame g;
  // Enter presses B in frame 1 although the focus is not drawn yet. Tab and Shift+Tab take frames
  // 2 and 3 and cancel out, so Space presses B again in frame 4; had the focus stayed on Q, it
  // would have quit instead.
  const ScriptRun run = g.run("dump\nkey Enter\ndump\nkey Tab\nkey Shift+Tab\nkey Space\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(g.clicks, (std::vector<std::uint64_t>{1, 4}));
  ASSERT_EQ(run.dumps.size(), 3u);
  // Before any key the first button already has the focus, but it is not drawn; the dump after
  // Enter shows it drawn.
  EXPECT_EQ(run.dumps[0].at("focus"), "B");
  EXPECT_EQ(run.dumps[0].at("focusShown"), false);
  EXPECT_EQ(run.dumps[1].at("frame"), 1);
  EXPECT_EQ(run.dumps[1].at("focusShown"), true);
  EXPECT_EQ(run.dumps[2].at("focus"), "B");
}

// A drag is a press, its moves and the release, each in a frame of its own: the press taps what
// it hits. Off the screen nothing is hit, and a press that quits ends the drag there.
TEST(HeadlessDrag, PressesMovesAndReleasesAFrameEach) {
  struct Case {
    const char* script;
    std::vector<std::uint64_t> clicks;
    int frames;
    bool quit;
  };
  // A drag takes its step count plus two frames, for the press and the release: 4 steps give 6
  // frames and 3 give 5. Without a count there are 10 steps, hence 12. The last case presses Q, so
  // it stops after frame 1 and never reaches B, where it would have ended.
  const Case cases[] = {
      {"drag 150 150 250 150 4", {1}, 6, false},
      {"drag 150 150 150 2000", {1}, 12, false},
      {"drag -100 -100 5000 5000 3", {}, 5, false},
      {"drag 200 1550 200 150", {}, 1, true},
  };
  for (const Case& c : cases) {
    ButtonGame g;
    const ScriptRun run = g.run(std::string(c.script) + "\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(g.clicks, c.clicks) << c.script;
    EXPECT_EQ(run.dumps.at(0).at("frame"), c.frames) << c.script;
    EXPECT_EQ(run.dumps.at(0).at("quit"), c.quit) << c.script;
  }
}

struct LayoutCase {
  platform::ScreenSize screen;
  // In the order x, y, width, height, as the dump writes it.
  std::vector<float> rect;  // B in screen pixels
  friend void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.screen.width << "x" << c.screen.height;
  }
};

class HeadlessLayout : public ::testing::TestWithParam<LayoutCase> {};

// The dump and both tap commands work in screen pixels, through the fitted layout.
TEST_P(HeadlessLayout, TapsAndRectsAreInScreenPixels) {
  const LayoutCase& c = GetParam();
  ButtonGame g;
  headless::Options options;
  options.screen = c.screen;
  // Derived from the expected rectangle, so a wrong scale makes the tapat miss: for 50, 50, 100,
  // 50 the centre is 100, 75.
  const float centreX = c.rect[0] + c.rect[2] / 2;
  const float centreY = c.rect[1] + c.rect[3] / 2;
  const ScriptRun run = g.run("tap B\ntapat " + std::to_string(centreX) + " " +
                                  std::to_string(centreY) + "\ntapat 5 5\ndump\n",
                              options);
  ASSERT_EQ(run.status, 0) << run.errors;
  // One press from tap B and one from the tapat at its centre. The tapat at 5, 5 adds none, since
  // every case's rectangle starts at 50 or beyond.
  EXPECT_EQ(g.clicks.size(), 2u);
  ASSERT_EQ(run.dumps.size(), 1u);
  // Compared exactly, which works because the expected values, such as 112.5, have exact binary
  // forms.
  EXPECT_EQ(object(run.dumps[0], "B").at("rect"), json(c.rect));
}

INSTANTIATE_TEST_SUITE_P(Screens, HeadlessLayout,
                         ::testing::Values(LayoutCase{{1080, 1920}, {100, 100, 200, 100}},
                                           LayoutCase{{540, 960}, {50, 50, 100, 50}},
                                           // Sideways: scaled to fit 1920 × 1080 units.
                                           LayoutCase{{2160, 1920}, {112.5, 112.5, 225, 112.5}},
                                           // Narrow: the width decides the scale.
                                           LayoutCase{{540, 1920}, {50, 50, 100, 50}}));

TEST(HeadlessScreen, ScreenCommandChangesTheLayoutOfLaterTaps) {
  ButtonGame g;
  // The centre of B on the default screen, then on the half-size one.
  const ScriptRun run = g.run("screen 540 960\ntapat 200 150\ntapat 100 75\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // Only the tap in frame 2 lands. After the change B spans 50 to 150 across and 50 to 100 down,
  // so 200, 150, the old centre, lies outside it.
  EXPECT_EQ(g.clicks, (std::vector<std::uint64_t>{2}));
  EXPECT_EQ(object(run.dumps.at(0), "B").at("rect"), (json{50, 50, 100, 50}));
}

// A script on one line, for test names.
std::string oneLine(std::string script) {
  std::replace(script.begin(), script.end(), '\n', ';');
  return script;
}

struct ClockCase {
  const char* script;
  int frames;
  // Clock time in seconds after the last frame, which can exceed the time a wait asked for because
  // frames are whole.
  float time;
  friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << oneLine(c.script); }
};

class HeadlessClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HeadlessClock, FramesAdvanceTheClockByTheStep) {
  const ClockCase& c = GetParam();
  ButtonGame g;
  const ScriptRun run = g.run(std::string(c.script) + "\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].at("frame"), c.frames);
  // Exact equality rather than EXPECT_FLOAT_EQ, so that the smallest drift in the clock fails the
  // test.
  EXPECT_EQ(run.dumps[0].at("time").get<float>(), c.time);
}

// A wait rounds up to whole frames and runs at least one: 0.3 s at a step of 0.25 takes 2 frames
// and ends at 0.5. A new step applies only to later frames: two of 0.5 and one of 0.25 make 1.25.
// The step of 3600 is the largest allowed, as the error cases below refuse 3600.001.
INSTANTIATE_TEST_SUITE_P(
    Commands, HeadlessClock,
    ::testing::Values(ClockCase{"frame", 1, 1.0f / 60}, ClockCase{"frame 3", 3, 0.05f},
                      // 4.15 / (1/60) is a hair above 249 in binary; still 249 frames.
                      ClockCase{"wait 4.15", 249, 4.15f}, ClockCase{"wait 0", 1, 1.0f / 60},
                      ClockCase{"step 0.25\nwait 1", 4, 1},
                      ClockCase{"step 0.25\nwait 0.3", 2, 0.5f},
                      ClockCase{"step 0.5\nframe 2\nstep 0.25\nframe", 3, 1.25f},
                      // Ten minutes of frames land on the exact time: no float drift.
                      ClockCase{"wait 600", 36000, 600}, ClockCase{"step 3600\nframe 2", 2, 7200}));

TEST(HeadlessScript, LinesAreWordsUpToTheirComment) {
  ButtonGame g;
  // Covers a leading tab, doubled spaces, a carriage return before the line end, a line of blanks
  // and comments with and without a command before them. Only the tap and the dump may count as
  // commands.
  const ScriptRun run = g.run("\t tap  B # the button\r\n   \n# only a comment\ndump # now\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(g.clicks.size(), 1u);
  EXPECT_EQ(run.dumps.size(), 1u);
}

struct ErrorCase {
  const char* script;
  int line;
  const char* message;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << oneLine(c.script); }
};

class HeadlessError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HeadlessError, NamesTheLineAndExitsWithStatusTwo) {
  const ErrorCase& c = GetParam();
  // Runs on the real game, whose menu and board objects some of the cases name.
  const ScriptRun run = runScript(c.script);
  EXPECT_EQ(run.status, 2);
  // The message need only be the start of what follows the line number, so a case can leave out
  // the rest of the text.
  EXPECT_THAT(run.errors, HasSubstr("line " + std::to_string(c.line) + ": " + c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HeadlessError,
    ::testing::Values(
        ErrorCase{"frob", 1, "unknown command 'frob'"},
        ErrorCase{"dump\n\n# comment\ntap Nowhere", 4, "no object named 'Nowhere'"},
        // The menu's objects are gone once the board has loaded.
        ErrorCase{"load SampleScene\ntap LoadTheLevelEasy", 2, "no object named"},
        ErrorCase{"load Nowhere", 1, "no scene named 'Nowhere'"},
        ErrorCase{"tap", 1, "expected tap NAME"}, ErrorCase{"dump now", 1, "expected dump"},
        ErrorCase{"frame 2 3", 1, "expected frame [N]"}, ErrorCase{"frame 0", 1, "bad frame"},
        ErrorCase{"frame 1000001", 1, "bad frame"}, ErrorCase{"frame two", 1, "bad frame"},
        ErrorCase{"step 0", 1, "bad frame step"}, ErrorCase{"step -0.5", 1, "bad frame step"},
        ErrorCase{"step nan", 1, "bad frame step"}, ErrorCase{"step 3e38", 1, "bad frame step"},
        ErrorCase{"step 3600.001", 1, "bad frame step"}, ErrorCase{"wait -1", 1, "bad wait"},
        ErrorCase{"wait inf", 1, "bad wait"}, ErrorCase{"wait 1e40", 1, "bad wait"},
        ErrorCase{"step 0.0001\nwait 101", 2, "wait needs more than 1000000 frames"},
        ErrorCase{"tapat 10", 1, "expected tapat X Y"}, ErrorCase{"tapat 10 y", 1, "bad y"},
        ErrorCase{"drag 1 2 3", 1, "expected drag X1 Y1 X2 Y2 [STEPS]"},
        ErrorCase{"drag 1 2 3 4 5 6", 1, "expected drag X1 Y1 X2 Y2 [STEPS]"},
        ErrorCase{"drag one 2 3 4", 1, "bad x1 coordinate 'one'"},
        ErrorCase{"drag 1 2 3 nan", 1, "bad y2 coordinate 'nan'"},
        ErrorCase{"drag 1 2 1e39 4", 1, "bad x2 coordinate"},
        ErrorCase{"drag 1 2 3 4 0", 1, "bad drag step count"},
        ErrorCase{"drag 1 2 3 4 2.5", 1, "bad drag step count"},
        ErrorCase{"drag 1 2 3 4 1000001", 1, "bad drag step count"},
        ErrorCase{"screen 0 100", 1, "bad screen width"},
        ErrorCase{"screen 100 1.5", 1, "bad screen height"},
        ErrorCase{"ad sideways", 1, "expected ad ready"},
        ErrorCase{"ad ready now", 1, "expected ad ready"},
        ErrorCase{"ad delay", 1, "expected ad delay"},
        ErrorCase{"ad delay -1", 1, "bad advertisement delay"},
        ErrorCase{"set OyunSayi 2147483648", 1, "bad settings value"},
        ErrorCase{"set OyunSayi +1", 1, "bad settings value"},
        ErrorCase{"set OyunSayi 12x", 1, "bad settings value"},
        ErrorCase{"set OyunSayi", 1, "expected set KEY VALUE"},
        ErrorCase{"key", 1, "expected key NAME"}, ErrorCase{"key Space Space", 1, "expected key"},
        ErrorCase{"key Alt+Left", 1, "bad key name"}, ErrorCase{"key ctrl+z", 1, "bad key name"},
        ErrorCase{"key Ctrl+", 1, "bad key name"},
        ErrorCase{"set-theme sepia", 1, "bad theme (system, light or dark) 'sepia'"},
        ErrorCase{"set-theme", 1, "expected set-theme system|light|dark"},
        ErrorCase{"set-lang de", 1, "bad language (en or tr) 'de'"},
        ErrorCase{"set-lang en tr", 1, "expected set-lang en|tr"}));

// A message repeats a bounded, printable piece of the offending word, whatever the script holds.
TEST(HeadlessScript, MessagesQuoteAShortEscapedPieceOfTheWord) {
  // 4 << 20 is 4194304 bytes, the size the messages below must report.
  const std::string huge(4 << 20, 'k');
  const std::string first80 = "'" + std::string(80, 'k') + "'";
  // The cut comes after 80 bytes: the word of exactly 80 is quoted whole, with no dots and no
  // size. Control bytes and bytes beyond ASCII appear as \x and two hex digits, so a script cannot
  // send escape sequences to the terminal. The backslash is escaped too, as \x5c, which keeps a
  // real one apart from the start of an escape.
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {huge, "line 1: unknown command " + first80 + "... (4194304 bytes)\n"},
      {"tap " + huge, "line 1: no object named " + first80 + "... (4194304 bytes) in scene"},
      {"frame " + huge, "line 1: bad frame count (1 to 1000000) " + first80 + "..."},
      {"\x1b]0;owned\x07\x1b[2J", "line 1: unknown command '\\x1b]0;owned\\x07\\x1b[2J'\n"},
      {"load Ana\xc4\x9f\\", "line 1: no scene named 'Ana\\xc4\\x9f\\x5c'\n"},
      {std::string(80, 'w'), "line 1: unknown command '" + std::string(80, 'w') + "'\n"},
  };
  for (const auto& c : cases) {
    const ScriptRun run = runScript(c.script);
    EXPECT_EQ(run.status, 2);
    // Holds for the word of 4 MiB as well, so the message's length does not grow with the
    // script's.
    EXPECT_LT(run.errors.size(), 300u);
    // Looks for the raw bytes themselves; their escaped spellings are plain ASCII and do not
    // match.
    EXPECT_EQ(run.errors.find_first_of("\x07\x1b\x9f"), std::string::npos);
    // Prints only the start of the script on failure, or a failing case could put 4 MiB into the
    // test log.
    EXPECT_THAT(run.errors, HasSubstr(c.message)) << c.script.substr(0, 100);
  }
}

TEST(HeadlessScript, AnErrorStopsTheRun) {
  const ScriptRun run = runScript("dump\nfrob\ndump\n");
  EXPECT_EQ(run.status, 2);
  // Compared whole, so the test also fails if a second message follows the first. The dump made
  // before the error is kept; the one after it does not run.
  EXPECT_EQ(run.errors, "line 2: unknown command 'frob'\n");
  EXPECT_EQ(run.dumps.size(), 1u);
}

TEST(HeadlessScript, AfterQuitOnlyDumpRunsButEveryLineIsStillChecked) {
  ButtonGame g;
  const ScriptRun quiet =
      g.run("tap Q\ntap B\ntap Nowhere\nload Nowhere\nframe 5\nset K 1\ndump\n");
  EXPECT_EQ(quiet.status, 0) << quiet.errors;
  EXPECT_TRUE(g.clicks.empty());
  ASSERT_EQ(quiet.dumps.size(), 1u);
  EXPECT_EQ(quiet.dumps[0].at("quit"), true);
  EXPECT_EQ(quiet.dumps[0].at("frame"), 1);
  EXPECT_EQ(quiet.dumps[0].at("settings"), json::object());

  // Skipping a command does not skip its parsing: a malformed count after the quit is still an
  // error on its own line.
  const ScriptRun typo = g.run("tap Q\nframe x\n");
  EXPECT_EQ(typo.status, 2);
  EXPECT_THAT(typo.errors, HasSubstr("line 2: bad frame count"));
}

TEST(HeadlessScript, UnknownFirstSceneFailsBeforeTheScript) {
  // The setup registers no scene at all, so the first scene cannot load and the script's dump is
  // never reached.
  const ScriptRun run = runScript("dump\n", {}, {[](Application&) {}, "Nowhere"});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.errors, HasSubstr("no scene named 'Nowhere'"));
  EXPECT_TRUE(run.dumps.empty());
}

TEST(HeadlessAds, ManualDelayMakesLaterLoadsWaitForACommandAgain) {
  const ScriptRun run =
      runScript("ad delay 0.1\nad delay manual\nload SampleScene\nwait 1\ndump\nad ready\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].at("ads").at("interstitial"), "loading");
  EXPECT_EQ(run.dumps[1].at("ads").at("interstitial"), "ready");
}

TEST(HeadlessOptions, SeedChoosesTheFreshPuzzleReproducibly) {
  std::set<int> puzzles;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    headless::Options options;
    options.seed = seed;
    // Each call is a separate run with the same options and no settings file, so the seed alone
    // has to bring the same number back.
    const auto puzzle = [&] {
      const ScriptRun run = runScript("load SampleScene\ndump\n", options);
      return run.dumps.at(0).at("settings").at("OyunSayi").get<int>();
    };
    const int first = puzzle();
    EXPECT_EQ(puzzle(), first) << "seed " << seed;
    puzzles.insert(first);
  }
  // Asks only for two different puzzles among the six seeds, because separate seeds may well
  // choose the same one.
  EXPECT_GT(puzzles.size(), 1u);
}

TEST(HeadlessOptions, SettingsFileOutlivesTheRun) {
  TempDir dir;
  headless::Options options;
  // The test does not create the halka folder, so the first run has to make it before it can write
  // the file.
  options.settingsFile = dir.path() / "halka" / "settings";
  ASSERT_EQ(runScript("set OyunSayi 7\n", options).status, 0);
  const ScriptRun second = runScript("dump\n", options);
  ASSERT_EQ(second.dumps.size(), 1u);
  // Compared as a whole object, so a key the script did not set would fail the test as well.
  EXPECT_EQ(second.dumps[0].at("settings"), (json{{"OyunSayi", 7}}));
}

TEST(HeadlessOptions, FailedSettingsWritesGoToTheWarningLog) {
  TempDir dir;
  // A regular file where the settings file's folder should be: every write fails.
  std::ofstream(dir.path() / "plain") << "x";
  headless::Options options;
  options.settingsFile = dir.path() / "plain" / "settings";
  // Writes that fail are not script errors: the run goes on and ends with status 0.
  const ScriptRun run = runScript("set OyunSayi 7\nset BuyukSayi 1\ndump\n", options);
  ASSERT_EQ(run.status, 0) << run.errors;
  const json& dump = run.dumps.at(0);
  // One log entry for each of the two set commands, so a second failure is not swallowed after the
  // first.
  EXPECT_EQ(dump.at("log").size(), 2u);
  // The game carries on with the values in memory.
  EXPECT_EQ(dump.at("settings"), (json{{"BuyukSayi", 1}, {"OyunSayi", 7}}));
}

TEST(HeadlessOptions, TheRecordsAndBoardFilesOutliveTheRunAndTheMenusQuit) {
  TempDir dir;
  headless::Options options;
  options.recordsFile = dir.path() / "data" / "records";
  options.boardFile = dir.path() / "state" / "board";
  std::string solve = "set BuyukSayi 987654321\nset OyunSayi 0\ntap LoadTheLevelEasy\nwait 4\n";
  // Each tap takes a frame of its own, so the solving adds 34 / 60 s, about 0.57, to the wait of 4
  // s. The clock stops near 4.6 s, and the record expected below is 5, not 4.
  for (const std::string& tile : solutionTiles(Level::Easy, 0)) solve += "tap " + tile + "\n";
  // After the solved board is replayed, one tap draws a line, the pen is switched and another tap
  // puts a cross. Leaving for the menu with these two marks on the board is what gives the second
  // run something to continue.
  solve +=
      "wait 3\ntap YenidenAc\ntap b32KP\ntap Pen\ntap a12KP\ntap LoadTheGame\ndump\n"
      "tap QuitFromApp\n";
  const ScriptRun first = runScript(solve, options);
  ASSERT_EQ(first.status, 0) << first.errors;
  const json& before = first.dumps.at(0);
  // Four seconds and the 34 taps' frames: the clock showed 0:5 when it stopped.
  EXPECT_EQ(before.at("records"),
            (json{{"easy", {{"0", {{"solved", true}, {"best", 5}, {"solves", 1}, {"hints", 0}}}}},
                  {"hard", json::object()}}));
  // The replayed board is the one kept, while the records still count a single solve, since the
  // replay was left unfinished.
  EXPECT_EQ(before.at("saved"), (json{{"level", "easy"}, {"index", 0}}));

  // Shares only the options with the first run, so what it shows can have come only from the two
  // files.
  const ScriptRun second = runScript("dump\ntap Continue\ndump\n", options);
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(second.dumps.at(0).at("records"), before.at("records"));
  EXPECT_EQ(second.dumps.at(0).at("saved"), before.at("saved"));
  EXPECT_EQ(second.dumps.at(0).at("settings"), json::object()) << "the quit cleared them";
  const json& resumed = second.dumps.at(1);
  EXPECT_EQ(resumed.at("scene"), "SampleScene");
  // One mark of each kind, so that a board file which kept the position but mixed up lines and
  // crosses would be noticed.
  EXPECT_EQ(object(resumed, "b32KP").at("sprite"), "line");
  EXPECT_EQ(object(resumed, "a12KP").at("sprite"), "cross");
}

TEST(HeadlessOptions, WithoutFilesNothingIsKeptAndTheDumpSaysSo) {
  const ScriptRun run = runScript("dump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const json& d = run.dumps.at(0);
  // Both levels are present as empty objects even without any record, while the absent board is
  // null rather than a left-out key; a reader of the dump can rely on the keys.
  EXPECT_EQ(d.at("records"), (json{{"easy", json::object()}, {"hard", json::object()}}));
  EXPECT_EQ(d.at("saved"), nullptr);
  EXPECT_EQ(d.at("theme"), "light");
  EXPECT_EQ(d.at("themeChoice"), "system");
  EXPECT_EQ(d.at("lang"), "en");
  EXPECT_EQ(d.at("reducedMotion"), false);
}

TEST(HeadlessScript, SetThemeAndSetLangChangeTheScreenShown) {
  headless::Options options;
  options.theme = platform::ThemeChoice::Dark;
  options.language = platform::Language::Turkish;
  const ScriptRun run =
      runScript("dump\nset-theme light\nset-lang en\ndump\nset-theme system\ndump\n", options);
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto& d = run.dumps;
  // The theme key names the theme in force and themeChoice what was chosen. They differ only under
  // system, as in the last dump, where the choice is system and the theme light.
  EXPECT_EQ(d[0].at("theme"), "dark");
  EXPECT_EQ(d[0].at("lang"), "tr");
  EXPECT_EQ(object(d[0], "LoadTheLevelHard").at("text"), "Zor 6×6");
  EXPECT_EQ(d[1].at("theme"), "light");
  EXPECT_EQ(d[1].at("themeChoice"), "light");
  EXPECT_EQ(object(d[1], "LoadTheLevelHard").at("text"), "Hard 6×6");
  const json& ink = object(d[1], "Subtitle").at("color");
  // The run began in the dark theme, so finding the light ink here shows that the label was
  // coloured again after set-theme.
  EXPECT_EQ(ink[0].get<float>(), platform::kLightTheme.ink.r);
  EXPECT_EQ(ink[2].get<float>(), platform::kLightTheme.ink.b);
  // The headless system is light.
  EXPECT_EQ(d[2].at("theme"), "light");
  EXPECT_EQ(d[2].at("themeChoice"), "system");
}

// Passes a fixed default asset root, so the tests can tell it from one given with --assets.
std::optional<headless::Options> parse(std::vector<std::string_view> args, std::string& error) {
  return headless::parseCommandLine(args, "/compiled/assets", error);
}

TEST(HeadlessCommandLine, ReadsEveryOption) {
  std::string error;
  const auto plain = parse({"--headless"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_TRUE(plain->headless);
  EXPECT_FALSE(plain->help);
  EXPECT_EQ(plain->seed, 1u);
  EXPECT_EQ(plain->screen, (platform::ScreenSize{1080, 1920}));
  EXPECT_FALSE(plain->settingsFile);
  EXPECT_FALSE(plain->script);
  // Without --assets the root handed in by the caller is kept.
  EXPECT_EQ(plain->assetRoot, "/compiled/assets");

  // Here --headless stands in the middle, so options may come in any order. The seed is 2^64 - 1,
  // the largest 64-bit unsigned value, which a signed or narrower parse would reject or change.
  const auto full = parse({"--seed",
                           "18446744073709551615",
                           "--screen",
                           "800x600",
                           "--settings",
                           "s.txt",
                           "--script",
                           "run.halka",
                           "--assets",
                           "pics",
                           "--headless",
                           "--records",
                           "r.txt",
                           "--board",
                           "b.txt",
                           "--theme",
                           "dark",
                           "--lang",
                           "tr",
                           "--puzzle",
                           "https://puzz.link/p?slither/5/5/g33812acg222b8212"},
                          error);
  ASSERT_TRUE(full) << error;
  EXPECT_TRUE(full->headless);
  EXPECT_EQ(full->seed, 18446744073709551615u);
  EXPECT_EQ(full->screen, (platform::ScreenSize{800, 600}));
  EXPECT_EQ(full->settingsFile, "s.txt");
  EXPECT_EQ(full->script, "run.halka");
  EXPECT_EQ(full->assetRoot, "pics");
  EXPECT_EQ(full->recordsFile, "r.txt");
  EXPECT_EQ(full->boardFile, "b.txt");
  EXPECT_EQ(full->theme, platform::ThemeChoice::Dark);
  EXPECT_EQ(full->language, platform::Language::Turkish);
  EXPECT_EQ(full->puzzleLink, "https://puzz.link/p?slither/5/5/g33812acg222b8212");

  // Help wins over a line that is otherwise wrong.
  const auto help = parse({"--seed", "x", "--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
}

TEST(HeadlessCommandLine, RejectsMalformedLines) {
  // Each line has one fault: an unknown option, a stray word, an absent value or a malformed one.
  // In the pair --script --headless the second word is an option and is not taken as the script's
  // name.
  const std::vector<std::vector<std::string_view>> lines = {{"--headless", "--bogus"},
                                                            {"--headless", "script.halka"},
                                                            {"--seed"},
                                                            {"--seed", "-1"},
                                                            {"--seed", "12a"},
                                                            {"--screen", "800"},
                                                            {"--screen", "0x600"},
                                                            {"--screen", "800x"},
                                                            {"--screen", "800x600x2"},
                                                            {"--script", "--headless"},
                                                            {"--theme", "blue"},
                                                            {"--lang", "fr"},
                                                            {"--board"},
                                                            {"--puzzle"}};
  for (const auto& line : lines) {
    // Declared inside the loop, so a message left by an earlier line cannot satisfy the check for
    // this one.
    std::string error;
    EXPECT_FALSE(parse(line, error)) << line.back();
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // One character past the limit, the shortest link that must be refused for its length. It is a
  // named string because parse receives only a view of it.
  const std::string tooLong(platform::host::kMaxPuzzleLink + 1, 'g');
  EXPECT_FALSE(parse({"--puzzle", tooLong}, error));
}

}  // namespace
}  // namespace halka::testing
