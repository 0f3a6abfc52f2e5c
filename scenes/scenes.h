// The game's four scenes: which objects each holds, where they sit in the portrait reference
// layout (1080 × 1920), which pictures they show, which operation each button runs and which
// references each behaviour holds.
//
//   "AnaEkran"         main menu
//   "SampleScene"      easy board (5 × 5)
//   "SampleSceneHard"  hard board (6 × 6)
//   "Info"             how to play
//
// Objects that tests and scripts look for have stable names: edge tiles by edge ("a12KP"), clue
// fields by cell ("a1IF"), buttons by the operation they run, panels by their controller field.
#pragma once

#include "gameplay/board/level.h"
#include "platform/core/application.h"

namespace halka::scenes {

void registerAll(platform::Application& app);

// Where a level's board sits in the reference layout.
struct BoardLayout {
  float left, top, side;
  float cell(int cellsPerSide) const { return side / static_cast<float>(cellsPerSide); }
};
inline constexpr BoardLayout kBoardLayout{60, 400, 960};

}  // namespace halka::scenes
