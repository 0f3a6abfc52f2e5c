// Puzzles as plain text, for people at a terminal.
//
// A puzzle is written as its cell rows, one line each, a digit 0 … 3 for a clue and '.' for a
// blank cell; n lines of n characters make an n × n board (3 to 10). Blank lines around the rows
// and blanks at the ends of lines are ignored.
//
// A solved board is drawn with '+' for the grid points, "---" and '|' for the lines of the loop
// and the clues in their cells.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "gameplay/model/geometry.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

// The puzzle written in `text`, or a message naming the row and column that is wrong.
std::variant<PuzzleClues, std::string> readClueRows(std::string_view text);

std::string drawBoard(const BoardGeometry& g, const Clues& clues, const EdgeSet& lines);

}  // namespace halka::puzzle
