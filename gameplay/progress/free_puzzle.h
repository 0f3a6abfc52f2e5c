// The puzzles beyond the catalogue: what a board of no level plays (a generated puzzle, the daily
// puzzle, one shared by a link), and the daily puzzle's plan.
//
// The daily puzzle is the same for every player on a date: its seed is the date alone, and its
// size and difficulty rise through the week, Monday 5 × 5 Easy to Sunday 10 × 10 Expert. Plain
// data and pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/model/puzzle.h"
#include "gameplay/puzzles/grader.h"
#include "gameplay/puzzles/loop.h"
#include "platform/core/calendar.h"

namespace halka {

enum class PuzzleSource : unsigned char { Catalogue, Generated, Daily, Link };

// "catalogue", "generated", "daily", "link".
std::string_view sourceName(PuzzleSource source);

struct FreePuzzle {
  PuzzleSource source = PuzzleSource::Generated;
  Puzzle puzzle;
  // As graded; a shared puzzle that the deductions do not finish has none.
  std::optional<puzzle::Difficulty> difficulty;
  int score = 0;
  // The daily's date.
  platform::Date date;
  // What Next makes after it: a puzzle of this size and difficulty.
  int nextSize = 0;
  puzzle::Difficulty nextDifficulty = puzzle::Difficulty::Easy;

  friend bool operator==(const FreePuzzle&, const FreePuzzle&) = default;
};

// What MorePuzzles makes.
struct GeneratedChoice {
  int cellsPerSide = 7;
  puzzle::Difficulty difficulty = puzzle::Difficulty::Normal;
};

struct DailyPlan {
  int cellsPerSide;
  puzzle::Difficulty difficulty;
};
DailyPlan dailyPlan(platform::Date date);
std::uint64_t dailySeed(platform::Date date);

// The puzzle of a generated one's clues and loop.
Puzzle puzzleOf(int cellsPerSide, const puzzle::Clues& clues, const EdgeSet& loop);
// The clues of a puzzle, as the puzzle code reads them.
puzzle::Clues cluesOf(const Puzzle& puzzle);

// "easy", "normal", "hard", "expert": how documents and the state dump write a difficulty.
std::string_view difficultyWord(puzzle::Difficulty difficulty);
std::optional<puzzle::Difficulty> difficultyOfWord(std::string_view word);

}  // namespace halka
