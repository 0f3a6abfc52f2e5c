// Puzzle files: the JSON that `halka-puzzles export` and `generate` write and `check` reads.
//
//   {"n": 5, "puzzles": [
//     {"clues": [... n² texts ...], "solution": [... (n + 1)² texts ...]},
//     ...
//   ]}
//
// As in the game's catalogues, a clue text is "0" … "3", or "" or " " for a blank cell, and a
// solution row holds the loop's edge names (gameplay/model/geometry.h) with "" in the entries it
// does not need. n is 3 to 10. Reading checks the file's shape and every text; whether a puzzle
// also obeys the catalogue rules (a loop, in order, matching its clues, with one solution) is the
// checker's business, so such a puzzle still reads.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gameplay/model/geometry.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

struct PuzzleTexts {
  std::vector<std::string> clues;
  std::vector<std::string> solution;
};

// One JSON object, one puzzle to a line.
std::string writePuzzleFile(int cellsPerSide, const std::vector<PuzzleTexts>& puzzles);

// The texts of a puzzle with blank cells written as "".
PuzzleTexts puzzleTexts(const BoardGeometry& g, const Clues& clues, const EdgeSet& loop);

struct StoredPuzzle {
  Clues clues;
  // The solution's edge names in the order they are stored, empty entries left out.
  std::vector<EdgeIndex> names;
};

struct PuzzleSet {
  int cellsPerSide;
  std::vector<StoredPuzzle> puzzles;
};

// The puzzles of a file, or a message naming the puzzle (by its place, from 0) and the field that
// is wrong.
std::variant<PuzzleSet, std::string> readPuzzleFile(std::string_view json);

}  // namespace halka::puzzle
