// The player's records: for each level and puzzle, how many times it was solved and the best time;
// and the theme the player chose with the menu's theme button. Plain data, read from and written
// to one kept document (Progress keeps it; the file is the desktop's records file).
//
// Document format, version 1. Text, one line per entry, every line ends in '\n':
//
//   halka-records 1
//   theme dark
//   easy 0 3 42
//   easy 5 1 -
//   hard 12 2 95
//
// A puzzle line is the level ("easy" or "hard"), the catalogue index, the number of solves (at
// least 1) and the best time in whole seconds, or "-" when every solve came after the solution had
// been shown; a puzzle without a line was never solved. Numbers are decimal, without sign or
// spaces. Lines are written theme first, then easy and hard puzzles by index.
//
// Reading is forgiving, since the document may be damaged, cut short, hand-edited or written by
// another version: the header line is optional and its version is not checked; every line that is
// well formed and names a puzzle of its level is kept, anything else is skipped (an index outside
// the level, a solve count below 1, a number out of range, an unknown word); a later line for the
// same puzzle or for the theme wins; a final line without its '\n' was cut short and is skipped.
// Any thread for the values; they are plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/model/level.h"
#include "platform/ui/theme.h"

namespace halka {

struct PuzzleRecord {
  // How many times the puzzle was solved; 0: never.
  std::int32_t solves = 0;
  // The least time of a solve without the solution shown, in whole seconds.
  std::optional<std::int32_t> best;

  bool solved() const { return solves > 0; }
  friend bool operator==(const PuzzleRecord&, const PuzzleRecord&) = default;
};

class Records {
 public:
  // Nothing solved, the theme the system's.
  Records();

  static Records parse(std::string_view document);
  std::string format() const;

  // The record of puzzle `index` of `level`; an index outside the level is a programming error.
  const PuzzleRecord& of(Level level, int index) const;
  // Counts a solve of the puzzle, `seconds` its time (none after the solution was shown). Returns
  // whether the time beats an earlier best.
  bool addSolve(Level level, int index, std::optional<std::int32_t> seconds);
  int solvedCount(Level level) const;

  platform::ThemeChoice theme = platform::ThemeChoice::System;

  friend bool operator==(const Records&, const Records&) = default;

 private:
  std::vector<PuzzleRecord>& level(Level level) { return level == Level::Easy ? easy_ : hard_; }
  const std::vector<PuzzleRecord>& level(Level level) const {
    return level == Level::Easy ? easy_ : hard_;
  }

  std::vector<PuzzleRecord> easy_;
  std::vector<PuzzleRecord> hard_;
};

// "easy", "hard": the names of the kept documents and the state dump.
std::string_view levelName(Level level);
std::optional<Level> parseLevelName(std::string_view name);

// The words of a line separated by single blanks; nothing when the line holds anything but
// printable ASCII or has an empty word (two blanks, a blank at either end).
std::optional<std::vector<std::string_view>> lineWords(std::string_view line);
// Calls `line` with every complete line of `document` (cut at '\n'; the last line without it is
// dropped).
template <typename LineFn>
void forEachLine(std::string_view document, LineFn line) {
  for (std::size_t end = document.find('\n'); end != std::string_view::npos;
       end = document.find('\n')) {
    line(document.substr(0, end));
    document.remove_prefix(end + 1);
  }
}
// A whole number of decimal digits in [0, INT32_MAX], nothing else.
std::optional<std::int32_t> parseCount(std::string_view text);

}  // namespace halka
