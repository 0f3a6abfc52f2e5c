// Every text the player sees, in English and Turkish, in one table: the menu, the information
// page, the board's captions and pen, the celebration, the puzzle list and what the front ends
// show around the game (the page's title and closed screen).
//
// A scene asks for a text by its id in the language in force (Application::language()) when it
// builds and whenever the language changes; a text with a blank to fill ("{}") goes through
// fill(). What the warning log and the scene and object names say is not a text of this table and
// is the same in every language. Constant data, any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/language.h"
#include "platform/ui/theme.h"

namespace halka {

enum class Text : unsigned char {
  // Main menu.
  MenuTitle,
  MenuSubtitle,
  Easy,
  Hard,
  HowToPlay,
  MenuQuit,
  Continue,
  Puzzles,
  ThemeSystem,
  ThemeLight,
  ThemeDark,
  LanguageSystem,
  LanguageEnglish,
  LanguageTurkish,
  CannotSave,   // shown on the menu once a store has failed
  SolvedCount,  // "Solved {} / {}": puzzles solved, puzzles of the level
  // Information page.
  InfoTitle,
  InfoLine1,
  InfoLine2,
  InfoLine3,
  InfoLine4,
  InfoLine5,
  InfoLine6,
  InfoDrag,
  Play,
  Back,
  DimCluesOn,  // whether a board dims the clues that are done
  DimCluesOff,
  // Board.
  Replay,
  Solution,
  BoardQuit,
  Undo,
  Redo,
  PenLine,   // the pen switch's caption while it holds the line
  PenCross,  // and the cross
  Close,
  Solved,
  SolveTime,  // "Time {}": the clock's text
  NewBest,    // "New best: {}"
  // Puzzle list.
  PuzzleSolvedMark,  // what a solved puzzle's tile shows before its best time
  SpokenTileBest,    // "{} puzzle {}, solved, best {}": a level, the puzzle's number, a time
  SpokenTileSolved,  // "{} puzzle {}, solved": solved, but only after the solution was shown
  SpokenTileUnsolved,
  // Puzzles beyond the catalogue.
  MorePuzzles,  // the menu's button and the scene's title
  Daily,        // the menu's button for the daily puzzle
  Streak,       // "Streak: {} days": consecutive days of the daily solved
  OneDayStreak,
  SizeHeading,
  DifficultyHeading,
  DiffEasy,
  DiffNormal,
  DiffHard,
  DiffExpert,
  ChosenOption,    // "✓ {}": the chosen size or difficulty
  BoardTitleEasy,  // "Easy {}": the catalogue puzzle's number
  BoardTitleHard,
  BoardTitleGenerated,  // "{} {}": the size ("7×7") and the difficulty
  BoardTitleDaily,      // "Daily {}": the date ("25 Dec")
  BoardTitleLink,       // "Shared {}": the size
  MonthJan,             // the months' short names, January first
  MonthFeb,
  MonthMar,
  MonthApr,
  MonthMay,
  MonthJun,
  MonthJul,
  MonthAug,
  MonthSep,
  MonthOct,
  MonthNov,
  MonthDec,
  Next,
  Share,
  SharedSheet,  // what a share did: the system's sheet, the clipboard
  SharedClipboard,
  MakingPuzzle,  // shown while a puzzle is being made
  MakeFailed,
  LinkUnreadable,  // a link that names no puzzle this game plays
  LinkNoSolution,
  LinkManySolutions,
  // Hints: the button, what a second tap does, the celebration's count, and what a hint says, one
  // text per deduction it names (in the order of puzzle::Pattern) and per other kind of hint.
  Hint,
  HintAgainPut,     // after a deduction: a second tap puts its marks down
  HintAgainRemove,  // after a wrong mark: a second tap takes it away
  SolvedWithHints,  // "Solved with {} hints"
  SolvedWithOneHint,
  PatternsTitle,  // the information page's section of the patterns a hint names
  Previous,       // its way back through them
  HintClueZero,
  HintClueFull,
  HintClueNeedsAll,
  HintThreeNextToZero,
  HintDotTwoLines,
  HintDotDeadEnd,
  HintDotGoOn,
  HintEarlyLoop,
  HintCornerThree,
  HintCornerOne,
  HintThreeDiagonalToZero,
  HintBlockedThree,
  HintBlockedOne,
  HintTwoThrees,
  HintDiagonalThrees,
  HintLineIntoThree,
  HintTwoInCorner,
  HintPairsAtDot,
  HintPairsAtCell,
  HintParityLine,
  HintParityCross,
  HintParityTied,
  HintTrialLine,
  HintTrialCross,
  HintWrongLine,
  HintWrongCross,
  HintFromSolution,
  HintSolved,
  // What a screen reader hears of a board. Blanks: "{}" in order, "{0}" "{1}" by number.
  SpokenLevelEasy,
  SpokenLevelHard,
  SpokenBoard,  // "{} puzzle {}, {} by {}": level, puzzle number, cells a side twice
  SpokenCell,   // "row {}, column {}"
  SpokenTopOf,  // "top of {}": a cell
  SpokenBottomOf,
  SpokenLeftOf,
  SpokenRightOf,
  SpokenTopLeft,  // "the top left corner of {}": a cell
  SpokenTopRight,
  SpokenBottomLeft,
  SpokenBottomRight,
  SpokenLine,  // the marks: "line", "cross", "blank"
  SpokenCross,
  SpokenBlank,
  SpokenClue,  // "clue {}"
  SpokenNoClue,
  SpokenLines,  // "{} lines", and "{} line" for one
  SpokenOneLine,
  SpokenCrosses,
  SpokenOneCross,
  SpokenPen,         // "Pen: {}": a mark
  SpokenSolutionOf,  // "The solution of puzzle {}"
  MistakeBranch,     // "Mistake: three or more lines meet at {}": a corner
  MistakeDeadEnd,    // "Mistake: the line ends at {}": a corner
  MistakeLines,      // "Mistake: too many lines round the {} in {}": the clue, its cell
  MistakeCrosses,
  MistakeLoop,
  SpokenSolvedIn,  // "Solved in {}": a time
  SpokenSolution,  // the solution picture was shown
  SpokenTime,      // "Time {}", and ", stopped" after it once the clock has stopped
  SpokenStopped,
  SpokenMinutes,  // "{} minutes", "{} minute" for one, the same for seconds
  SpokenOneMinute,
  SpokenSeconds,
  SpokenOneSecond,
  SpokenAdvert,  // an interstitial covers the game, the same with its close keys, its name
  SpokenAdvertClosable,
  SpokenAdvertName,
  SpokenAdvertClose,
  // Around the game.
  PageTitle,
  Closed,
  PlayAgain,
  Count
};

std::string_view text(platform::Language language, Text id);

// `pattern` with each "{}" replaced by the next of `values`, in order, and each "{N}" (N a digit)
// by value N, so that a language can put the values in its own order; blanks past the values stay
// as they are.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The caption of a difficulty (0 Easy … 3 Expert), and the short name of a month (1 … 12).
Text difficultyText(int difficulty);
Text monthText(int month);

// The theme button's caption for a choice.
Text themeText(platform::ThemeChoice choice);
// The language button's caption for a choice.
Text languageText(platform::LanguageChoice choice);

}  // namespace halka
