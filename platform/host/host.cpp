#include "platform/host/host.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/ads/local_ad_service.h"
#include "platform/core/accessibility.h"
#include "platform/core/file_settings_store.h"

namespace halka::platform::host {
namespace {

std::unique_ptr<Clock> orSteady(std::unique_ptr<Clock> clock) {
  return clock ? std::move(clock) : std::make_unique<SteadyClock>();
}

std::unique_ptr<SettingsStore> orMemory(std::unique_ptr<SettingsStore> settings) {
  return settings ? std::move(settings) : std::make_unique<MemorySettingsStore>();
}

std::unique_ptr<TextStore> orMemory(std::unique_ptr<TextStore> document) {
  return document ? std::move(document) : std::make_unique<MemoryTextStore>();
}

std::unique_ptr<AdProvider> orLocal(std::unique_ptr<AdProvider> ads) {
  return ads ? std::move(ads) : std::make_unique<LocalAdService>(kAdLoadDelay);
}

// Closes the interstitial on screen and waits until the closed notice has been delivered, so the
// work the game hands to the main thread runs in the next frame.
void closeInterstitial(AdProvider& ads) {
  if (ads.closeShown()) ads.waitForNotices();
}

}  // namespace

std::uint64_t freshSeed() {
  std::random_device device;
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ ticks;
}

std::unique_ptr<SettingsStore> openSettings(const std::filesystem::path& file) {
  if (file.empty()) return std::make_unique<MemorySettingsStore>();
  return std::make_unique<FileSettingsStore>(file);
}

std::unique_ptr<TextStore> openDocument(const std::filesystem::path& file, std::string what) {
  if (file.empty()) return std::make_unique<MemoryTextStore>();
  return std::make_unique<FileTextStore>(file, std::move(what));
}

Host::Host(Setup setup)
    : settings_(orMemory(std::move(setup.settings))),
      records_(orMemory(std::move(setup.records))),
      board_(orMemory(std::move(setup.board))),
      clock_(orSteady(std::move(setup.clock))),
      ads_(orLocal(std::move(setup.ads))),
      resources_(std::move(setup.assetRoot), std::move(setup.probe)),
      app_({*settings_, *ads_, resources_, *clock_, records_.get(), board_.get()},
           setup.seed ? *setup.seed : freshSeed()),
      theme_(setup.theme),
      runLanguage_(setup.runLanguage) {
  if (setup.logSink) app_.log().setSink(std::move(setup.logSink));
  const auto warn = [this](const std::string& message) { app_.log().warn(message); };
  // A settings store reports only its failures; a document store also where it kept a document
  // aside, and says whether its last write failed.
  settings_->setWarningHandler([this](const std::string& message) {
    app_.log().warn(message);
    app_.noteStorageFailure();
  });
  for (TextStore* document : {records_.get(), board_.get()}) {
    document->setWarningHandler([this, document](const std::string& message) {
      app_.log().warn(message);
      if (document->lastWriteFailed()) app_.noteStorageFailure();
    });
  }
  ads_->setWarningHandler(warn);
  app_.addFrameHook([this](float now) { ads_->advance(now); });
  app_.setScreen(setup.screen);
  app_.setSystemLanguage(setup.language);
  app_.setStartLink(std::move(setup.puzzleLink));
  app_.setReducedMotion(setup.reducedMotion);
  app_.setSystemPrefersDark(setup.systemPrefersDark);
}

Host::~Host() {
  // A late failure must not reach an application that has gone.
  settings_->setWarningHandler({});
  records_->setWarningHandler({});
  board_->setWarningHandler({});
  ads_->setWarningHandler({});
}

std::string Host::start(const Game& game) {
  texts_ = game.texts;
  if (game.registerScenes) game.registerScenes(app_);
  // After the game has set the theme and the language it keeps, which the run's own choices
  // override.
  if (theme_) app_.setThemeChoice(*theme_);
  if (runLanguage_) app_.setLanguage(*runLanguage_);
  if (!app_.hasScene(game.firstScene)) return "no scene named '" + game.firstScene + "'";
  app_.loadScene(game.firstScene);
  app_.performPendingLoad();
  return {};
}

bool Host::press(int pointer, Vec2 pixel) {
  // A press whose release never came (it left the window) ends first, where it was last seen.
  if (std::find(down_.begin(), down_.end(), pointer) != down_.end()) release(pointer, followed_);
  down_.push_back(pointer);
  if (down_.size() > 1) {
    if (playing_) app_.queueCancel();
    playing_.reset();
    return false;
  }
  if (!deliverPress(app_, *ads_, pixel)) return false;
  playing_ = pointer;
  followed_ = pixel;
  return true;
}

void Host::move(int pointer, Vec2 pixel) {
  if (playing_ != pointer || ads_->interstitialOnScreen()) return;
  app_.queueMove(pixel);
  followed_ = pixel;
}

void Host::release(int pointer, Vec2 pixel) {
  std::erase(down_, pointer);
  if (playing_ != pointer) return;
  playing_.reset();
  // Under an interstitial the pointer lets go where the game last saw it, passing over nothing.
  app_.queueRelease(ads_->interstitialOnScreen() ? followed_ : pixel);
}

FrontEndTexts Host::texts() const {
  if (!texts_) return {"Halka", {}, {}};
  return texts_(app_.language());
}

bool Host::tap(Vec2 pixel) {
  constexpr int kTapPointer = -2;
  const bool got = press(kTapPointer, pixel);
  release(kTapPointer, pixel);
  return got;
}

bool Host::key(const Key& key, bool repeat) {
  return deliverKey(app_, *ads_, key, repeat);
}

bool Host::focus(std::string_view name) {
  Scene* scene = app_.scene();
  GameObject* object = scene ? scene->find(name) : nullptr;
  if (!object || !focusable(*object)) return false;
  scene->setFocus(object);
  app_.showFocus(true);
  return true;
}

void Host::setScreen(ScreenSize screen) {
  if (screen.width < 1 || screen.height < 1) return;
  app_.setScreen(screen);
  lost_ = true;
}

float Host::secondsToNextFrame() const {
  return host::secondsToNextFrame(app_, ads_->nextDeadline(), changed_, clock_->now());
}

render::AdOverlay Host::overlay() const {
  return adOverlayOf(*ads_, app_.screen());
}

std::optional<Rect> Host::interstitialClose() const {
  if (!ads_->interstitialOnScreen() || !ads_->drawnByHost()) return std::nullopt;
  return render::interstitialCloseButton(app_.screen());
}

bool Host::needsDraw() const {
  return lost_ || app_.redrawPending() || !drawn_ || *drawn_ != overlay();
}

bool Host::draw(render::Painter& painter, bool force) {
  const bool changed = needsDraw();
  app_.redraw().take();
  const render::AdOverlay now = overlay();
  const bool whole = lost_ || force;
  drawn_ = now;
  lost_ = false;
  if (!changed && !force) return false;
  return !renderer_.draw(app_, app_.screen(), painter, now, whole).empty();
}

bool deliverPress(Application& app, AdProvider& ads, Vec2 pixel) {
  if (!ads.interstitialOnScreen()) {
    app.queuePress(pixel);
    return true;
  }
  if (ads.drawnByHost() && render::interstitialCloseButton(app.screen()).contains(pixel)) {
    closeInterstitial(ads);
  }
  return false;
}

bool deliverKey(Application& app, AdProvider& ads, const Key& key, bool repeat) {
  if (ads.interstitialOnScreen()) {
    const bool closes =
        !key.ctrl && !key.shift &&
        (key.code == KeyCode::Escape || key.code == KeyCode::Enter || key.code == KeyCode::Space);
    if (closes && !repeat && ads.drawnByHost()) closeInterstitial(ads);
    return false;
  }
  if (repeat && !key.repeats()) return false;
  app.queueKey(key);
  return true;
}

render::AdOverlay adOverlayOf(const AdProvider& ads, ScreenSize screen) {
  render::AdOverlay overlay;
  if (!ads.drawnByHost()) return overlay;
  overlay.interstitial = ads.interstitialOnScreen();
  if (const auto strip = ads.bannerOnScreen(screen.width, screen.height)) {
    overlay.banner = Rect{static_cast<float>(strip->x), static_cast<float>(strip->y),
                          static_cast<float>(strip->width), static_cast<float>(strip->height)};
  }
  return overlay;
}

float secondsToNextFrame(const Application& app, std::optional<float> deadline, bool changed,
                         float now) {
  if (!app.particles().live().empty() || app.loadPending()) return kFrameStep;
  if (const auto queue = app.mainThreadHandle().lock(); queue && !queue->empty()) {
    return kFrameStep;
  }
  if (const Scene* scene = app.scene()) {
    for (const Behaviour* behaviour : scene->behaviours()) {
      if (behaviour->runningTasks() > 0) return kFrameStep;
    }
  }
  if (changed) return 0;
  float due = now + kLongestSleep;
  if (const std::optional<float> wake = app.wakeTime()) due = std::min(due, *wake);
  if (deadline) due = std::min(due, *deadline);
  return std::max(0.0f, due - now);
}

}  // namespace halka::platform::host
