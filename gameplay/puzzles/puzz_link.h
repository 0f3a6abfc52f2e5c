// The puzzle-sharing URL of puzz.link for this genre: https://puzz.link/p?slither/COLS/ROWS/BODY.
//
// The body lists the cells row by row, one character for a clue and any blank cells right after
// it, or for a run of blank cells alone:
//   '0'…'4'  a clue, then the next cell;        '5'…'9'  clue c − 5, then one blank cell;
//   'a'…'e'  clue c − 'a', then two blank cells; 'g'…'z'  1 … 20 blank cells;
//   '.'      a clue cell whose number is not given.
// Cells the body does not reach are blank, and blank cells that its last character would add past
// the last cell are ignored (shared URLs have them). We write the shortest body that covers every
// cell. Clues of 4 and unknown numbers have no place on our boards and are refused, as are bodies
// with more after the last cell and boards that are not square or not 3 to 10 cells a side.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

// The URL of a puzzle with `clues` (one per cell, row-major) on a board `cellsPerSide` wide.
std::string puzzLinkUrl(int cellsPerSide, const Clues& clues);

// The puzzle a URL describes, or a message saying what is wrong with it. Accepts
// https://puzz.link/p?slither/COLS/ROWS/BODY, the same without "https://", and the bare
// slither/COLS/ROWS/BODY; refuses any other address.
std::variant<PuzzleClues, std::string> readPuzzLinkUrl(std::string_view url);

// Whether `text` is meant as such a URL rather than a file name.
bool looksLikePuzzLinkUrl(std::string_view text);

}  // namespace halka::puzzle
