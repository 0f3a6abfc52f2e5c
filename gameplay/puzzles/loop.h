// Loops and clues on a board of any size, for the puzzle code (solver, grader, generator) and the
// tests that check the catalogues.
//
// A set of edges is an EdgeSet of the board model, indexed in the examination order of the board's
// geometry. The functions here are pure: they check whether a set is one closed loop, derive the
// clues a loop gives, and map loops and clue grids through the eight symmetries of the square, so
// that two puzzles that are turned or mirrored copies of each other can be recognised. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/model/geometry.h"

namespace halka::puzzle {

// One clue per cell in row-major order: 0 … 3, or kNoClue.
inline constexpr std::int8_t kNoClue = -1;
using Clues = std::vector<std::int8_t>;

// A puzzle without its solution: the board's width in cells and its clues.
struct PuzzleClues {
  int cellsPerSide;
  Clues clues;
};

// True when `edges` is non-empty, every grid point touches none or exactly two of them, and they
// are all joined into one cycle.
bool isSingleLoop(const BoardGeometry& g, const EdgeSet& edges);

// How many sides of each cell lie in `edges`.
Clues cluesOf(const BoardGeometry& g, const EdgeSet& edges);

// True when every clue digit counts exactly the sides of its cell that lie in `edges`.
bool agreesWithClues(const BoardGeometry& g, const Clues& clues, const EdgeSet& edges);

int clueDigits(const Clues& clues);

// The eight symmetries of the square board: index 0 is the identity.
inline constexpr int kSymmetries = 8;
EdgeSet transformLoop(const BoardGeometry& g, const EdgeSet& edges, int symmetry);
Clues transformClues(const BoardGeometry& g, const Clues& clues, int symmetry);

// A representative of the loop's orbit under the symmetries: equal for two loops exactly when one
// is a turned or mirrored copy of the other.
using LoopKey = std::array<std::uint64_t, (kMaxEdges + 63) / 64>;
LoopKey canonicalLoop(const BoardGeometry& g, const EdgeSet& edges);

LoopKey edgeWords(const EdgeSet& edges);

// The grid point at a cell's corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
constexpr int cellCorner(const BoardGeometry& g, int cell, int corner) {
  return g.pointIndex({g.cellLetter(cell) + (corner >> 1), g.cellDigit(cell) + (corner & 1)});
}

// "B3": a cell as messages to people name it, row letter and column number.
std::string cellLabel(const BoardGeometry& g, int cell);

// A puzzle's clues as people write them: a digit or '-' per cell, cell rows separated by a blank
// ("-333- 120-- …").
std::string cluePicture(const BoardGeometry& g, const Clues& clues);
// The clues of such a picture (blanks are skipped); nothing when it does not fit the board.
std::optional<Clues> parseCluePicture(const BoardGeometry& g, std::string_view picture);

}  // namespace halka::puzzle
