#include "platform/ads/local_ad_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace halka::platform {
namespace {

using namespace std::chrono_literals;

const AdRequest kRequest = AdRequestBuilder().build();

std::shared_ptr<Interstitial> readyInterstitial(LocalAdService& service) {
  auto ad = service.createInterstitial("unit");
  ad->loadAd(kRequest);
  service.completePendingLoads();
  return ad;
}

TEST(LocalAdServiceLoad, DelayedLoadCompletesAtTheFirstAdvanceReachingItsDeadline) {
  struct Case {
    float start;
    float delay;
  };
  for (const Case c : {Case{0.0f, 0.5f}, Case{2.0f, 0.25f}, Case{7.3f, 1.7f}, Case{10.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << ", delay " << c.delay);
    LocalAdService service(c.delay);
    service.advance(c.start);
    const auto ad = service.createInterstitial("unit");
    ad->loadAd(kRequest);
    // Even a zero delay waits for the next frame: the service keeps no clock of its own.
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(service.stats().interstitial, "loading");
    const float deadline = c.start + c.delay;
    if (c.delay > 0) {
      service.advance(std::nextafter(deadline, 0.0f));
      EXPECT_FALSE(ad->isLoaded());
    }
    service.advance(deadline);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(service.stats().interstitial, "ready");
  }
}

TEST(LocalAdServiceLoad, FrameThatSkipsPastTheDeadlineCompletesTheLoad) {
  LocalAdService service(0.5f);
  const auto ad = service.createInterstitial("unit");
  ad->loadAd(kRequest);
  service.advance(3.0f);
  EXPECT_TRUE(ad->isLoaded());
}

TEST(LocalAdServiceLoad, LoadingAgainRestartsTheDelay) {
  LocalAdService service(1.0f);
  const auto ad = service.createInterstitial("unit");
  ad->loadAd(kRequest);
  service.advance(0.5f);
  ad->loadAd(kRequest);
  service.advance(1.0f);
  EXPECT_FALSE(ad->isLoaded());
  service.advance(1.5f);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(service.stats().requests, 2);
}

TEST(LocalAdServiceLoad, ManualLoadsWaitForTheCommandHoweverLongItTakes) {
  LocalAdService service;
  const auto first = service.createInterstitial("unit");
  const auto second = service.createInterstitial("unit");
  const auto idle = service.createInterstitial("unit");
  first->loadAd(kRequest);
  second->loadAd(kRequest);
  service.advance(1e6f);
  EXPECT_FALSE(first->isLoaded());
  EXPECT_FALSE(second->isLoaded());
  EXPECT_EQ(service.completePendingLoads(), 2);
  EXPECT_TRUE(first->isLoaded());
  EXPECT_TRUE(second->isLoaded());
  EXPECT_FALSE(idle->isLoaded());
  EXPECT_EQ(service.completePendingLoads(), 0);
}

TEST(LocalAdServiceLoad, ChangingTheDelayLeavesPendingLoadsAsRequested) {
  LocalAdService service;
  const auto manual = service.createInterstitial("unit");
  manual->loadAd(kRequest);
  service.setLoadDelay(0.5f);
  const auto delayed = service.createInterstitial("unit");
  delayed->loadAd(kRequest);
  service.setLoadDelay(std::nullopt);
  service.advance(100.0f);
  EXPECT_FALSE(manual->isLoaded());
  EXPECT_TRUE(delayed->isLoaded());
  // A command settles a load whatever its deadline.
  service.setLoadDelay(50.0f);
  const auto farOff = service.createInterstitial("unit");
  farOff->loadAd(kRequest);
  EXPECT_EQ(service.completePendingLoads(), 2);
  EXPECT_TRUE(manual->isLoaded());
  EXPECT_TRUE(farOff->isLoaded());
}

TEST(LocalAdServiceLoad, FailedInterstitialNeverBecomesReady) {
  struct Case {
    const char* name;
    std::optional<float> delay;
    std::function<void(LocalAdService&)> fail;
  };
  const std::vector<Case> cases = {
      {"failPendingLoads", std::nullopt, [](LocalAdService& s) { s.failPendingLoads(); }},
      {"failing manual completion", std::nullopt,
       [](LocalAdService& s) {
         s.setLoadsFail(true);
         s.completePendingLoads();
       }},
      {"failing delayed completion", 0.5f,
       [](LocalAdService& s) {
         s.setLoadsFail(true);
         s.advance(1.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdService service(c.delay);
    const auto ad = service.createInterstitial("unit");
    ad->loadAd(kRequest);
    c.fail(service);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(service.stats().interstitial, "failed");

    service.setLoadsFail(false);
    ad->loadAd(kRequest);
    service.completePendingLoads();
    service.advance(100.0f);
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(service.interstitialOnScreen());
    EXPECT_EQ(service.stats().interstitial, "failed");
    EXPECT_EQ(service.stats().requests, 2);
    EXPECT_EQ(service.stats().shown, 0);

    // Failing loads is a setting, not a lasting fault: a new interstitial loads again.
    const auto fresh = service.createInterstitial("unit");
    fresh->loadAd(kRequest);
    service.completePendingLoads();
    EXPECT_TRUE(fresh->isLoaded());
  }
}

TEST(LocalAdServiceShow, ShowingPutsTheInterstitialOnScreenAndClearsReadiness) {
  LocalAdService service;
  const auto ad = readyInterstitial(service);
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_TRUE(service.interstitialOnScreen());
  EXPECT_EQ(service.stats().interstitial, "showing");
  ad->show();
  EXPECT_EQ(service.stats().shown, 1);
}

TEST(LocalAdServiceShow, ShowingWhenNotReadyDoesNothing) {
  struct Case {
    const char* name;
    std::function<void(LocalAdService&, Interstitial&)> prepare;
  };
  const std::vector<Case> cases = {
      {"idle", [](LocalAdService&, Interstitial&) {}},
      {"loading", [](LocalAdService&, Interstitial& ad) { ad.loadAd(kRequest); }},
      {"failed",
       [](LocalAdService& s, Interstitial& ad) {
         ad.loadAd(kRequest);
         s.failPendingLoads();
       }},
      {"closed",
       [](LocalAdService& s, Interstitial& ad) {
         ad.loadAd(kRequest);
         s.completePendingLoads();
         ad.show();
         s.closeShown();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdService service;
    const auto ad = service.createInterstitial("unit");
    c.prepare(service, *ad);
    const int shownBefore = service.stats().shown;
    ad->show();
    EXPECT_FALSE(service.interstitialOnScreen());
    EXPECT_EQ(service.stats().shown, shownBefore);
    EXPECT_FALSE(service.closeShown());
  }
}

TEST(LocalAdServiceShow, SecondInterstitialWaitsUntilTheScreenIsFree) {
  LocalAdService service;
  const auto first = readyInterstitial(service);
  const auto second = readyInterstitial(service);
  first->show();
  second->show();
  EXPECT_TRUE(second->isLoaded());
  EXPECT_EQ(service.stats().shown, 1);
  ASSERT_TRUE(service.closeShown());
  second->show();
  EXPECT_FALSE(second->isLoaded());
  EXPECT_TRUE(service.interstitialOnScreen());
  EXPECT_EQ(service.stats().shown, 2);
}

TEST(LocalAdServiceClose, NoticeRunsOnTheWorkerForTheClosedInterstitialOnly) {
  LocalAdService service;
  const auto closed = readyInterstitial(service);
  const auto other = readyInterstitial(service);
  std::vector<int> calls;
  std::vector<std::thread::id> threads;
  int otherCalls = 0;
  for (int handler = 1; handler <= 2; ++handler) {
    closed->onAdClosed([&calls, &threads, handler] {
      calls.push_back(handler);
      threads.push_back(std::this_thread::get_id());
    });
  }
  other->onAdClosed([&otherCalls] { ++otherCalls; });
  closed->show();

  ASSERT_TRUE(service.closeShown());
  EXPECT_FALSE(service.interstitialOnScreen());
  EXPECT_FALSE(closed->isLoaded());
  service.waitForNotices();

  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(threads[0], threads[1]);
  EXPECT_EQ(otherCalls, 0);
  EXPECT_TRUE(other->isLoaded());
}

TEST(LocalAdServiceClose, ClosedInterstitialLoadsAgainAndLaterSubscribersHearOnlyLaterCloses) {
  LocalAdService service;
  const auto ad = readyInterstitial(service);
  int early = 0;
  int late = 0;
  ad->onAdClosed([&early] { ++early; });
  ad->show();
  ASSERT_TRUE(service.closeShown());
  ad->onAdClosed([&late] { ++late; });
  service.waitForNotices();
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(service.stats().interstitial, "none");

  ad->loadAd(kRequest);
  service.completePendingLoads();
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  ASSERT_TRUE(service.closeShown());
  service.waitForNotices();
  EXPECT_EQ(early, 2);
  EXPECT_EQ(late, 1);
}

TEST(LocalAdServiceClose, ClosingWithNothingOnScreenReturnsFalseAndNotifiesNobody) {
  struct Case {
    const char* name;
    bool show;
    std::function<void(LocalAdService&, Interstitial&)> prepare;
  };
  const std::vector<Case> cases = {
      {"never shown", false, [](LocalAdService&, Interstitial&) {}},
      {"already closed", true, [](LocalAdService& s, Interstitial&) { s.closeShown(); }},
      {"destroyed on screen", true, [](LocalAdService&, Interstitial& ad) { ad.destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdService service;
    const auto ad = readyInterstitial(service);
    int calls = 0;
    ad->onAdClosed([&calls] { ++calls; });
    if (c.show) ad->show();
    c.prepare(service, *ad);
    service.waitForNotices();
    const int callsBefore = calls;
    EXPECT_FALSE(service.closeShown());
    service.waitForNotices();
    EXPECT_EQ(calls, callsBefore);
    EXPECT_FALSE(service.interstitialOnScreen());
  }
}

TEST(LocalAdServiceClose, WaitForNoticesReturnsOnlyAfterTheHandlersHaveRun) {
  LocalAdService service;
  const auto ad = readyInterstitial(service);
  bool handled = false;
  ad->onAdClosed([&handled] {
    std::this_thread::sleep_for(20ms);
    handled = true;
  });
  ad->show();
  ASSERT_TRUE(service.closeShown());
  service.waitForNotices();
  EXPECT_TRUE(handled);
}

TEST(LocalAdServiceClose, EndingTheServiceDeliversQueuedNoticesAndLeavesSurvivorsInert) {
  std::atomic<int> calls = 0;
  std::shared_ptr<Interstitial> survivor;
  std::shared_ptr<Banner> banner;
  {
    LocalAdService service;
    const auto first = readyInterstitial(service);
    survivor = readyInterstitial(service);
    // The slow first notice keeps the second queued while the service ends.
    first->onAdClosed([&calls] {
      std::this_thread::sleep_for(20ms);
      ++calls;
    });
    survivor->onAdClosed([&calls] { ++calls; });
    first->show();
    ASSERT_TRUE(service.closeShown());
    survivor->loadAd(kRequest);
    survivor->show();
    ASSERT_TRUE(service.closeShown());
    banner = service.createBanner("banner", AdSize::adaptiveFullWidth(360), AdPosition::Bottom);
  }
  EXPECT_EQ(calls, 2);
  survivor->loadAd(kRequest);
  survivor->show();
  survivor->onAdClosed([&calls] { ++calls; });
  survivor->destroy();
  banner->loadAd(kRequest);
  banner->destroy();
  EXPECT_FALSE(survivor->isLoaded());
  EXPECT_EQ(calls, 2);
}

TEST(LocalAdServiceDestroy, DestroyedInterstitialIgnoresEveryCall) {
  struct Case {
    const char* name;
    std::function<void(LocalAdService&, Interstitial&)> prepare;
  };
  const std::vector<Case> cases = {
      {"idle", [](LocalAdService&, Interstitial&) {}},
      {"loading", [](LocalAdService&, Interstitial& ad) { ad.loadAd(kRequest); }},
      {"ready",
       [](LocalAdService& s, Interstitial& ad) {
         ad.loadAd(kRequest);
         s.completePendingLoads();
       }},
      {"showing",
       [](LocalAdService& s, Interstitial& ad) {
         ad.loadAd(kRequest);
         s.completePendingLoads();
         ad.show();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdService service;
    const auto ad = service.createInterstitial("unit");
    int calls = 0;
    const auto capture = std::make_shared<int>(0);
    ad->onAdClosed([&calls, capture] { ++calls; });
    c.prepare(service, *ad);
    const AdStats before = service.stats();
    ad->destroy();
    EXPECT_FALSE(service.interstitialOnScreen());
    // A destroyed interstitial will never notify, so it must not keep the handlers' captures alive.
    EXPECT_EQ(capture.use_count(), 1);

    ad->loadAd(kRequest);
    service.completePendingLoads();
    service.advance(100.0f);
    ad->show();
    ad->onAdClosed([&calls] { ++calls; });
    ad->destroy();
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(service.closeShown());
    service.waitForNotices();
    EXPECT_EQ(calls, 0);

    const AdStats after = service.stats();
    EXPECT_EQ(after.interstitial, "none");
    EXPECT_EQ(after.destroyed, 1);
    EXPECT_EQ(after.requests, before.requests);
    EXPECT_EQ(after.shown, before.shown);
  }
}

TEST(LocalAdServiceStats, CountersAndTheNewestLiveInterstitial) {
  LocalAdService service;
  EXPECT_EQ(service.stats().interstitial, "none");
  auto older = service.createInterstitial("older");
  older->loadAd(kRequest);
  older->loadAd(kRequest);
  const auto newer = service.createInterstitial("newer");
  // The newest decides even while it has nothing to show.
  EXPECT_EQ(service.stats().interstitial, "none");
  newer->loadAd(kRequest);
  service.completePendingLoads();
  newer->show();
  EXPECT_EQ(service.stats().interstitial, "showing");
  newer->destroy();
  EXPECT_EQ(service.stats().interstitial, "ready");
  // Let go of without destroy(): gone, but not counted as destroyed.
  older.reset();
  const AdStats stats = service.stats();
  EXPECT_EQ(stats.interstitial, "none");
  EXPECT_EQ(stats.created, 2);
  EXPECT_EQ(stats.destroyed, 1);
  EXPECT_EQ(stats.shown, 1);
  EXPECT_EQ(stats.requests, 3);
  EXPECT_EQ(service.lastInterstitialUnitId(), "newer");
}

TEST(LocalAdServiceStats, InterstitialLetGoOfOnScreenStaysUntilClosed) {
  LocalAdService service;
  auto ad = readyInterstitial(service);
  int calls = 0;
  ad->onAdClosed([&calls] { ++calls; });
  ad->show();
  ad.reset();
  EXPECT_TRUE(service.interstitialOnScreen());
  EXPECT_EQ(service.stats().interstitial, "showing");
  ASSERT_TRUE(service.closeShown());
  service.waitForNotices();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(service.stats().interstitial, "none");
}

TEST(LocalAdServiceBanner, StatesAndLoadsFollowTheNewestLiveBanner) {
  LocalAdService service;
  EXPECT_EQ(service.stats().banner, "none");
  const auto first =
      service.createBanner("first", AdSize::adaptiveFullWidth(360), AdPosition::Bottom);
  EXPECT_EQ(service.stats().banner, "created");
  EXPECT_FALSE(service.bannerOnScreen(360, 640));
  first->loadAd(kRequest);
  EXPECT_EQ(service.stats().banner, "loaded");
  EXPECT_TRUE(service.bannerOnScreen(360, 640));
  first->loadAd(kRequest);

  const auto second =
      service.createBanner("second", AdSize::adaptiveFullWidth(360), AdPosition::Bottom);
  EXPECT_EQ(service.stats().banner, "created");
  EXPECT_FALSE(service.bannerOnScreen(360, 640));
  EXPECT_EQ(service.lastBannerUnitId(), "second");
  second->destroy();
  second->loadAd(kRequest);
  EXPECT_EQ(service.stats().banner, "loaded");
  first->destroy();
  first->loadAd(kRequest);
  EXPECT_EQ(service.stats().banner, "none");
  EXPECT_FALSE(service.bannerOnScreen(360, 640));
  EXPECT_EQ(service.stats().bannerLoads, 2);
}

TEST(LocalAdServiceBanner, StripSitsAtTheBottomWithItsAdaptiveHeight) {
  struct Case {
    AdSize size;
    int screenWidth;
    int screenHeight;
    BannerPlacement expected;
  };
  const Case cases[] = {
      {AdSize::adaptiveFullWidth(360), 360, 640, {0, 590, 360, 50}},
      {AdSize::adaptiveFullWidth(719), 719, 1280, {0, 1230, 719, 50}},
      {AdSize::adaptiveFullWidth(720), 720, 1280, {0, 1230, 720, 50}},
      {AdSize::adaptiveFullWidth(1080), 1080, 1920, {0, 1845, 1080, 75}},
      {AdSize::adaptiveFullWidth(1296), 1296, 800, {0, 710, 1296, 90}},
      {AdSize::adaptiveFullWidth(2560), 2560, 1440, {0, 1350, 2560, 90}},
      // Full width follows the screen as it is now, not as it was at creation.
      {AdSize::adaptiveFullWidth(360), 800, 600, {0, 545, 800, 55}},
      {AdSize::adaptiveFullWidth(360), 360, 30, {0, 0, 360, 30}},
      {AdSize{320, false}, 1000, 500, {340, 450, 320, 50}},
      {AdSize{500, false}, 400, 300, {0, 250, 400, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.width << (c.size.adaptiveHeight ? " adaptive" : "")
                                      << " on " << c.screenWidth << "x" << c.screenHeight);
    LocalAdService service;
    service.createBanner("unit", c.size, AdPosition::Bottom)->loadAd(kRequest);
    // Let go of at once: the service must not depend on the caller holding the banner.
    EXPECT_FALSE(service.bannerOnScreen(c.screenWidth, c.screenHeight));
    const auto banner = service.createBanner("unit", c.size, AdPosition::Bottom);
    banner->loadAd(kRequest);
    EXPECT_EQ(service.bannerOnScreen(c.screenWidth, c.screenHeight), c.expected);
  }
}

TEST(LocalAdServiceStress, NoticesStayInOrderWhileTheMainThreadChurnsObjects) {
  constexpr int kRounds = 2000;
  LocalAdService service(0.0f);
  // Written by the worker only; read here after waitForNotices.
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::atomic<int> stray = 0;
  std::atomic<int> late = 0;
  std::vector<std::shared_ptr<Interstitial>> kept;
  std::vector<std::shared_ptr<Banner>> banners;

  for (int round = 0; round < kRounds; ++round) {
    const auto ad = service.createInterstitial("stress");
    const auto tag = std::make_shared<int>(round);
    ad->onAdClosed([&order, &threads, tag] {
      order.push_back(*tag);
      threads.push_back(std::this_thread::get_id());
    });
    const auto bystander = service.createInterstitial("bystander");
    bystander->onAdClosed([&stray] { ++stray; });
    ad->loadAd(kRequest);
    bystander->loadAd(kRequest);
    service.advance(static_cast<float>(round));
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    ASSERT_TRUE(service.closeShown());
    ad->onAdClosed([&late] { ++late; });

    switch (round % 3) {
      case 0:
        ad->destroy();
        break;
      case 1:
        kept.push_back(ad);
        break;
      default:
        break;
    }
    if (round % 2 == 0) bystander->destroy();
    if (round % 7 == 0) {
      banners.push_back(
          service.createBanner("banner", AdSize::adaptiveFullWidth(360), AdPosition::Bottom));
      banners.back()->loadAd(kRequest);
      if (banners.size() > 3) {
        banners.front()->destroy();
        banners.erase(banners.begin());
      }
    }
    if (round % 50 == 0) {
      EXPECT_EQ(service.stats().shown, round + 1);
      EXPECT_TRUE(service.bannerOnScreen(360, 640).has_value());
    }
    if (round % 500 == 0) kept.clear();
  }
  service.waitForNotices();

  ASSERT_EQ(order.size(), static_cast<std::size_t>(kRounds));
  for (int round = 0; round < kRounds; ++round) ASSERT_EQ(order[round], round);
  for (const std::thread::id id : threads) {
    ASSERT_NE(id, std::this_thread::get_id());
    ASSERT_EQ(id, threads.front());
  }
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(service.stats().created, 2 * kRounds);
}

}  // namespace
}  // namespace halka::platform
