// The host: the one owner of a running game, shared by every front end.
//
// A front end (the desktop window, the web page, the headless driver) creates its own settings
// store, kept documents (the records, the unfinished board) and clock and gives them to a Host,
// together with the advertising provider when it has one of its own and what it knows of the
// player's system (language, dark or light, less motion); the host owns them, the resources, the
// Application with the game's scenes, and the decisions every front end would otherwise make for
// itself: where pointer input and keys go (the interstitial's overlay takes a press or a key while
// one covers the game; one finger at a time), when a frame needs drawing and how long the front
// end may wait before the next one. A front end is then only its window or page: it turns its
// events into press(), move(), release() (or tap()), key(), setScreen() and invalidate(), calls
// frame() when secondsToNextFrame() says so, and hands its Painter to draw().
//
// Everything here belongs to the thread that created the host, which becomes the application's
// main thread; only the advertising provider's closed notices come from elsewhere, through the
// main-thread queue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_provider.h"
#include "platform/core/application.h"
#include "platform/core/clock.h"
#include "platform/core/language.h"
#include "platform/core/settings_store.h"
#include "platform/core/text_store.h"
#include "platform/render/painter.h"
#include "platform/render/scene_renderer.h"
#include "platform/resources/resources.h"

namespace halka::platform::host {

// How long a load of the local stand-in advertising service takes in a playable build.
inline constexpr float kAdLoadDelay = 1.5f;

// One frame step while anything moves or waits. Otherwise a frame only when something is due
// by time alone (what asked Application::wakeBy, the advertising provider's next deadline), and
// never later than kLongestSleep, so an idle screen costs nothing.
inline constexpr float kFrameStep = 1.0f / 60;
inline constexpr float kLongestSleep = 60;

// The texts a front end shows around the game: the page's title, and its closed screen with its
// button. (The desktop's window keeps the program's name.)
struct FrontEndTexts {
  std::string title;
  std::string closed;
  std::string again;
  // What the accessible mirror says of an interstitial on screen: that it covers the game (and,
  // when the host draws its close button, how to close it), its name and its close button's.
  std::string advert = "An advertisement covers the game";
  std::string advertClosable = "An advertisement covers the game; Escape or Enter closes it";
  std::string advertName = "Advertisement";
  std::string advertClose = "Close the advertisement";
};

// The game a front end runs: its scenes and the first one to show.
struct Game {
  // Called once on the new application, before the first load.
  std::function<void(Application&)> registerScenes;
  std::string firstScene;
  // The front end's texts in a language (empty: the title "Halka" and no others).
  std::function<FrontEndTexts(Language)> texts = {};
};

// What a front end gives the host. Every part has a default, so a test gives only what it checks.
struct Setup {
  // Empty: the settings live in memory for the run.
  std::unique_ptr<SettingsStore> settings;
  // The kept documents; empty: in memory for the run.
  std::unique_ptr<TextStore> records;
  std::unique_ptr<TextStore> board;
  // Empty: a SteadyClock.
  std::unique_ptr<Clock> clock;
  // Empty: a LocalAdService whose loads take kAdLoadDelay seconds.
  std::unique_ptr<AdProvider> ads;
  std::filesystem::path assetRoot;
  // How the resources learn whether a picture file exists (empty: the file system).
  Resources::FileProbe probe;
  // Empty: a fresh seed, so each run deals new puzzles.
  std::optional<std::uint64_t> seed;
  // Where warning-log lines go as they are written (empty: they are only kept).
  std::function<void(const std::string&)> logSink;
  ScreenSize screen{1080, 1920};
  // The theme for this run, over the one the game keeps (the command line's --theme); empty: the
  // kept one.
  std::optional<ThemeChoice> theme;
  // The language for this run, over the one the game keeps (the command line's --lang); empty:
  // the kept one.
  std::optional<Language> runLanguage;
  // What the system says: whether it prefers dark, its language, whether it asks for less motion.
  bool systemPrefersDark = false;
  Language language = Language::English;
  bool reducedMotion = false;
  // A shared puzzle's address the run was started with (the page's, --puzzle), for the game.
  std::optional<std::string> puzzleLink;
};

// A seed that differs from run to run.
std::uint64_t freshSeed();

// A FileSettingsStore at `file`; a MemorySettingsStore for the empty path.
std::unique_ptr<SettingsStore> openSettings(const std::filesystem::path& file);
// A FileTextStore at `file` for the document `what` names; a MemoryTextStore for the empty path.
std::unique_ptr<TextStore> openDocument(const std::filesystem::path& file, std::string what);

class Host {
 public:
  explicit Host(Setup setup);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  // Registers the game's scenes, sets the run's theme and loads the first scene; returns the error,
  // empty when none.
  std::string start(const Game& game);
  // The game's texts for the front end, in the language in force.
  FrontEndTexts texts() const;

  // Pointer input in screen pixels, from a mouse or from fingers told apart by `pointer` (any
  // number the front end keeps for one finger from its press to its release). One pointer at a
  // time plays: a press while another pointer is down cancels the gesture under way (a pinch, a
  // two-finger swipe marks nothing) and every pointer is ignored until all are up. While an
  // interstitial covers the game a press belongs to its overlay (see deliverPress) and its moves
  // and release go nowhere; the release of a press the game got always reaches it. press()
  // returns whether the game got the press.
  bool press(int pointer, Vec2 pixel);
  void move(int pointer, Vec2 pixel);
  void release(int pointer, Vec2 pixel);
  // A press and release of a pointer of its own where the player touched the screen. Returns
  // whether the game got it.
  bool tap(Vec2 pixel);
  // A key the player pressed (see deliverKey); `repeat` for a held key's repeats. Returns whether
  // the game got it.
  bool key(const Key& key, bool repeat = false);
  // The front end's own focus moved to the object named `name` (the web page's mirror, moved by a
  // screen reader): the game's focus follows, and is shown, when that object is focusable.
  // Returns whether it followed.
  bool focus(std::string_view name);
  void setScreen(ScreenSize screen);
  ScreenSize screen() const { return app_.screen(); }
  // The front end's picture is out of date (a resize, an exposed window, a picture arrived).
  void invalidate() { lost_ = true; }

  // One frame of the application; the front end calls it when secondsToNextFrame() has passed or
  // after input.
  void frame() {
    app_.frame();
    changed_ = app_.redrawPending();
  }
  bool quitRequested() const { return app_.quitRequested(); }
  // How long the front end may wait for input before it must run the next frame.
  float secondsToNextFrame() const;

  render::AdOverlay overlay() const;
  // While an interstitial drawn by the host covers the game: its close button, in screen pixels.
  std::optional<Rect> interstitialClose() const;
  // Whether the picture may have changed since the last draw: the application marked something
  // visible as changed, the overlay differs from the one drawn, or the front end's picture was
  // lost.
  bool needsDraw() const;
  // When needsDraw() or `force`, draws through `painter` what differs from the last frame drawn
  // (the painter's target must still hold it): the whole screen when forced, when the picture was
  // lost, and when the screen size, the theme or the scene changed. Returns whether it drew.
  bool draw(render::Painter& painter, bool force = false);
  // The screen regions the last draw drew (render::FrameRenderer::drawn).
  std::span<const Rect> drawnRegions() const { return renderer_.drawn(); }

  Application& app() { return app_; }
  const Application& app() const { return app_; }
  AdProvider& ads() { return *ads_; }
  const AdProvider& ads() const { return *ads_; }
  Resources& resources() { return resources_; }

 private:
  // Declared before the application, which refers to them until it has gone.
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<TextStore> records_;
  std::unique_ptr<TextStore> board_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<AdProvider> ads_;
  Resources resources_;
  Application app_;
  render::FrameRenderer renderer_;
  std::optional<render::AdOverlay> drawn_;
  std::optional<ThemeChoice> theme_;
  std::optional<Language> runLanguage_;
  std::function<FrontEndTexts(Language)> texts_;
  bool lost_ = true;
  // The last frame changed something visible.
  bool changed_ = false;
  // The pointers down now, the one whose press the game got and where the game last had it.
  std::vector<int> down_;
  std::optional<int> playing_;
  Vec2 followed_;
};

// The press routing every front end shares. While an interstitial covers the game the press
// belongs to its overlay: on the close button of one the host draws it closes the interstitial and
// waits until the closed notice has been delivered, so the work the game hands to the main thread
// runs in the next frame; anywhere else (and always over a provider's own) it is lost. Otherwise
// the press is queued for the game's next frame. Returns whether the game got the press.
bool deliverPress(Application& app, AdProvider& ads, Vec2 pixel);

// The key routing every front end shares. While an interstitial covers the game, Escape, Enter and
// Space close one the host draws as its close button does, and every other key (and every key
// over a provider's own) is lost. Otherwise the key is queued for the game's next frame, unless it
// is the repeat of a held key that does not repeat (Key::repeats). Returns whether the game got
// the key.
bool deliverKey(Application& app, AdProvider& ads, const Key& key, bool repeat);

// What the host draws of the provider over the game on a screen of that size, for the scene
// renderer: nothing for a provider that shows its own advertisements.
render::AdOverlay adOverlayOf(const AdProvider& ads, ScreenSize screen);

// How long a front end may wait after the frame of `app`, at platform time `now`: kFrameStep while
// particles live, a frame task runs, a load is pending or work posted from another thread waits;
// none after a frame that `changed` something visible (one more frame at once lets whatever follows
// that change in its Update catch up before the wait); otherwise until the earliest of the time
// the frame's behaviours asked for and `deadline` (the advertising provider's), at most
// kLongestSleep.
float secondsToNextFrame(const Application& app, std::optional<float> deadline, bool changed,
                         float now);

}  // namespace halka::platform::host
