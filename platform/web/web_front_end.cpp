#include "platform/web/web_front_end.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ads/placement_ad_service.h"
#include "platform/host/host.h"
#include "platform/host/state_dump.h"
#include "platform/web/canvas_painter.h"
#include "platform/web/local_storage_settings_store.h"
#include "platform/web/local_storage_text_store.h"
#include "platform/web/web_placement_api.h"

namespace halka::platform::web {
namespace {

// clang-format off
EM_JS(int, pageHasFile, (const char* path), {
  var files = self["halkaFiles"];
  return files && Object.prototype.hasOwnProperty.call(files, UTF8ToString(path)) ? 1 : 0;
});

// Warnings reach the console when the page is idle (within a second), not inside the tap or the
// frame that made them: writing to the console costs more with every tool that listens to it.
// The page going away writes what is left.
EM_JS(void, pageWarn, (const char* line), {
  var log = self.halkaWarnings;
  if (!log) {
    log = self.halkaWarnings = {lines: []};
    log.flush = function() {
      log.lines.splice(0).forEach(function(l) { console.warn("halka: " + l); });
    };
    addEventListener("pagehide", log.flush);
  }
  if (log.lines.length === 0) {
    if (self.requestIdleCallback) {
      requestIdleCallback(log.flush, {timeout: 1000});
    } else {
      setTimeout(log.flush, 100);
    }
  }
  log.lines.push(UTF8ToString(line));
});

EM_JS(int, picturesLoading, (), { return halkaCanvas.pending(); });

EM_JS(void, pageClosed, (), {
  if (self["halkaClosed"]) self["halkaClosed"]();
});

EM_JS(void, pageMirror, (const char* update, double feedMs), {
  halkaAccess.apply(UTF8ToString(update), feedMs);
});

// Calls halka_mirror once the frame now being drawn has been shown.
EM_JS(void, pageMirrorAfterFrame, (), { halkaAccess.afterFrame(); });
EM_JS(void, pageMirrorAfterThisFrame, (), { halkaAccess.afterThisFrame(); });

// What the browser says of the player: bit 0 prefers dark, bit 1 asks for less motion; the
// language into *language (malloc'd, for the caller to free).
EM_JS(int, pageSystem, (char** language), {
  var media = function(query) { return self.matchMedia && self.matchMedia(query).matches; };
  HEAP32[language >> 2] = halkaHeapString(navigator.language || "");
  return (media("(prefers-color-scheme: dark)") ? 1 : 0) |
         (media("(prefers-reduced-motion: reduce)") ? 2 : 0);
});

// A shared puzzle's address in the page's own (…#slither/COLS/ROWS/BODY), malloc'd for the caller
// to free; null without one.
EM_JS(char*, pagePuzzleLink, (), {
  var hash = decodeURIComponent((self.location && self.location.hash) || "").slice(1);
  return hash.indexOf("slither/") === 0 && hash.length <= 1000 ? halkaHeapString(hash) : 0;
});

// Shares `text` (a puzzle's address): 1 when the system's share sheet takes it, 2 when it goes on
// the clipboard, 0 when neither is there (the game then shows it).
EM_JS(int, pageShare, (const char* text), {
  var address = UTF8ToString(text);
  if (navigator.share) {
    navigator.share({title: document.title, url: address}).catch(function() {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(address).catch(function() {});
    return 2;
  }
  return 0;
});

// The page around the game in the game's language and theme (web/page.js).
EM_JS(void, pageLook, (const char* language, const char* title, const char* closed,
                       const char* again, int dark, const char* colour), {
  if (self["halkaLook"]) {
    self["halkaLook"](UTF8ToString(language), UTF8ToString(title), UTF8ToString(closed),
                      UTF8ToString(again), dark !== 0, UTF8ToString(colour));
  }
});
// clang-format on

// The advertising service the site was built with; `placement` is the web provider's, for the
// page's answers, or null.
std::unique_ptr<AdProvider> adsOf(PlacementAdService*& placement) {
  placement = nullptr;
  switch (pageAdProvider()) {
    case PageAds::Local:
      return nullptr;
    case PageAds::Web: {
      auto web = std::make_unique<PlacementAdService>(std::make_unique<WebPlacementApi>());
      placement = web.get();
      return web;
    }
    case PageAds::NeverFilling:
      break;
  }
  return neverFillingAdService();
}

struct SystemPreferences {
  bool dark = false;
  bool reducedMotion = false;
  Language language = Language::English;
};

SystemPreferences systemPreferences() {
  char* language = nullptr;
  const int bits = pageSystem(&language);
  SystemPreferences system{(bits & 1) != 0, (bits & 2) != 0,
                           languageOfLocale(language ? language : "")};
  std::free(language);
  return system;
}

host::Setup setupOf(ScreenSize screen, PlacementAdService*& placement) {
  host::Setup setup;
  setup.settings = std::make_unique<LocalStorageSettingsStore>();
  setup.records = std::make_unique<LocalStorageTextStore>(kRecordsKey, "records");
  setup.board = std::make_unique<LocalStorageTextStore>(kBoardKey, "board");
  const SystemPreferences system = systemPreferences();
  setup.systemPrefersDark = system.dark;
  setup.reducedMotion = system.reducedMotion;
  setup.language = system.language;
  setup.ads = adsOf(placement);
  setup.assetRoot = kAssetRoot;
  setup.probe = [](const std::filesystem::path& file) {
    return pageHasFile(file.string().c_str()) != 0;
  };
  setup.logSink = [](const std::string& line) { pageWarn(line.c_str()); };
  setup.screen = screen;
  if (char* link = pagePuzzleLink()) {
    setup.puzzleLink = std::string(link);
    std::free(link);
  }
  return setup;
}

// The page's adapter over the host: the page's events in, CanvasPainter frames out, and the
// frames scheduled on the browser's animation frames and timers.
class WebRun {
 public:
  WebRun(const host::Game& game, ScreenSize screen)
      : host_(setupOf(screen, placement_)), painter_(host_.resources()), mirror_(host_) {
    host_.app().setShareHandler([](const std::string& text) {
      switch (pageShare(text.c_str())) {
        case 1:
          return Application::Shared::Sheet;
        case 2:
          return Application::Shared::Clipboard;
        default:
          return Application::Shared::Shown;
      }
    });
    if (const std::string error = host_.start(game); !error.empty()) pageWarn(error.c_str());
    showLook();
    host_.app().addRestyleHook([this] { showLook(); });
  }

  ~WebRun() { cancelTimer(); }

  // Pointer input is handled at once, in its input event, so that the next animation frame only
  // has to draw it; the mirror's feed is made and applied once that frame has been shown (nobody
  // reads it under a pointer, and neither the input event nor the frame need wait for it).
  void press(int pointer, Vec2 pixel) {
    if (ended_) return;
    host_.press(pointer, pixel);
    step(MirrorAfterFrame::Yes);
  }
  void move(int pointer, Vec2 pixel) {
    if (ended_) return;
    host_.move(pointer, pixel);
    step(MirrorAfterFrame::Yes);
  }
  void release(int pointer, Vec2 pixel) {
    if (ended_) return;
    host_.release(pointer, pixel);
    step(MirrorAfterFrame::Yes);
  }

  // Keys and a focus moved in the mirror too: the mirror is up to date when the call returns.
  bool key(const Key& key, bool repeat) {
    if (ended_) return false;
    const bool taken = host_.key(key, repeat);
    step();
    return taken;
  }

  bool focus(std::string_view name) {
    if (ended_) return false;
    const bool followed = host_.focus(name);
    step();
    return followed;
  }

  // A new size (a whole redraw, as the host decides) is stepped at once, so that what follows the
  // screen's shape (the banner, upright only) is already right in the first frame drawn at that
  // size.
  void resize(ScreenSize screen) {
    host_.setScreen(screen);
    step();
  }

  void suspend() { host_.app().suspend(); }
  void invalidate() {
    host_.invalidate();
    requestFrame();
  }

  // An answer of the page's advertising provider; the work it hands to the game runs in the next
  // frame.
  void adNotice(int kind, int id, const char* text) {
    if (!placement_) return;
    switch (static_cast<PageAnswer>(kind)) {
      case PageAnswer::Ready:
        placement_->apiReady();
        break;
      case PageAnswer::Failed:
        placement_->apiFailed(text ? text : "");
        break;
      case PageAnswer::BreakStarted:
        placement_->breakStarted(id);
        break;
      case PageAnswer::BreakFinished:
        placement_->breakFinished(id);
        break;
      default:
        return;
    }
    requestFrame();
  }

  // The browser's preferences changed: the game follows them, on the closed screen too.
  void systemChanged() {
    const SystemPreferences system = systemPreferences();
    Application& app = host_.app();
    app.setSystemLanguage(system.language);
    app.setReducedMotion(system.reducedMotion);
    app.setSystemPrefersDark(system.dark);
    requestFrame();
  }

  std::string state() { return host::stateDumpText(host_.app(), host_.ads()); }
  std::optional<Rect> interstitialClose() const { return host_.interstitialClose(); }
  bool ended() const { return ended_; }
  ScreenSize screen() const { return host_.screen(); }

  // The first frame is drawn at once: the page is waiting for it, and the next animation frame
  // shows it. The mirror's first screen is built once it has been shown.
  void start() {
    starting_ = true;
    runFrame();
    starting_ = false;
  }

  // The page's mirror told what changed since it was last told, if it has not been told since the
  // frame step that asked for it.
  void mirrorNow() {
    if (!mirrorDue_ || ended_) return;
    mirrorDue_ = false;
    const double started = emscripten_get_now();
    if (const std::string update = mirror_.next(); !update.empty()) {
      pageMirror(update.c_str(), emscripten_get_now() - started);
    }
  }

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

  // A timer's frame step runs in the timer itself: an animation frame only when there is
  // something to draw.
  static void onTimer(void* self) {
    auto* run = static_cast<WebRun*>(self);
    run->timer_ = 0;
    run->step();
  }

  void showLook() {
    const host::FrontEndTexts texts = host_.texts();
    const Application& app = host_.app();
    pageLook(std::string(languageCode(app.language())).c_str(), texts.title.c_str(),
             texts.closed.c_str(), texts.again.c_str(), app.theme() == kDarkTheme ? 1 : 0,
             hexRgb(app.theme().page).c_str());
  }

  void cancelTimer() {
    if (timer_ == 0) return;
    emscripten_clear_timeout(timer_);
    timer_ = 0;
  }

  // A frame step outside an animation frame; the next animation frame draws it. A step with
  // nothing to draw leaves the next animation frame to step again (a key queued meanwhile is
  // handled there).
  enum class MirrorAfterFrame { No, Yes };
  void step(MirrorAfterFrame mirror = MirrorAfterFrame::No) {
    if (ended_ || !advance(mirror)) return;
    if (host_.needsDraw()) {
      stepped_ = true;
      requestFrame();
    } else if (!framePending_) {
      if (mirrorAfterDraw_) {
        mirrorAfterDraw_ = false;
        pageMirrorAfterFrame();
      }
      waitForNextFrame();
    }
  }

  // One frame step, and the page's mirror told what it changed, now or once the frame has been
  // shown; false when it ended the run.
  bool advance(MirrorAfterFrame mirror = MirrorAfterFrame::No) {
    host_.frame();
    if (host_.quitRequested()) {
      ended_ = true;
      cancelTimer();
      pageClosed();
      return false;
    }
    const bool later = starting_ || mirror == MirrorAfterFrame::Yes;
    // The first frame is drawn outside an animation frame; a pointer's is drawn by the animation
    // frame already asked for, which asks for the mirror once it has drawn (so the update comes
    // after everything that frame set going, the frame shown first).
    if (later && !mirrorDue_) {
      if (starting_) {
        pageMirrorAfterFrame();
      } else {
        mirrorAfterDraw_ = true;
      }
    }
    mirrorDue_ = true;
    if (!later) mirrorNow();
    return true;
  }

  void runFrame() {
    framePending_ = false;
    if (ended_) return;
    if (!stepped_ && !advance()) return;
    stepped_ = true;
    // The first frame waits for the pictures that came with the page, so that no frame is ever
    // shown without them; their arrival asks for the frame again.
    if (!shown_ && picturesLoading() > 0) return;
    stepped_ = false;
    shown_ = host_.draw(painter_) || shown_;
    if (mirrorAfterDraw_) {
      mirrorAfterDraw_ = false;
      pageMirrorAfterThisFrame();
    }
    waitForNextFrame();
  }

  // A frame step is the display's next frame; no wait at all (the step after a change) and a
  // longer wait are a timer, which never fires while the page is hidden longer than the browser
  // allows. A step that draws nothing costs no animation frame.
  void waitForNextFrame() {
    const float wait = host_.secondsToNextFrame();
    if (wait > 0 && wait <= host::kFrameStep * 1.5f) {
      requestFrame();
    } else if (!framePending_) {
      // A timer already set for the same moment stays (each frame of a running clock asks for
      // its next second again, and setting a timer costs the frame more than this test).
      const double due = emscripten_get_now() + wait * 1000.0;
      if (timer_ != 0 && std::abs(due - timerDue_) < kSameMomentMs) return;
      cancelTimer();
      timer_ = emscripten_set_timeout(&WebRun::onTimer, wait * 1000.0, this);
      timerDue_ = due;
    }
  }

  // Set while host_ is built, which owns it.
  PlacementAdService* placement_ = nullptr;
  host::Host host_;
  CanvasPainter painter_;
  host::MirrorFeed mirror_;
  long timer_ = 0;
  // When timer_ fires, on emscripten_get_now()'s clock, and how near another moment must be to
  // count as the same.
  double timerDue_ = 0;
  static constexpr double kSameMomentMs = 2.0;
  bool framePending_ = false;
  // A frame step ran since the last animation frame (a tap, a timer): the next one draws it
  // without stepping again.
  bool stepped_ = false;
  bool shown_ = false;
  bool ended_ = false;
  // The first frame is being drawn.
  bool starting_ = false;
  // The mirror has not been told of the last frame step yet.
  bool mirrorDue_ = false;
  // A pointer's step is to be mirrored once the frame drawing it has been drawn.
  bool mirrorAfterDraw_ = false;
};

host::Game theGame;
std::unique_ptr<WebRun> theRun;
std::string lastState;

}  // namespace

void startWeb(host::Game game, ScreenSize screen) {
  theGame = std::move(game);
  theRun = std::make_unique<WebRun>(theGame, screen);
  theRun->start();
}

}  // namespace halka::platform::web

using halka::platform::web::theRun;

extern "C" {

// Pointer input in canvas pixels; the page numbers the mouse and each finger (page.js).
EMSCRIPTEN_KEEPALIVE void halka_press(int pointer, float x, float y) {
  if (theRun) theRun->press(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE void halka_move(int pointer, float x, float y) {
  if (theRun) theRun->move(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE void halka_release(int pointer, float x, float y) {
  if (theRun) theRun->release(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE int halka_key(const char* name, int repeat) {
  const std::optional<halka::platform::Key> key = halka::platform::parseKey(name);
  return theRun && key && theRun->key(*key, repeat != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int halka_focus(const char* name) {
  return theRun && theRun->focus(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void halka_resize(int width, int height) {
  if (theRun) theRun->resize({width, height});
}

EMSCRIPTEN_KEEPALIVE void halka_invalidate() {
  if (theRun) theRun->invalidate();
}

// The page is hidden or going away: the game keeps what must outlive it.
EMSCRIPTEN_KEEPALIVE void halka_suspend() {
  if (theRun) theRun->suspend();
}

EMSCRIPTEN_KEEPALIVE void halka_mirror() {
  if (theRun) theRun->mirrorNow();
}

EMSCRIPTEN_KEEPALIVE void halka_system_changed() {
  if (theRun) theRun->systemChanged();
}

EMSCRIPTEN_KEEPALIVE void halka_ad_notice(int kind, int id, char* text) {
  // The page allocated the text for us.
  if (theRun) theRun->adNotice(kind, id, text);
  std::free(text);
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
