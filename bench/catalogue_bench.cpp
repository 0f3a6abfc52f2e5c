// Reading a puzzle out of the catalogues, as a board does when it starts, and the solver's work on
// a stored puzzle (what the catalogue checks and the generator pay for every puzzle).
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "gameplay/catalogue/catalogue.h"
#include "tools/puzzle/solver.h"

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
  const TextCatalogue& clues = catalogues(level).clues;
  puzzle::Clues out;
  for (int i = 0; i < clues.columns(); ++i) {
    const std::string_view text = *clues.at(row, i);
    out.push_back(text.empty() || text == " " ? puzzle::kNoClue
                                              : static_cast<std::int8_t>(text[0] - '0'));
  }
  return out;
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

}  // namespace
}  // namespace halka
