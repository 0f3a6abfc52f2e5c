// The catalogue contents, as one-byte codes (see catalogue.h). The definitions are written by the
// catalogue generator (tools/puzzle) into catalogue_data.cpp; edit the generator, not the data.
#pragma once

#include <cstdint>

#include "gameplay/model/level.h"

namespace halka::catalogue_data {

extern const std::uint8_t kEasyClues[kEasyLevel.puzzles][kEasyLevel.clueWidth()];
extern const std::uint8_t kEasySolutions[kEasyLevel.puzzles][kEasyLevel.solutionWidth()];
extern const std::uint8_t kHardClues[kHardLevel.puzzles][kHardLevel.clueWidth()];
extern const std::uint8_t kHardSolutions[kHardLevel.puzzles][kHardLevel.solutionWidth()];
// Each puzzle's difficulty as the grader gives it (see catalogue.h).
extern const std::uint8_t kEasyDifficulties[kEasyLevel.puzzles];
extern const std::uint8_t kHardDifficulties[kHardLevel.puzzles];

}  // namespace halka::catalogue_data
