// The host every front end adapts: where taps go while an advertisement covers the game, when a
// frame needs drawing and how soon the next one is due, start-up, the services it wires (warning
// sink, settings failures) and the command-line options the front ends share.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/board/history_buttons.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/file_settings_store.h"
#include "platform/host/host.h"
#include "platform/host/options.h"
#include "platform/render/recording_painter.h"
#include "shell/reklam.h"
#include "shell/zaman_goster.h"
#include "tests/render/boards.h"

namespace halka {
namespace {

namespace host = platform::host;
using platform::Rect;
using platform::render::RecordingPainter;
using testing::Game;

// Maps the object's rectangle from layout units to screen pixels, the coordinates the host's taps
// and presses take. The result is a snapshot: ask again after a change of scene, arrangement or
// screen size.
Rect screenRect(Game& game, std::string_view object) {
  return game.app.layout().toScreen(game.object(object).rect());
}

// The easy board solved with an interstitial ready, which then covers it.
void solveUnderAnInterstitial(Game& game) {
  // The order matters: the advertisement's load completes before the puzzle is solved, so that an
  // interstitial is ready when the board asks for one. The 2.1 second wait outlasts the
  // celebration panel, which the pacing test below finds still waiting after 1.8 seconds.
  testing::startBoard(game, Level::Easy);
  game.ads.completePendingLoads();
  testing::solve(game, Level::Easy);
  game.wait(2.1f);
  // A failed ASSERT returns from this helper alone, not from the test that called it. Callers
  // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with no advertisement
  // on screen.
  ASSERT_TRUE(game.ads.interstitialOnScreen());
}

// Taps while the interstitial shows belong to its overlay: only its close button does anything.
TEST(AdOverlayTaps, TheOverlayTakesEveryTapAndItsCloseButtonClosesIt) {
  Game game;
  ASSERT_NO_FATAL_FAILURE(solveUnderAnInterstitial(game));
  // Counted while the interstitial still shows, so the later comparison with created + 1 proves
  // that closing it led to exactly one new advertisement.
  const int created = game.ads.stats().created;
  // The same point is tapped twice, first under the advertisement and then without it, so the
  // overlay is the one thing that differs between the two results.
  const platform::Vec2 back = screenRect(game, "LoadTheGame").centre();

  EXPECT_FALSE(game.host.tap(back));
  // Taps reach the scene during a frame. Without this step the checks below would pass even if the
  // tap had been queued for the covered button.
  game.frame();
  EXPECT_EQ(game.app.scene()->name(), "SampleScene");
  EXPECT_TRUE(game.ads.interstitialOnScreen());

  // The close button lies over the board's quit button: the overlay must take the tap.
  const Rect close = platform::render::interstitialCloseButton(game.app.screen());
  // The result tells whether the game got the tap, not whether anything happened: it is false here
  // although the tap closes the advertisement. The closing takes effect inside the call, before a
  // frame runs.
  EXPECT_FALSE(game.host.tap(close.centre()));
  EXPECT_FALSE(game.ads.interstitialOnScreen());
  // Gives a tap that slipped through to the quit button its chance to act, so that quitRequested()
  // below means something.
  game.frame();
  EXPECT_FALSE(game.app.quitRequested());
  EXPECT_EQ(game.ads.stats().created, created + 1) << "the board loads its next interstitial";

  EXPECT_TRUE(game.host.tap(back));
  game.frame();
  EXPECT_EQ(game.app.scene()->name(), "AnaEkran");
}

// Keys while the interstitial shows belong to its overlay too: Escape, Enter or Space close it
// (never a held key's repeat), everything else is lost.
TEST(AdOverlayKeys, TheOverlayTakesEveryKeyAndItsCloseKeysCloseIt) {
  using platform::Key;
  using platform::KeyCode;
  Game game;
  ASSERT_NO_FATAL_FAILURE(solveUnderAnInterstitial(game));
  // Focus and the pen's picture are the two traces the keys could leave: Right and Tab would move
  // the focus, and P would switch the pen.
  const std::string focused = game.app.scene()->focus()->name();
  // The last key in the list is Escape with its third argument set. It does not count as the plain
  // Escape that closes the overlay, so the interstitial must survive it too.
  for (const Key key : {Key::named(KeyCode::Right), Key::named(KeyCode::Tab), Key::letter('P'),
                        Key::named(KeyCode::Escape, false, true)}) {
    EXPECT_FALSE(game.host.key(key));
    game.frame();
  }
  // The second argument marks the key as a held key's repeat. A player who is still holding Escape
  // when the advertisement appears must not dismiss it unseen.
  EXPECT_FALSE(game.host.key(Key::named(KeyCode::Escape), true));
  EXPECT_TRUE(game.ads.interstitialOnScreen());
  EXPECT_EQ(game.app.scene()->focus()->name(), focused);
  EXPECT_EQ(game.sprite("Pen"), "line");

  // The key that closes the overlay is used up by it. Were Enter also passed on, the focused
  // object would be activated in the next frame and the scene could change.
  EXPECT_FALSE(game.host.key(Key::named(KeyCode::Enter)));
  EXPECT_FALSE(game.ads.interstitialOnScreen());
  game.frame();
  EXPECT_EQ(game.app.scene()->name(), "SampleScene");
  // The same letter that was lost under the advertisement now switches the pen from "line" to
  // "cross", which shows that the earlier P was held back by the overlay and not ignored by the
  // board.
  EXPECT_TRUE(game.host.key(Key::letter('P')));
  game.frame();
  EXPECT_EQ(game.sprite("Pen"), "cross");
}

// A held arrow or Tab moves on; a held Space does not flip the mark back and forth.
TEST(HostKeys, OnlyTheKeysThatMoveTheFocusRepeat) {
  using platform::Key;
  using platform::KeyCode;
  Game game;
  testing::startBoard(game, Level::Easy);
  // The first Space marks the focused tile a12KP. The repeat is refused, so the tile still shows
  // "line" after the frame, while the repeated Right is accepted and moves the focus on to a22KP.
  EXPECT_TRUE(game.host.key(Key::named(KeyCode::Space)));
  EXPECT_FALSE(game.host.key(Key::named(KeyCode::Space), true));
  EXPECT_TRUE(game.host.key(Key::named(KeyCode::Right), true));
  game.frame();
  EXPECT_EQ(game.sprite("a12KP"), "line");
  EXPECT_EQ(game.app.scene()->focus()->name(), "a22KP");
  // focus() reports whether the named object took the focus. The two refused names after it leave
  // the focus where it was, on Pen, instead of clearing it.
  EXPECT_TRUE(game.host.focus("Pen"));
  EXPECT_FALSE(game.host.focus("PenCaption")) << "a label takes no focus";
  EXPECT_FALSE(game.host.focus("nothing"));
  EXPECT_EQ(game.app.scene()->focus()->name(), "Pen");
}

// ---- Pointers: presses, drags, one finger at a time
// -----------------------------------------------

class Pointers : public ::testing::Test {
 protected:
  void SetUp() override { testing::startBoard(game, Level::Easy); }
  platform::Vec2 at(std::string_view object) { return screenRect(game, object).centre(); }
  // Collects the tiles showing a line in the order of the scene's objects, not in the order they
  // were marked. Expected lists in these tests must therefore follow the scene's order.
  std::vector<std::string> lined() {
    std::vector<std::string> names;
    for (const auto& o : game.app.scene()->objects()) {
      if (o->name().ends_with("KP") && game.sprite(o->name()) == "line") names.push_back(o->name());
    }
    return names;
  }
  Game game;
};

TEST_F(Pointers, OneFingerDragsAcrossTheBoard) {
  // The number is the pointer's identity, by which the host tells fingers apart. Moves and the
  // release must carry the number of the press they belong to.
  EXPECT_TRUE(game.host.press(7, at("a12KP")));
  game.host.move(7, at("a22KP"));
  game.host.move(7, at("a32KP"));
  game.frame();
  // Released over the tile the drag already reached, after a frame has marked all three. The
  // release must end the drag without marking or clearing a32KP a second time.
  game.host.release(7, at("a32KP"));
  game.frame();
  EXPECT_EQ(lined(), (std::vector<std::string>{"a12KP", "a22KP", "a32KP"}));
}

// A second finger takes the first one's marks back, and nothing more is marked until every finger
// is up: a pinch or a two-finger swipe marks nothing.
TEST_F(Pointers, ASecondFingerCancelsTheGestureUntilAllAreUp) {
  struct Case {
    const char* what;
    // When false, a frame runs first and two marks exist that must be taken back. When true, the
    // first press is still waiting in the queue as the second finger lands, and it must leave no
    // mark either.
    bool secondInTheSameFrame;
  };
  for (const Case c : {Case{"the second finger a frame later", false}, Case{"at once", true}}) {
    SCOPED_TRACE(c.what);
    // Each case needs a clean board, because the one before it ends with e12KP marked by the
    // fourth finger.
    testing::startBoard(game, Level::Easy);
    game.host.press(1, at("a12KP"));
    if (!c.secondInTheSameFrame) {
      game.host.move(1, at("a22KP"));
      game.frame();
      // Makes sure there is something to cancel: a12KP from the press and a22KP from the move.
      // Otherwise the empty list below would prove nothing.
      ASSERT_EQ(lined().size(), 2u);
    }
    EXPECT_FALSE(game.host.press(2, at("c12KP")));
    // Both fingers go on moving across fresh tiles after the cancel. Neither may mark, neither the
    // finger that began the gesture nor the one that broke it.
    game.host.move(1, at("a52KP"));
    game.host.move(2, at("c52KP"));
    game.frame();
    EXPECT_TRUE(lined().empty());
    game.host.release(1, at("a52KP"));
    // The host waits for all fingers to lift, not just the one that began the gesture. Finger 1 is
    // up here, yet finger 3 is refused because finger 2 still holds the cancelled gesture open.
    EXPECT_FALSE(game.host.press(3, at("e12KP"))) << "finger 2 is still down";
    game.host.release(3, at("e12KP"));
    game.host.release(2, at("c52KP"));
    game.frame();
    EXPECT_TRUE(lined().empty());
    // Taking the marks back must also leave the history untouched. A step kept for the cancelled
    // drag would enable Undo with nothing visible to undo.
    EXPECT_FALSE(game.single<BaslangicSc>().board().canUndo()) << "nothing to undo";
    // All up: the next finger plays.
    EXPECT_TRUE(game.host.press(4, at("e12KP")));
    game.host.release(4, at("e12KP"));
    game.frame();
    EXPECT_EQ(lined(), (std::vector<std::string>{"e12KP"}));
  }
}

// A press whose release never came (the finger left the window) ends when the same pointer
// presses again; a release of a pointer never pressed changes nothing.
TEST_F(Pointers, AMissingReleaseEndsAtTheNextPress) {
  // Pointer numbers may be negative. The second press with the same number returns true: it is
  // read as a new gesture of one pointer, not as a second finger that would cancel the first.
  game.host.press(-1, at("a12KP"));
  game.frame();
  EXPECT_TRUE(game.host.press(-1, at("c12KP")));
  game.host.release(-1, at("c12KP"));
  game.host.release(5, at("e12KP"));
  game.frame();
  EXPECT_EQ(lined(), (std::vector<std::string>{"a12KP", "c12KP"}));
  // One Undo removes c12KP and leaves a12KP, so the press without a release was closed as a step
  // of its own and not merged with the one that followed.
  game.tap("Undo");
  EXPECT_EQ(lined(), (std::vector<std::string>{"a12KP"})) << "two steps";
}

// Once an interstitial covers the game (a drag solved the puzzle and one was ready), the finger's
// moves reach nothing under it; its release still ends the drag.
TEST_F(Pointers, AnInterstitialTakesTheRestOfTheDrag) {
  // The advertisement has to be ready before the last mark, so that it covers the board in the
  // very frame that solves the puzzle, while the finger is still down.
  game.ads.completePendingLoads();
  const std::vector<std::string> tiles = testing::solutionTiles(Level::Easy, 0);
  // Starts at 1 to leave tiles[0] open. The press below then marks the last tile of the solution
  // and completes it.
  for (std::size_t i = 1; i < tiles.size(); ++i) game.tap(tiles[i]);
  game.wait(0.1f);
  game.host.press(1, at(tiles[0]));
  game.frame();
  ASSERT_TRUE(game.ads.interstitialOnScreen());
  // Waits until the celebration panel is gone. With the panel still shown, it could be what stops
  // the finger's moves, and the test would say nothing about the interstitial.
  game.wait(2.1f);
  ASSERT_FALSE(game.object("bravoPanel").panelGroup()->shown());
  const std::vector<std::string> before = lined();
  game.host.move(1, at("c32KP"));
  // Nothing under the advertisement is marked, and the advertisement itself stays open as well:
  // the end of a drag that began before it appeared is not a tap on it.
  game.host.release(1, at("e32KP"));
  game.frame();
  EXPECT_EQ(lined(), before);
  EXPECT_TRUE(game.ads.interstitialOnScreen());
}

// ---- When to draw and how soon the next frame -------------------------------------------------

TEST(HostDrawing, DrawsOnChangesOnly) {
  Game game;
  testing::startBoard(game, Level::Easy);
  RecordingPainter painter;
  // draw() returns whether it painted. The first call after a scene load has to, since the front
  // end has no picture yet.
  EXPECT_TRUE(game.host.draw(painter));
  EXPECT_FALSE(painter.calls().empty());
  game.frame();
  EXPECT_FALSE(game.host.needsDraw());
  EXPECT_FALSE(game.host.draw(painter)) << "an idle board draws nothing";
  // The clock's text turns half-way through each second, at 0.5, 1.5 and so on. A wait of one
  // whole second therefore crosses a change wherever it begins.
  game.wait(1);
  EXPECT_TRUE(game.host.draw(painter)) << "the clock's second";
  game.frame();
  EXPECT_FALSE(game.host.draw(painter));

  // The banner goes away: nothing in the scene changed, but the overlay did.
  ASSERT_TRUE(game.host.overlay().banner);
  game.single<ReklamScBanner>().ReklamKapat();
  EXPECT_TRUE(game.host.needsDraw());
  EXPECT_TRUE(game.host.draw(painter));
  EXPECT_FALSE(game.host.draw(painter));

  // After each cause of drawing a second draw() returns false: painting uses up the request, so
  // one change costs one picture.
  game.host.invalidate();
  EXPECT_TRUE(game.host.draw(painter)) << "the front end lost its picture";
  EXPECT_FALSE(game.host.draw(painter));
  game.host.setScreen({720, 1280});
  EXPECT_TRUE(game.host.draw(painter)) << "a new screen size";

  game.tap("b32KP");
  EXPECT_TRUE(game.host.draw(painter));
  game.frame();
  // The painter adds to one list across draws. A longer list proves that the forced draw really
  // painted and did not merely return true.
  const std::size_t calls = painter.calls().size();
  EXPECT_TRUE(game.host.draw(painter, true)) << "forced, for a screenshot";
  EXPECT_GT(painter.calls().size(), calls);
}

// The front end's loop as the host sees it: a frame step through the host, then its draw.
float hostStep(Game& game, RecordingPainter& painter, float dt = 1.0f / 60) {
  // The clock moves first, so that the frame sees the new time. The question about the next frame
  // comes after the draw, when it is known whether this step changed the picture. A result of 0
  // means go on at once.
  game.clock.advance(dt);
  game.host.frame();
  game.host.draw(painter);
  return game.host.secondsToNextFrame();
}

// A frame that changed something is followed at once by another; after a quiet one the front end
// sleeps until what is due by time alone: the board clock's next text, an advertisement's load,
// or nothing (the longest sleep). Animations and waiting tasks run at the frame rate.
TEST(FramePacing, SleepsUntilSomethingIsDueAndRunsAnimationsAtTheFrameRate) {
  Game game;
  RecordingPainter painter;
  game.load("AnaEkran");
  EXPECT_EQ(hostStep(game, painter), 0) << "the menu's first frame";
  EXPECT_EQ(hostStep(game, painter), host::kLongestSleep) << "an idle menu";

  testing::startBoard(game, Level::Easy);
  // Deadlines are compared as time since the board's start. Now plus the returned wait, less this
  // start, is the board clock's reading at the moment the front end would wake.
  const float started = game.single<ZamanGosterSimple>().startTime;
  EXPECT_EQ(hostStep(game, painter), 0) << "the board's first frame";
  float wait = hostStep(game, painter);
  EXPECT_NEAR(game.clock.now() + wait - started, 0.5f, 0.01f) << "the clock turns to 0:1";
  EXPECT_EQ(game.text("gecenZaman"), "0:0");
  // Steps by exactly the wait that was returned. That one frame must turn the text to 0:1, so the
  // sleep is neither too short, which would cost an extra frame, nor too long, which would show
  // the second late.
  EXPECT_EQ(hostStep(game, painter, wait), 0);
  EXPECT_EQ(game.text("gecenZaman"), "0:1");
  wait = hostStep(game, painter);
  EXPECT_NEAR(game.clock.now() + wait - started, 1.5f, 0.01f) << "then to 0:2";

  testing::solve(game, Level::Easy);
  // Sparks fly and the celebration's tasks wait.
  EXPECT_EQ(hostStep(game, painter), host::kFrameStep);
  game.wait(1.8f);
  // With the sparks gone, the frame rate in the next check can be put down to the waiting task
  // that closes the panel, and not to the particles.
  ASSERT_TRUE(game.app.particles().live().empty());
  EXPECT_EQ(hostStep(game, painter), host::kFrameStep) << "the panel still waits to close";
  game.wait(0.3f);
  // The interstitial request waits for an advertisement to load.
  EXPECT_EQ(hostStep(game, painter), host::kFrameStep);
  game.ads.completePendingLoads();
  hostStep(game, painter);
  ASSERT_TRUE(game.ads.interstitialOnScreen());
  // Skips the frames that still change the picture while the advertisement appears. The first
  // quiet one ends the loop and leaves its answer in wait.
  while ((wait = hostStep(game, painter)) == 0) {
  }
  EXPECT_EQ(wait, host::kLongestSleep) << "a finished clock asks for nothing";
  // A requested scene waits for a frame to build it, so the host may not answer with the long
  // sleep it gave a moment ago, even though no frame has run since.
  game.app.loadScene("AnaEkran");
  EXPECT_EQ(game.host.secondsToNextFrame(), host::kFrameStep);
}

// The local service's load completes after its delay: the front end sleeps exactly until then.
TEST(FramePacing, WakesForAnAdvertisementsLoad) {
  // advance() takes the current time, not a step. With a delay of 1.5, the load begun at 10 is due
  // at 11.5 and the one begun at 10.5 at 12. Before the first load there is no deadline at all.
  platform::LocalAdService ads(1.5f);
  ads.advance(10);
  EXPECT_EQ(ads.nextDeadline(), std::nullopt);
  const auto ad = ads.createInterstitial("unit");
  ad->loadAd(platform::AdRequestBuilder{}.build());
  ads.advance(10.5f);
  const auto second = ads.createInterstitial("unit");
  second->loadAd(platform::AdRequestBuilder{}.build());
  EXPECT_EQ(ads.nextDeadline(), 11.5f) << "the earlier of the two";
  ads.advance(11.5f);
  EXPECT_EQ(ads.nextDeadline(), 12.0f);
  ads.advance(12);
  EXPECT_EQ(ads.nextDeadline(), std::nullopt);
  EXPECT_TRUE(ad->isLoaded() && second->isLoaded());

  Game game;
  game.load("AnaEkran");
  game.frame();
  // The menu has had its first frame and asks for nothing itself, so the answers below depend on
  // the arguments alone: 12 - 11 gives 1 second, and a deadline of 10 gives 0 rather than -1.
  const platform::Application& app = game.app;
  EXPECT_EQ(host::secondsToNextFrame(app, 12.0f, false, 11.0f), 1.0f);
  EXPECT_EQ(host::secondsToNextFrame(app, 12.0f, true, 11.0f), 0) << "after a change, at once";
  EXPECT_EQ(host::secondsToNextFrame(app, 10.0f, false, 11.0f), 0) << "a deadline passed";
  EXPECT_EQ(host::secondsToNextFrame(app, std::nullopt, false, 11.0f), host::kLongestSleep);
}

// ---- Start-up and services ---------------------------------------------------------------------

TEST(HostStart, LoadsTheFirstSceneOrNamesTheMissingOne) {
  host::Host good({});
  // Qualified because the plain name Game means the test driver in this file. This one is the
  // description a front end hands to the host: how to register the scenes, and which comes first.
  const host::Game game{[](platform::Application& app) {
                          app.registerScene("Only", [](platform::Scene& s) { s.create("X", {}); });
                        },
                        "Only"};
  // An empty text means success. The scene is there as soon as start() returns, with no frame run
  // by the caller.
  EXPECT_EQ(good.start(game), "");
  ASSERT_NE(good.app().scene(), nullptr);
  EXPECT_EQ(good.app().scene()->name(), "Only");

  host::Host bad({});
  EXPECT_EQ(bad.start({game.registerScenes, "Nowhere"}), "no scene named 'Nowhere'");
  EXPECT_EQ(bad.app().scene(), nullptr);
}

TEST(HostServices, TheLogSinkAndTheStoresFailuresReachTheWarningLog) {
  // The process number in the name keeps test runs going on at the same time from using, or
  // removing, each other's file.
  const std::filesystem::path blocker =
      std::filesystem::temp_directory_path() / ("halka-host-blocker-" + std::to_string(::getpid()));
  // A settings file whose folder is a file: every write fails.
  std::ofstream(blocker) << "x";
  // Declared before the host so that it outlives it: the sink keeps a reference to this list.
  std::vector<std::string> sunk;
  host::Setup setup;
  setup.settings = host::openSettings(blocker / "settings");
  setup.logSink = [&sunk](const std::string& line) { sunk.push_back(line); };
  host::Host h(std::move(setup));
  h.app().log().warn("hello");
  // The write cannot reach the disk, yet the call still stores the value in memory. Its failure is
  // reported as one more warning, the second line in both the sink and the log.
  h.app().settings().setInt("OyunSayi", 3);
  EXPECT_EQ(h.app().settings().getInt("OyunSayi"), 3) << "kept in memory";
  ASSERT_EQ(sunk.size(), 2u);
  EXPECT_EQ(sunk[0], "hello");
  EXPECT_EQ(h.app().log().lines().size(), 2u);
  std::filesystem::remove(blocker);
}

TEST(HostServices, TheSystemsPreferencesReachTheApplicationAndTheGamesTextsTheFrontEnd) {
  host::Setup setup;
  setup.language = platform::Language::Turkish;
  setup.systemPrefersDark = true;
  setup.reducedMotion = true;
  host::Host h(std::move(setup));
  EXPECT_EQ(h.app().language(), platform::Language::Turkish);
  EXPECT_EQ(h.app().theme(), platform::kDarkTheme) << "the choice is the system's until told";
  EXPECT_TRUE(h.app().reducedMotion());
  // Before a game is started the host answers with texts of its own. From start() on, the game's
  // function supplies them.
  EXPECT_EQ(h.texts().title, "Halka");
  const host::Game game{
      [](platform::Application& app) { app.registerScene("Only", [](platform::Scene&) {}); },
      "Only",
      [](platform::Language language) {
        return host::FrontEndTexts{std::string(platform::languageCode(language)), "closed",
                                   "again"};
      }};
  ASSERT_EQ(h.start(game), "");
  EXPECT_EQ(h.texts().title, "tr");
  // The title follows without a restart or a frame, so a front end should ask for the texts again
  // after a change of language and not keep the first ones.
  h.app().setLanguage(platform::Language::English);
  EXPECT_EQ(h.texts().title, "en");
}

// Three failing writes to each document make six failures but two warnings, one per document. They
// come in the order of the first failures, records before board, which the indexed checks rely on.
TEST(HostServices, TheKeptDocumentsFailuresReachTheWarningLogOnce) {
  const std::filesystem::path blocker = std::filesystem::temp_directory_path() /
                                        ("halka-host-documents-" + std::to_string(::getpid()));
  std::ofstream(blocker) << "x";
  host::Setup setup;
  setup.records = host::openDocument(blocker / "records", "records");
  setup.board = host::openDocument(blocker / "board", "board");
  host::Host h(std::move(setup));
  for (int i = 0; i < 3; ++i) {
    h.app().records().write("r" + std::to_string(i));
    h.app().board().write("b" + std::to_string(i));
  }
  EXPECT_EQ(h.app().records().text(), "r2") << "kept in memory";
  const std::vector<std::string>& lines = h.app().log().lines();
  ASSERT_EQ(lines.size(), 2u);
  // rfind with position 0 finds a match at the very start or none, so this tests for a prefix.
  // What follows the path in the message is left open.
  EXPECT_EQ(lines[0].rfind("records not saved to " + (blocker / "records").string(), 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind("board not saved to " + (blocker / "board").string(), 0), 0u)
      << lines[1];
  std::filesystem::remove(blocker);
  // An empty path opens a store in memory. The temporary owner lives to the end of the whole
  // expression, so the raw pointer is still valid for the cast.
  EXPECT_NE(dynamic_cast<platform::MemoryTextStore*>(host::openDocument({}, "board").get()),
            nullptr);
}

TEST(HostServices, TheEmptyPathKeepsTheSettingsInMemory) {
  const std::unique_ptr<platform::SettingsStore> store = host::openSettings({});
  store->setInt("BuyukSayi", 1);
  EXPECT_EQ(dynamic_cast<platform::FileSettingsStore*>(store.get()), nullptr);
  EXPECT_EQ(store->getInt("BuyukSayi"), 1);
}

TEST(HostServices, AGivenSeedDealsTheSamePuzzlesAndFreshSeedsDiffer) {
  host::Setup a, b;
  a.seed = 42;
  b.seed = 42;
  host::Host first(std::move(a)), second(std::move(b));
  // Both generators advance in step, one draw each per turn, so the comparison covers a sequence
  // and not just the first number after seeding.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(first.app().random().below(1000), second.app().random().below(1000));
  EXPECT_NE(host::freshSeed(), host::freshSeed());
}

// ---- Shared command-line options ----------------------------------------------------------------

struct OptionCase {
  // Also becomes part of the test's name, where the test framework accepts letters, digits and
  // underscores and wants each name once.
  const char* name;
  std::vector<std::string_view> args;
  bool ok;
  // The error when not ok; else what the front end's own options received.
  const char* error = "";
  bool flag = false;
  const char* value = "";
  // Found by the test framework through the argument's type. It prints the case's name in failure
  // messages in place of the raw bytes of the structure.
  friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
};

class HostOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(HostOptions, ReadsTheSharedOptionsBesideTheFrontEndsOwn) {
  const OptionCase& c = GetParam();
  bool flag = false;
  std::string value;
  // Each entry gives a name, whether a value follows, and a handler. A handler that returns false
  // stops the parsing, and the reason it wrote becomes the error the caller sees.
  const host::FrontEndOption own[] = {
      {"--flag", false,
       [&](std::string_view, std::string&) {
         flag = true;
         return true;
       }},
      {"--size", true,
       [&](std::string_view v, std::string& why) {
         if (v == "bad") {
           why = "bad size";
           return false;
         }
         value = v;
         return true;
       }},
  };
  std::string error;
  host::CommonOptions options;
  EXPECT_EQ(host::parseOptions(c.args, "/assets", own, options, error), c.ok) << error;
  if (!c.ok) {
    // A refused command line is judged by its exact message alone. The front end's own values are
    // not compared, since options before the bad one may already have been handled.
    EXPECT_EQ(error, c.error);
    return;
  }
  EXPECT_EQ(error, "");
  EXPECT_EQ(flag, c.flag);
  EXPECT_EQ(value, c.value);
}

// Help wins even behind an unknown option. A word starting with two dashes is not taken as a
// value, so --size --flag lacks one, while -1 is taken and then refused as a number.
// 18446744073709551616 is 2^64, one above the largest seed.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostOptions,
    ::testing::Values(
        OptionCase{"Nothing", {}, true, ""},
        OptionCase{"Everything",
                   {"--seed", "7", "--flag", "--settings", "s", "--size", "3", "--assets", "a"},
                   true,
                   "",
                   true,
                   "3"},
        OptionCase{"HelpWinsOverErrors", {"--bogus", "--help"}, true, ""},
        OptionCase{"BadSeed",
                   {"--seed", "-1"},
                   false,
                   "bad seed '-1' (a whole number from 0 to 2^64 - 1)"},
        OptionCase{"SeedTooBig",
                   {"--seed", "18446744073709551616"},
                   false,
                   "bad seed '18446744073709551616' (a whole number from 0 to 2^64 - 1)"},
        OptionCase{"MissingValue", {"--settings"}, false, "option --settings needs a value"},
        OptionCase{
            "ValueLooksLikeAnOption", {"--size", "--flag"}, false, "option --size needs a value"},
        OptionCase{"FrontEndRefuses", {"--size", "bad"}, false, "bad size"},
        OptionCase{"Unknown", {"--fullscreen"}, false, "unknown option '--fullscreen'"},
        OptionCase{"StrayWord", {"play"}, false, "unexpected argument 'play'"},
        OptionCase{"AnotherFrontEndsFlag", {"--headless"}, false, "unknown option '--headless'"},
        OptionCase{
            "BadTheme", {"--theme", "sepia"}, false, "bad theme 'sepia' (light, dark or system)"},
        OptionCase{"ThemeIsLowerCase",
                   {"--theme", "Dark"},
                   false,
                   "bad theme 'Dark' (light, dark or system)"},
        OptionCase{"BadLanguage", {"--lang", "de"}, false, "bad language 'de' (en or tr)"},
        OptionCase{
            "LanguageIsACode", {"--lang", "tr_TR"}, false, "bad language 'tr_TR' (en or tr)"},
        OptionCase{"MissingRecordsFile", {"--records"}, false, "option --records needs a value"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HostOptions, FillsTheSharedFieldsAndLeavesTheDefaults) {
  std::string error;
  host::CommonOptions plain;
  // Options that were not given stay unset instead of holding a default, so a front end can tell
  // them apart from a value the user chose. The asset root is the exception: it takes the path
  // passed in.
  ASSERT_TRUE(host::parseOptions({}, "/assets", {}, plain, error));
  EXPECT_FALSE(plain.help);
  EXPECT_FALSE(plain.seed);
  EXPECT_FALSE(plain.settingsFile);
  EXPECT_FALSE(plain.recordsFile);
  EXPECT_FALSE(plain.boardFile);
  EXPECT_FALSE(plain.theme);
  EXPECT_FALSE(plain.language);
  EXPECT_EQ(plain.assetRoot, "/assets");

  // The seed here is 2^64 - 1, the largest accepted, which would not fit a signed 64-bit number.
  const std::vector<std::string_view> args{"--seed",     "18446744073709551615",
                                           "--settings", "s.txt",
                                           "--assets",   "pics",
                                           "--records",  "r.txt",
                                           "--board",    "b.txt",
                                           "--theme",    "dark",
                                           "--lang",     "tr"};
  host::CommonOptions full;
  ASSERT_TRUE(host::parseOptions(args, "/assets", {}, full, error)) << error;
  EXPECT_EQ(full.seed, 18446744073709551615u);
  EXPECT_EQ(full.settingsFile, "s.txt");
  EXPECT_EQ(full.recordsFile, "r.txt");
  EXPECT_EQ(full.boardFile, "b.txt");
  EXPECT_EQ(full.theme, platform::ThemeChoice::Dark);
  EXPECT_EQ(full.language, platform::Language::Turkish);
  EXPECT_EQ(full.assetRoot, "pics");
  for (const char* theme : {"light", "system"}) {
    const std::vector<std::string_view> one{"--theme", theme};
    host::CommonOptions chosen;
    ASSERT_TRUE(host::parseOptions(one, "/assets", {}, chosen, error)) << error;
    EXPECT_EQ(chosen.theme, platform::parseThemeChoice(theme));
  }

  const std::vector<std::string_view> help{"-h"};
  host::CommonOptions asked;
  EXPECT_TRUE(host::parseOptions(help, "/assets", {}, asked, error));
  EXPECT_TRUE(asked.help);
}

}  // namespace
}  // namespace halka
