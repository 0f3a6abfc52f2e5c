// The level table: every value that differs between the easy and the hard board, and the bounds of
// every board the game can play.
//
// A level is a row of the table: its board size, its catalogue's size, its scene and its pictures.
// Code that depends on the level reads it from the row rather than from a literal. A board of
// another size (3 to 10 cells a side) belongs to no level and plays by the same code; fixed-size
// containers are sized for the largest board. The tables are constant data, usable at compile time
// (array sizes, template arguments) and at run time alike; any thread.
#pragma once

#include <string_view>

namespace halka {

enum class Level : unsigned char { Easy, Hard };

struct LevelTable {
  Level level;
  // How the level is written in the kept documents and the state dump ("easy", "hard").
  std::string_view name;
  // Cells per row and per column (n).
  int cellsPerSide;
  // Puzzles in each catalogue (N); a fresh game draws an index in [0, puzzles).
  int puzzles;
  // Scene that holds the board of this level.
  std::string_view boardScene;
  // The solution picture of puzzle k is this prefix followed by k in decimal.
  std::string_view picturePrefix;
  // Whether game start and the completion check write their warning-log lines.
  bool logsGameStart;
  bool logsCompletionCheck;

  // Clue row width W: one text per cell.
  constexpr int clueWidth() const { return cellsPerSide * cellsPerSide; }
  // Solution row width S: one slot per grid point, since no loop has more edges than points.
  constexpr int solutionWidth() const { return gridPoints(); }
  constexpr int gridPoints() const { return (cellsPerSide + 1) * (cellsPerSide + 1); }
  constexpr int horizontalEdges() const { return (cellsPerSide + 1) * cellsPerSide; }
  constexpr int verticalEdges() const { return cellsPerSide * (cellsPerSide + 1); }
  constexpr int edges() const { return horizontalEdges() + verticalEdges(); }
  // Letters of the cell rows run from 'A' to lastRowLetter(); horizontal grid lines one further.
  constexpr char lastRowLetter() const { return static_cast<char>('A' + cellsPerSide - 1); }
  constexpr char lastLineLetter() const { return static_cast<char>('A' + cellsPerSide); }
};

inline constexpr LevelTable kEasyLevel{
    .level = Level::Easy,
    .name = "easy",
    .cellsPerSide = 5,
    .puzzles = 70,
    .boardScene = "SampleScene",
    .picturePrefix = "Sprites/aa/resim",
    .logsGameStart = true,
    .logsCompletionCheck = true,
};

inline constexpr LevelTable kHardLevel{
    .level = Level::Hard,
    .name = "hard",
    .cellsPerSide = 6,
    .puzzles = 57,
    .boardScene = "SampleSceneHard",
    .picturePrefix = "Sprites/bb/resim",
    .logsGameStart = false,
    .logsCompletionCheck = false,
};

inline constexpr Level kLevels[] = {Level::Easy, Level::Hard};

constexpr const LevelTable& levelTable(Level level) {
  return level == Level::Easy ? kEasyLevel : kHardLevel;
}

// The bounds of every board: sizes of fixed-capacity containers shared by all of them.
inline constexpr int kMinCellsPerSide = 3;
inline constexpr int kMaxCellsPerSide = 10;
inline constexpr int kMaxEdges = 2 * kMaxCellsPerSide * (kMaxCellsPerSide + 1);
inline constexpr int kMaxCells = kMaxCellsPerSide * kMaxCellsPerSide;
inline constexpr int kMaxGridPoints = (kMaxCellsPerSide + 1) * (kMaxCellsPerSide + 1);

constexpr bool playableSize(int cellsPerSide) {
  return cellsPerSide >= kMinCellsPerSide && cellsPerSide <= kMaxCellsPerSide;
}

static_assert(kEasyLevel.edges() == 60 && kHardLevel.edges() == 84);
static_assert(playableSize(kEasyLevel.cellsPerSide) && playableSize(kHardLevel.cellsPerSide));

}  // namespace halka
