#include "platform/web/web_front_end.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <random>

#include "platform/ads/local_ad_service.h"
#include "platform/core/clock.h"
#include "platform/headless/state_dump.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/scene_renderer.h"
#include "platform/resources/resources.h"
#include "platform/web/canvas_painter.h"
#include "platform/web/local_storage_settings_store.h"

namespace halka::platform::web {
namespace {

// clang-format off
EM_JS(int, pageHasFile, (const char* path), {
  var files = self["halkaFiles"];
  return files && Object.prototype.hasOwnProperty.call(files, UTF8ToString(path)) ? 1 : 0;
});

EM_JS(void, pageWarn, (const char* line), { console.warn("halka: " + UTF8ToString(line)); });

EM_JS(void, pageClosed, (), {
  if (self["halkaClosed"]) self["halkaClosed"]();
});
// clang-format on

std::uint64_t freshSeed() {
  std::random_device device;
  const auto now = static_cast<std::uint64_t>(emscripten_get_now() * 1000);
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now;
}

class WebRun {
 public:
  WebRun(const WebGame& game, ScreenSize screen)
      : ads_(kAdLoadDelay),
        resources_(kAssetRoot,
                   [](const std::filesystem::path& file) {
                     return pageHasFile(file.string().c_str()) != 0;
                   }),
        app_({settings_, ads_, resources_, clock_}, freshSeed()),
        painter_(resources_) {
    app_.log().setSink([](const std::string& line) { pageWarn(line.c_str()); });
    settings_.setWarningHandler([this](const std::string& message) { app_.log().warn(message); });
    app_.addFrameHook([this](float now) { ads_.advance(now); });
    resize(screen);
    if (game.registerScenes) game.registerScenes(app_);
    app_.loadScene(game.firstScene);
    app_.performPendingLoad();
  }

  ~WebRun() { cancelTimer(); }

  void tap(Vec2 pixel) {
    if (ended_) return;
    if (!ads_.interstitialOnScreen()) {
      app_.queueTap(pixel);
    } else if (render::interstitialCloseButton(screen_).contains(pixel)) {
      ads_.closeShown();
    }
    requestFrame();
  }

  void resize(ScreenSize screen) {
    if (screen.width < 1 || screen.height < 1) return;
    screen_ = screen;
    app_.setScreen(screen_);
    invalidate();
  }

  void invalidate() {
    gate_.invalidate();
    requestFrame();
  }

  std::string state() { return headless::stateDumpText(app_, ads_); }

  std::optional<Rect> interstitialClose() const {
    if (!ads_.interstitialOnScreen()) return std::nullopt;
    return render::interstitialCloseButton(screen_);
  }

  bool ended() const { return ended_; }
  ScreenSize screen() const { return screen_; }

  void requestFrame() {
    if (ended_ || framePending_) return;
    cancelTimer();
    framePending_ = true;
    emscripten_request_animation_frame(&WebRun::onAnimationFrame, this);
  }

 private:
  static EM_BOOL onAnimationFrame(double, void* self) {
    static_cast<WebRun*>(self)->runFrame();
    return EM_FALSE;
  }

  static void onTimer(void* self) {
    auto* run = static_cast<WebRun*>(self);
    run->timer_ = 0;
    run->requestFrame();
  }

  void cancelTimer() {
    if (timer_ == 0) return;
    emscripten_clear_timeout(timer_);
    timer_ = 0;
  }

  void runFrame() {
    framePending_ = false;
    if (ended_) return;
    app_.frame();
    if (app_.quitRequested()) {
      ended_ = true;
      pageClosed();
      return;
    }
    present();
    const float wait = render::secondsToNextFrame(app_);
    // A frame step is the display's next frame; a longer wait is a timer, which never fires
    // while the page is hidden longer than the browser allows.
    if (wait <= render::kFrameStep * 1.5f) {
      requestFrame();
    } else {
      timer_ = emscripten_set_timeout(&WebRun::onTimer, wait * 1000.0, this);
    }
  }

  void present() {
    const render::AdOverlay overlay = render::adOverlayOf(ads_, screen_);
    if (!gate_.take(app_, overlay)) return;
    painter_.beginFrame();
    render::drawFrame(app_, screen_, painter_, overlay);
    painter_.endFrame();
  }

  // Declared before the application, which refers to them until it has gone.
  LocalStorageSettingsStore settings_;
  LocalAdService ads_;
  Resources resources_;
  SteadyClock clock_;
  Application app_;
  CanvasPainter painter_;
  render::RedrawGate gate_;
  ScreenSize screen_{1, 1};
  long timer_ = 0;
  bool framePending_ = false;
  bool ended_ = false;
};

WebGame theGame;
std::unique_ptr<WebRun> theRun;
std::string lastState;

}  // namespace

void startWeb(WebGame game, ScreenSize screen) {
  theGame = std::move(game);
  theRun = std::make_unique<WebRun>(theGame, screen);
  theRun->requestFrame();
}

}  // namespace halka::platform::web

using halka::platform::web::theRun;

extern "C" {

EMSCRIPTEN_KEEPALIVE void halka_tap(float x, float y) {
  if (theRun) theRun->tap({x, y});
}

EMSCRIPTEN_KEEPALIVE void halka_resize(int width, int height) {
  if (theRun) theRun->resize({width, height});
}

EMSCRIPTEN_KEEPALIVE void halka_invalidate() {
  if (theRun) theRun->invalidate();
}

EMSCRIPTEN_KEEPALIVE const char* halka_state() {
  using halka::platform::web::lastState;
  lastState = theRun ? theRun->state() : std::string("null");
  return lastState.c_str();
}

EMSCRIPTEN_KEEPALIVE int halka_interstitial_close(float* rect) {
  const auto close = theRun ? theRun->interstitialClose() : std::nullopt;
  if (!close) return 0;
  rect[0] = close->x;
  rect[1] = close->y;
  rect[2] = close->w;
  rect[3] = close->h;
  return 1;
}

EMSCRIPTEN_KEEPALIVE void halka_restart() {
  using namespace halka::platform::web;
  if (!theRun || !theRun->ended()) return;
  const halka::platform::ScreenSize screen = theRun->screen();
  theRun.reset();
  startWeb(theGame, screen);
}
}
