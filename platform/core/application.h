// The application: the one live scene, the frame loop and the services behaviours use.
//
// A front end owns the Application, supplies its services (settings store, advertising service,
// resources, clock), feeds it pointer input, keys and screen sizes, and calls frame() once per
// frame. One frame, in this order: run work posted to the main thread; handle queued pointer
// input, then queued keys, each to its end, until a scene load is pending (the rest is dropped
// with the old scene); perform that load; set the frame's time; Update every behaviour; resume
// the frame tasks that are due; perform a load that was requested meanwhile; advance particles
// and the frame hooks. Drawing is the front end's, after frame(), when redraw() says something
// visible changed.
//
// Keys: each is offered to the live behaviours (Behaviour::OnKey) in creation order, then to the
// game's key handler, and otherwise moves or presses the keyboard focus (Tab, Shift+Tab, Enter,
// Space; platform/core/accessibility.h). A key press reaches exactly what a tap would: press() goes
// through the same hit test. The focus is drawn from the first key on, until the next press.
//
// Announcements are what a screen reader says beside what the screen shows (a mark changed, the
// puzzle is solved); a loaded scene announces its first heading. The web page speaks them.
//
// Loading a scene destroys every behaviour and object of the old one, builds the new one with its
// registered builder, restyles it for the theme and language in force, arranges it in the screen's
// reference area, then runs Start of every behaviour in creation order. A new screen size arranges
// the live scene again at once; a new theme or language restyles it at once. A load requested
// during a tap, an Update or a task takes effect when that step has finished.
//
// Everything here is main thread only, except mainThread().post().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/behaviour.h"
#include "platform/core/calendar.h"
#include "platform/core/clock.h"
#include "platform/core/keys.h"
#include "platform/core/language.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/core/text_store.h"
#include "platform/core/warning_log.h"
#include "platform/particles/particles.h"
#include "platform/resources/resources.h"
#include "platform/ui/layout.h"
#include "platform/ui/random.h"
#include "platform/ui/theme.h"
#include "platform/ui/types.h"

namespace halka::platform {

using SceneBuilder = std::function<void(Scene&)>;

struct Services {
  SettingsStore& settings;
  AdService& ads;
  Resources& resources;
  Clock& clock;
  // The kept documents (text_store.h): the player's records and the unfinished board. Null: the
  // application keeps them in memory of its own for the run.
  TextStore* records = nullptr;
  TextStore* board = nullptr;
};

class Application {
 public:
  Application(Services services, std::uint64_t seed);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;

  // Asks for a scene load. It is performed at the next safe point: after the current tap or frame
  // step, or by performPendingLoad() between frames. A name with no scene is logged and ignored.
  void loadScene(std::string_view name);
  bool loadPending() const { return pendingLoad_.has_value(); }
  void performPendingLoad();

  // Pointer input at screen pixels, handled in the next frame in the order queued. A press is a
  // tap: the object hit takes it (and the keyboard focus, when it is focusable) and its button
  // runs. When that object has a pointer handler, the pointer's moves, its release and a cancel go
  // on to it (PointerHandler, game_object.h) until the release, the cancel, the next press or the
  // scene's end; without one they change nothing. A move is followed in steps of at most
  // kPointerStep units, so that a quick finger still passes over every object on its way; the
  // handler is told of each step. A point off the screen is followed to the screen's border.
  void queuePress(Vec2 screenPixel) { input_.push_back({Input::Press, screenPixel}); }
  void queueMove(Vec2 screenPixel) { input_.push_back({Input::Move, screenPixel}); }
  void queueRelease(Vec2 screenPixel) { input_.push_back({Input::Release, screenPixel}); }
  void queueCancel() { input_.push_back({Input::Cancel, {}}); }
  // A press and its release on the same pixel.
  void queueTap(Vec2 screenPixel) {
    queuePress(screenPixel);
    queueRelease(screenPixel);
  }
  static constexpr float kPointerStep = 16;
  // A key, handled in the next frame after the pointer input.
  void queueKey(Key key);
  void frame();

  Scene* scene() const { return scene_.get(); }
  // Scenes loaded since launch: a scene loaded again is a new screen, though it has the same name.
  std::uint64_t loads() const { return loads_; }
  float time() const { return time_; }
  std::uint64_t frameIndex() const { return frameIndex_; }

  void quit() { quit_ = true; }

  // Today's date: the system's local date, or the one a test or the driver set.
  Date today() const { return today_ ? *today_ : localToday(); }
  void setToday(std::optional<Date> date) { today_ = date; }

  // Hands `text` (a puzzle's address) to the front end's way of sharing it: the system's share
  // sheet, the clipboard, or on screen; returns which it was. Without one the text is only kept
  // (shared(), for the state dump) and the answer is Shown.
  enum class Shared { Sheet, Clipboard, Shown };
  using ShareHandler = std::function<Shared(const std::string& text)>;
  void setShareHandler(ShareHandler handler) { shareHandler_ = std::move(handler); }
  Shared share(const std::string& text) {
    shared_.push_back(text);
    return shareHandler_ ? shareHandler_(text) : Shared::Shown;
  }
  const std::vector<std::string>& shared() const { return shared_; }

  // The address of a shared puzzle the run was started with, taken once by the game.
  void setStartLink(std::optional<std::string> link) { startLink_ = std::move(link); }
  std::optional<std::string> takeStartLink() { return std::exchange(startLink_, std::nullopt); }
  // The run may end without another word (the page hidden or closed, the window closing, a
  // signal): the live scene's behaviours keep what must outlive it (Behaviour::OnLeave), and the
  // kept documents are synced to disk. The run goes on if it does not end.
  void suspend();
  bool quitRequested() const { return quit_; }

  // The palette in force (platform/ui/theme.h): the table the theme choice picks with the system's
  // preference (the light one until told otherwise), or the table a test set. The renderer reads
  // it at every draw; the live scene restyles itself at every change (Scene::onRestyle).
  const Theme& theme() const { return theme_; }
  // A table of the caller's own, until the next choice or system preference.
  void setTheme(const Theme& theme);
  ThemeChoice themeChoice() const { return themeChoice_; }
  void setThemeChoice(ThemeChoice choice);
  bool systemPrefersDark() const { return systemPrefersDark_; }
  void setSystemPrefersDark(bool dark);

  // The language of the game's texts: the one the choice names, or the system's (English until
  // told otherwise); a change restyles the live scene. setLanguage(l) chooses l.
  Language language() const { return language_; }
  void setLanguage(Language language) { setLanguageChoice(choiceOf(language)); }
  LanguageChoice languageChoice() const { return languageChoice_; }
  void setLanguageChoice(LanguageChoice choice);
  Language systemLanguage() const { return systemLanguage_; }
  void setSystemLanguage(Language language);

  // Whether a store failed this run to keep what it was given (a full disk or quota, a read-only
  // place, a browser that refuses storage): the host notes it from the stores' reports, the game
  // tells the player.
  bool storageFailed() const { return storageFailed_; }
  void noteStorageFailure() { storageFailed_ = true; }

  // The system asks for less motion: what moves is drawn still (the renderer reads it).
  bool reducedMotion() const { return reducedMotion_; }
  void setReducedMotion(bool reduced);

  // Called after every restyle of the theme or the language, once the scene has restyled: a front
  // end follows with what it shows around the game (the web page's colours, title and language).
  void addRestyleHook(std::function<void()> hook) { restyleHooks_.push_back(std::move(hook)); }

  // The kept documents; never null (the application's own memory when the services give none).
  // What is written to them is synced to disk (TextStore::sync) at the end of a frame at least
  // kSyncInterval after the last sync, the frame asking to wake by then, and at every suspend():
  // a burst of writes (a mark at every tap) costs one flush a second.
  TextStore& records() const { return *records_; }
  TextStore& board() const { return *board_; }
  static constexpr float kSyncInterval = 1;

  // Parts of the state that only the game knows how to tell, for the headless driver's state dump:
  // each a name and a function that returns its value as JSON text. Registered by the game, kept
  // for the application's life, written in the order added.
  using StateReport = std::function<std::string()>;
  void addStateReport(std::string name, StateReport report) {
    stateReports_.emplace_back(std::move(name), std::move(report));
  }
  const std::vector<std::pair<std::string, StateReport>>& stateReports() const {
    return stateReports_;
  }

  ScreenSize screen() const { return screen_; }
  void setScreen(ScreenSize size);
  LayoutTransform layout() const { return fitReference(screen_); }

  SettingsStore& settings() const { return services_.settings; }
  AdService& ads() const { return services_.ads; }
  Resources& resources() const { return services_.resources; }
  Random& random() { return random_; }
  WarningLog& log() { return log_; }
  const WarningLog& log() const { return log_; }
  MainThreadQueue& mainThread() { return *mainThread_; }
  // For handlers that may run after the application has gone (another thread's late notice).
  std::weak_ptr<MainThreadQueue> mainThreadHandle() const { return mainThread_; }
  Particles& particles() { return particles_; }
  const Particles& particles() const { return particles_; }
  RedrawFlag& redraw() { return redraw_; }
  bool redrawPending() const { return redraw_.isSet(); }

  void instantiateParticles(const ParticleTemplate& look, Vec3 position, Vec3 rotation);

  // Called at the end of every frame with the frame's time (services that follow platform time).
  void addFrameHook(std::function<void(float)> hook) { hooks_.push_back(std::move(hook)); }

  // Asks for a frame no later than platform time `time`: what changes with time alone (a clock's
  // text) asks from its Update, every frame it wants the next one. The front end may sleep until
  // the earliest time asked in the last frame; each frame forgets the requests of the one before.
  void wakeBy(float time) {
    if (!wakeBy_ || time < *wakeBy_) wakeBy_ = time;
  }
  std::optional<float> wakeTime() const { return wakeBy_; }

  template <typename T>
  T* FindSingle() const {
    return scene_ ? scene_->FindSingle<T>() : nullptr;
  }

  // A tap handled at once, without a frame: a press and its release. Returns the object that took
  // the tap.
  GameObject* tapAt(Vec2 screenPixel);

  // The key handler (see the top of this file). Returns whether anything took the key.
  bool keyDown(const Key& key);
  // The game's keys, offered the keys no behaviour took, before the focus keys; returns whether
  // it took the key.
  using KeyHandler = std::function<bool(Application&, const Key&)>;
  void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
  // Presses the object's button as a tap at its press point would, when a tap there would reach
  // it; returns whether it did.
  bool press(GameObject& object);
  // Whether the keyboard focus is drawn. A front end whose own focus follows the game's (the web
  // page's mirror) shows it when the player moves that focus.
  bool focusShown() const { return focusShown_; }
  void showFocus(bool on) {
    if (focusShown_ == on) return;
    focusShown_ = on;
    redraw_.set();
  }

  // What a screen reader says, newest kept; a front end that speaks them sets the log's sink.
  WarningLog& announcements() { return announcements_; }
  const WarningLog& announcements() const { return announcements_; }
  void announce(std::string line) { announcements_.warn(std::move(line)); }

 private:
  // Syncs the kept documents when something written is unsynced: `now`, or once kSyncInterval
  // has passed since the last sync (else the frame asks to wake by then).
  void syncDocuments(bool now);
  void updateBehaviours();
  void leaveScene();
  void resumeTasks();
  void restyle();

  Services services_;
  MemoryTextStore ownRecords_;
  MemoryTextStore ownBoard_;
  TextStore* records_;
  TextStore* board_;
  Random random_;
  WarningLog log_;
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
  Particles particles_;
  RedrawFlag redraw_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingLoad_;
  std::deque<Key> keys_;
  KeyHandler keyHandler_;
  WarningLog announcements_;
  bool focusShown_ = false;
  struct Input {
    enum Kind { Press, Move, Release, Cancel } kind;
    Vec2 pixel;
  };
  // The pressed object's handler and where the pointer was last (reference units).
  struct Drag {
    PointerHandler* handler;
    Vec2 at;
  };
  void handle(const Input& input);
  GameObject* pressAt(Vec2 screenPixel);
  void moveTo(Vec2 screenPixel);
  void endDrag(bool cancelled);

  std::deque<Input> input_;
  std::optional<Drag> drag_;
  std::vector<std::function<void(float)>> hooks_;
  std::vector<std::function<void()>> restyleHooks_;
  std::vector<std::pair<std::string, StateReport>> stateReports_;
  Theme theme_ = kLightTheme;
  ThemeChoice themeChoice_ = ThemeChoice::System;
  bool systemPrefersDark_ = false;
  Language language_ = Language::English;
  LanguageChoice languageChoice_ = LanguageChoice::System;
  Language systemLanguage_ = Language::English;
  bool storageFailed_ = false;
  bool reducedMotion_ = false;
  ScreenSize screen_{1080, 1920};
  float time_ = 0;
  float nextSync_ = 0;
  std::optional<float> wakeBy_;
  std::uint64_t frameIndex_ = 0;
  std::uint64_t loads_ = 0;
  bool quit_ = false;
  std::optional<Date> today_;
  ShareHandler shareHandler_;
  std::vector<std::string> shared_;
  std::optional<std::string> startLink_;
};

template <typename T>
T* Behaviour::FindSingle() const {
  return app_->FindSingle<T>();
}

}  // namespace halka::platform
