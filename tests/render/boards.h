// Board helpers for the renderer tests: replaying a stored puzzle and solving it through taps.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/geometry.h"
#include "tests/game_fixture.h"

namespace halka::platform {
// Test names and failure messages show a screen as 1080x1920.
inline void PrintTo(const ScreenSize& s, std::ostream* out) {
  *out << s.width << 'x' << s.height;
}
}  // namespace halka::platform

namespace halka::testing {

// Loads the board on puzzle `puzzle` and runs its first frame.
inline void startBoard(Game& game, Level level, int puzzle = 0) {
  replay(game, puzzle);
  game.load(levelTable(level).boardScene);
  game.frame();
}

// Lines every solution edge of puzzle `puzzle`, one tap per frame with no time passing.
inline void solve(Game& game, Level level, int puzzle = 0) {
  for (const std::string& tile : solutionTiles(level, puzzle)) game.tap(tile, 0);
}

// On the easy board of puzzle 0 (a 0 in cell B3, no clue in A1), one mistake of each kind by taps:
// a line beside the 0 (the clue b3IF), a dead end at the top-right corner (the dot dotA6), and a
// closed loop round A1 while those lines lie outside it (its lines a12KP, b12KP, a11KP, a21KP).
inline void makeMistakes(Game& game) {
  game.tap("b32KP");
  game.tap("a52KP");
  game.tap("Pen");
  game.tap("a61KP");
  game.tap("Pen");
  for (const char* tile : {"a12KP", "b12KP", "a11KP", "a21KP"}) game.tap(tile);
}

// The clue texts of the board's cells, row-major; empty where a cell has none.
inline std::vector<std::string> clues(Level level, int puzzle) {
  std::vector<std::string> texts;
  const TextCatalogue& row = catalogues(level).clues;
  for (int i = 0; i < row.columns(); ++i) texts.emplace_back(*row.at(puzzle, i));
  return texts;
}

}  // namespace halka::testing
