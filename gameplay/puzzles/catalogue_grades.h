// The difficulty of each catalogue puzzle, for the puzzle list: graded when the catalogue was
// written (the catalogue generator stores it with the data; a test grades every puzzle again), so
// reading it costs nothing. And a catalogue puzzle's clues as the puzzle code takes them. Any
// thread.
#pragma once

#include <optional>

#include "gameplay/model/level.h"
#include "gameplay/puzzles/grader.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle {

// The difficulty of puzzle `index` of the level; nothing for an index the catalogue does not have.
std::optional<Difficulty> catalogueDifficulty(Level level, int index);

// The clues of puzzle `index` of the level, one per cell; empty for an index the catalogue does
// not have.
Clues catalogueClues(Level level, int index);

}  // namespace halka::puzzle
