// Drawing a full hard board (84 edges, 36 clues, 49 dots, the top bar and the banner) at
// 1080 × 1920: on SDL's software renderer with the build's pictures, with the painter's caches warm
// (every frame after the first) and cold (the first frame, or the first after a resize), and the
// scene renderer's own walk through a recording painter. Against the full draw, what a front end
// that keeps its frame redraws on the same renderer: a tap's edge and what touches it, and the
// clock's second (the frame renderer's display list and comparison included).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gameplay/board/board_controller.h"
#include "gameplay/model/geometry.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/application.h"
#include "platform/desktop/sdl_painter.h"
#include "platform/host/host.h"
#include "platform/render/recording_painter.h"
#include "platform/render/scene_renderer.h"
#include "scenes/scenes.h"

namespace halka {
namespace {

constexpr platform::ScreenSize kScreen{1080, 1920};

struct Board {
  Board() : resources(HALKA_ASSET_DIR), app({settings, ads, resources, clock}, 1) {
    scenes::registerAll(app);
    app.addFrameHook([this](float now) { ads.advance(now); });
    app.setScreen(kScreen);
    settings.setInt(kReplayKey, kReplayMarker);
    settings.setInt(kPuzzleKey, 0);
    app.loadScene(kHardLevel.boardScene);
    app.performPendingLoad();
    frame();
    // A game in progress: a third of the edges lined.
    const BoardGeometry& g = geometry(Level::Hard);
    for (EdgeIndex e = 0; e < g.edgeCount(); e += 3) {
      app.queueTap(app.layout().toScreen(app.scene()->find(g.tileName(e))->rect().centre()));
      frame();
    }
    overlay = platform::host::adOverlayOf(ads, kScreen);
  }
  void frame() {
    clock.advance(1.0f / 60);
    app.frame();
  }

  platform::MemorySettingsStore settings;
  platform::LocalAdService ads;
  platform::Resources resources;
  platform::ManualClock clock;
  platform::Application app;
  platform::render::AdOverlay overlay;
};

struct SoftwareTarget {
  SoftwareTarget()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, kScreen.width, kScreen.height, 32,
                                               SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {
    TTF_Init();
  }
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

void drawOnce(platform::desktop::SdlPainter& painter, const Board& board) {
  painter.beginFrame();
  platform::render::drawFrame(board.app, kScreen, painter, board.overlay);
  painter.endFrame();
}

void BM_DrawBoardSoftware(benchmark::State& state) {
  Board board;
  SoftwareTarget target;
  platform::desktop::SdlPainter painter(target.renderer, board.resources);
  drawOnce(painter, board);
  for (auto _ : state) {
    drawOnce(painter, board);
    benchmark::DoNotOptimize(target.surface->pixels);
  }
}
BENCHMARK(BM_DrawBoardSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_DrawBoardSoftwareColdCache(benchmark::State& state) {
  Board board;
  SoftwareTarget target;
  for (auto _ : state) {
    platform::desktop::SdlPainter painter(target.renderer, board.resources);
    drawOnce(painter, board);
    benchmark::DoNotOptimize(target.surface->pixels);
  }
}
BENCHMARK(BM_DrawBoardSoftwareColdCache)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Each iteration makes the change (not timed) and redraws what it changed, on a kept frame.
template <typename Change>
void redrawAfter(benchmark::State& state, Change change) {
  Board board;
  SoftwareTarget target;
  platform::desktop::SdlPainter painter(target.renderer, board.resources);
  platform::render::FrameRenderer renderer;
  renderer.draw(board.app, kScreen, painter, board.overlay);
  std::size_t regions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change(board);
    state.ResumeTiming();
    regions += renderer.draw(board.app, kScreen, painter, board.overlay).size();
    benchmark::DoNotOptimize(target.surface->pixels);
  }
  state.counters["regions"] =
      benchmark::Counter(static_cast<double>(regions), benchmark::Counter::kAvgIterations);
}

// The same edge is tapped again and again: lined, then cleared.
void BM_TapRedrawSoftware(benchmark::State& state) {
  redrawAfter(state, [](Board& board) {
    const BoardGeometry& g = geometry(Level::Hard);
    board.app.queueTap(
        board.app.layout().toScreen(board.app.scene()->find(g.tileName(40))->rect().centre()));
    board.frame();
  });
}
BENCHMARK(BM_TapRedrawSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ClockSecondRedrawSoftware(benchmark::State& state) {
  redrawAfter(state, [](Board& board) {
    board.clock.advance(1);
    board.app.frame();
  });
}
BENCHMARK(BM_ClockSecondRedrawSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_SceneWalkRecorded(benchmark::State& state) {
  Board board;
  for (auto _ : state) {
    platform::render::RecordingPainter painter;
    platform::render::drawFrame(board.app, kScreen, painter, board.overlay);
    benchmark::DoNotOptimize(painter.calls().size());
  }
}
BENCHMARK(BM_SceneWalkRecorded)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
}  // namespace halka
