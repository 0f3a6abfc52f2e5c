// The whole game on the null platform: the host with the real scenes, an in-memory settings store
// and kept documents (the records, the unfinished board; a test may give what they hold at the
// start, as an earlier run left them), the local advertising service and a manual clock. Taps go
// through hit testing inside a frame, as on a device.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/geometry.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/application.h"
#include "platform/headless/null_platform.h"
#include "platform/host/host.h"
#include "scenes/scenes.h"

namespace halka::testing {

// What the kept documents hold when a Game starts.
struct Documents {
  std::string records;
  std::string board;
};

class Game {
 public:
  explicit Game(std::uint64_t seed = 1, std::filesystem::path assets = {}, Documents kept = {})
      : host(setup(seed, std::move(assets), std::move(kept))),
        settings(*settings_),
        records(*records_),
        board(*board_),
        ads(*null_.ads),
        resources(host.resources()),
        clock(*null_.clock),
        app(host.app()) {
    scenes::registerAll(app);
  }

  void load(std::string_view scene) {
    app.loadScene(scene);
    app.performPendingLoad();
  }
  void frame(float dt = 1.0f / 60) {
    clock.advance(dt);
    app.frame();
  }
  // Runs frames until `seconds` have passed.
  void wait(float seconds, float dt = 1.0f / 60) {
    const float until = clock.now() + seconds;
    while (clock.now() < until) frame(dt);
  }
  platform::GameObject& object(std::string_view name) {
    platform::GameObject* o = app.scene()->find(name);
    if (!o) ADD_FAILURE() << "no object " << name << " in " << app.scene()->name();
    return o ? *o : *app.scene()->objects().front();
  }
  // A tap at the centre of the object, handled in the next frame.
  void tap(std::string_view name, float dt = 1.0f / 60) {
    app.queueTap(app.layout().toScreen(object(name).rect().centre()));
    frame(dt);
  }
  std::string sprite(std::string_view name) {
    const platform::Image* image = object(name).image();
    return image && image->sprite() ? image->sprite()->name() : "";
  }
  std::string text(std::string_view name) {
    platform::GameObject& o = object(name);
    if (o.textField()) return o.textField()->text();
    return o.label() ? o.label()->text() : "";
  }
  template <typename T>
  T& single() {
    T* found = app.FindSingle<T>();
    if (!found) throw std::runtime_error("no live behaviour of the asked class");
    return *found;
  }
  std::size_t logLines() const { return app.log().lines().size(); }

  // Run while `host` is initialised: the host owns the services, the fixture keeps its hands on
  // them.
  platform::host::Setup setup(std::uint64_t seed, std::filesystem::path assets, Documents kept) {
    auto memory = std::make_unique<platform::MemorySettingsStore>();
    auto keptRecords = std::make_unique<platform::MemoryTextStore>(std::move(kept.records));
    auto keptBoard = std::make_unique<platform::MemoryTextStore>(std::move(kept.board));
    records_ = keptRecords.get();
    board_ = keptBoard.get();
    settings_ = memory.get();
    platform::host::Setup s = null_.setup(std::move(memory));
    s.records = std::move(keptRecords);
    s.board = std::move(keptBoard);
    s.assetRoot = std::move(assets);
    s.seed = seed;
    return s;
  }

 private:
  platform::MemorySettingsStore* settings_ = nullptr;
  platform::MemoryTextStore* records_ = nullptr;
  platform::MemoryTextStore* board_ = nullptr;
  platform::headless::NullPlatform null_;

 public:
  platform::host::Host host;
  platform::MemorySettingsStore& settings;
  platform::MemoryTextStore& records;
  platform::MemoryTextStore& board;
  platform::LocalAdService& ads;
  platform::Resources& resources;
  platform::ManualClock& clock;
  platform::Application& app;
};

// The edges of a puzzle's stored solution, in edge order.
inline std::vector<EdgeIndex> solutionEdgeList(Level level, int puzzle) {
  const EdgeSet edges = solutionEdges(level, puzzle);
  std::vector<EdgeIndex> list;
  for (EdgeIndex e = 0; e < geometry(level).edgeCount(); ++e) {
    if (edges[e]) list.push_back(e);
  }
  return list;
}

// The stored solution of a puzzle, as tile names in edge order.
inline std::vector<std::string> solutionTiles(Level level, int puzzle) {
  std::vector<std::string> tiles;
  for (EdgeIndex e : solutionEdgeList(level, puzzle)) tiles.push_back(geometry(level).tileName(e));
  return tiles;
}

// A theme unlike the light one: every field a colour of its own and none of them the light
// theme's, so that a colour drawn from the wrong field, or from the light table, shows.
inline platform::Theme otherTheme() {
  using platform::rgb8;
  return {
      .letterbox = rgb8(5, 60, 5),
      .paper = rgb8(30, 30, 34),
      .ink = rgb8(200, 200, 190),
      .accent = rgb8(250, 120, 200),
      .clue = rgb8(220, 220, 60),
      .buttonText = rgb8(240, 240, 250),
      .finishedClock = rgb8(255, 140, 0),
      .line = rgb8(240, 200, 40),
      .cross = rgb8(40, 160, 250),
      .dot = rgb8(90, 220, 120),
      .guide = rgb8(150, 150, 170),
      .error = rgb8(255, 90, 255),
      .buttonFace = rgb8(60, 20, 90),
      .veil = rgb8(10, 10, 20, 0.8f),
      .particle = rgb8(255, 230, 120),
      .banner = rgb8(70, 0, 0),
      .bannerText = rgb8(255, 200, 200),
      .interstitial = rgb8(0, 0, 60, 0.9f),
      .interstitialTitle = rgb8(255, 255, 150),
      .interstitialHint = rgb8(150, 255, 255),
      .closeButton = rgb8(30, 30, 30),
      .closeMark = rgb8(250, 250, 250),
      .page = rgb8(1, 2, 3),
      .pageText = rgb8(4, 5, 6),
      .pageButton = rgb8(7, 8, 9),
      .pageButtonText = rgb8(10, 11, 12),
  };
}

// The next board start plays this stored puzzle.
inline void replay(Game& game, int puzzle) {
  game.settings.setInt("BuyukSayi", 987654321);
  game.settings.setInt("OyunSayi", puzzle);
}

}  // namespace halka::testing
