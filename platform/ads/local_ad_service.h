// LocalAdService: the advertising service of builds that have no ad network behind them (the
// desktop game, the headless test driver, tests). Its interstitials and banners behave the way the
// game must expect from a network: a load takes time or waits for a command, it may fail, and a
// shown interstitial stays on screen until the player closes it, after which the closed notice
// arrives on another thread. It also counts what the game did with them, for the driver's dump.
//
// It is an AdProvider: the host owns it, hands it to game code as an AdService, advances it once
// a frame, draws its overlay and routes the player's close to it (see ad_provider.h). The load
// controls below (delays, completing or failing loads on command) are the stand-in's own, for the
// headless driver and tests.
//
// Threads: every member function here, and every call on the objects the service creates, belongs
// to the main thread. The only code that runs elsewhere is the handlers given to onAdClosed: the
// service delivers closed notices on its own worker thread, one notice at a time, in the order the
// interstitials were closed. Objects that outlive the service ignore every later call.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads/ad_provider.h"

namespace halka::platform {

class LocalAdService final : public AdProvider {
 public:
  // Without a delay, loads wait for completePendingLoads() or failPendingLoads().
  explicit LocalAdService(std::optional<float> delay = std::nullopt);
  // Delivers every notice already queued, then joins the worker.
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  // Interstitial life: idle → loading (loadAd) → ready or failed → showing (show) → closed
  // (closeShown), and destroyed from anywhere by destroy(). A failed interstitial never becomes
  // ready. loadAd while loading starts the load again, so its delay counts from the latest call;
  // loadAd on a closed interstitial loads it anew; loadAd while ready, showing or failed changes
  // nothing. Every loadAd on an interstitial that is not destroyed counts as a request.
  std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
  // A banner is created, then loaded by its first loadAd; its load completes at once and never
  // fails, because the game never waits on a banner and has nothing to do when one is missing.
  std::shared_ptr<Banner> createBanner(const std::string& unitId, AdSize size,
                                       AdPosition position) override;

  // The platform time in seconds since start. A load requested when the last advance said t, with
  // delay d, completes at the first advance with now >= t + d. Loads complete in no other way
  // than by advance or by the two calls below; the service reads no clock.
  void advance(float now) override;
  // The earliest deadline of the loads under way.
  std::optional<float> nextDeadline() const override;
  // Applies to loads requested from now on; a load already pending keeps the deadline (or the lack
  // of one) it was requested with. Negative delays count as zero.
  void setLoadDelay(std::optional<float> seconds);
  std::optional<float> loadDelay() const { return loadDelay_; }
  // While set, every load that completes (by delay or by command) fails instead.
  void setLoadsFail(bool fail) { loadsFail_ = fail; }
  // Settle every pending load now, whatever its deadline; each returns how many it settled.
  int completePendingLoads();
  int failPendingLoads();

  bool interstitialOnScreen() const override { return onScreen_ != nullptr; }
  // The player closes the interstitial on screen: it becomes closed at once, and its closed notice
  // (every handler subscribed to it before this call) is queued for the worker. False, and
  // nothing happens, when no interstitial is on screen. A second show() while one is on screen is
  // ignored, and destroying the one on screen takes it off without a notice.
  bool closeShown() override;
  // Returns once every notice queued before the call has been delivered and its handlers released.
  // Never call it from a handler: the worker would wait for itself.
  void waitForNotices() override;

  // The strip of the newest banner that is not destroyed, at the bottom of a screen of that size,
  // when that banner is loaded. An adaptive full-width banner spans the whole current width; a
  // fixed one keeps its width (at most the screen's), centred, and the standard height.
  std::optional<BannerPlacement> bannerOnScreen(int screenWidth, int screenHeight) const override;

  AdStats stats() const override;
  const std::string& lastInterstitialUnitId() const { return lastInterstitialUnitId_; }
  const std::string& lastBannerUnitId() const { return lastBannerUnitId_; }

 private:
  class LocalInterstitial;
  class LocalBanner;
  // Shared, never copied: the worker calls the same handler objects the interstitial holds, so a
  // handler's captures are never copied on one thread while another runs it.
  using Handlers = std::vector<std::shared_ptr<const std::function<void()>>>;

  int settlePendingLoads(bool succeed);
  void deliverNotices();

  std::optional<float> loadDelay_;
  bool loadsFail_ = false;
  float now_ = 0;
  // Weak, so that an object its holder lets go of without destroy() simply disappears.
  std::vector<std::weak_ptr<LocalInterstitial>> interstitials_;
  std::vector<std::weak_ptr<LocalBanner>> banners_;
  // Owned while on screen: the player can still close it after the game has let go of it.
  std::shared_ptr<LocalInterstitial> onScreen_;
  AdStats counts_;
  std::string lastInterstitialUnitId_;
  std::string lastBannerUnitId_;

  // Shared with the worker, under noticeMutex_.
  std::mutex noticeMutex_;
  std::condition_variable noticeQueued_;
  std::condition_variable noticeDelivered_;
  std::deque<Handlers> notices_;
  std::uint64_t noticesQueued_ = 0;
  std::uint64_t noticesDelivered_ = 0;
  bool stopping_ = false;
  // Started by the first closeShown(); most services never close anything.
  std::thread worker_;
};

}  // namespace halka::platform
