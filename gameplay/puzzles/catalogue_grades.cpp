/*
 * Turns the catalogue's stored codes into a difficulty by table lookup, and into clues by
 * subtracting a base.
 */
#include "gameplay/puzzles/catalogue_grades.h"

#include "gameplay/catalogue/catalogue.h"

namespace halka::puzzle {

std::optional<Difficulty> catalogueDifficulty(Level level, int index) {
  const std::optional<int> code = difficultyCode(level, index);
  // The code indexes an array next, so its range is checked first.
  if (!code || *code < 0 || *code >= kDifficulties) return std::nullopt;
  return kDifficultiesInOrder[*code];
}

Clues catalogueClues(Level level, int index) {
  Clues clues;
  for (std::uint8_t code : catalogues(level).clues.codes(index)) {
    // Any code below the base becomes kNoClue; kClueDigit0 + 3 gives 3.
    clues.push_back(code >= kClueDigit0 ? static_cast<std::int8_t>(code - kClueDigit0) : kNoClue);
  }
  return clues;
}

}  // namespace halka::puzzle
