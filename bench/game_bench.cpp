// The game's own work on the whole game (real scenes, in-memory settings, the local advertising
// service, a manual clock): a board scene's load and start, the completion check after a tap, an
// idle frame, a tap on an edge tile from hit test to completion check, the same change by a key,
// the accessible mirror's feed after a mark change, a mark change with all that follows it
// (history, mistakes, check), and a drag across a row of edges; a tap with the board kept in a
// file, as the desktop keeps it.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/edge_tile.h"
#include "gameplay/catalogue/catalogue.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/application.h"
#include "platform/headless/null_platform.h"
#include "platform/host/host.h"
#include "platform/host/state_dump.h"
#include "scenes/scenes.h"
#include "shell/ana_ekran.h"

namespace halka {
namespace {

// The classes each level's board holds, as the game names them.
template <Level L>
struct Classes;
template <>
struct Classes<Level::Easy> {
  using Controller = BaslangicSc;
  using Tile = AnaScript;
};
template <>
struct Classes<Level::Hard> {
  using Controller = BaslangicScHard;
  using Tile = AnaScriptHard;
};

class Game {
 public:
  // The records and the board kept in files in `folder` when it is given, else in memory.
  explicit Game(const std::filesystem::path& folder = {})
      : host(setup(null_, folder)), settings(app.settings()), clock(*null_.clock) {
    scenes::registerAll(app);
    load(kMenuScene);
    frame();
  }

  void load(std::string_view scene) {
    app.loadScene(scene);
    app.performPendingLoad();
  }
  void frame() {
    clock.advance(1.0f / 60);
    app.frame();
  }
  // The board of level L playing catalogue puzzle 0, as the replay of a stored puzzle starts it,
  // after its first frame.
  template <Level L>
  typename Classes<L>::Controller& replayPuzzleZero() {
    settings.setInt(kReplayKey, kReplayMarker);
    settings.setInt(kPuzzleKey, 0);
    load(levelTable(L).boardScene);
    frame();
    return *app.FindSingle<typename Classes<L>::Controller>();
  }

  static platform::host::Setup setup(platform::headless::NullPlatform& null,
                                     const std::filesystem::path& folder) {
    platform::host::Setup s = null.setup();
    s.seed = 1;
    if (!folder.empty()) {
      s.records = platform::host::openDocument(folder / "records", "records");
      s.board = platform::host::openDocument(folder / "board", "board");
    }
    return s;
  }

 private:
  platform::headless::NullPlatform null_;

 public:
  platform::host::Host host;
  platform::Application& app = host.app();
  platform::SettingsStore& settings;
  platform::ManualClock& clock;
};

// Lines every edge of the board's solution (all but the last one when `leaveLastOut`) through the
// mark path, as taps with the line pen would, without checking. Returns how many edges it lined.
int lineSolution(BoardControllerBase& board, bool leaveLastOut) {
  EdgeSet solution = solutionEdges(board.level(), board.puzzleIndex());
  const int edges = board.board().edgeCount();
  if (leaveLastOut && solution.any()) {
    EdgeIndex last = edges - 1;
    while (!solution[last]) --last;
    solution.reset(last);
  }
  for (EdgeIndex e = 0; e < edges; ++e) {
    if (solution[e]) board.board().apply({e, Mark::Line});
  }
  return static_cast<int>(solution.count());
}

// A board's load when the player asks for it: the old scene goes, the board is built, every
// behaviour starts (a fresh puzzle is drawn and its clues shown).
template <Level L>
void BM_BoardLoadAndStart(benchmark::State& state) {
  Game game;
  game.load(levelTable(L).boardScene);
  game.frame();
  for (auto _ : state) {
    game.app.loadScene(levelTable(L).boardScene);
    game.app.performPendingLoad();
  }
  if (!game.app.FindSingle<typename Classes<L>::Controller>()) state.SkipWithError("no board");
}
BENCHMARK_TEMPLATE(BM_BoardLoadAndStart, Level::Easy)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BoardLoadAndStart, Level::Hard)->Unit(benchmark::kMicrosecond);

// The completion check on its most common heavy path: every line but one in place, so every lined
// edge is looked up in the solution and the board is not solved.
template <Level L>
void BM_TamammiNearlySolved(benchmark::State& state) {
  Game game;
  auto& board = game.replayPuzzleZero<L>();
  const int lined = lineSolution(board, true);
  for (auto _ : state) {
    board.Tamammi();
    benchmark::DoNotOptimize(board.varSiyahKenar);
  }
  if (board.toplamSiyah != lined || board.varSiyahKenar != lined || board.bravoPanel->shown()) {
    state.SkipWithError("the board was not nearly solved");
  }
}
BENCHMARK_TEMPLATE(BM_TamammiNearlySolved, Level::Easy);
BENCHMARK_TEMPLATE(BM_TamammiNearlySolved, Level::Hard);

// The check on a solved board, which also starts the celebration: effects, a dozen frame tasks and
// the interstitial request. Without frames those pile up, so every 64 calls the board is loaded
// again outside the measured time; the figure is the check plus the start of one celebration.
template <Level L>
void BM_TamammiSolved(benchmark::State& state) {
  constexpr int kCallsPerBoard = 64;
  Game game;
  auto* board = &game.replayPuzzleZero<L>();
  lineSolution(*board, false);
  int calls = 0;
  bool celebrated = true;
  for (auto _ : state) {
    board->Tamammi();
    if (++calls == kCallsPerBoard) {
      state.PauseTiming();
      celebrated = celebrated && board->bravoPanel->shown();
      calls = 0;
      board = &game.replayPuzzleZero<L>();
      lineSolution(*board, false);
      state.ResumeTiming();
    }
  }
  if (!celebrated) state.SkipWithError("the solved board did not celebrate");
}
BENCHMARK_TEMPLATE(BM_TamammiSolved, Level::Easy);
BENCHMARK_TEMPLATE(BM_TamammiSolved, Level::Hard);

// A frame of a board nobody touches: the clock advances, the time display redraws its text (which
// changes once a second), every behaviour updates, no task is due.
template <Level L>
void BM_IdleBoardFrame(benchmark::State& state) {
  Game game;
  game.replayPuzzleZero<L>();
  for (auto _ : state) game.frame();
}
BENCHMARK_TEMPLATE(BM_IdleBoardFrame, Level::Easy);
BENCHMARK_TEMPLATE(BM_IdleBoardFrame, Level::Hard);

// A tap on one edge tile in the middle of the board, end to end: hit test through the scene,
// the tile's mark toggled with the line pen, the completion check. Alternate taps line and clear
// the same edge, so the board never celebrates.
struct TileOnScreen {
  platform::GameObject* tile;
  platform::Vec2 pixel;
};

// The edge tile in the middle of the board, and the screen pixel at its centre.
TileOnScreen middleTile(Game& game, BoardControllerBase& board) {
  const BoardGeometry& g = board.board().geometry();
  const int middle = g.cellsPerSide() / 2;
  platform::GameObject* tile = board.kenarlar[g.horizontalEdge(middle, middle + 1)];
  return {tile, game.app.layout().toScreen(tile->rect().centre())};
}

template <Level L>
void BM_TapEdgeTile(benchmark::State& state) {
  Game game;
  const auto [tile, pixel] = middleTile(game, game.replayPuzzleZero<L>());
  if (game.app.tapAt(pixel) != tile) {
    state.SkipWithError("the tap does not reach the tile");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(game.app.tapAt(pixel));
}
BENCHMARK_TEMPLATE(BM_TapEdgeTile, Level::Easy);
BENCHMARK_TEMPLATE(BM_TapEdgeTile, Level::Hard);

// The same tap as a front end delivers it: handed to the host, then the frame that handles it
// (the clock's advance, every behaviour's update) and the host's decision that it must be drawn.
template <Level L>
void BM_HostTapAndFrame(benchmark::State& state) {
  Game game;
  auto& board = game.replayPuzzleZero<L>();
  const auto [tile, pixel] = middleTile(game, board);
  const platform::Sprite* blank = tile->image()->sprite();
  for (auto _ : state) {
    game.host.tap(pixel);
    game.frame();
    benchmark::DoNotOptimize(game.host.needsDraw());
    game.app.redraw().take();
  }
  const platform::Sprite* expected = state.iterations() % 2 == 0 ? blank : board.siyah;
  if (tile->image()->sprite() != expected) state.SkipWithError("the taps do not reach the tile");
}
BENCHMARK_TEMPLATE(BM_HostTapAndFrame, Level::Easy);
BENCHMARK_TEMPLATE(BM_HostTapAndFrame, Level::Hard);

// The same tap and frame with the board kept in a file, as on the desktop: every mark rewrites the
// board file (a temporary file renamed over it), and the flush to disk comes once a second of
// play (the taps are a frame of 1/60 s apart). In a folder of its own under the system's
// temporary folder.
void BM_HostTapAndFrameKeptInAFile(benchmark::State& state) {
  char folder[] = "/tmp/halka-bench-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    Game game(folder);
    auto& board = game.replayPuzzleZero<Level::Easy>();
    const auto [tile, pixel] = middleTile(game, board);
    for (auto _ : state) {
      game.host.tap(pixel);
      game.frame();
      game.app.redraw().take();
    }
    if (game.app.board().text().empty()) state.SkipWithError("the board is not kept");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HostTapAndFrameKeptInAFile)->Unit(benchmark::kMicrosecond);

// Space on the focused edge as a front end delivers it: handed to the host, then the frame that
// handles it (the key offered to the board's behaviours, the press through the hit test, the
// completion check). Alternate presses line and clear the top-left edge.
template <Level L>
void BM_HostKeyAndFrame(benchmark::State& state) {
  Game game;
  auto& board = game.replayPuzzleZero<L>();
  const platform::GameObject* tile = board.kenarlar[0];
  const platform::Sprite* blank = tile->image()->sprite();
  const platform::Key space = platform::Key::named(platform::KeyCode::Space);
  for (auto _ : state) {
    game.host.key(space);
    game.frame();
    benchmark::DoNotOptimize(game.host.needsDraw());
    game.app.redraw().take();
  }
  const platform::Sprite* expected = state.iterations() % 2 == 0 ? blank : board.siyah;
  if (tile->image()->sprite() != expected) state.SkipWithError("the keys do not reach the tile");
}
BENCHMARK_TEMPLATE(BM_HostKeyAndFrame, Level::Easy);
BENCHMARK_TEMPLATE(BM_HostKeyAndFrame, Level::Hard);

// The mirror's feed after a mark change, as the web page asks for it after the frame: the
// description of the screen, what changed in it (the edge and its cells) and the announcement,
// written as JSON. The change itself is outside the measured time.
template <Level L>
void BM_MirrorFeedAfterMark(benchmark::State& state) {
  Game game;
  auto& board = game.replayPuzzleZero<L>();
  platform::host::MirrorFeed feed(game.host);
  feed.next();
  std::size_t bytes = 0;
  bool lined = false;
  for (auto _ : state) {
    state.PauseTiming();
    lined = !lined;
    board.board().apply({0, lined ? Mark::Line : Mark::Blank});
    state.ResumeTiming();
    const std::string update = feed.next();
    bytes = update.size();
    benchmark::DoNotOptimize(update.data());
  }
  if (bytes == 0 || bytes > 1000) state.SkipWithError("the feed does not send the change alone");
}
BENCHMARK_TEMPLATE(BM_MirrorFeedAfterMark, Level::Easy);
BENCHMARK_TEMPLATE(BM_MirrorFeedAfterMark, Level::Hard);
// One change of a mark as a tap makes it, without the hit test: RenkDegis on a tile in the middle
// of a nearly solved board, so the history records a step, the mistakes are worked out afresh over
// the whole board and the completion check looks up every line. Alternate calls line and clear the
// same edge. The history grows by a step per call, so every 4096 calls the board is loaded again
// outside the measured time.
template <Level L>
void BM_MarkChangeWithHistoryMistakesAndCheck(benchmark::State& state) {
  constexpr int kCallsPerBoard = 4096;
  Game game;
  const BoardGeometry& g = geometry(L);
  const int middle = g.cellsPerSide() / 2;
  const EdgeIndex edge = g.horizontalEdge(middle, middle + 1);
  using Tile = typename Classes<L>::Tile;
  Tile* tile = nullptr;
  const auto fresh = [&] {
    auto& board = game.replayPuzzleZero<L>();
    lineSolution(board, true);
    const platform::GameObject* object = game.app.scene()->find(g.tileName(edge));
    for (const auto& b : game.app.scene()->behaviours()) {
      if (&b->gameObject() == object) tile = dynamic_cast<Tile*>(b);
    }
  };
  fresh();
  if (!tile) {
    state.SkipWithError("no tile on the edge");
    return;
  }
  int calls = 0;
  for (auto _ : state) {
    tile->RenkDegis();
    if (++calls == kCallsPerBoard) {
      state.PauseTiming();
      calls = 0;
      fresh();
      state.ResumeTiming();
    }
  }
}
BENCHMARK_TEMPLATE(BM_MarkChangeWithHistoryMistakesAndCheck, Level::Easy);
BENCHMARK_TEMPLATE(BM_MarkChangeWithHistoryMistakesAndCheck, Level::Hard);

// A finger dragged along a whole row of edges, as a front end gives it: the press on the row's
// first edge, ten moves to its last (the headless driver's drag) and the release, handled in one
// frame: the path followed step by step through hit tests, each edge changed on the board with its
// history, mistakes and check. Alternate drags line the row and clear it again; the board
// is loaded again every 256 drags outside the measured time.
template <Level L>
void BM_DragAcrossARow(benchmark::State& state) {
  constexpr int kDragsPerBoard = 256;
  constexpr int kMoves = 10;
  Game game;
  const BoardGeometry& g = geometry(L);
  const int row = g.cellsPerSide() / 2;
  game.replayPuzzleZero<L>();
  const auto centre = [&](int digit) {
    return game.app.layout().toScreen(
        game.app.scene()->find(g.tileName(g.horizontalEdge(row, digit)))->rect().centre());
  };
  const platform::Vec2 from = centre(1);
  const platform::Vec2 to = centre(g.cellsPerSide());
  int drags = 0;
  for (auto _ : state) {
    game.app.queuePress(from);
    for (int i = 1; i <= kMoves; ++i) {
      const float t = static_cast<float>(i) / kMoves;
      game.app.queueMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    game.app.queueRelease(to);
    game.frame();
    if (++drags == kDragsPerBoard) {
      state.PauseTiming();
      drags = 0;
      game.replayPuzzleZero<L>();
      state.ResumeTiming();
    }
  }
  auto& board = *game.app.FindSingle<typename Classes<L>::Controller>();
  if (board.board().mark(g.horizontalEdge(row, g.cellsPerSide())) == board.board().mark(0) &&
      state.iterations() % 2 == 1) {
    state.SkipWithError("the drag did not reach the row's last edge");
  }
}
BENCHMARK_TEMPLATE(BM_DragAcrossARow, Level::Easy)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DragAcrossARow, Level::Hard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halka
