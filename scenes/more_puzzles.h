// The scene "MorePuzzles": the sizes Size5 … Size10, the difficulties DiffEasy … DiffExpert, the
// button PlayGenerated that makes and plays a puzzle of the choice (gameplay/progress/
// puzzle_choice.h), and the way back to the menu; and the puzzle maker that every scene offering
// such puzzles carries, with its indicator and its message.
#pragma once

#include "gameplay/progress/progress.h"
#include "gameplay/progress/puzzle_maker.h"
#include "platform/core/scene.h"

namespace halka::scenes {

void buildMorePuzzles(platform::Scene& s, Progress& progress);

// A puzzle maker on `on`, with the labels "MakingPuzzle" (its indicator) and "PuzzleMessage"
// (what went wrong with a link), which the scene places.
struct MakerParts {
  PuzzleMaker* maker;
  platform::GameObject* indicator;
  platform::GameObject* message;
};
MakerParts addMaker(platform::Scene& s, Progress& progress, platform::GameObject& on);

}  // namespace halka::scenes
