// A puzzle as a board plays it: its size, one clue per cell and its solution loop. The catalogue's
// puzzles are read from their rows; generated, daily and shared ones are made or read as this.
// Plain data, any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "gameplay/model/board_row.h"
#include "gameplay/model/geometry.h"
#include "gameplay/model/mistakes.h"

namespace halka {

struct Puzzle {
  int cellsPerSide = 0;
  // Row-major: 0 … 3, or kNoClue.
  CellRow<std::int8_t> clues;
  EdgeSet solution;

  friend bool operator==(const Puzzle&, const Puzzle&) = default;
};

// The text a clue field shows for a clue: "0" … "3", or the empty text for none.
constexpr std::string_view clueText(std::int8_t clue) {
  constexpr std::string_view kTexts[] = {"0", "1", "2", "3", "4"};
  return clue >= 0 && clue <= 4 ? kTexts[clue] : std::string_view();
}

}  // namespace halka
