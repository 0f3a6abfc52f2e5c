#include "platform/ads/local_ad_service.h"

#include "platform/ads/live_objects.h"

#include <algorithm>
#include <utility>

namespace halka::platform {

namespace {

// A banner of a fixed size keeps the standard height.
constexpr int kBannerHeight = 50;

}  // namespace

class LocalAdService::LocalInterstitial final
    : public Interstitial,
      public std::enable_shared_from_this<LocalInterstitial> {
 public:
  enum class State { Idle, Loading, Ready, Failed, Showing, Closed, Destroyed };

  explicit LocalInterstitial(LocalAdService& service) : service_(&service) {}

  void loadAd(const AdRequest&) override {
    if (!live()) return;
    ++service_->counts_.requests;
    if (state_ != State::Idle && state_ != State::Loading && state_ != State::Closed) return;
    state_ = State::Loading;
    deadline_.reset();
    if (service_->loadDelay_) deadline_ = service_->now_ + *service_->loadDelay_;
  }

  bool isLoaded() const override { return state_ == State::Ready; }

  void show() override {
    if (!live() || state_ != State::Ready || service_->onScreen_) return;
    state_ = State::Showing;
    ++service_->counts_.shown;
    service_->onScreen_ = shared_from_this();
  }

  void destroy() override {
    if (!live()) return;
    const bool wasOnScreen = state_ == State::Showing;
    state_ = State::Destroyed;
    handlers_.clear();
    ++service_->counts_.destroyed;
    // Last, since the service's reference may be the only one left.
    if (wasOnScreen) service_->onScreen_.reset();
  }

  void onAdClosed(std::function<void()> handler) override {
    if (!live() || !handler) return;
    handlers_.push_back(std::make_shared<const std::function<void()>>(std::move(handler)));
  }

  bool live() const { return service_ != nullptr && state_ != State::Destroyed; }

  void settleLoad(bool succeed) {
    state_ = succeed ? State::Ready : State::Failed;
    deadline_.reset();
  }

  LocalAdService* service_;
  State state_ = State::Idle;
  // Absent while loading: the load waits for a command.
  std::optional<float> deadline_;
  Handlers handlers_;
};

class LocalAdService::LocalBanner final : public Banner {
 public:
  enum class State { Created, Loaded, Destroyed };

  LocalBanner(LocalAdService& service, AdSize size) : service_(&service), size_(size) {}

  void loadAd(const AdRequest&) override {
    if (!live()) return;
    ++service_->counts_.bannerLoads;
    state_ = State::Loaded;
  }

  void destroy() override {
    if (live()) state_ = State::Destroyed;
  }

  bool live() const { return service_ != nullptr && state_ != State::Destroyed; }

  LocalAdService* service_;
  State state_ = State::Created;
  AdSize size_;
};

LocalAdService::LocalAdService(std::optional<float> delay) {
  setLoadDelay(delay);
}

LocalAdService::~LocalAdService() {
  {
    const std::lock_guard lock(noticeMutex_);
    stopping_ = true;
  }
  noticeQueued_.notify_one();
  if (worker_.joinable()) worker_.join();
  for (const auto& weak : interstitials_) {
    if (const auto ad = weak.lock()) ad->service_ = nullptr;
  }
  for (const auto& weak : banners_) {
    if (const auto banner = weak.lock()) banner->service_ = nullptr;
  }
}

std::shared_ptr<Interstitial> LocalAdService::createInterstitial(const std::string& unitId) {
  auto ad = std::make_shared<LocalInterstitial>(*this);
  addLive(interstitials_, ad);
  ++counts_.created;
  lastInterstitialUnitId_ = unitId;
  return ad;
}

// The bottom is the only position a banner can have, so there is nothing to keep.
std::shared_ptr<Banner> LocalAdService::createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition) {
  auto banner = std::make_shared<LocalBanner>(*this, size);
  addLive(banners_, banner);
  lastBannerUnitId_ = unitId;
  return banner;
}

void LocalAdService::advance(float now) {
  now_ = now;
  for (const auto& weak : interstitials_) {
    const auto ad = weak.lock();
    if (ad && ad->state_ == LocalInterstitial::State::Loading && ad->deadline_ &&
        now >= *ad->deadline_) {
      ad->settleLoad(!loadsFail_);
    }
  }
}

std::optional<float> LocalAdService::nextDeadline() const {
  std::optional<float> earliest;
  for (const auto& weak : interstitials_) {
    const auto ad = weak.lock();
    if (!ad || ad->state_ != LocalInterstitial::State::Loading || !ad->deadline_) continue;
    if (!earliest || *ad->deadline_ < *earliest) earliest = ad->deadline_;
  }
  return earliest;
}

void LocalAdService::setLoadDelay(std::optional<float> seconds) {
  loadDelay_ = seconds;
  if (loadDelay_) loadDelay_ = std::max(0.0f, *loadDelay_);
}

int LocalAdService::completePendingLoads() {
  return settlePendingLoads(!loadsFail_);
}

int LocalAdService::failPendingLoads() {
  return settlePendingLoads(false);
}

int LocalAdService::settlePendingLoads(bool succeed) {
  int settled = 0;
  for (const auto& weak : interstitials_) {
    const auto ad = weak.lock();
    if (ad && ad->state_ == LocalInterstitial::State::Loading) {
      ad->settleLoad(succeed);
      ++settled;
    }
  }
  return settled;
}

bool LocalAdService::closeShown() {
  if (!onScreen_) return false;
  const std::shared_ptr<LocalInterstitial> ad = std::move(onScreen_);
  onScreen_.reset();
  ad->state_ = LocalInterstitial::State::Closed;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build has no threads: the notice is delivered here, on the main thread, which the
  // handlers allow for (they only hand their work to the main-thread queue).
  for (const auto& handler : ad->handlers_) (*handler)();
  ++noticesQueued_;
  ++noticesDelivered_;
  return true;
#endif
  if (!worker_.joinable()) worker_ = std::thread([this] { deliverNotices(); });
  {
    const std::lock_guard lock(noticeMutex_);
    notices_.push_back(ad->handlers_);
    ++noticesQueued_;
  }
  noticeQueued_.notify_one();
  return true;
}

void LocalAdService::waitForNotices() {
  std::unique_lock lock(noticeMutex_);
  const std::uint64_t target = noticesQueued_;
  noticeDelivered_.wait(lock, [&] { return noticesDelivered_ >= target; });
}

void LocalAdService::deliverNotices() {
  std::unique_lock lock(noticeMutex_);
  for (;;) {
    noticeQueued_.wait(lock, [this] { return stopping_ || !notices_.empty(); });
    if (notices_.empty()) return;
    Handlers handlers = std::move(notices_.front());
    notices_.pop_front();
    lock.unlock();
    for (const auto& handler : handlers) (*handler)();
    // Before counting the notice delivered, so a waiter may rely on the worker holding none of the
    // handlers' captures any more.
    handlers.clear();
    lock.lock();
    ++noticesDelivered_;
    noticeDelivered_.notify_all();
  }
}

std::optional<BannerPlacement> LocalAdService::bannerOnScreen(int screenWidth,
                                                              int screenHeight) const {
  const auto banner = newestLive(banners_);
  if (!banner || banner->state_ != LocalBanner::State::Loaded) return std::nullopt;
  if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
  const AdSize size = banner->size_;
  const int width = size.adaptiveHeight ? screenWidth : std::min(size.width, screenWidth);
  if (width <= 0) return std::nullopt;
  const int height =
      std::min(size.adaptiveHeight ? adaptiveBannerHeight(width) : kBannerHeight, screenHeight);
  return BannerPlacement{(screenWidth - width) / 2, screenHeight - height, width, height};
}

AdStats LocalAdService::stats() const {
  AdStats result = counts_;
  result.interstitial = "none";
  if (const auto ad = newestLive(interstitials_)) {
    switch (ad->state_) {
      case LocalInterstitial::State::Loading:
        result.interstitial = "loading";
        break;
      case LocalInterstitial::State::Ready:
        result.interstitial = "ready";
        break;
      case LocalInterstitial::State::Showing:
        result.interstitial = "showing";
        break;
      case LocalInterstitial::State::Failed:
        result.interstitial = "failed";
        break;
      case LocalInterstitial::State::Idle:
      case LocalInterstitial::State::Closed:
      case LocalInterstitial::State::Destroyed:
        break;
    }
  }
  result.banner = "none";
  if (const auto banner = newestLive(banners_)) {
    result.banner = banner->state_ == LocalBanner::State::Loaded ? "loaded" : "created";
  }
  return result;
}

}  // namespace halka::platform
