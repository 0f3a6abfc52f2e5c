// The game's scenes: which objects each holds, where they sit in the reference area of the
// screen (platform/ui/layout.h), which pictures they show, which operation each button runs and
// which references each behaviour holds.
//
//   "AnaEkran"         main menu
//   "SampleScene"      easy board (5 × 5)
//   "SampleSceneHard"  hard board (6 × 6)
//   "Info"             how to play
//   "Puzzles"          the puzzle list of both levels (puzzles.h)
//
// Every scene arranges itself for the screen it is on, and again when the screen turns: upright,
// its parts stacked from the top, spread over the whole height, with the bottom strip left to the
// banner; sideways (and square), side by side. Objects that tests and scripts look for have
// stable names: edge tiles by edge ("a12KP"), grid dots by grid line letter and vertical line digit
// ("dotA1"), clue fields by cell ("a1IF"), buttons by the operation they run, panels by their
// controller field. Colours and texts follow the theme and the language in force, and change with
// them on the screen shown (parts.h).
#pragma once

#include <array>

#include "gameplay/model/level.h"
#include "platform/core/application.h"
#include "platform/host/host.h"

namespace halka::scenes {

// Registers every scene, with the run's progress (gameplay/progress/progress.h) that the menu, the
// puzzle list and the boards share; reads the kept records and board and applies the kept theme.
void registerAll(platform::Application& app);

// The game for a front end: the scenes, the menu first, and the texts shown around the game.
platform::host::Game theGame();

// The bottom strip of an upright screen that the banner may cover: a banner of 50 pixels on a
// screen 360 pixels wide, the narrowest phone, is 150 units high.
inline constexpr float kBannerStrip = 170;

// Where the parts of the main menu sit in a reference area of `area` units: the title over the
// buttons upright, beside them sideways. The buttons are in two columns: the Continue button (only
// while a board is saved: `resumable`) across both, then the two levels with their solved counts
// beneath, then the puzzle list and the information page, then the theme and the language, then
// quit in the middle. The storage notice goes beneath the subtitle.
struct MenuScreen {
  platform::Rect title, subtitle, notice;
  platform::Rect resume;
  // LoadTheLevelEasy, LoadTheLevelHard, MorePuzzles, Daily, Puzzles, LoadInfoPage, Theme, Language,
  // QuitFromApp.
  std::array<platform::Rect, 9> buttons;
  platform::Rect solvedEasy, solvedHard, streak;
};
MenuScreen menuScreen(platform::Vec2 area, bool resumable);

// Where the parts of a board screen sit in a reference area of `area` units. Upright: the five
// buttons across the top, the clock between the title and Next, the board, the hint's words, then
// undo, the pen switch, redo and hint in one row, above the banner's strip; the space left over
// goes evenly between them. Sideways: the board takes the height, with the buttons (in one row, or
// three by two), clock, pen switch, undo, redo and hint, and the hint's words in a column beside
// it. A tablet's wider area gives the board more room.
struct BoardScreen {
  // The grid's square: the corner dots lie on its corners.
  platform::Rect board;
  // LoadTheGame, YenidenAc, SonucGoster, Share, QuitFromApp.
  std::array<platform::Rect, 5> buttons;
  platform::Rect clock;
  // The board's title and Next beside the clock, and the note of what Share did.
  platform::Rect title, next, note;
  platform::Rect undo, pen, redo, hint;
  // The hint's words.
  platform::Rect hintWords;
  // SonucGosterKapat, while the solution picture lies over the board.
  platform::Rect closeSolution;

  float cell(int cellsPerSide) const { return board.w / static_cast<float>(cellsPerSide); }
};
BoardScreen boardScreen(platform::Vec2 area);

}  // namespace halka::scenes
