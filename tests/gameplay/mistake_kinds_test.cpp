// The kinds of mistake the marks alone show, as a screen reader tells them, on the easy board's
// geometry: a table of marks and clues and the mistakes they hold, the cases that are not
// mistakes among them.
#include "gameplay/model/mistakes.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace halka {
namespace {

// The one board for the helpers and the table: edge names, dots and cells all resolve against it,
// so expected indexes and found ones agree.
const BoardGeometry& g = kEasyGeometry;

// The lookup result is dereferenced unchecked, so each name must be an edge of the easy board. A
// repeated name sets the same bit again.
EdgeSet edges(std::initializer_list<const char*> names) {
  EdgeSet set;
  for (const char* name : names) set.set(static_cast<std::size_t>(*g.findEdge(name)));
  return set;
}

// The letter counts from 0 and the digit from 1: line B, vertical 3 is point(1, 3), and the
// top-left corner is point(0, 1).
int point(int letter, int digit) {
  return g.pointIndex({letter, digit});
}

// The kinds of mistake a case holds.
struct Kinds {
  // Dots where three or four lines meet; two are a plain passage.
  std::bitset<kMaxGridPoints> branches;
  // Dots with one line and every other edge crossed. A corner has just one other edge, so a single
  // cross is enough there.
  std::bitset<kMaxGridPoints> deadEnds;
  std::bitset<kMaxCells> tooManyLines;
  // Cells with too few sides left for their number: a 1 can spare 4 - 1 = 3 crosses, so the fourth
  // is the mistake.
  std::bitset<kMaxCells> tooManyCrosses;
  // Set when a closed loop has a line outside it; a loop alone may be the finished answer.
  bool strayLoop = false;
};

struct MistakeCase {
  const char* what;
  EdgeSet lines;
  EdgeSet crosses;
  // Clues by cell name ("b3"), the others empty.
  std::initializer_list<std::pair<const char*, const char*>> clues;
  // Left as {}, it expects no mistake of any kind.
  Kinds expected;
};

// Dots are given as point indexes and clues as cell indexes, both plain ints, so the order of the
// lists matters.
Kinds with(std::initializer_list<int> branches, std::initializer_list<int> deadEnds,
           std::initializer_list<int> tooManyLines, std::initializer_list<int> tooManyCrosses,
           bool strayLoop) {
  Kinds m;
  for (const int p : branches) m.branches.set(static_cast<std::size_t>(p));
  for (const int p : deadEnds) m.deadEnds.set(static_cast<std::size_t>(p));
  for (const int c : tooManyLines) m.tooManyLines.set(static_cast<std::size_t>(c));
  for (const int c : tooManyCrosses) m.tooManyCrosses.set(static_cast<std::size_t>(c));
  m.strayLoop = strayLoop;
  return m;
}

TEST(MistakeKinds, TheMarksAloneShowThem) {
  // Row B is 1 and column 2 stays 2. The cell's sides are B22KP above, C22KP below, B21KP left and
  // B31KP right.
  const int b2 = g.cellIndex(1, 2);
  const MistakeCase cases[] = {
      {"nothing marked", {}, {}, {{"b2", "3"}}, {}},
      {"two lines at a dot", edges({"B22KP", "B32KP"}), {}, {}, {}},
      {"three lines at a dot",
       edges({"B22KP", "B32KP", "A31KP"}),
       {},
       {},
       with({point(1, 3)}, {}, {}, {}, false)},
      {"four lines at a dot",
       edges({"B22KP", "B32KP", "A31KP", "B31KP"}),
       {},
       {},
       with({point(1, 3)}, {}, {}, {}, false)},
      {"a line whose end has only crosses beside it",
       edges({"B22KP"}),
       edges({"B32KP", "A31KP", "B31KP"}),
       {},
       with({}, {point(1, 3)}, {}, {}, false)},
      {"a line whose end still has a blank edge",
       edges({"B22KP"}),
       edges({"B32KP", "A31KP"}),
       {},
       {}},
      {"a line into the top-left corner, the other side crossed",
       edges({"A12KP"}),
       edges({"A11KP"}),
       {},
       with({}, {point(0, 1)}, {}, {}, false)},
      {"a clue with as many lines as its number", edges({"B22KP", "C22KP"}), {}, {{"b2", "2"}}, {}},
      {"a clue with more lines than its number",
       edges({"B22KP", "C22KP", "B21KP"}),
       {},
       {{"b2", "2"}},
       with({}, {}, {b2}, {}, false)},
      {"a 0 with a line", edges({"B22KP"}), {}, {{"b2", "0"}}, with({}, {}, {b2}, {}, false)},
      {"a 1 with three crosses", {}, edges({"B22KP", "C22KP", "B21KP"}), {{"b2", "1"}}, {}},
      {"a 1 with four crosses",
       {},
       edges({"B22KP", "C22KP", "B21KP", "B31KP"}),
       {{"b2", "1"}},
       with({}, {}, {}, {b2}, false)},
      {"no clue, or a text that is none",
       edges({"B22KP", "C22KP", "B21KP"}),
       {},
       {{"b2", "x"}},
       {}},
      {"one closed loop and nothing else", edges({"B22KP", "C22KP", "B21KP", "B31KP"}), {}, {}, {}},
      {"a closed loop and a line outside it",
       edges({"B22KP", "C22KP", "B21KP", "B31KP", "E12KP"}),
       {},
       {},
       with({}, {}, {}, {}, true)},
      {"an open path and a line apart", edges({"B22KP", "C22KP", "B21KP", "E12KP"}), {}, {}, {}},
  };
  for (const MistakeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::int8_t, kEasyLevel.clueWidth()> clues{};
    // The array starts as zeros, and 0 is a real clue that any line beside it would break, so
    // unlisted cells must be set to no clue.
    clues.fill(kNoClue);
    for (const auto& [cell, text] : c.clues) {
      clues[static_cast<std::size_t>(g.cellIndex(cell[0] - 'a', cell[1] - '0'))] = clueNumber(text);
    }
    std::array<Mark, kEasyLevel.edges()> marks{};
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      // An edge named in both sets would count as a line.
      marks[e] = c.lines[e] ? Mark::Line : c.crosses[e] ? Mark::Cross : Mark::Blank;
    }
    const Mistakes found = findMistakes(g, marks, clues);
    // Whole sets are compared, so a mistake too many fails the case just as a missing one does.
    EXPECT_EQ(found.branches, c.expected.branches);
    EXPECT_EQ(found.deadEnds, c.expected.deadEnds);
    EXPECT_EQ(found.tooManyLines, c.expected.tooManyLines);
    EXPECT_EQ(found.tooManyCrosses, c.expected.tooManyCrosses);
    EXPECT_EQ(found.strayLoop(), c.expected.strayLoop);
    // The combined sets must hold exactly the union of their two kinds, with nothing added or
    // lost.
    EXPECT_EQ(found.dots, found.branches | found.deadEnds);
    EXPECT_EQ(found.clues, found.tooManyLines | found.tooManyCrosses);
  }
}

}  // namespace
}  // namespace halka
