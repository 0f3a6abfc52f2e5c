// Board geometry: cells, grid points and edges of a board of n × n cells (n from 1 to 10), and the
// texts that name them.
//
// An edge is identified by its index in the examination order: grid line letter by letter from A;
// within a letter first its horizontal edges {L}1 2KP … {L}n 2KP, then, when the letter is also a
// cell row, that row's vertical edges {L}1 1KP … {L}(n+1) 1KP. The last letter has horizontal edges
// only. Edge tiles, solution rows and the completion check all use this order.
//
// Coordinates: a letter is held as its index from 'A' (0-based), a digit as the number itself
// (1-based), written in decimal in names: boards wider than eight cells name the edges of their
// tenth and later lines with two digits ("A101KP"), every other edge as before ("A12KP").
// Cells and grid points are numbered row-major from 0.
//
// Use `geometry(Level)` for the shared, immutable geometry of a level and `geometryOf(n)` for that
// of any size; every function is constexpr and thread-safe.
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gameplay/model/level.h"

namespace halka {

using EdgeIndex = int;
inline constexpr EdgeIndex kNoEdge = -1;

// A set of edges of a board, one bit per edge index; sized for the largest board, so one type
// serves all.
using EdgeSet = std::bitset<kMaxEdges>;

// The orientation digit of an edge name: 2 for horizontal, 1 for vertical.
enum class Orientation : unsigned char { Vertical = 1, Horizontal = 2 };

struct EdgeCoord {
  int letter;  // grid line (horizontal) or cell row (vertical), from 0 = 'A'
  int digit;   // cell column (horizontal) or vertical grid line (vertical), from 1
  Orientation orientation;
  friend constexpr bool operator==(const EdgeCoord&, const EdgeCoord&) = default;
};

struct GridPoint {
  int letter;  // horizontal grid line, from 0 = 'A'
  int digit;   // vertical grid line, from 1
  friend constexpr bool operator==(const GridPoint&, const GridPoint&) = default;
};

struct CellSides {
  EdgeIndex top, bottom, left, right;
  constexpr std::array<EdgeIndex, 4> all() const { return {top, bottom, left, right}; }
};

// The up to four edges at a grid point; kNoEdge where the border leaves none.
struct PointEdges {
  EdgeIndex left, right, above, below;
  constexpr std::array<EdgeIndex, 4> all() const { return {left, right, above, below}; }
};

struct EdgeEnds {
  int first, second;  // grid point indices, first is the upper or left end
};

// The up to two cells an edge borders; -1 where it lies on the border.
struct EdgeCells {
  int first, second;  // above/left, below/right
};

class BoardGeometry {
 public:
  // "A12KP", and "A101KP" on a board wider than eight cells.
  static constexpr int kMaxNameLength = 6;

  constexpr explicit BoardGeometry(int cellsPerSide) : n_(cellsPerSide), names_{} {
    assert(cellsPerSide >= 1 && cellsPerSide <= kMaxCellsPerSide);
    for (EdgeIndex e = 0; e < edgeCount(); ++e) {
      const EdgeCoord c = edgeCoord(e);
      Name& name = names_[e];
      int length = 0;
      name[length++] = static_cast<char>('A' + c.letter);
      if (c.digit >= 10) name[length++] = static_cast<char>('0' + c.digit / 10);
      name[length++] = static_cast<char>('0' + c.digit % 10);
      name[length++] = static_cast<char>('0' + static_cast<int>(c.orientation));
      name[length++] = 'K';
      name[length++] = 'P';
      name[kLengthSlot] = static_cast<char>(length);
    }
  }
  constexpr explicit BoardGeometry(const LevelTable& table) : BoardGeometry(table.cellsPerSide) {}

  constexpr int cellsPerSide() const { return n_; }
  constexpr int cellCount() const { return n_ * n_; }
  constexpr int pointCount() const { return (n_ + 1) * (n_ + 1); }
  constexpr int edgeCount() const { return 2 * n_ * (n_ + 1); }

  // Horizontal edge on grid line `letter` (0 … n) above cell column `digit` (1 … n).
  constexpr EdgeIndex horizontalEdge(int letter, int digit) const {
    assert(letter >= 0 && letter <= n_ && digit >= 1 && digit <= n_);
    return letter * blockSize() + (digit - 1);
  }
  // Vertical edge in cell row `letter` (0 … n−1) on vertical grid line `digit` (1 … n+1).
  constexpr EdgeIndex verticalEdge(int letter, int digit) const {
    assert(letter >= 0 && letter < n_ && digit >= 1 && digit <= n_ + 1);
    return letter * blockSize() + n_ + (digit - 1);
  }

  constexpr EdgeCoord edgeCoord(EdgeIndex e) const {
    assert(e >= 0 && e < edgeCount());
    const int letter = e / blockSize();
    const int offset = e % blockSize();
    if (offset < n_) return {letter, offset + 1, Orientation::Horizontal};
    return {letter, offset - n_ + 1, Orientation::Vertical};
  }

  // "B32KP": upper-case letter, as in catalogue data and edge-name literals.
  constexpr std::string_view edgeName(EdgeIndex e) const {
    assert(e >= 0 && e < edgeCount());
    return {names_[e].data(), static_cast<std::size_t>(names_[e][kLengthSlot])};
  }

  // "b32KP": the name of the edge tile's field and scene object.
  std::string tileName(EdgeIndex e) const {
    std::string name(edgeName(e));
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
  }

  // The edge named `name` (upper-case letter), or nothing when no edge of this board has that name.
  constexpr std::optional<EdgeIndex> findEdge(std::string_view name) const {
    const std::size_t size = name.size();
    if (size < 5 || size > kMaxNameLength || name[size - 2] != 'K' || name[size - 1] != 'P') {
      return std::nullopt;
    }
    const int letter = name[0] - 'A';
    // One digit, or two without a leading zero.
    int digit = 0;
    for (std::size_t i = 1; i + 3 < size; ++i) {
      if (name[i] < '0' || name[i] > '9' || (i == 1 && size == 6 && name[i] == '0')) {
        return std::nullopt;
      }
      digit = digit * 10 + (name[i] - '0');
    }
    const char orientation = name[size - 3];
    if (orientation == '2') {
      if (letter < 0 || letter > n_ || digit < 1 || digit > n_) return std::nullopt;
      return horizontalEdge(letter, digit);
    }
    if (orientation == '1') {
      if (letter < 0 || letter >= n_ || digit < 1 || digit > n_ + 1) return std::nullopt;
      return verticalEdge(letter, digit);
    }
    return std::nullopt;
  }

  constexpr int cellIndex(int letter, int digit) const {
    assert(letter >= 0 && letter < n_ && digit >= 1 && digit <= n_);
    return letter * n_ + (digit - 1);
  }
  constexpr int cellLetter(int cell) const { return cell / n_; }
  constexpr int cellDigit(int cell) const { return cell % n_ + 1; }

  constexpr CellSides cellSides(int cell) const {
    assert(cell >= 0 && cell < cellCount());
    const int l = cellLetter(cell);
    const int c = cellDigit(cell);
    return {horizontalEdge(l, c), horizontalEdge(l + 1, c), verticalEdge(l, c),
            verticalEdge(l, c + 1)};
  }

  // "b3" ("b10" in a tenth column): the cell's own name; the clue field adds "IF".
  std::string cellName(int cell) const {
    assert(cell >= 0 && cell < cellCount());
    return static_cast<char>('a' + cellLetter(cell)) + std::to_string(cellDigit(cell));
  }
  std::string clueFieldName(int cell) const { return cellName(cell) + "IF"; }

  constexpr int pointIndex(GridPoint p) const {
    assert(p.letter >= 0 && p.letter <= n_ && p.digit >= 1 && p.digit <= n_ + 1);
    return p.letter * (n_ + 1) + (p.digit - 1);
  }
  constexpr GridPoint point(int index) const {
    assert(index >= 0 && index < pointCount());
    return {index / (n_ + 1), index % (n_ + 1) + 1};
  }

  constexpr PointEdges pointEdges(GridPoint p) const {
    const int l = p.letter;
    const int c = p.digit;
    return {c > 1 ? horizontalEdge(l, c - 1) : kNoEdge, c <= n_ ? horizontalEdge(l, c) : kNoEdge,
            l > 0 ? verticalEdge(l - 1, c) : kNoEdge, l < n_ ? verticalEdge(l, c) : kNoEdge};
  }

  constexpr EdgeEnds edgeEnds(EdgeIndex e) const {
    const EdgeCoord c = edgeCoord(e);
    const int from = pointIndex({c.letter, c.digit});
    if (c.orientation == Orientation::Horizontal) return {from, from + 1};
    return {from, from + n_ + 1};
  }

  constexpr EdgeCells edgeCells(EdgeIndex e) const {
    const EdgeCoord c = edgeCoord(e);
    if (c.orientation == Orientation::Horizontal) {
      return {c.letter > 0 ? cellIndex(c.letter - 1, c.digit) : -1,
              c.letter < n_ ? cellIndex(c.letter, c.digit) : -1};
    }
    return {c.digit > 1 ? cellIndex(c.letter, c.digit - 1) : -1,
            c.digit <= n_ ? cellIndex(c.letter, c.digit) : -1};
  }

  // The edge joining two grid points, or kNoEdge when they are not neighbours.
  constexpr EdgeIndex edgeBetween(int a, int b) const {
    if (a > b) std::swap(a, b);
    const GridPoint p = point(a);
    const GridPoint q = point(b);
    if (p.letter == q.letter && q.digit == p.digit + 1) return horizontalEdge(p.letter, p.digit);
    if (p.digit == q.digit && q.letter == p.letter + 1) return verticalEdge(p.letter, p.digit);
    return kNoEdge;
  }

 private:
  // Edges per letter that is also a cell row: n horizontal, then n + 1 vertical.
  constexpr int blockSize() const { return 2 * n_ + 1; }

  // A name's characters, then its length in the last slot.
  static constexpr int kLengthSlot = kMaxNameLength;
  using Name = std::array<char, kMaxNameLength + 1>;

  int n_;
  std::array<Name, kMaxEdges> names_;
};

inline constexpr BoardGeometry kEasyGeometry{kEasyLevel};
inline constexpr BoardGeometry kHardGeometry{kHardLevel};

constexpr const BoardGeometry& geometry(Level level) {
  return level == Level::Easy ? kEasyGeometry : kHardGeometry;
}

// The shared geometry of a board of `cellsPerSide` cells a side (1 … kMaxCellsPerSide): the
// level's own for the levels' sizes, one built at first use for the others.
const BoardGeometry& geometryOf(int cellsPerSide);

static_assert(kEasyGeometry.edgeName(0) == "A12KP");
static_assert(kEasyGeometry.edgeName(59) == "F52KP");
static_assert(kHardGeometry.edgeName(83) == "G62KP");
static_assert(BoardGeometry(10).edgeName(20) == "A111KP");
static_assert(BoardGeometry(10).findEdge("A101KP") == 19);
static_assert(!BoardGeometry(10).findEdge("A011KP"));

}  // namespace halka
