// Mistakes on a board, worked out from the marks and the clues alone: never from the stored
// solution, so showing them gives nothing away. A mistake is
//   - a grid dot with three or four lines, or with exactly one line whose other edges are all
//     crossed (a dead end), and the lines that meet there;
//   - a clue with more lines around its cell than its number, or more crosses than 4 minus it;
//   - a closed loop while other lines lie outside it: its lines.
//
// findMistakes is the rule, a pure function of the marks and clues of a board of any size (any
// thread); updateMistakes gives the same answer after one change for the cost of what is near it.
// The board (board.h) works them out once per change; the board scene shows them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "gameplay/model/geometry.h"
#include "gameplay/model/level.h"
#include "gameplay/model/mark.h"

namespace halka {

// No clue in the cell.
inline constexpr std::int8_t kNoClue = -1;

struct Mistakes {
  // What is shown: the dots and clues in error, the lines of a loop closed too early, and the lines
  // that meet at a dot in error.
  std::bitset<kMaxGridPoints> dots;
  std::bitset<kMaxCells> clues;
  EdgeSet lines;
  EdgeSet linesAtDots;
  // Why, for what is told rather than shown: a dot where three or more lines meet or where a line
  // ends (together `dots`), a clue with too many lines or too many crosses (together `clues`).
  std::bitset<kMaxGridPoints> branches;
  std::bitset<kMaxGridPoints> deadEnds;
  std::bitset<kMaxCells> tooManyLines;
  std::bitset<kMaxCells> tooManyCrosses;
  // Not a mistake but its opposite: the clues whose cells have exactly their number of lines and
  // every other side crossed, which the board may show done.
  std::bitset<kMaxCells> satisfied;
  // What the next change starts from: the lines, and the lines on closed runs (runs of lines
  // through dots of two lines each that come back to where they began) and how many runs.
  int lineCount = 0;
  EdgeSet closed;
  int closedRuns = 0;
  bool strayLoop() const { return lines.any(); }
  friend bool operator==(const Mistakes&, const Mistakes&) = default;
};

// `marks` holds one mark per edge of `g` in edge order, `clues` one clue (0 … 4, or kNoClue) per
// cell in row-major order.
Mistakes findMistakes(const BoardGeometry& g, std::span<const Mark> marks,
                      std::span<const std::int8_t> clues);

// The same as findMistakes on `marks`, worked out near the one edge that changed (from `before`)
// since `mistakes` were found: what a board does after each change.
void updateMistakes(Mistakes& mistakes, const BoardGeometry& g, std::span<const Mark> marks,
                    std::span<const std::int8_t> clues, EdgeIndex changed, Mark before);

// A clue text as the catalogue writes it ("0" … "4"); kNoClue for anything else.
constexpr std::int8_t clueNumber(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '4') return kNoClue;
  return static_cast<std::int8_t>(text[0] - '0');
}

}  // namespace halka
