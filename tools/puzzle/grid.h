// The board of a puzzle for the puzzle tools: n × n cells for any n from 3 to 10, where the game's
// own geometry (gameplay/model/geometry.h) stops at the largest level it plays.
//
// Edges are numbered in the game's examination order, grid points and cells row-major, and for
// the game's boards every number, side and name agrees with the game's geometry (a test holds the
// two side by side). Edge names follow the game's pattern - grid-line letter, digit, orientation
// digit, "KP" - with the digit written in decimal, so that boards wider than eight cells get
// six-character names such as "A101KP".
//
// A grid is built once and then only read; the solver keeps a reference to it for a whole run.
// Building one is cheap (a few tables), so a BoardGeometry converts to a Grid where one is asked.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/model/geometry.h"

namespace halka::puzzle {

inline constexpr int kMinCellsPerSide = 3;
inline constexpr int kMaxGridSide = 10;
inline constexpr int kGridMaxEdges = 2 * kMaxGridSide * (kMaxGridSide + 1);
inline constexpr int kGridMaxCells = kMaxGridSide * kMaxGridSide;
inline constexpr int kGridMaxPoints = (kMaxGridSide + 1) * (kMaxGridSide + 1);

// Where a cell's side lies, in the order of CellSides::all().
enum Side : int { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

class Grid {
 public:
  // `cellsPerSide` from 1 to kMaxGridSide (the tools accept 3 and more; tests use smaller boards).
  explicit Grid(int cellsPerSide);
  // The same board as a level's geometry.
  // Implicit, so that a level's geometry serves wherever a grid is asked for.
  Grid(const BoardGeometry& geometry);

  int cellsPerSide() const { return n_; }
  int cellCount() const { return n_ * n_; }
  int pointCount() const { return (n_ + 1) * (n_ + 1); }
  int edgeCount() const { return 2 * n_ * (n_ + 1); }

  // Horizontal edge on grid line `letter` (0 … n) above cell column `digit` (1 … n).
  EdgeIndex horizontalEdge(int letter, int digit) const {
    return letter * (2 * n_ + 1) + digit - 1;
  }
  // Vertical edge in cell row `letter` (0 … n−1) on vertical grid line `digit` (1 … n+1).
  EdgeIndex verticalEdge(int letter, int digit) const {
    return letter * (2 * n_ + 1) + n_ + digit - 1;
  }
  EdgeCoord edgeCoord(EdgeIndex e) const;

  std::string edgeName(EdgeIndex e) const;
  std::optional<EdgeIndex> findEdge(std::string_view name) const;

  int cellIndex(int letter, int digit) const { return letter * n_ + digit - 1; }
  int cellLetter(int cell) const { return cell / n_; }
  int cellDigit(int cell) const { return cell % n_ + 1; }
  // "B3": row letter and column number, as messages name a cell.
  std::string cellName(int cell) const;

  const CellSides& cellSides(int cell) const { return cellSides_[cell]; }
  // The edges at grid point `point` (row-major index).
  const PointEdges& pointEdges(int point) const { return pointEdges_[point]; }
  const EdgeEnds& edgeEnds(EdgeIndex e) const { return edgeEnds_[e]; }
  const EdgeCells& edgeCells(EdgeIndex e) const { return edgeCells_[e]; }
  // The grid point at a cell's corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
  int cellCorner(int cell, int corner) const;

  int pointIndex(int letter, int digit) const { return letter * (n_ + 1) + digit - 1; }
  // The edge joining two grid points, or kNoEdge when they are not neighbours.
  EdgeIndex edgeBetween(int a, int b) const;

 private:
  int n_;
  std::array<CellSides, kGridMaxCells> cellSides_{};
  std::array<PointEdges, kGridMaxPoints> pointEdges_{};
  std::array<EdgeEnds, kGridMaxEdges> edgeEnds_{};
  std::array<EdgeCells, kGridMaxEdges> edgeCells_{};
};

// The grids of the two levels, built once.
const Grid& levelGrid(Level level);

}  // namespace halka::puzzle
