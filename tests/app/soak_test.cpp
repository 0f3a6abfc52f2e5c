// A long random session of the whole game in one process: taps on whatever the current scene
// shows and on stray pixels, scene changes, screen turns, frames of every length, advertising
// loads, failures and closings (whose notices come back on the service's thread), and hostile
// settings, all from a fixed seed. When the player quits, a fresh application starts on the same
// settings store and kept documents (the records, the unfinished board), as the next launch would.
// Between events the session checks what must hold whatever the player does, and that memory stops
// growing once the session has warmed up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gameplay/board/board_controller.h"
#include "gameplay/board/edge_tile.h"
#include "gameplay/model/mistakes.h"
#include "gameplay/progress/puzzle_choice.h"
#include "gameplay/progress/puzzle_list.h"
#include "gameplay/progress/puzzle_maker.h"
#include "gameplay/progress/saved_board.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/application.h"
#include "scenes/scenes.h"
#include "shell/ana_ekran.h"
#include "shell/reklam.h"
#include "shell/zaman_goster.h"
#include "tests/game_fixture.h"

// Sanitizers bring their own allocator, which glibc's counters do not see.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HALKA_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define HALKA_SOAK_SANITIZED 1
#endif
#endif

namespace halka {
namespace {

using platform::GameObject;

constexpr std::uint64_t kSeed = 20260514;
constexpr int kEvents = 100'000;
constexpr int kWarmUpEvents = 10'000;
constexpr int kMemoryCheckEvery = 10'000;
constexpr std::size_t kMemorySlack = 1 << 20;

constexpr std::array<std::string_view, 7> kSceneNames{
    "AnaEkran", "SampleScene", "SampleSceneHard", "Info", "Puzzles", "MorePuzzles", "BoardScene"};

// A celebration instantiates 2 + 2 particle effects at once and 11 × 2 more within 0.1 s; each
// lives 1.5 s. The bravo panel blocks every tap for the 2 s the celebration lasts, so a board can
// only celebrate again once the earlier effects are nearly over: no more than two celebrations'
// effects are ever alive together.
constexpr std::size_t kEffectsPerCelebration = 26;
constexpr std::size_t kMaxLiveEffects = 2 * kEffectsPerCelebration;

// The advertising service the game sees: the local one, with a record of every object it handed
// out, so the session can count what is really still alive (held by the game or on screen).
class RecordingAds final : public platform::AdService {
 public:
  explicit RecordingAds(platform::LocalAdService& inner) : inner_(inner) {}

  std::shared_ptr<platform::Interstitial> createInterstitial(const std::string& unitId) override {
    auto ad = inner_.createInterstitial(unitId);
    std::erase_if(interstitials_, [](const auto& weak) { return weak.expired(); });
    interstitials_.push_back(ad);
    return ad;
  }
  std::shared_ptr<platform::Banner> createBanner(const std::string& unitId, platform::AdSize size,
                                                 platform::AdPosition position) override {
    auto banner = inner_.createBanner(unitId, size, position);
    std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
    banners_.push_back(banner);
    return banner;
  }

  std::size_t liveInterstitials() const { return live(interstitials_); }
  std::size_t liveBanners() const { return live(banners_); }

 private:
  template <typename T>
  static std::size_t live(const std::vector<std::weak_ptr<T>>& objects) {
    return static_cast<std::size_t>(std::count_if(
        objects.begin(), objects.end(), [](const auto& weak) { return !weak.expired(); }));
  }

  platform::LocalAdService& inner_;
  std::vector<std::weak_ptr<platform::Interstitial>> interstitials_;
  std::vector<std::weak_ptr<platform::Banner>> banners_;
};

// The classes each level's board holds, as the game names them.
template <Level L>
struct Classes;
template <>
struct Classes<Level::Easy> {
  using Controller = BaslangicSc;
  using TimeDisplay = ZamanGosterSimple;
  using Tile = AnaScript;
};
template <>
struct Classes<Level::Hard> {
  using Controller = BaslangicScHard;
  using TimeDisplay = ZamanGosterC;
  using Tile = AnaScriptHard;
};

constexpr Level otherLevel(Level level) {
  return level == Level::Easy ? Level::Hard : Level::Easy;
}

// The settings store, watching for the board start that takes the replay marker: it notes the
// puzzle stored at that moment, the one that start must play. The menu's Continue and the puzzle
// list store the puzzle and the marker just before the board loads, so the store is the only place
// that sees what the start saw.
class WatchedSettings final : public platform::MemorySettingsStore {
 public:
  void setInt(std::string_view key, std::int32_t value) override {
    if (key == kReplayKey && value != kReplayMarker && getInt(kReplayKey) == kReplayMarker) {
      replayed_ = getInt(kPuzzleKey);
    }
    MemorySettingsStore::setInt(key, value);
  }
  // The puzzle stored when the replay marker was last taken, once.
  std::optional<std::int32_t> takeReplayed() { return std::exchange(replayed_, std::nullopt); }

 private:
  std::optional<std::int32_t> replayed_;
};

struct Counts {
  int frames = 0;
  int sceneStarts = 0;
  int restarts = 0;
  int solves = 0;
  int celebrations = 0;
  int noticesClosed = 0;
  std::size_t maxEffects = 0;
  int maxTasks = 0;
  int maxUndestroyed = 0;
  std::size_t maxLogLines = 0;
};

class Soak {
 public:
  explicit Soak(std::uint64_t seed) : random_(seed), recording_(ads_) { startApplication(); }
  ~Soak() {
    // The game's behaviours refer to the services: the application goes first.
    app_.reset();
  }
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  void event();
  void checkpoint(bool thorough);
  const Counts& counts() const { return counts_; }

 private:
  // --- driving ---
  void startApplication();
  void restartAfterQuit();
  void step(float dt);
  void performLoad();
  void tapObject();
  void tapPixel();
  void tapAt(platform::Vec2 pixel);
  void drag();
  void changeScreen();
  void frames();
  void advertisingEvent();
  void settingsWrite();
  void replayOf(std::string_view scene);
  template <Level L>
  void playSolution(bool leaveOneOut);

  // --- checking ---
  void noticeSceneStart();
  void checkSceneStart();
  template <Level L>
  void checkBoardStart();
  template <Level L>
  void checkBoard(bool thorough);
  void checkAfterLongFrame();
  template <typename T>
  int count() const;
  int runningTasks() const;
  bool onBoard(Level level) const;

  int pick(int bound) { return random_.below(bound); }
  bool chance(int percent) { return pick(100) < percent; }
  platform::Scene& scene() const { return *app_->scene(); }

  platform::Random random_;
  WatchedSettings settings_;
  // The records and the unfinished board outlive each application, as their files do.
  platform::MemoryTextStore records_;
  platform::MemoryTextStore board_;
  platform::LocalAdService ads_;
  RecordingAds recording_;
  platform::Resources resources_;
  platform::ManualClock clock_;
  std::unique_ptr<platform::Application> app_;
  // The life tokens of the current scene's behaviours: all expire when the scene goes.
  std::vector<std::weak_ptr<const void>> sceneTokens_;
  // Whether the banner has had an Update (or a Start) since the screen last changed.
  bool bannerSettled_ = true;
  // A closed notice the worker may still be delivering.
  bool noticeInFlight_ = false;
  Counts counts_;
};

void Soak::startApplication() {
  app_ = std::make_unique<platform::Application>(
      platform::Services{settings_, recording_, resources_, clock_, &records_, &board_},
      static_cast<std::uint64_t>(pick(std::numeric_limits<int>::max())));
  scenes::registerAll(*app_);
  app_->addFrameHook([this](float now) { ads_.advance(now); });
  sceneTokens_.clear();
  app_->loadScene("AnaEkran");
  app_->performPendingLoad();
  noticeSceneStart();
}

void Soak::restartAfterQuit() {
  ++counts_.restarts;
  // The menu's quit forgets every setting; a board's quit keeps them for the next launch.
  if (scene().name() == "AnaEkran") {
    EXPECT_TRUE(settings_.entries().empty());
  }
  counts_.maxLogLines = std::max(counts_.maxLogLines, app_->log().lines().size());
  app_.reset();
  // Nothing of the game survives it but an interstitial still on screen, which the player may yet
  // close.
  EXPECT_EQ(recording_.liveInterstitials(), ads_.interstitialOnScreen() ? 1u : 0u);
  EXPECT_EQ(recording_.liveBanners(), 0u);
  for (const auto& token : sceneTokens_) EXPECT_TRUE(token.expired());
  startApplication();
}

void Soak::step(float dt) {
  if (noticeInFlight_) {
    ads_.waitForNotices();
    noticeInFlight_ = false;
  }
  // A board this frame starts judges by what it took during the frame, not by a hostile write
  // since the last one.
  settings_.takeReplayed();
  clock_.advance(dt);
  app_->frame();
  ++counts_.frames;
  if (app_->quitRequested()) return;
  bannerSettled_ = true;
  noticeSceneStart();
  if (dt >= 2.5f) checkAfterLongFrame();
}

void Soak::performLoad() {
  settings_.takeReplayed();
  app_->performPendingLoad();
  noticeSceneStart();
}

void Soak::noticeSceneStart() {
  if (!sceneTokens_.empty() && !sceneTokens_.front().expired()) return;
  // Every behaviour of the scene before has ended with it.
  for (const auto& token : sceneTokens_) EXPECT_TRUE(token.expired());
  sceneTokens_.clear();
  for (const auto& b : scene().behaviours()) sceneTokens_.push_back(b->lifeToken());
  ASSERT_FALSE(sceneTokens_.empty()) << scene().name() << " has no behaviour";
  ++counts_.sceneStarts;
  bannerSettled_ = true;
  checkSceneStart();
}

template <typename T>
int Soak::count() const {
  int n = 0;
  for (const auto& b : scene().behaviours()) n += typeid(*b) == typeid(T);
  return n;
}

int Soak::runningTasks() const {
  int n = 0;
  for (const auto& b : scene().behaviours()) n += b->runningTasks();
  return n;
}

bool Soak::onBoard(Level level) const {
  return scene().name() == levelTable(level).boardScene;
}

void Soak::checkSceneStart() {
  const std::string& name = scene().name();
  ASSERT_NE(std::find(kSceneNames.begin(), kSceneNames.end(), name), kSceneNames.end()) << name;
  // A board's celebration effects end with it.
  EXPECT_TRUE(app_->particles().live().empty());
  if (name == "AnaEkran") {
    EXPECT_EQ(count<AnaEkranSc>(), 1);
    EXPECT_EQ(count<ReklamScBanner>(), 1);
    EXPECT_EQ(count<ReklamSc>(), 0);
  } else if (name == "Info") {
    EXPECT_EQ(count<GeriDon>(), 1);
    EXPECT_EQ(count<ReklamSc>(), 1);
    EXPECT_EQ(count<ReklamScBanner>(), 0);
    // The banner of the scene before went with it.
    EXPECT_EQ(recording_.liveBanners(), 0u);
  } else if (name == "Puzzles") {
    EXPECT_EQ(count<GeriDon>(), 1);
    EXPECT_EQ(count<PuzzleList>(), 1);
    EXPECT_EQ(count<ReklamScBanner>(), 1);
    EXPECT_EQ(count<ReklamSc>(), 0);
  } else if (name == "MorePuzzles") {
    EXPECT_EQ(count<MorePuzzles>(), 1);
    EXPECT_EQ(count<PuzzleMaker>(), 1);
    EXPECT_EQ(count<ReklamScBanner>(), 1);
  } else if (name == "BoardScene") {
    // A board of a puzzle made for it, or (loaded without one) the way back.
    EXPECT_EQ(count<BoardControllerBase>() + count<GeriDon>(), 1);
    EXPECT_EQ(count<BaslangicSc>() + count<BaslangicScHard>(), 0);
  } else if (onBoard(Level::Easy)) {
    checkBoardStart<Level::Easy>();
  } else {
    checkBoardStart<Level::Hard>();
  }
}

template <Level L>
void Soak::checkBoardStart() {
  using K = Classes<L>;
  constexpr const LevelTable& table = levelTable(L);
  const BoardGeometry& g = geometry(L);
  auto* controller = app_->FindSingle<typename K::Controller>();
  ASSERT_NE(controller, nullptr);
  const std::int32_t index = controller->puzzleIndex();
  ASSERT_GE(index, 0);
  ASSERT_LT(index, table.puzzles);
  // The store names the puzzle on the board, so that replay plays it again (an absent key reads
  // as puzzle 0).
  EXPECT_EQ(settings_.getInt(kPuzzleKey), index);
  EXPECT_NE(settings_.getInt(kReplayKey), kReplayMarker);
  const std::optional<std::int32_t> replayed = settings_.takeReplayed();
  if (replayed && *replayed >= 0 && *replayed < table.puzzles) {
    EXPECT_EQ(index, *replayed) << "a replay of a stored puzzle played another one";
  }
  const LevelCatalogues& c = catalogues(L);
  for (int k = 0; k < table.clueWidth(); ++k) {
    ASSERT_NE(controller->ipuclari[k], nullptr);
    EXPECT_EQ(controller->ipuclari[k]->text(), *c.clues.at(index, k));
    EXPECT_FALSE(controller->ipuclari[k]->interactable());
  }
  int solutionEdges = 0;
  for (int i = 0; i < table.solutionWidth(); ++i) {
    const std::string_view name = *c.solutions.at(index, i);
    if (name.empty()) continue;
    ++solutionEdges;
    EXPECT_TRUE(g.findEdge(name).has_value()) << name;
  }
  EXPECT_GT(solutionEdges, 0);
  EXPECT_EQ(controller->doluSayisi, solutionEdges);
  // A fresh board is blank; one that went on from the saved board shows its marks, and has saved
  // them again at once.
  const platform::Sprite* blank = &resources_.sprite("blank");
  const platform::Sprite* line = &resources_.sprite("line");
  const std::optional<SavedBoard> saved = parseSavedBoard(board_.text());
  const bool blankBoard =
      std::all_of(controller->kenarlar.begin(), controller->kenarlar.end(),
                  [blank](const GameObject* tile) { return tile->image()->sprite() == blank; });
  if (!blankBoard) {
    ASSERT_TRUE(saved && saved->level == L && saved->puzzle == index) << "marks on a new board";
    for (EdgeIndex e = 0; e < table.edges(); ++e) {
      const platform::Sprite* shown = controller->kenarlar[e]->image()->sprite();
      const Mark mark = shown == blank ? Mark::Blank : shown == line ? Mark::Line : Mark::Cross;
      EXPECT_EQ(mark, saved->marks[e]) << g.edgeName(e);
    }
  }
  EXPECT_FALSE(controller->bravoPanel->shown());
  EXPECT_FALSE(controller->cozumPanel->shown());
  ASSERT_NE(app_->FindSingle<typename K::TimeDisplay>(), nullptr);
  // A board gone on with after its solution was shown, before any mark, is blank and stopped.
  const bool shownBefore =
      saved && saved->level == L && saved->puzzle == index && saved->solutionShown;
  if (blankBoard && !shownBefore) {
    EXPECT_FALSE(app_->FindSingle<typename K::TimeDisplay>()->finished);
  }
  EXPECT_EQ(runningTasks(), 0);
}

template <Level L>
void Soak::checkBoard(bool thorough) {
  using K = Classes<L>;
  auto* controller = app_->FindSingle<typename K::Controller>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(app_->FindSingle<typename K::TimeDisplay>(), nullptr);
  ReklamSc* reklam = app_->FindSingle<ReklamSc>();
  ASSERT_NE(reklam, nullptr);
  // The board always has an interstitial loading, ready, failed or waiting for its notice.
  EXPECT_NE(reklam->interstitial(), nullptr);
  if (!thorough) return;
  counts_.maxTasks = std::max(counts_.maxTasks, runningTasks());
  EXPECT_EQ(count<typename K::Controller>(), 1);
  EXPECT_EQ(count<typename K::TimeDisplay>(), 1);
  EXPECT_EQ(count<ReklamSc>(), 1);
  EXPECT_EQ(count<ReklamScBanner>(), 1);
  EXPECT_EQ(count<typename K::Tile>(), levelTable(L).edges() + 1);
  EXPECT_EQ(count<typename Classes<otherLevel(L)>::Controller>(), 0);
  EXPECT_EQ(count<typename Classes<otherLevel(L)>::TimeDisplay>(), 0);
  EXPECT_EQ(count<typename Classes<otherLevel(L)>::Tile>(), 0);
  const platform::Sprite* blank = &resources_.sprite("blank");
  const platform::Sprite* line = &resources_.sprite("line");
  const platform::Sprite* cross = &resources_.sprite("cross");
  EXPECT_EQ(controller->siyah, line);
  for (GameObject* tile : controller->kenarlar) {
    const platform::Sprite* s = tile->image()->sprite();
    EXPECT_TRUE(s == blank || s == line || s == cross) << tile->name();
  }
  const platform::Sprite* pen = scene().find("Pen")->image()->sprite();
  EXPECT_TRUE(pen == line || pen == cross);
  // The board holds the marks its tiles show, and its mistakes are the rule applied to them as
  // they are now, whatever changed them; every dot, clue and line shows what they say of it.
  std::array<Mark, levelTable(L).edges()> marks{};
  for (EdgeIndex e = 0; e < levelTable(L).edges(); ++e) {
    const platform::Sprite* m = controller->kenarlar[e]->image()->sprite();
    marks[e] = m == line ? Mark::Line : m == cross ? Mark::Cross : Mark::Blank;
    EXPECT_EQ(controller->board().mark(e), marks[e]) << geometry(L).edgeName(e);
  }
  std::array<std::int8_t, levelTable(L).clueWidth()> clues{};
  for (int k = 0; k < levelTable(L).clueWidth(); ++k)
    clues[k] = clueNumber(controller->clueRow()[k]);
  const Mistakes expected = findMistakes(geometry(L), marks, clues);
  EXPECT_EQ(controller->board().mistakes(), expected);
  for (EdgeIndex e = 0; e < levelTable(L).edges(); ++e) {
    EXPECT_EQ(controller->kenarlar[e]->error(), expected.lines[e] || expected.linesAtDots[e]);
  }
}

void Soak::checkAfterLongFrame() {
  // Every celebration step waits at most 2 s, so one frame this long finishes them all, even
  // those a tap started at the beginning of it.
  auto celebrationOver = [&](auto* controller) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->runningTasks(), 0);
    EXPECT_FALSE(controller->bravoPanel->shown());
  };
  if (onBoard(Level::Easy)) celebrationOver(app_->FindSingle<BaslangicSc>());
  if (onBoard(Level::Hard)) celebrationOver(app_->FindSingle<BaslangicScHard>());
}

void Soak::checkpoint(bool thorough) {
  ASSERT_NE(app_->scene(), nullptr);
  ASSERT_FALSE(app_->quitRequested());
  for (const auto& [key, value] : settings_.entries()) {
    EXPECT_TRUE(key == kReplayKey || key == kPuzzleKey) << key;
  }
  // One interstitial held by the scene, perhaps one of an earlier scene still on screen, and for
  // a moment the one a closed notice has just replaced.
  EXPECT_LE(recording_.liveInterstitials(), 2u);
  EXPECT_LE(recording_.liveBanners(), 1u);
  const std::size_t effects = app_->particles().live().size();
  EXPECT_LE(effects, kMaxLiveEffects);
  counts_.maxEffects = std::max(counts_.maxEffects, effects);
  // Not bounded, and not a count of live objects: the game lets go of an interstitial it has shown
  // once its scene has ended, without destroy(). Reported in the summary, checked above by life.
  const platform::AdStats ads = ads_.stats();
  counts_.maxUndestroyed = std::max(counts_.maxUndestroyed, ads.created - ads.destroyed);
  counts_.maxLogLines = std::max(counts_.maxLogLines, app_->log().lines().size());

  const std::string& name = scene().name();
  const bool withBanner = name != "Info";
  if (withBanner && bannerSettled_) {
    const platform::ScreenSize screen = app_->screen();
    EXPECT_EQ(ads_.bannerOnScreen(screen.width, screen.height).has_value(),
              screen.width < screen.height)
        << name << " " << screen.width << "x" << screen.height;
  }
  if (!withBanner) {
    EXPECT_FALSE(ads_.bannerOnScreen(1080, 1920).has_value());
  }
  if (onBoard(Level::Easy)) checkBoard<Level::Easy>(thorough);
  if (onBoard(Level::Hard)) checkBoard<Level::Hard>(thorough);
  if (const BoardControllerBase* free = app_->FindSingle<BoardControllerBase>(); free && thorough) {
    // A board of no level: its marks are its tiles' pictures, its mistakes the rule's.
    const Board& board = free->board();
    std::vector<Mark> marks;
    for (EdgeIndex e = 0; e < board.edgeCount(); ++e) {
      const platform::Sprite* m = free->kenarlar[e]->image()->sprite();
      marks.push_back(free->markOf(m));
      EXPECT_EQ(m, free->pictureOf(board.mark(e)));
    }
    EXPECT_EQ(board.mistakes(), findMistakes(board.geometry(), marks, board.state().clues.span()));
  }
  if (name == "Info") {
    ASSERT_NE(app_->FindSingle<ReklamSc>(), nullptr);
  }
}

void Soak::tapAt(platform::Vec2 pixel) {
  if (chance(70)) {
    app_->queueTap(pixel);
    step(1.0f / 60);
  } else {
    app_->tapAt(pixel);
  }
}

void Soak::tapObject() {
  std::vector<GameObject*> live;
  for (const auto& o : scene().objects()) {
    if (o->activeInHierarchy()) live.push_back(o);
  }
  ASSERT_FALSE(live.empty());
  const GameObject& target = *live[pick(static_cast<int>(live.size()))];
  const platform::Rect r = app_->layout().toScreen(target.rect());
  platform::Vec2 pixel = r.centre();
  if (chance(50)) {
    pixel = {r.x + r.w * static_cast<float>(pick(1000)) / 1000,
             r.y + r.h * static_cast<float>(pick(1000)) / 1000};
  }
  tapAt(pixel);
}

// A press on an object or a stray pixel, a few moves anywhere (off the screen too), then the
// release, or now and then a cancel as a second finger gives it.
void Soak::drag() {
  const platform::ScreenSize s = app_->screen();
  const auto anywhere = [&] {
    return platform::Vec2{static_cast<float>(pick(s.width + 400) - 200),
                          static_cast<float>(pick(s.height + 400) - 200)};
  };
  std::vector<GameObject*> live;
  for (const auto& o : scene().objects()) {
    if (o->activeInHierarchy() && o->button()) live.push_back(o);
  }
  const platform::Vec2 from =
      live.empty() || chance(20)
          ? anywhere()
          : app_->layout().toScreen(live[pick(static_cast<int>(live.size()))]->rect().centre());
  app_->queuePress(from);
  for (int i = pick(6); i > 0; --i) app_->queueMove(anywhere());
  if (chance(15)) {
    app_->queueCancel();
  } else {
    app_->queueRelease(anywhere());
  }
  step(1.0f / 60);
}

void Soak::tapPixel() {
  const platform::ScreenSize s = app_->screen();
  tapAt({static_cast<float>(pick(s.width + 100) - 50),
         static_cast<float>(pick(s.height + 100) - 50)});
}

void Soak::changeScreen() {
  static constexpr std::array<platform::ScreenSize, 8> kScreens{{{1080, 1920},
                                                                 {720, 1280},
                                                                 {1440, 3200},
                                                                 {1920, 1080},
                                                                 {2560, 1440},
                                                                 {1280, 720},
                                                                 {1000, 1000},
                                                                 {600, 600}}};
  const platform::ScreenSize next = kScreens[pick(static_cast<int>(kScreens.size()))];
  if (next == app_->screen()) return;
  app_->setScreen(next);
  bannerSettled_ = false;
}

void Soak::frames() {
  static constexpr std::array<float, 10> kSteps{
      1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 30, 0.1f, 0.5f, 1.0f, 2.5f, 5.0f};
  const int kind = pick(100);
  if (kind < 90) {
    step(kSteps[pick(static_cast<int>(kSteps.size()))]);
  } else if (kind < 97) {
    step(12.0f);
  } else {
    // A wait of one to four seconds, frame by frame, as a player who looks at the board (at a
    // slow frame rate, which keeps the sanitizer builds quick).
    const int count = 20 + pick(60);
    for (int i = 0; i < count && !app_->quitRequested(); ++i) step(1.0f / 20);
  }
}

void Soak::advertisingEvent() {
  const int kind = pick(100);
  if (kind < 30) {
    ads_.completePendingLoads();
  } else if (kind < 40) {
    ads_.failPendingLoads();
  } else if (kind < 70) {
    if (ads_.closeShown()) ++counts_.noticesClosed;
    // Half the time the worker delivers the notice while the session goes on with taps, loads and
    // advertising calls; step() waits for it before the next frame, so the frame that runs the
    // posted work is always the same one and the session stays reproducible.
    if (chance(50)) {
      ads_.waitForNotices();
    } else {
      noticeInFlight_ = true;
    }
  } else if (kind < 90) {
    static constexpr std::array<float, 5> kDelays{-1, 0, 0.2f, 1, 3};
    if (chance(25)) {
      ads_.setLoadDelay(std::nullopt);
    } else {
      ads_.setLoadDelay(kDelays[pick(static_cast<int>(kDelays.size()))]);
    }
  } else {
    ads_.setLoadsFail(chance(30));
  }
}

void Soak::settingsWrite() {
  static constexpr std::array<std::int32_t, 12> kValues{0,
                                                        1,
                                                        -1,
                                                        56,
                                                        57,
                                                        69,
                                                        70,
                                                        71,
                                                        kReplayMarker,
                                                        std::numeric_limits<std::int32_t>::max(),
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        1000};
  const std::int32_t value = chance(80) ? kValues[pick(static_cast<int>(kValues.size()))]
                                        : static_cast<std::int32_t>(pick(300) - 100);
  settings_.setInt(chance(50) ? kReplayKey : kPuzzleKey, value);
}

// The stored puzzle asked for again, as the replay button does, then the board loaded.
void Soak::replayOf(std::string_view board) {
  settings_.setInt(kReplayKey, kReplayMarker);
  if (chance(70)) settings_.setInt(kPuzzleKey, static_cast<std::int32_t>(pick(80) - 5));
  app_->loadScene(board);
  performLoad();
}

// A player who knows the answer: with the line pen, lines every solution edge and clears every
// other line (all but one solution edge when `leaveOneOut`), tap by tap, then one frame.
template <Level L>
void Soak::playSolution(bool leaveOneOut) {
  using K = Classes<L>;
  auto* controller = app_->FindSingle<typename K::Controller>();
  ASSERT_NE(controller, nullptr);
  const BoardGeometry& g = geometry(L);
  EdgeSet wanted = solutionEdges(L, controller->puzzleIndex());
  const std::vector<EdgeIndex> solution = testing::solutionEdgeList(L, controller->puzzleIndex());
  ASSERT_FALSE(solution.empty());
  std::optional<EdgeIndex> leftOut;
  if (leaveOneOut) {
    leftOut = solution[pick(static_cast<int>(solution.size()))];
    wanted.reset(*leftOut);
  }

  // Only a board the player can reach: no panel in front, nothing about to replace it.
  const bool reachable = !app_->loadPending() && !controller->bravoPanel->shown() &&
                         !controller->cozumPanel->shown() && controller->topPanel->interactable();
  const bool wasFinished = app_->FindSingle<typename K::TimeDisplay>()->finished;
  const platform::LayoutTransform layout = app_->layout();
  GameObject* pen = scene().find("Pen");
  if (pen->image()->sprite() != controller->siyah) {
    app_->queueTap(layout.toScreen(pen->rect().centre()));
  }
  int taps = 0;
  auto tap = [&](EdgeIndex e) {
    app_->queueTap(layout.toScreen(controller->kenarlar[e]->rect().centre()));
    ++taps;
  };
  auto lined = [&](EdgeIndex e) {
    return controller->kenarlar[e]->image()->sprite() == controller->siyah;
  };
  // The board must look solved after the last tap only, since a board that looks solved takes no
  // taps while it celebrates: the left-out edge comes off first, then the other stray lines, and
  // the missing lines go on last.
  if (leftOut && lined(*leftOut)) tap(*leftOut);
  for (const bool lining : {false, true}) {
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (e == leftOut || lined(e) == lining || lined(e) == wanted.test(e)) {
        continue;
      }
      tap(e);
    }
  }
  const std::uint64_t effectsBefore = app_->particles().created();
  // Taps see the time of the frame before theirs, and the celebration counts from it.
  const float tapTime = app_->time();
  const std::weak_ptr<const void> board = controller->lifeToken();
  ++counts_.solves;
  step(1.0f / 60);
  if (!reachable || app_->quitRequested() || board.expired()) return;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    EXPECT_EQ(controller->kenarlar[e]->image()->sprite() == controller->siyah, wanted.test(e))
        << controller->kenarlar[e]->name();
  }
  if (leaveOneOut || taps == 0) {
    EXPECT_FALSE(controller->bravoPanel->shown());
    EXPECT_EQ(app_->FindSingle<typename K::TimeDisplay>()->finished, wasFinished);
    return;
  }
  ++counts_.celebrations;
  EXPECT_TRUE(app_->FindSingle<typename K::TimeDisplay>()->finished);
  // Four effects at once and 22 more 0.1 s later; the panel goes 2 s later. A fresh application's
  // first frame may be far from the time its taps saw, and then the whole celebration fits in it.
  const float now = app_->time();
  const bool over = now >= tapTime + 2.0f;
  EXPECT_EQ(app_->particles().created() - effectsBefore, now >= tapTime + 0.1f ? 26u : 4u);
  EXPECT_EQ(controller->bravoPanel->shown(), !over);
  EXPECT_EQ(controller->runningTasks() > 0, !over);
}

void Soak::event() {
  const int kind = pick(1000);
  if (kind < 420) {
    tapObject();
  } else if (kind < 450) {
    tapPixel();
  } else if (kind < 480) {
    drag();
  } else if (kind < 720) {
    frames();
  } else if (kind < 760) {
    app_->loadScene(kSceneNames[pick(static_cast<int>(kSceneNames.size()))]);
    if (chance(50)) performLoad();
  } else if (kind < 762) {
    app_->loadScene("Nowhere");
  } else if (kind < 790) {
    changeScreen();
  } else if (kind < 870) {
    advertisingEvent();
  } else if (kind < 900) {
    settingsWrite();
  } else if (kind < 915) {
    replayOf(chance(50) ? kEasyLevel.boardScene : kHardLevel.boardScene);
  } else if (kind < 950) {
    frames();
  } else if (onBoard(Level::Easy)) {
    playSolution<Level::Easy>(chance(40));
  } else if (onBoard(Level::Hard)) {
    playSolution<Level::Hard>(chance(40));
  } else {
    step(1.0f / 60);
  }
  if (app_->quitRequested()) restartAfterQuit();
}

std::size_t heapInUse() {
#if defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

TEST(Soak, HundredThousandRandomEventsKeepTheGameConsistent) {
  Soak soak(kSeed);
  std::optional<std::size_t> baseline;
  for (int i = 1; i <= kEvents; ++i) {
    soak.event();
    soak.checkpoint(i % 16 == 0);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "stopped at event " << i << " of seed " << kSeed;
      break;
    }
#if defined(__GLIBC__) && !defined(HALKA_SOAK_SANITIZED)
    if (i == kWarmUpEvents) baseline = heapInUse();
    if (baseline && i > kWarmUpEvents && i % kMemoryCheckEvery == 0) {
      EXPECT_LE(heapInUse(), *baseline + kMemorySlack)
          << "heap grew from " << *baseline << " after " << kWarmUpEvents << " events to "
          << heapInUse() << " after " << i;
    }
#endif
  }
  const Counts& c = soak.counts();
  // The session must have reached every corner it claims to soak.
  EXPECT_GT(c.restarts, 10);
  EXPECT_GT(c.celebrations, 10);
  EXPECT_GT(c.noticesClosed, 10);
  EXPECT_GT(c.sceneStarts, 1000);
  std::cout << "frames " << c.frames << ", scene starts " << c.sceneStarts << ", restarts "
            << c.restarts << ", solves " << c.solves << ", celebrations " << c.celebrations
            << ", interstitials closed " << c.noticesClosed << ", most effects " << c.maxEffects
            << ", most tasks " << c.maxTasks << ", most interstitials created and not destroyed "
            << c.maxUndestroyed << ", most log lines " << c.maxLogLines;
  if (baseline) std::cout << ", heap after warm-up " << *baseline << ", at end " << heapInUse();
  std::cout << '\n';
}

}  // namespace
}  // namespace halka
