#include "gameplay/puzzles/loop.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/puzzles/boards.h"

namespace halka::puzzle {
namespace {

using testing::border;
using testing::edges;
using testing::kSmall;
using testing::kTiny;

struct LoopCase {
  const char* what;
  EdgeSet set;
  bool loop;
};

TEST(IsSingleLoop, AcceptsOneClosedCycleOnly) {
  const LoopCase cases[] = {
      {"nothing", {}, false},
      {"one cell", border(kSmall, {0}), true},
      {"a domino", border(kSmall, {0, 1}), true},
      {"the whole board", border(kSmall, {0, 1, 2, 3, 4, 5, 6, 7, 8}), true},
      {"a ring around a hole", border(kSmall, {0, 1, 2, 3, 5, 6, 7, 8}), false},
      {"two cells apart", border(kSmall, {0, 2}), false},
      {"two cells touching at a corner", border(kSmall, {0, 4}), false},
      {"an open path", edges(kSmall, {"A12KP", "A22KP", "A31KP"}), false},
      {"a cell with a tail", border(kSmall, {0}) | edges(kSmall, {"A22KP"}), false},
  };
  for (const LoopCase& c : cases) EXPECT_EQ(isSingleLoop(kSmall, c.set), c.loop) << c.what;
}

TEST(CluesOf, CountsTheSidesOnTheLoop) {
  const EdgeSet domino = border(kTiny, {0, 1});
  EXPECT_EQ(cluesOf(kTiny, domino), (Clues{3, 3, 1, 1}));
  EXPECT_TRUE(agreesWithClues(kTiny, {3, kNoClue, kNoClue, 1}, domino));
  EXPECT_FALSE(agreesWithClues(kTiny, {3, kNoClue, kNoClue, 2}, domino));
  EXPECT_EQ(clueDigits({3, kNoClue, kNoClue, 1}), 2);
}

TEST(Symmetries, MapLoopsToLoopsAndCluesAlongWithThem) {
  const BoardGeometry& g = kEasyGeometry;
  // An L-shaped region: no symmetry maps it onto itself.
  const EdgeSet loop = border(g, {0, 1, 2, 5, 10, 11});
  ASSERT_TRUE(isSingleLoop(g, loop));
  std::set<LoopKey> images;
  for (int s = 0; s < kSymmetries; ++s) {
    const EdgeSet image = transformLoop(g, loop, s);
    EXPECT_TRUE(isSingleLoop(g, image)) << s;
    EXPECT_EQ(image.count(), loop.count());
    EXPECT_EQ(cluesOf(g, image), transformClues(g, cluesOf(g, loop), s)) << s;
    EXPECT_EQ(canonicalLoop(g, image), canonicalLoop(g, loop)) << s;
    images.insert(edgeWords(image));
  }
  EXPECT_EQ(images.size(), 8u);
  EXPECT_EQ(transformLoop(g, loop, 0), loop);
  EXPECT_NE(canonicalLoop(g, loop), canonicalLoop(g, border(g, {0, 1, 2, 5, 10})));
}

TEST(CluePicture, RoundTrips) {
  const char* picture = "-333- 120-- 2---2 221-- 3-212";
  const std::optional<Clues> clues = parseCluePicture(kEasyGeometry, picture);
  ASSERT_TRUE(clues);
  EXPECT_EQ((*clues)[0], kNoClue);
  EXPECT_EQ((*clues)[1], 3);
  EXPECT_EQ((*clues)[24], 2);
  EXPECT_EQ(cluePicture(kEasyGeometry, *clues), picture);
  EXPECT_FALSE(parseCluePicture(kEasyGeometry, "-333- 120-- 2---2 221-- 3-21"));
  EXPECT_FALSE(parseCluePicture(kEasyGeometry, "-333- 120-- 2---2 221-- 3-214"));
  EXPECT_FALSE(parseCluePicture(kTiny, "3x 1-"));
}

}  // namespace
}  // namespace halka::puzzle
