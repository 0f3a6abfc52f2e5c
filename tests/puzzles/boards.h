// Small boards for the puzzle tests: every loop of a 2 × 2 board can be listed by hand.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "gameplay/model/geometry.h"
#include "gameplay/puzzles/loop.h"

namespace halka::puzzle::testing {

inline constexpr BoardGeometry kTiny{2};
inline constexpr BoardGeometry kSmall{3};

inline EdgeSet edges(const BoardGeometry& g, std::initializer_list<std::string_view> names) {
  EdgeSet set;
  for (std::string_view name : names) set.set(*g.findEdge(name));
  return set;
}

// The border of a set of cells (cell indices), as a set of edges.
inline EdgeSet border(const BoardGeometry& g, std::initializer_list<int> cells) {
  EdgeSet set;
  for (int cell : cells) {
    for (EdgeIndex e : g.cellSides(cell).all()) set.flip(e);
  }
  return set;
}

// The clues of a picture ("-3- 2-- ---"), failing the test when it does not fit the board.
inline Clues clues(const BoardGeometry& g, const char* picture) {
  const std::optional<Clues> parsed = parseCluePicture(g, picture);
  EXPECT_TRUE(parsed) << picture;
  return parsed.value_or(Clues(static_cast<std::size_t>(g.cellCount()), kNoClue));
}

}  // namespace halka::puzzle::testing
