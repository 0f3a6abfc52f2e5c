// Reading a puzzle out of the catalogues, as a board does when it starts; the solver's work on
// stored puzzles (what the catalogue checks and `halka-puzzles check` pay for every puzzle) and on
// sparse boards; the generator's for a new puzzle of every size and difficulty; and a hint at
// every point of a solve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/puzzles/catalogue_grades.h"
#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/generator.h"
#include "gameplay/puzzles/grader.h"
#include "gameplay/puzzles/hint.h"

namespace halka {
namespace {

// Copies one row of each catalogue and counts the solution's names.
void BM_ReadPuzzleRow(benchmark::State& state) {
  const Level level = static_cast<Level>(state.range(0));
  const LevelCatalogues& c = catalogues(level);
  std::array<std::string_view, kMaxCells> clues{};
  std::array<std::string_view, kMaxGridPoints> solution{};
  int row = 0;
  for (auto _ : state) {
    for (int i = 0; i < c.clues.columns(); ++i) clues[i] = *c.clues.at(row, i);
    int names = 0;
    for (int i = 0; i < c.solutions.columns(); ++i) {
      solution[i] = *c.solutions.at(row, i);
      names += !solution[i].empty();
    }
    benchmark::DoNotOptimize(names);
    benchmark::DoNotOptimize(clues);
    row = (row + 1) % c.clues.rows();
  }
}
BENCHMARK(BM_ReadPuzzleRow)->Arg(0)->Arg(1)->ArgName("hard");

puzzle::Clues storedClues(Level level, int row) {
  return puzzle::catalogueClues(level, row);
}

void BM_GradeStoredPuzzle(benchmark::State& state) {
  const Level level = static_cast<Level>(state.range(0));
  const puzzle::Clues clues = storedClues(level, 1);
  for (auto _ : state) benchmark::DoNotOptimize(puzzle::gradePuzzle(geometry(level), clues));
}
BENCHMARK(BM_GradeStoredPuzzle)->Arg(0)->Arg(1)->ArgName("hard")->Unit(benchmark::kMicrosecond);

void BM_ProveStoredPuzzleUnique(benchmark::State& state) {
  const Level level = static_cast<Level>(state.range(0));
  const puzzle::Clues clues = storedClues(level, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(puzzle::countSolutions(geometry(level), clues, 2));
  }
}
BENCHMARK(BM_ProveStoredPuzzleUnique)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("hard")
    ->Unit(benchmark::kMicrosecond);

// What `halka-puzzles check` does for every catalogue puzzle of both levels: the proof that it has
// one solution and its grade. One iteration covers all 127.
void BM_CheckBothCatalogues(benchmark::State& state) {
  std::vector<std::pair<Level, puzzle::Clues>> puzzles;
  for (Level level : {Level::Easy, Level::Hard}) {
    for (int row = 0; row < catalogues(level).clues.rows(); ++row) {
      puzzles.emplace_back(level, storedClues(level, row));
    }
  }
  for (auto _ : state) {
    for (const auto& [level, clues] : puzzles) {
      const BoardGeometry& g = geometry(level);
      benchmark::DoNotOptimize(puzzle::countSolutions(g, clues, 2));
      benchmark::DoNotOptimize(puzzle::gradePuzzle(g, clues));
    }
  }
  state.counters["puzzles"] = static_cast<double>(puzzles.size());
}
BENCHMARK(BM_CheckBothCatalogues)->Unit(benchmark::kMillisecond);

// 300 sparse boards, 8 to 10 cells a side, the same every run: even ones a random loop's clues in
// 3 to a quarter of the cells, odd ones random digits there (most have many solutions, some none).
struct SparseBoard {
  const BoardGeometry& grid;
  puzzle::Clues clues;
};

std::vector<SparseBoard> sparseBoards() {
  std::vector<SparseBoard> boards;
  puzzle::Random random(20250101);
  for (int i = 0; i < 300; ++i) {
    const int n = 8 + i % 3;
    SparseBoard board{geometryOf(n),
                      puzzle::Clues(static_cast<std::size_t>(n * n), puzzle::kNoClue)};
    const int cells = random.range(3, n * n / 4 + 1);
    if (i % 2 == 0) {
      const int length = 2 * random.range(2 * n, board.grid.pointCount() / 2);
      const puzzle::Clues all =
          puzzle::cluesOf(board.grid, *puzzle::randomLoop(board.grid, length, random));
      for (int j = 0; j < cells; ++j) {
        const int cell = random.below(n * n);
        board.clues[cell] = all[cell];
      }
    } else {
      for (int j = 0; j < cells; ++j) {
        board.clues[random.below(n * n)] = static_cast<std::int8_t>(random.below(4));
      }
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

// What `grade`, `solve` and `check` first do with a board: count its solutions up to two. One
// iteration counts all 300; the counters give the median and the worst board of the last one.
void BM_CountSparseBoards(benchmark::State& state) {
  const std::vector<SparseBoard> boards = sparseBoards();
  std::vector<double> times(boards.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < boards.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(puzzle::countSolutions(boards[i].grid, boards[i].clues, 2));
      times[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
}
BENCHMARK(BM_CountSparseBoards)->Unit(benchmark::kMillisecond);

// What the game waits for when it makes a puzzle of n x n cells at a difficulty (0 Easy … 3
// Expert): one GeneratorJob run to its end, failed loops included, a new seed each iteration. The
// counters give the median and the worst iteration, and the loops tried per puzzle.
void BM_GeneratePuzzle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const puzzle::Difficulty difficulty = puzzle::kDifficultiesInOrder[state.range(1)];
  std::vector<double> times;
  long loops = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    puzzle::GeneratorJob job(n, difficulty, seed++);
    job.step(1L << 30);
    benchmark::DoNotOptimize(job.result());
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    loops += job.loopsTried();
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["loops"] = static_cast<double>(loops) / static_cast<double>(times.size());
}
BENCHMARK(BM_GeneratePuzzle)
    ->ArgsProduct({{5, 6, 7, 8, 9, 10}, {0, 1, 2, 3}})
    ->ArgNames({"n", "difficulty"})
    ->Unit(benchmark::kMillisecond);

// What the player waits for after tapping Hint on a board of n x n cells at a difficulty (0 Easy
// … 3 Expert): a hint found at once, at every point of a solve by hints alone (from the blank
// board to the last hint), over three generated puzzles. One iteration times every point; the
// counters give the median and the worst hint of the last one, the hints per puzzle, and the
// longest single unit of work a HintJob does (what a slice of a frame can at least cost).
void BM_Hint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const puzzle::Difficulty difficulty = puzzle::kDifficultiesInOrder[state.range(1)];
  const BoardGeometry& g = geometryOf(n);
  struct Point {
    const puzzle::GeneratedPuzzle* puzzle;
    std::array<Mark, kMaxEdges> marks;
  };
  std::vector<puzzle::GeneratedPuzzle> puzzles;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    puzzle::GeneratorJob job(n, difficulty, seed);
    job.step(1L << 30);
    puzzles.push_back(*job.result());
  }
  std::vector<Point> points;
  for (const puzzle::GeneratedPuzzle& p : puzzles) {
    Point point{&p, {}};
    for (;;) {
      const puzzle::Hint hint = puzzle::findHint(
          g, p.clues, std::span(point.marks.data(), static_cast<std::size_t>(g.edgeCount())),
          p.loop);
      if (hint.kind == puzzle::Hint::Kind::Solved) break;
      points.push_back(point);
      for (const Change& c : hint.decides) point.marks[c.edge] = c.mark;
    }
  }
  std::vector<double> times(points.size());
  double longestUnit = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point& point = points[i];
      const std::span<const Mark> marks(point.marks.data(),
                                        static_cast<std::size_t>(g.edgeCount()));
      const auto start = std::chrono::steady_clock::now();
      puzzle::HintJob job(g, point.puzzle->clues, marks, point.puzzle->loop);
      for (auto unit = start; !job.step(1);) {
        const auto now = std::chrono::steady_clock::now();
        longestUnit =
            std::max(longestUnit, std::chrono::duration<double, std::milli>(now - unit).count());
        unit = now;
      }
      benchmark::DoNotOptimize(job.result());
      times[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["hints"] =
      static_cast<double>(points.size()) / static_cast<double>(puzzles.size());
  state.counters["unit_ms"] = longestUnit;
}
BENCHMARK(BM_Hint)
    ->ArgsProduct({{5, 6, 7, 8, 9, 10}, {2, 3}})
    ->ArgNames({"n", "difficulty"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halka
