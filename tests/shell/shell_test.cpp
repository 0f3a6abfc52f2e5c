/*
 * Checks how elapsed seconds become the clock's minutes and seconds, where each menu or board
 * button leads, and when interstitials and banners load, show and go away. The clock text is
 * tested directly through clockParts and nextClockChange, against fixed cases and against a second
 * calculation by way of printed text. The other tests build a Game, load a scene by name, act
 * through taps or direct calls on a behaviour, and read the result from the scene, the settings or
 * the ad statistics. Time moves by wait and frame, and ad loads end when a test completes or fails
 * them, so the order of those calls is what each test is about.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "shell/ana_ekran.h"
#include "shell/clock_text.h"
#include "shell/reklam.h"
#include "shell/zaman_goster.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using testing::Game;

// Seconds since the start, and the expected minutes and seconds joined by a colon. Neither number
// is padded with a zero, and minutes run on past 59 instead of turning into hours.
struct ClockCase {
  float elapsed;
  const char* text;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

// Rounding comes before the split, so the seconds part can't read 60: 59.5 becomes 60, then 60 /
// 60 = 1 and 60 % 60 = 0, giving "1:0". Halves go up, not to the even number: 2.5 reads as 3.
TEST_P(ClockTextTest, RoundsToWholeSecondsThenSplits) {
  const ClockParts parts = clockParts(GetParam().elapsed);
  EXPECT_EQ(parts.minutes + ":" + parts.seconds, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockTextTest,
    ::testing::Values(ClockCase{0, "0:0"}, ClockCase{0.4f, "0:0"}, ClockCase{0.5f, "0:1"},
                      ClockCase{2.5f, "0:3"}, ClockCase{58.5f, "0:59"},
                      // The last half second of a minute reads as the next minute.
                      ClockCase{59.5f, "1:0"}, ClockCase{59.9f, "1:0"}, ClockCase{60, "1:0"},
                      ClockCase{61.5f, "1:2"}, ClockCase{125.2f, "2:5"}, ClockCase{3599.7f, "60:0"},
                      ClockCase{3600, "60:0"}, ClockCase{3690, "61:30"}, ClockCase{-1, "0:0"}),
    [](const auto& tp) { return "Case" + std::to_string(tp.index); });

// The seven-digit reduction is the correctly rounded decimal that "%.7g" writes: the clock agrees
// with reading that text back, around every half second of the first hours (where a reduction
// that rounds differently shows), across the whole float range, and for the values that are no
// time at all.
TEST(ClockText, AgreesWithTheSevenDigitDecimal) {
  // The slow reference calculation. Printing to seven digits can itself carry a value over a half:
  // 0.49999997 prints as 0.5, which then rounds up to one second, "0:1".
  const auto viaText = [](float elapsed) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(elapsed));
    const double reduced = std::strtod(digits, nullptr);
    // The comparison is false for NaN as well as for negative values, so both count as zero
    // seconds.
    const double rounded = reduced > 0 ? std::floor(reduced + 0.5) : 0;
    // The bound is tested before the cast because converting infinity or a huge double to long
    // long is undefined. Times that round to 1e15 or more therefore read "0:0".
    const long long total = rounded < 1e15 ? static_cast<long long>(rounded) : 0;
    return std::to_string(total / 60) + ":" + std::to_string(total % 60);
  };
  std::vector<float> times = {-0.0f,
                              -1,
                              0.39999998f,
                              0.49999997f,
                              1e15f,
                              9.9999995e14f,
                              1e16f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::max()};
  for (int k = 0; k < 20000; ++k) {
    float half = static_cast<float>(k) + 0.5f;
    // Steps twelve floats down from the half second; the next loop then takes 24 neighbours
    // upwards, which are the twelve below, the half itself and eleven above.
    for (int i = 0; i < 12; ++i) half = std::nextafter(half, 0.0f);
    for (int i = 0; i < 24; ++i, half = std::nextafter(half, 1e9f)) times.push_back(half);
  }
  // A fixed start value makes the sequence the same in each run, so a failure can be repeated.
  std::uint32_t bits = 12345;
  for (int i = 0; i < 200000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    // Clearing the sign bit keeps the values non-negative. Using raw bit patterns spreads them
    // over the exponents, and infinities and NaNs can turn up among them.
    times.push_back(std::bit_cast<float>(bits & 0x7fffffffu));
  }
  int differing = 0;
  for (const float t : times) {
    const ClockParts parts = clockParts(t);
    // The counter goes up only on a mismatch, since && stops at a match. The first five are
    // reported in full and later ones are just counted.
    if (parts.minutes + ":" + parts.seconds != viaText(t) && differing++ < 5) {
      // Hexfloat shows the exact float, where a short decimal could stand for several neighbours.
      ADD_FAILURE() << std::hexfloat << t << ": " << parts.minutes << ":" << parts.seconds
                    << " rather than " << viaText(t);
    }
  }
  EXPECT_EQ(differing, 0);
}

// The time a clock asks its next frame for: the text reads the same until shortly before it and
// another value at it, over the first hours and at times whose seven digits cut finer than
// milliseconds; past the last value the text ever shows, never.
TEST(ClockText, NextChangeIsJustAfterTheTextTurns) {
  const auto text = [](float t) {
    const ClockParts parts = clockParts(t);
    return parts.minutes + ":" + parts.seconds;
  };
  std::vector<float> times = {0, 0.2f, 0.5f, 0.7f, 59.49f, 59.5f, 3599.9f, 86399.4f, 1e6f};
  for (int k = 0; k < 7200; ++k) times.push_back(static_cast<float>(k) * 0.73f);
  for (const float t : times) {
    const float next = nextClockChange(t);
    // The result has to be strictly later than t; a caller waiting for a time equal to its own
    // would make no progress. The test stops here on failure, as the checks below compare the two
    // times.
    ASSERT_GT(next, t);
    EXPECT_NE(text(next), text(t)) << t << " → " << next;
    EXPECT_LT(next - t, 1.01f) << t;
    // Where floats still tell milliseconds apart.
    if (t < 8000) {
      // The margin allows for the seven-digit reduction, which turns the text slightly before the
      // true half second: 1234.4996 reduces to 1234.500 and already reads as 1235 seconds.
      EXPECT_EQ(text(next - 0.003f), text(t)) << "not long after " << t;
    }
  }
  // Times this large read "0:0" from then on, so there is no next change to wait for.
  EXPECT_EQ(nextClockChange(1e16f), std::numeric_limits<float>::infinity());
}

TEST(TimeDisplay, RunsFromTheSceneStartAndFreezesRedWhenFinished) {
  Game game;
  // Had the clock counted from launch, the text below would be "1:12" (71.5 rounds to 72) and not
  // "1:2" (61.5 rounds to 62).
  game.wait(10);  // the board opens ten seconds after launch
  game.load("SampleScene");
  game.wait(61.5f, 0.5f);
  EXPECT_EQ(game.text("gecenZaman"), "1:2");
  const platform::Color before = game.object("gecenZaman").label()->color();
  EXPECT_NE(before, platform::kLightTheme.finishedClock);
  // The flag is set directly, without solving the board; the colour is checked after the next
  // frame.
  game.single<ZamanGosterSimple>().finished = true;
  game.frame();
  EXPECT_EQ(game.object("gecenZaman").label()->color(), platform::kLightTheme.finishedClock);
  game.wait(30);
  EXPECT_EQ(game.text("gecenZaman"), "1:2");
}

TEST(TimeDisplay, EachBoardHasItsOwnClass) {
  Game game;
  game.load("SampleSceneHard");
  // The hard board carries ZamanGosterC alone, so looking up the easy board's class there gives
  // null.
  EXPECT_NE(game.app.FindSingle<ZamanGosterC>(), nullptr);
  EXPECT_EQ(game.app.FindSingle<ZamanGosterSimple>(), nullptr);
}

// ---- Navigation -------------------------------------------------------------------------------

struct Route {
  const char* from;
  const char* button;
  const char* to;
};

class NavigationTest : public ::testing::TestWithParam<Route> {};

TEST_P(NavigationTest, EachButtonLeadsWhereItSays) {
  Game game;
  game.load(GetParam().from);
  game.tap(GetParam().button);
  EXPECT_EQ(game.app.scene()->name(), GetParam().to);
  EXPECT_FALSE(game.app.quitRequested());
}

// On both boards LoadTheGame leads back to AnaEkran, while YenidenAc ends on the same board's
// scene. Scene and button joined form the test's name, so each pair may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Routes, NavigationTest,
    ::testing::Values(Route{"AnaEkran", "LoadTheLevelEasy", "SampleScene"},
                      Route{"AnaEkran", "LoadTheLevelHard", "SampleSceneHard"},
                      Route{"AnaEkran", "LoadInfoPage", "Info"},
                      Route{"Info", "AnaMenuyeGit", "AnaEkran"},
                      Route{"SampleScene", "LoadTheGame", "AnaEkran"},
                      Route{"SampleScene", "YenidenAc", "SampleScene"},
                      Route{"SampleSceneHard", "LoadTheGame", "AnaEkran"},
                      Route{"SampleSceneHard", "YenidenAc", "SampleSceneHard"}),
    [](const auto& tp) { return std::string(tp.param.from) + tp.param.button; });

TEST(Navigation, QuitFromTheMenuEmptiesTheStoreAndQuitFromABoardKeepsIt) {
  Game game;
  game.settings.setInt("BuyukSayi", 987654321);
  game.settings.setInt("Other", 5);
  game.load("SampleScene");
  // Taken after the board has opened, so that entries written by the opening belong to what
  // quitting must keep.
  const auto kept = game.settings.entries();
  EXPECT_EQ(kept.count("Other"), 1u);
  game.tap("QuitFromApp");
  EXPECT_TRUE(game.app.quitRequested());
  EXPECT_EQ(game.settings.entries(), kept);

  Game menu;
  menu.settings.setInt("OyunSayi", 4);
  // A key unrelated to the game shows that the menu's quit clears the whole store, not just the
  // game's own entries.
  menu.settings.setInt("Other", 5);
  menu.load("AnaEkran");
  menu.tap("QuitFromApp");
  EXPECT_TRUE(menu.app.quitRequested());
  EXPECT_TRUE(menu.settings.entries().empty());
}

TEST(Navigation, OynamayaGitOpensTheEasyBoardTwoSecondsLater) {
  Game game;
  game.load("Info");
  game.tap("OynamayaGit");
  // The two waits stand either side of the delay: 1.9 seconds is still too early, 2.1 is past it.
  game.wait(1.9f);
  EXPECT_EQ(game.app.scene()->name(), "Info");
  const int destroyedBefore = game.ads.stats().destroyed;
  game.wait(0.2f);
  EXPECT_EQ(game.app.scene()->name(), "SampleScene");
  EXPECT_EQ(game.ads.stats().destroyed, destroyedBefore + 1);
}

// ---- Interstitials ----------------------------------------------------------------------------

TEST(Interstitial, LoadsFromTheStartAndARequestWhileReadyShowsAtOnce) {
  Game game;
  game.load("SampleScene");
  EXPECT_EQ(game.ads.stats().interstitial, "loading");
  game.ads.completePendingLoads();
  // No frame runs between the request and the check: with an interstitial ready, the call itself
  // shows it.
  game.single<ReklamSc>().ReklamZamani();
  EXPECT_TRUE(game.ads.interstitialOnScreen());
  EXPECT_EQ(game.ads.stats().shown, 1);
}

TEST(Interstitial, ARequestWhileLoadingShowsInTheFirstFrameAfterTheLoad) {
  Game game;
  game.load("SampleScene");
  game.single<ReklamSc>().ReklamZamani();
  // Frames pass with the load still pending, and the request must neither show anything nor be
  // lost.
  game.wait(1);
  EXPECT_FALSE(game.ads.interstitialOnScreen());
  game.ads.completePendingLoads();
  game.frame();
  EXPECT_TRUE(game.ads.interstitialOnScreen());
}

TEST(Interstitial, TwoWaitingRequestsShowTwoInterstitialsOneAfterTheOther) {
  Game game;
  game.load("SampleScene");
  ReklamSc& ads = game.single<ReklamSc>();
  ads.ReklamZamani();
  ads.ReklamZamani();
  game.ads.completePendingLoads();
  game.frame();
  EXPECT_EQ(game.ads.stats().shown, 1);
  // One request has been served and the other is still waiting as a task. It can't be served until
  // the shown interstitial closes and its replacement has loaded.
  EXPECT_EQ(ads.runningTasks(), 1);
  const int created = game.ads.stats().created;
  ASSERT_TRUE(game.ads.closeShown());
  // The closed notice has to have arrived before the frame that acts on it.
  game.ads.waitForNotices();
  game.frame();
  // Closing destroyed the old one and started loading a new one.
  EXPECT_EQ(game.ads.stats().created, created + 1);
  EXPECT_EQ(game.ads.stats().interstitial, "loading");
  game.ads.completePendingLoads();
  game.frame();
  EXPECT_EQ(game.ads.stats().shown, 2);
  EXPECT_EQ(ads.runningTasks(), 0);
}

TEST(Interstitial, AFailedLoadLeavesTheRequestWaitingEveryFrame) {
  Game game;
  game.load("SampleScene");
  ReklamSc& ads = game.single<ReklamSc>();
  game.ads.failPendingLoads();
  ads.ReklamZamani();
  game.wait(5);
  // A failed load is not tried again here, so the request neither finishes nor gives up within
  // five seconds.
  EXPECT_EQ(ads.runningTasks(), 1);
  EXPECT_EQ(game.ads.stats().shown, 0);
  game.load("AnaEkran");  // the waiting request ends with its scene
  EXPECT_EQ(game.ads.stats().shown, 0);
}

TEST(Interstitial, ReklamKapatMeansNoMoreInterstitialsInThisScene) {
  Game game;
  game.load("Info");
  ReklamSc& ads = game.single<ReklamSc>();
  // Called while the first interstitial is still loading, so it is destroyed before it was ever
  // ready.
  ads.ReklamKapat();
  EXPECT_EQ(ads.interstitial(), nullptr);
  EXPECT_EQ(game.ads.stats().destroyed, 1);
  ads.ReklamZamani();
  game.ads.completePendingLoads();
  game.wait(1);
  EXPECT_EQ(game.ads.stats().shown, 0);
}

TEST(Interstitial, ALateClosedNoticeNeverTouchesTheEndedBehaviour) {
  Game game;
  game.load("SampleScene");
  game.ads.completePendingLoads();
  game.tap("LoadTheGame");  // shows the ready interstitial, then leaves the board
  ASSERT_EQ(game.app.scene()->name(), "AnaEkran");
  // The interstitial outlives the scene that showed it, which is how its closed notice comes to
  // arrive after that scene has ended.
  ASSERT_TRUE(game.ads.interstitialOnScreen());
  const int created = game.ads.stats().created;
  ASSERT_TRUE(game.ads.closeShown());
  game.ads.waitForNotices();
  game.frame();
  // Nobody prepares a new one for the ended board, and nothing of it is held any more.
  EXPECT_EQ(game.ads.stats().created, created);
  EXPECT_EQ(game.ads.stats().interstitial, "none");
  EXPECT_FALSE(game.ads.interstitialOnScreen());
}

// ---- Banner -----------------------------------------------------------------------------------

TEST(Banner, FollowsTheScreensOrientation) {
  Game game;
  game.app.setScreen({1920, 1080});
  game.load("AnaEkran");
  EXPECT_EQ(game.ads.stats().banner, "created");
  // A sideways start creates the banner without loading it.
  EXPECT_EQ(game.ads.stats().bannerLoads, 0);
  struct Turn {
    platform::ScreenSize screen;
    const char* banner;
    int loads;
  };
  const Turn turns[] = {{{1080, 1920}, "loaded", 1},   // upright loads the banner made at start
                        {{1920, 1080}, "none", 1},     // sideways destroys it
                        {{1000, 1000}, "none", 1},     // a square screen is sideways
                        {{1080, 1920}, "loaded", 2}};  // upright again: a new banner
  // The rows build on one another: each turn starts from the state the row before left, and loads
  // is a running total, so they can't be reordered.
  for (const Turn& t : turns) {
    game.app.setScreen(t.screen);
    game.frame();
    EXPECT_EQ(game.ads.stats().banner, t.banner) << t.screen.width << "x" << t.screen.height;
    EXPECT_EQ(game.ads.stats().bannerLoads, t.loads);
  }
}

TEST(Banner, ReklamKapatRemovesItUntilTheScreenTurns) {
  Game game;
  game.load("SampleScene");
  EXPECT_EQ(game.ads.stats().banner, "loaded");
  game.single<ReklamScBanner>().ReklamKapat();
  game.wait(1);
  EXPECT_EQ(game.ads.stats().banner, "none");
  game.app.setScreen({1920, 1080});
  // A frame runs in each orientation, so the turn sideways is seen before the screen is upright
  // again.
  game.frame();
  game.app.setScreen({1080, 1920});
  game.frame();
  EXPECT_EQ(game.ads.stats().banner, "loaded");
}

TEST(Banner, GoesWithItsScene) {
  Game game;
  game.load("AnaEkran");
  game.load("Info");
  EXPECT_EQ(game.ads.stats().banner, "none");
}

}  // namespace
}  // namespace halka
