// The puzzle catalogues of both levels: constant data inside the program, built once per level and
// shared by every board controller of that level (a controller refers to them, it never copies).
//
// Each level has a clue catalogue (one text per cell: "0" … "3", the empty text or a single blank)
// and a solution catalogue (one slot per grid point: an edge name, or the empty text in slots the
// loop does not need). Row r of both is puzzle r, its catalogue index.
//
// Entries are held as one-byte codes into a small table of shared constant texts, so a catalogue
// stores one reference per entry and nothing is copied or parsed when a board loads. Reads check
// the row and the column each against its own dimension; a read outside either is a failed read,
// never the neighbouring row's text. Immutable: any thread may read.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gameplay/model/geometry.h"
#include "gameplay/model/level.h"

namespace halka {

// Codes of the clue catalogue's entries.
enum ClueCode : std::uint8_t {
  kClueEmpty = 0,   // "": no clue
  kClueBlank = 1,   // " ": no clue, stored as a single blank
  kClueDigit0 = 2,  // "0"; digit d is kClueDigit0 + d
};
inline constexpr int kClueCodeCount = kClueDigit0 + 4;

// Codes of the solution catalogue's entries: 0 is the empty entry, 1 + e is edge e's name.
inline constexpr std::uint8_t kSolutionEmpty = 0;
constexpr std::uint8_t solutionCode(EdgeIndex e) {
  return static_cast<std::uint8_t>(e + 1);
}

// A rows × columns table of texts, each entry a code into a table of shared constant texts.
class TextCatalogue {
 public:
  constexpr TextCatalogue(const std::uint8_t* codes, int rows, int columns,
                          std::span<const std::string_view> texts)
      : codes_(codes), rows_(rows), columns_(columns), texts_(texts) {}

  constexpr int rows() const { return rows_; }
  constexpr int columns() const { return columns_; }

  // The text at (row, column), or nothing when either index is outside its own dimension.
  constexpr std::optional<std::string_view> at(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return std::nullopt;
    const std::uint8_t code = codes_[row * columns_ + column];
    assert(code < texts_.size());
    return texts_[code];
  }

  // The codes of one row, for tools and tests that reason about the data; empty for a bad row.
  constexpr std::span<const std::uint8_t> codes(int row) const {
    if (row < 0 || row >= rows_) return {};
    return {codes_ + row * columns_, static_cast<std::size_t>(columns_)};
  }

 private:
  const std::uint8_t* codes_;
  int rows_;
  int columns_;
  std::span<const std::string_view> texts_;
};

struct LevelCatalogues {
  TextCatalogue clues;      // N × W
  TextCatalogue solutions;  // N × S
};

// The catalogues of a level: static, constant, the same object at every call.
const LevelCatalogues& catalogues(Level level);

// The edges that puzzle `row` of the level's solution catalogue names, by edge index; empty for a
// row the catalogue does not have. Read from the entries' codes, so nothing is parsed.
EdgeSet solutionEdges(Level level, int row);

// The difficulty of puzzle `row` as the grader gives it, written with the data by the catalogue
// generator: 0 Easy, 1 Normal, 2 Hard, 3 Expert (gameplay/puzzles/catalogue_grades.h names it);
// nothing for a row the catalogue does not have.
std::optional<int> difficultyCode(Level level, int row);

}  // namespace halka
