// The unfinished board: which puzzle, every edge's mark, the time the game had taken and whether
// the solution had been shown. Plain data, read from and written to one kept document (Progress
// keeps it; the file is the desktop's board file).
//
// A catalogue puzzle's board is written in version 1, a board of no level (generated, daily,
// shared) in version 2, which names its puzzle by the puzzle itself instead of level and index:
//
//   halka-board 2
//   source daily              generated, daily or link
//   size 7
//   clues -2-3--1…            one character per cell, row-major: a digit, or '-' for none
//   edge A12KP                one line per edge of the solution's loop
//   difficulty hard           easy, normal, hard or expert; left out when it has none
//   score 57
//   date 2026-12-25           the daily's
//   next 7 hard               what Next makes after it
//   time 83250 … as below
//
// A version 2 board is read only when its loop is one closed loop that fits every clue.
//
// Document format, version 1. Text, one line per entry, every line ends in '\n':
//
//   halka-board 1
//   level easy
//   puzzle 12
//   check 3f09a2c1
//   time 83250
//   shown no
//   hints 2
//   line A12KP
//   cross B31KP
//
// `check` is puzzleCheck() of the puzzle, eight lower-case hex digits: a board saved against
// another catalogue (another version of the game) names a puzzle with other clues, and is not
// read. `time` is the elapsed time in whole milliseconds; `shown` is "yes" or "no"; `hints` the
// hints shown in the game, left out when none (both versions: a reader that does not know the line
// skips it, as any unknown line, and reads the rest). Then
// one line per edge that is not blank, in edge order: "line" or "cross" and the edge's name.
//
// Reading takes what is sound and ignores the rest, since the document may be damaged, cut short,
// hand-edited or foreign (a line may end in "\r\n" and in blanks or tabs): it must start with the
// header of this version; level, puzzle and check
// must be there, name a puzzle of the level and agree with it, or there is no board at all. A bad
// time (not a number, or more than kMaxSavedMilliseconds) reads as 0, a bad `shown` as no, bad
// `hints` as none; a mark
// for an edge the board does not have, or of an unknown kind, is skipped; a later line for the same
// thing wins; a final line without its '\n' was cut short and is skipped. Any thread; plain data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/model/geometry.h"
#include "gameplay/model/level.h"
#include "gameplay/model/mark.h"
#include "gameplay/progress/free_puzzle.h"

namespace halka {

struct SavedBoard {
  Level level = Level::Easy;
  int puzzle = 0;
  // A board of no level: its puzzle (level and puzzle above are then not read).
  std::optional<FreePuzzle> free{};
  // Indexed by edge in the examination order; edges past the level's count stay blank.
  std::array<Mark, kMaxEdges> marks{};
  float elapsed = 0;
  bool solutionShown = false;
  int hints = 0;

  friend bool operator==(const SavedBoard&, const SavedBoard&) = default;
};

// The longest time a saved board keeps: a hundred days of play.
inline constexpr std::int64_t kMaxSavedMilliseconds = 100LL * 24 * 3600 * 1000;

// A fingerprint of puzzle `index` of `level`'s catalogue: its clue and solution texts.
std::uint32_t puzzleCheck(Level level, int index);

// `skipped`, when given, is set to the number of lines that could not be read.
std::optional<SavedBoard> parseSavedBoard(std::string_view document, int* skipped = nullptr);
// The document of `board`, whose puzzle must be one of its level.
std::string formatSavedBoard(const SavedBoard& board);

}  // namespace halka
