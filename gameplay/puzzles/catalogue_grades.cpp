#include "gameplay/puzzles/catalogue_grades.h"

#include "gameplay/catalogue/catalogue.h"

namespace halka::puzzle {

std::optional<Difficulty> catalogueDifficulty(Level level, int index) {
  const std::optional<int> code = difficultyCode(level, index);
  if (!code || *code < 0 || *code >= kDifficulties) return std::nullopt;
  return kDifficultiesInOrder[*code];
}

}  // namespace halka::puzzle
