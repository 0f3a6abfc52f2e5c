/*
 * Turns a calendar date into the daily puzzle's size, difficulty and seed, converts between a
 * Puzzle and the clue list the puzzle code works on, and spells sources and difficulties as words.
 * The functions keep no state, so equal arguments give equal answers.
 */
#include "gameplay/progress/free_puzzle.h"

#include <array>

namespace halka {

std::string_view sourceName(PuzzleSource source) {
  switch (source) {
    case PuzzleSource::Catalogue:
      return "catalogue";
    case PuzzleSource::Generated:
      return "generated";
    case PuzzleSource::Daily:
      return "daily";
    case PuzzleSource::Link:
      break;
  }
  return "link";
}

DailyPlan dailyPlan(platform::Date date) {
  using puzzle::Difficulty;
  // Monday first.
  static constexpr std::array<DailyPlan, 7> kWeek{{{5, Difficulty::Easy},
                                                   {6, Difficulty::Easy},
                                                   {7, Difficulty::Normal},
                                                   {8, Difficulty::Normal},
                                                   {8, Difficulty::Hard},
                                                   {9, Difficulty::Hard},
                                                   {10, Difficulty::Expert}}};
  // The weekday is the index, unchecked, so it must run from 0 for Monday to 6: 2, a Wednesday,
  // gives 7 cells a side at Normal.
  return kWeek[static_cast<std::size_t>(platform::weekday(date))];
}

std::uint64_t dailySeed(platform::Date date) {
  // The date as a number, spread over the seed's bits so that neighbouring days share none.
  std::uint64_t seed = static_cast<std::uint64_t>(date.year) * 10000 +
                       static_cast<std::uint64_t>(date.month) * 100 +
                       static_cast<std::uint64_t>(date.day);
  // Xor with a constant, xor with a right shift and multiplication by an odd number can each be
  // undone modulo 2^64, so different date numbers never end in the same seed.
  seed ^= 0x9e3779b97f4a7c15ull;
  seed = (seed ^ (seed >> 30)) * 0xbf58476d1ce4e5b9ull;
  seed = (seed ^ (seed >> 27)) * 0x94d049bb133111ebull;
  return seed ^ (seed >> 31);
}

Puzzle puzzleOf(int cellsPerSide, const puzzle::Clues& clues, const EdgeSet& loop) {
  Puzzle p{.cellsPerSide = cellsPerSide,
           .clues = CellRow<std::int8_t>(cellsPerSide * cellsPerSide),
           .solution = loop};
  // The index is not checked against clues, which must hold at least cellsPerSide squared entries:
  // 49 for a side of 7.
  for (int k = 0; k < p.clues.size(); ++k) p.clues[k] = clues[static_cast<std::size_t>(k)];
  return p;
}

puzzle::Clues cluesOf(const Puzzle& puzzle) {
  return {puzzle.clues.begin(), puzzle.clues.end()};
}

std::string_view difficultyWord(puzzle::Difficulty difficulty) {
  switch (difficulty) {
    case puzzle::Difficulty::Easy:
      return "easy";
    case puzzle::Difficulty::Normal:
      return "normal";
    case puzzle::Difficulty::Hard:
      return "hard";
    case puzzle::Difficulty::Expert:
      break;
  }
  return "expert";
}

std::optional<puzzle::Difficulty> difficultyOfWord(std::string_view word) {
  for (const puzzle::Difficulty d : puzzle::kDifficultiesInOrder) {
    // Searching with difficultyWord keeps the two directions in step; the match is exact, so
    // "Hard" with a capital finds nothing.
    if (difficultyWord(d) == word) return d;
  }
  return std::nullopt;
}

}  // namespace halka
