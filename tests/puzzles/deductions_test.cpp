// Each rule of the grader on a small board where it makes progress and the levels below it make
// none.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "gameplay/puzzles/deductions.h"

namespace halka::puzzle {
namespace {

// A case lists only edges that its level is the first to decide, because the test also requires
// them to be blank after the level below has run. An edge that an easier rule already marks must
// stay out of both result lists, even if the level ends up with it marked too. Basic has no level
// below it, so its cases are free of this limit.
struct RuleCase {
  const char* rule;
  int n;
  const char* clues;  // cluePicture form: a digit or '-' per cell, rows separated by blanks
  // The preset lines are set before the preset crosses. An edge in both lists makes the case fail,
  // since setMark refuses a second, different mark.
  std::vector<const char*> presetLines;
  std::vector<const char*> presetCrosses;
  Rule level;
  std::vector<const char*> lines;    // edges the rule lines
  std::vector<const char*> crosses;  // edges the rule crosses
};

// Becomes the test's name after the punctuation is replaced, so two cases of one level need
// descriptions that differ in their letters or digits.
std::string name(const RuleCase& c) {
  return std::string(ruleName(c.level)) + ": " + c.rule;
}

// Gives a new board on each call, because apply adds marks: the run at the level below must not
// hand its marks to the run at the level itself. The checks are EXPECT and not ASSERT because a
// fatal gtest assertion returns without a value and so cannot stand in a function that returns
// one.
Deductions preset(const BoardGeometry& g, const Clues& clues, const RuleCase& c) {
  Deductions d(g, clues);
  for (const char* e : c.presetLines) EXPECT_TRUE(d.setMark(*g.findEdge(e), Mark::Line)) << e;
  for (const char* e : c.presetCrosses) EXPECT_TRUE(d.setMark(*g.findEdge(e), Mark::Cross)) << e;
  return d;
}

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

// Runs the case twice from the same start. The first run, one level lower, shows that the listed
// edges stay blank, so the second run's marks are owed to the level under test.
TEST_P(RuleTest, MarksWhatTheLevelBelowLeavesOpen) {
  const RuleCase& c = GetParam();
  const BoardGeometry& g = geometryOf(c.n);
  const std::optional<Clues> clues = parseCluePicture(g, c.clues);
  ASSERT_TRUE(clues);
  // The edge name is dereferenced without a check, so each name in a case has to exist on a board
  // of its size.
  auto expect = [&](const Deductions& d, const char* edge, Mark mark, const char* when) {
    EXPECT_EQ(d.mark(*g.findEdge(edge)), mark) << edge << " " << when;
  };
  // Subtracting one gives the next easier rule because the rules are numbered consecutively: Pairs
  // becomes Corners. Basic is skipped, having nothing below it.
  if (c.level > Rule::Basic) {
    Deductions below = preset(g, *clues, c);
    // apply returns false on a contradiction, so this also makes sure that the case is consistent.
    ASSERT_TRUE(below.apply(static_cast<Rule>(static_cast<int>(c.level) - 1)));
    for (const char* e : c.lines) expect(below, e, Mark::Blank, "below the level");
    for (const char* e : c.crosses) expect(below, e, Mark::Blank, "below the level");
  }
  Deductions d = preset(g, *clues, c);
  ASSERT_TRUE(d.apply(c.level));
  for (const char* e : c.lines) expect(d, e, Mark::Line, "at the level");
  for (const char* e : c.crosses) expect(d, e, Mark::Cross, "at the level");
}

// Some clues are there only to rule out a small loop. With the 1 in the far corner, the border of
// the two 3s cannot be the whole loop, so their shared edge B31KP must be a line; the 1 in the
// early-loop case does the same for the loop around the first cell. In the colour case the crosses
// lead from outside the board through cells 2, 6 and 5 to cell 4, so cell 4 is outside too and its
// outer side B11KP is crossed.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTest,
    ::testing::Values(
        RuleCase{"a 0 crosses its sides",
                 3,
                 "--- -0- ---",
                 {},
                 {},
                 Rule::Basic,
                 {},
                 {"B22KP", "C22KP", "B21KP", "B31KP"}},
        RuleCase{"a 3 with a side crossed lines the other three",
                 3,
                 "--- -3- ---",
                 {},
                 {"B22KP"},
                 Rule::Basic,
                 {"C22KP", "B21KP", "B31KP"},
                 {}},
        RuleCase{"a 3 beside a 0 needs no more than clue counts and dots",
                 4,
                 "---- -30- ---- ----",
                 {},
                 {},
                 Rule::Basic,
                 {"B22KP", "C22KP", "B21KP", "A31KP", "C31KP"},
                 {"B31KP"}},
        RuleCase{"a dot with one line and one open edge continues the line",
                 3,
                 "--- --- ---",
                 {"A12KP"},
                 {},
                 Rule::Basic,
                 {"A11KP"},
                 {}},
        RuleCase{"a dot with two lines crosses its other edges",
                 3,
                 "--- --- ---",
                 {"B12KP", "B22KP"},
                 {},
                 Rule::Basic,
                 {},
                 {"A21KP", "B21KP"}},
        RuleCase{"an edge that would close a loop too early is crossed",
                 3,
                 "--- --- --1",
                 {"A11KP", "A12KP", "A21KP"},
                 {},
                 Rule::Loop,
                 {},
                 {"B12KP"}},
        RuleCase{
            "a 3 in a corner", 3, "3-- --- ---", {}, {}, Rule::Corners, {"A12KP", "A11KP"}, {}},
        RuleCase{
            "a 1 in a corner", 3, "1-- --- ---", {}, {}, Rule::Corners, {}, {"A12KP", "A11KP"}},
        RuleCase{"a 1 where both ways on are crossed",
                 3,
                 "--- -1- ---",
                 {},
                 {"B12KP", "A21KP"},
                 Rule::Corners,
                 {},
                 {"B22KP", "B21KP"}},
        RuleCase{"a 2 in a corner", 3, "2-- --- ---", {}, {}, Rule::Pairs, {"A22KP", "B11KP"}, {}},
        RuleCase{"a 3 diagonally next to a 0",
                 4,
                 "---- -3-- --0- ----",
                 {},
                 {},
                 Rule::Corners,
                 {"C22KP", "B31KP"},
                 {}},
        RuleCase{"two 3s diagonally",
                 4,
                 "---- -3-- --3- ----",
                 {},
                 {},
                 Rule::Pairs,
                 {"B22KP", "B21KP", "D32KP", "C41KP"},
                 {}},
        RuleCase{"two 3s side by side",
                 4,
                 "---- -33- ---- ---1",
                 {},
                 {},
                 Rule::Pairs,
                 {"B21KP", "B31KP", "B41KP"},
                 {"A31KP", "C31KP"}},
        RuleCase{"a line running into a corner of a 3",
                 4,
                 "---- -3-- ---- ----",
                 {"A21KP"},
                 {},
                 Rule::Pairs,
                 {"C22KP", "B31KP"},
                 {"B12KP"}},
        RuleCase{"a line running into a corner of a 1 with its way on crossed",
                 4,
                 "---- -1-- ---- ----",
                 {"A21KP"},
                 {"B12KP"},
                 Rule::Pairs,
                 {},
                 {"C22KP", "B31KP"}},
        RuleCase{"a 2 passes 'exactly one' from a corner to the opposite corner",
                 4,
                 "3--- -2-- --3- ----",
                 {},
                 {},
                 Rule::Pairs,
                 {"D32KP", "C41KP"},
                 {}},
        RuleCase{"a row of the board crosses the loop an even number of times",
                 3,
                 "--- --- ---",
                 {"B21KP"},
                 {"B11KP", "B31KP"},
                 Rule::Parity,
                 {"B41KP"},
                 {}},
        RuleCase{"so does a column",
                 3,
                 "--- --- ---",
                 {"B22KP"},
                 {"A22KP", "C22KP"},
                 Rule::Parity,
                 {"D22KP"},
                 {}},
        RuleCase{"crossed edges carry a cell's colour from cell to cell",
                 4,
                 "---- ---- ---- ----",
                 {},
                 {"A32KP", "B32KP", "B31KP", "B21KP"},
                 Rule::Parity,
                 {},
                 {"B11KP"}}),
    [](const auto& tp) {
      // gtest accepts only letters, digits and underscores in these names, so the blanks, colons
      // and quotes of the description have to go.
      std::string text = name(tp.param);
      for (char& ch : text) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return text;
    });

// The counterpart of the side-by-side 3s in the table above, without the extra 1. It guards
// against a pair rule that lines the middle edge unconditionally and so loses a solution.
TEST(AdjacentThrees, LeaveTheMiddleOpenWhileTheirBorderCouldBeTheWholeLoop) {
  // Two 3s and nothing else: the loop around the two cells is one of the solutions, and the
  // middle edge is not on it.
  const BoardGeometry& g = geometryOf(4);
  const Clues clues = *parseCluePicture(g, "---- -33- ---- ----");
  Deductions d(g, clues);
  ASSERT_TRUE(d.apply(Rule::Parity));
  EXPECT_EQ(d.mark(*g.findEdge("B31KP")), Mark::Blank);
  // Flipping drops the edge that both cells share: 4 + 4 sides less the shared one counted twice
  // leaves the 6 edges around the domino.
  EdgeSet domino;
  for (int cell : {5, 6}) {
    for (EdgeIndex e : g.cellSides(cell).all()) domino.flip(e);
  }
  EXPECT_TRUE(isSingleLoop(g, domino) && agreesWithClues(g, clues, domino));
}

// The marks and clues of a case have no common solution, but the level below must still accept
// them.
struct ContradictionCase {
  const char* what;
  int n;
  const char* clues;
  std::vector<const char*> lines;
  std::vector<const char*> crosses;
  Rule level;  // the lowest level that sees it
};

class ContradictionTest : public ::testing::TestWithParam<ContradictionCase> {};

// Two fresh boards again: apply has to succeed one level lower and fail at the case's own level,
// which pins where the contradiction is first noticed.
TEST_P(ContradictionTest, IsFoundAtItsLevelAndNotBelow) {
  const ContradictionCase& c = GetParam();
  const BoardGeometry& g = geometryOf(c.n);
  const Clues clues = *parseCluePicture(g, c.clues);
  // The results of setMark are ignored here, unlike in preset, because the test judges the
  // position by what apply returns.
  auto start = [&] {
    Deductions d(g, clues);
    for (const char* e : c.lines) d.setMark(*g.findEdge(e), Mark::Line);
    for (const char* e : c.crosses) d.setMark(*g.findEdge(e), Mark::Cross);
    return d;
  };
  if (c.level > Rule::Basic) {
    EXPECT_TRUE(start().apply(static_cast<Rule>(static_cast<int>(c.level) - 1))) << c.what;
  }
  EXPECT_FALSE(start().apply(c.level)) << c.what;
}

// The corner case shows why a level matters. The 3 makes both outer sides A12KP and A11KP lines;
// with A22KP and B11KP crossed, each of them can only turn along the cell, which gives the 3 four
// lines. Without the corner rule neither outer side is known yet. In the parity case one line and
// four crosses fill the row, and one is odd.
INSTANTIATE_TEST_SUITE_P(
    Boards, ContradictionTest,
    ::testing::Values(
        ContradictionCase{"a dot with three lines",
                          3,
                          "--- --- ---",
                          {"B12KP", "B22KP", "A21KP"},
                          {},
                          Rule::Basic},
        ContradictionCase{
            "a 1 with two lines", 3, "--- -1- ---", {"B22KP", "C22KP"}, {}, Rule::Basic},
        ContradictionCase{"two closed loops",
                          4,
                          "---- ---- ---- ----",
                          {"A12KP", "B12KP", "A11KP", "A21KP", "C42KP", "D42KP", "C41KP", "C51KP"},
                          {},
                          Rule::Loop},
        ContradictionCase{"a 3 in a corner with a corner edge crossed at its far end",
                          3,
                          "3-- --- ---",
                          {},
                          {"A22KP", "B11KP"},
                          Rule::Corners},
        ContradictionCase{"a row crossing the loop an odd number of times",
                          4,
                          "---- ---- ---- ----",
                          {"B31KP"},
                          {"B11KP", "B21KP", "B41KP", "B51KP"},
                          Rule::Parity}));

// Setting the same mark again succeeds, so a rule may repeat a known result. The opposite mark is
// refused and the first one stays in place.
TEST(Deductions, SetMarkRefusesTheOtherMark) {
  const BoardGeometry& g = geometryOf(3);
  const Clues clues(9, kNoClue);
  Deductions d(g, clues);
  EXPECT_TRUE(d.setMark(0, Mark::Line));
  EXPECT_TRUE(d.setMark(0, Mark::Line));
  EXPECT_FALSE(d.setMark(0, Mark::Cross));
  EXPECT_EQ(d.mark(0), Mark::Line);
}

}  // namespace
}  // namespace halka::puzzle
