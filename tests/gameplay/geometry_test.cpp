/*
 * Pins down how cells, points and edges are numbered and named on the 5x5 and 6x6 boards.
 * Hand-written cases fix expected names at corners and inside the board, then suites run for both
 * levels sweep whole boards and check that each lookup agrees with its inverse. The literal cases
 * anchor the scheme, since a sweep alone would accept any numbering that is consistent with
 * itself. The tests share only constant tables and geometries, so they can run in any order.
 */
#include "gameplay/model/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace halka {
namespace {

std::string levelName(Level level) {
  return level == Level::Easy ? "Easy" : "Hard";
}

// Turns a missing edge into "-" so that a case table can spell it out; kNoEdge is caught before
// edgeName is asked for a name.
std::string nameOr(const BoardGeometry& g, EdgeIndex e) {
  return e == kNoEdge ? "-" : std::string(g.edgeName(e));
}

TEST(LevelTable, HoldsEveryValueThatDiffersBetweenTheBoards) {
  EXPECT_EQ(kEasyLevel.cellsPerSide, 5);
  EXPECT_EQ(kEasyLevel.puzzles, 70);
  // Widths follow from the side n: n*n clues and (n+1)*(n+1) for the solution, here 25 and 36.
  // Each orientation has n*(n+1) edges, 5*6 = 30.
  EXPECT_EQ(kEasyLevel.clueWidth(), 25);
  EXPECT_EQ(kEasyLevel.solutionWidth(), 36);
  EXPECT_EQ(kEasyLevel.horizontalEdges(), 30);
  EXPECT_EQ(kEasyLevel.verticalEdges(), 30);
  EXPECT_EQ(kEasyLevel.lastRowLetter(), 'E');
  // Points have one more row than cells, so line letters run one past the row letters: E for the
  // fifth row of cells, F for the sixth line of points.
  EXPECT_EQ(kEasyLevel.lastLineLetter(), 'F');
  EXPECT_EQ(kEasyLevel.boardScene, "SampleScene");
  EXPECT_EQ(kEasyLevel.picturePrefix, "Sprites/aa/resim");
  EXPECT_TRUE(kEasyLevel.logsGameStart);
  EXPECT_TRUE(kEasyLevel.logsCompletionCheck);

  EXPECT_EQ(kHardLevel.cellsPerSide, 6);
  EXPECT_EQ(kHardLevel.puzzles, 57);
  EXPECT_EQ(kHardLevel.clueWidth(), 36);
  EXPECT_EQ(kHardLevel.solutionWidth(), 49);
  EXPECT_EQ(kHardLevel.horizontalEdges(), 42);
  EXPECT_EQ(kHardLevel.verticalEdges(), 42);
  EXPECT_EQ(kHardLevel.lastRowLetter(), 'F');
  EXPECT_EQ(kHardLevel.lastLineLetter(), 'G');
  EXPECT_EQ(kHardLevel.boardScene, "SampleSceneHard");
  EXPECT_EQ(kHardLevel.picturePrefix, "Sprites/bb/resim");
  EXPECT_FALSE(kHardLevel.logsGameStart);
  EXPECT_FALSE(kHardLevel.logsCompletionCheck);

  // Addresses are compared, so levelTable must return the constants themselves and not equal
  // copies.
  EXPECT_EQ(&levelTable(Level::Easy), &kEasyLevel);
  EXPECT_EQ(&levelTable(Level::Hard), &kHardLevel);
}

// The letter counts from 0 and the digit from 1, so {1, 3} is cell B3. Its top and left edges
// carry its own letter and digit; the bottom takes the next letter (C32KP) and the right the next
// digit (B41KP).
struct CellCase {
  Level level;
  int letter;
  int digit;
  const char* top;
  const char* bottom;
  const char* left;
  const char* right;
};

class CellSidesTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellSidesTest, NamesTheFourSides) {
  const CellCase& c = GetParam();
  const BoardGeometry& g = geometry(c.level);
  const CellSides sides = g.cellSides(g.cellIndex(c.letter, c.digit));
  EXPECT_EQ(g.edgeName(sides.top), c.top);
  EXPECT_EQ(g.edgeName(sides.bottom), c.bottom);
  EXPECT_EQ(g.edgeName(sides.left), c.left);
  EXPECT_EQ(g.edgeName(sides.right), c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellSidesTest,
    testing::Values(CellCase{Level::Easy, 0, 1, "A12KP", "B12KP", "A11KP", "A21KP"},
                    CellCase{Level::Hard, 0, 1, "A12KP", "B12KP", "A11KP", "A21KP"},
                    CellCase{Level::Easy, 4, 5, "E52KP", "F52KP", "E51KP", "E61KP"},
                    CellCase{Level::Hard, 5, 6, "F62KP", "G62KP", "F61KP", "F71KP"},
                    CellCase{Level::Easy, 1, 3, "B32KP", "C32KP", "B31KP", "B41KP"},
                    CellCase{Level::Easy, 0, 2, "A22KP", "B22KP", "A21KP", "A31KP"}),
    [](const auto& tp) {
      // The level is part of the name because both boards have a cell A1 and test names within a
      // suite must be unique. The cast is needed because 'A' + letter is an int.
      return levelName(tp.param.level) + static_cast<char>('A' + tp.param.letter) +
             std::to_string(tp.param.digit);
    });

// Same letter and digit bases as CellCase, but both reach one further, since points outnumber
// cells by one each way. Point C3 has C22KP to its left, C32KP to its right, B31KP above and C31KP
// below; "-" marks a side that would leave the board.
struct PointCase {
  Level level;
  int letter;
  int digit;
  const char* left;
  const char* right;
  const char* above;
  const char* below;
};

class PointEdgesTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointEdgesTest, TouchesOnlyTheEdgesThatExist) {
  const PointCase& c = GetParam();
  const BoardGeometry& g = geometry(c.level);
  const PointEdges edges = g.pointEdges({c.letter, c.digit});
  EXPECT_EQ(nameOr(g, edges.left), c.left);
  EXPECT_EQ(nameOr(g, edges.right), c.right);
  EXPECT_EQ(nameOr(g, edges.above), c.above);
  EXPECT_EQ(nameOr(g, edges.below), c.below);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PointEdgesTest,
    testing::Values(PointCase{Level::Easy, 0, 1, "-", "A12KP", "-", "A11KP"},
                    PointCase{Level::Easy, 2, 3, "C22KP", "C32KP", "B31KP", "C31KP"},
                    PointCase{Level::Hard, 2, 3, "C22KP", "C32KP", "B31KP", "C31KP"},
                    PointCase{Level::Easy, 5, 6, "F52KP", "-", "E61KP", "-"},
                    PointCase{Level::Hard, 6, 7, "G62KP", "-", "F71KP", "-"},
                    PointCase{Level::Hard, 0, 7, "A62KP", "-", "-", "A71KP"}),
    [](const auto& tp) {
      return levelName(tp.param.level) + static_cast<char>('A' + tp.param.letter) +
             std::to_string(tp.param.digit);
    });

struct ClueFieldCase {
  Level level;
  int cell;
  const char* field;
};

class ClueFieldTest : public testing::TestWithParam<ClueFieldCase> {};

// The index divides by the side: cell 7 is 1*5+2 on the easy board, hence b3, but 1*6+1 on the
// hard one, hence b2.
TEST_P(ClueFieldTest, NumbersCellsRowMajor) {
  const ClueFieldCase& c = GetParam();
  EXPECT_EQ(geometry(c.level).clueFieldName(c.cell), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    ClueFields, ClueFieldTest,
    testing::Values(ClueFieldCase{Level::Easy, 0, "a1IF"}, ClueFieldCase{Level::Easy, 4, "a5IF"},
                    ClueFieldCase{Level::Easy, 5, "b1IF"}, ClueFieldCase{Level::Easy, 7, "b3IF"},
                    ClueFieldCase{Level::Easy, 24, "e5IF"}, ClueFieldCase{Level::Hard, 6, "b1IF"},
                    ClueFieldCase{Level::Hard, 7, "b2IF"}, ClueFieldCase{Level::Hard, 35, "f6IF"}));

TEST(ExaminationOrder, RunsLetterByLetterHorizontalsThenVerticals) {
  const BoardGeometry& g = kEasyGeometry;
  std::vector<std::string> first;
  // A full letter on the easy board takes 5 horizontals and 6 verticals, 11 edges, so 13 names
  // reach two into letter B.
  for (EdgeIndex e = 0; e < 13; ++e) first.emplace_back(g.edgeName(e));
  EXPECT_EQ(first,
            (std::vector<std::string>{"A12KP", "A22KP", "A32KP", "A42KP", "A52KP", "A11KP", "A21KP",
                                      "A31KP", "A41KP", "A51KP", "A61KP", "B12KP", "B22KP"}));
  std::vector<std::string> last;
  // Letter F starts at 5*11 = 55 and has horizontals only, so index 54 is the last vertical of E
  // and 59 the last edge.
  for (EdgeIndex e = 54; e < 60; ++e) last.emplace_back(g.edgeName(e));
  EXPECT_EQ(last, (std::vector<std::string>{"E61KP", "F12KP", "F22KP", "F32KP", "F42KP", "F52KP"}));
  EXPECT_EQ(kHardGeometry.edgeName(12), "A71KP");
  // On the hard board a letter takes 6+7 = 13 edges, so A ends at 12 and G starts at 6*13 = 78.
  EXPECT_EQ(kHardGeometry.edgeName(78), "G12KP");
}

class GeometryLevelTest : public testing::TestWithParam<Level> {};

TEST_P(GeometryLevelTest, NamesEveryEdgeOnceAndFindsItByName) {
  const BoardGeometry& g = geometry(GetParam());
  const LevelTable& table = levelTable(GetParam());
  // An assertion, so that the sweep below doesn't run with a wrong bound.
  ASSERT_EQ(g.edgeCount(), table.edges());
  std::set<std::string> names;
  int horizontal = 0;
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const std::string name(g.edgeName(e));
    names.insert(name);
    EXPECT_EQ(g.findEdge(name), e) << name;
    std::string tile = g.tileName(e);
    // A tile's name differs from its edge's only in the case of the first letter: A12KP is drawn
    // by a12KP.
    EXPECT_EQ(tile[0], name[0] - 'A' + 'a');
    EXPECT_EQ(tile.substr(1), name.substr(1));
    horizontal += g.edgeCoord(e).orientation == Orientation::Horizontal;
  }
  // The set drops duplicates, so two edges sharing a name would leave it smaller than the edge
  // count.
  EXPECT_EQ(static_cast<int>(names.size()), g.edgeCount());
  EXPECT_EQ(horizontal, table.horizontalEdges());
}

TEST_P(GeometryLevelTest, EdgeEndsAndCellsAgreeWithPointsAndSides) {
  const BoardGeometry& g = geometry(GetParam());
  // Counts how many edges end at each point, built from edgeEnds alone, to be compared afterwards
  // with what pointEdges lists.
  std::vector<int> degree(static_cast<std::size_t>(g.pointCount()));
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    const EdgeEnds ends = g.edgeEnds(e);
    EXPECT_EQ(g.edgeBetween(ends.first, ends.second), e);
    // The order of the two ends must not matter.
    EXPECT_EQ(g.edgeBetween(ends.second, ends.first), e);
    ++degree[ends.first];
    ++degree[ends.second];
    for (int point : {ends.first, ends.second}) {
      const auto around = g.pointEdges(g.point(point)).all();
      EXPECT_NE(std::find(around.begin(), around.end(), e), around.end());
    }
    const EdgeCells cells = g.edgeCells(e);
    int bordering = 0;
    for (int cell : {cells.first, cells.second}) {
      // An edge on the rim has a cell on one side only; a negative index stands for the absent
      // one. At least one real cell must remain.
      if (cell < 0) continue;
      ++bordering;
      const auto sides = g.cellSides(cell).all();
      EXPECT_NE(std::find(sides.begin(), sides.end(), e), sides.end());
    }
    EXPECT_GE(bordering, 1);
  }
  for (int p = 0; p < g.pointCount(); ++p) {
    int listed = 0;
    for (EdgeIndex e : g.pointEdges(g.point(p)).all()) listed += e != kNoEdge;
    // Equal counts rule out extra entries: the loop above showed that each edge is listed at both
    // its ends, and this shows nothing else is.
    EXPECT_EQ(listed, degree[p]);
    EXPECT_EQ(g.pointIndex(g.point(p)), p);
  }
  // Points 0 and the last are opposite corners, so no single edge joins them.
  EXPECT_EQ(g.edgeBetween(0, g.pointCount() - 1), kNoEdge);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, GeometryLevelTest, testing::Values(Level::Easy, Level::Hard),
                         [](const auto& tp) { return levelName(tp.param); });

// Bounds depend on orientation: on the easy board a horizontal's digit stops at 5 and a vertical's
// letter at E, so A62KP and F11KP fail though A61KP and F12KP exist. Digit 0, an orientation digit
// of 3, wrong case and wrong length are refused too.
TEST(FindEdge, RejectsNamesThatAreNotEdgesOfTheBoard) {
  for (const char* name : {"G12KP", "A62KP", "F11KP", "A71KP", "A02KP", "A01KP", "A13KP", "A12kp",
                           "a12KP", "A12K", "A12KPX", ""}) {
    EXPECT_FALSE(kEasyGeometry.findEdge(name)) << name;
  }
  // The last hard edge: 78 for G12KP plus 5 more horizontals.
  EXPECT_EQ(kHardGeometry.findEdge("G62KP"), 83);
  EXPECT_EQ(kHardGeometry.findEdge("A71KP"), 12);
  EXPECT_FALSE(kHardGeometry.findEdge("H12KP"));
  EXPECT_FALSE(kHardGeometry.findEdge("G11KP"));
}

}  // namespace
}  // namespace halka
