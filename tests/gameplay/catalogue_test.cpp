/*
 * Checks the stored puzzles of both levels: the shape and bounds of the text tables, then the
 * content of each row. The first tests compare raw texts and table sizes. The later ones go
 * through readPuzzle, which turns one row into clues, a loop and a list of faults, and hand the
 * result to the loop checker, the solution counter and the grader. The catalogues are shared
 * objects that the tests only read, so the tests can run in any order. Row readers dereference
 * entries without a check and therefore need a row inside the table.
 */
#include "gameplay/catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gameplay/puzzles/catalogue_grades.h"
#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/grader.h"
#include "gameplay/puzzles/loop.h"

namespace halka {
namespace {

using puzzle::Clues;
using puzzle::kNoClue;

// Also serves as the suffix of the parameterized test names, which googletest requires to be
// unique and free of spaces and punctuation.
std::string levelName(Level level) {
  return level == Level::Easy ? "Easy" : "Hard";
}

// The row must exist: at() is dereferenced unchecked, and only the column is bounded by the loop.
std::vector<std::string> clueRow(Level level, int row) {
  std::vector<std::string> texts;
  const TextCatalogue& clues = catalogues(level).clues;
  for (int column = 0; column < clues.columns(); ++column)
    texts.emplace_back(*clues.at(row, column));
  return texts;
}

std::vector<std::string> solutionRow(Level level, int row) {
  std::vector<std::string> texts;
  const TextCatalogue& solutions = catalogues(level).solutions;
  for (int column = 0; column < solutions.columns(); ++column) {
    texts.emplace_back(*solutions.at(row, column));
  }
  return texts;
}

// Rows written as people write puzzles: '-' for the empty text.
std::vector<std::string> grid(std::initializer_list<const char*> rows) {
  // The rows are joined into one flat list, as the catalogue stores a puzzle: "-333-" and "120--"
  // give ten texts, with "1" at index 5.
  std::vector<std::string> texts;
  for (const char* row : rows) {
    for (const char* c = row; *c; ++c) texts.push_back(*c == '-' ? "" : std::string(1, *c));
  }
  return texts;
}

// Growing the list appends empty strings, which is how a solution row ends when its loop has fewer
// edges than the row has columns. A width below the number of names would cut names off.
std::vector<std::string> padded(std::vector<std::string> names, int width) {
  names.resize(static_cast<std::size_t>(width));
  return names;
}

TEST(Catalogue, ShapesFollowTheLevelTables) {
  for (const LevelTable* table : {&kEasyLevel, &kHardLevel}) {
    const LevelCatalogues& c = catalogues(table->level);
    EXPECT_EQ(c.clues.rows(), table->puzzles);
    EXPECT_EQ(c.clues.columns(), table->clueWidth());
    EXPECT_EQ(c.solutions.rows(), table->puzzles);
    EXPECT_EQ(c.solutions.columns(), table->solutionWidth());
  }
}

TEST(Catalogue, IsOneSharedObjectPerLevel) {
  EXPECT_EQ(&catalogues(Level::Easy), &catalogues(Level::Easy));
  EXPECT_NE(&catalogues(Level::Easy), &catalogues(Level::Hard));
  // Entries refer to shared texts: the same name in two rows is the same storage.
  const auto a = catalogues(Level::Easy).solutions.at(0, 0);
  const auto b = catalogues(Level::Easy).clues.at(0, 1);
  const auto c = catalogues(Level::Easy).clues.at(0, 2);
  ASSERT_TRUE(a && b && c);
  // Columns 1 and 2 of the first row "-333-" both hold "3". Comparing addresses is what shows
  // sharing; comparing the texts would pass for two copies as well.
  EXPECT_EQ(b->data(), c->data());
}

TEST(Catalogue, EasyFirstPuzzleIsTheGivenOne) {
  EXPECT_EQ(clueRow(Level::Easy, 0), grid({"-333-", "120--", "2---2", "221--", "3-212"}));
  EXPECT_EQ(solutionRow(Level::Easy, 0),
            padded({"A12KP", "A32KP", "A52KP", "A11KP", "A21KP", "A31KP", "A41KP", "A51KP", "A61KP",
                    "B22KP", "B42KP", "B11KP", "B61KP", "C22KP", "C42KP", "C52KP", "C11KP", "C21KP",
                    "C31KP", "C41KP", "D42KP", "D52KP", "D11KP", "D21KP", "D31KP", "D61KP", "E11KP",
                    "E21KP", "E31KP", "E61KP", "F12KP", "F32KP", "F42KP", "F52KP"},
                   36));
}

TEST(Catalogue, HardFirstPuzzleIsTheGivenOne) {
  EXPECT_EQ(clueRow(Level::Hard, 0),
            grid({"02--1-", "2-23--", "2----1", "3----2", "---2-2", "32--20"}));
  EXPECT_EQ(solutionRow(Level::Hard, 0),
            padded({"A32KP", "A42KP", "A52KP", "A62KP", "A31KP", "A71KP", "B22KP", "B42KP",
                    "B21KP", "B41KP", "B51KP", "B71KP", "C12KP", "C32KP", "C11KP", "C31KP",
                    "C51KP", "C71KP", "D22KP", "D11KP", "D21KP", "D51KP", "D71KP", "E12KP",
                    "E42KP", "E62KP", "E41KP", "E61KP", "F12KP", "F22KP", "F32KP", "F52KP",
                    "F11KP", "F51KP", "G12KP", "G22KP", "G32KP", "G42KP"},
                   49));
}

struct BadRead {
  Level level;
  // True reads the clue table, false the solution table.
  bool clues;
  int row;
  int column;
};

class CatalogueBadReadTest : public testing::TestWithParam<BadRead> {};

// A column outside the row must fail on its own account. With a flat index of row * columns +
// column, easy clue (0, 25) would land on row 1, column 0, and hard clue (3, -1) on 3 * 36 - 1 =
// 107, the last entry of row 2.
TEST_P(CatalogueBadReadTest, FailsInsteadOfReadingAnotherEntry) {
  const BadRead& r = GetParam();
  const LevelCatalogues& c = catalogues(r.level);
  EXPECT_FALSE((r.clues ? c.clues : c.solutions).at(r.row, r.column));
}

// The cases sit just past each edge, plus two extreme rows: 987654321 * 25 does not fit a 32-bit
// int, and -2147483647 - 1 is the smallest one, written as a difference because 2147483648 is
// itself too large for an int literal.
INSTANTIATE_TEST_SUITE_P(
    OutOfBounds, CatalogueBadReadTest,
    testing::Values(BadRead{Level::Easy, true, 70, 0}, BadRead{Level::Easy, false, 70, 0},
                    BadRead{Level::Hard, true, 57, 0}, BadRead{Level::Hard, false, 57, 0},
                    BadRead{Level::Easy, true, -1, 0}, BadRead{Level::Easy, true, 0, 25},
                    BadRead{Level::Easy, false, 0, 36}, BadRead{Level::Hard, true, 0, 36},
                    BadRead{Level::Hard, false, 0, 49}, BadRead{Level::Hard, true, 3, -1},
                    BadRead{Level::Easy, true, 987654321, 0},
                    BadRead{Level::Easy, false, -2147483647 - 1, 0}),
    [](const auto& tp) { return "Case" + std::to_string(tp.index); });

// Counterpart of the out-of-bounds cases: one step inside each limit still reads. Asking for the
// codes of row 70, one past the end, gives an empty result.
TEST(Catalogue, LastRowsAndLastColumnsRead) {
  EXPECT_TRUE(catalogues(Level::Easy).clues.at(69, 24));
  EXPECT_TRUE(catalogues(Level::Easy).solutions.at(69, 35));
  EXPECT_TRUE(catalogues(Level::Hard).clues.at(56, 35));
  EXPECT_TRUE(catalogues(Level::Hard).solutions.at(56, 48));
  EXPECT_TRUE(catalogues(Level::Easy).clues.codes(70).empty());
}

// One stored puzzle, read back through the catalogue's own texts.
struct StoredPuzzle {
  // Holds one entry per clue column even when a text is bad, so that an index still means the same
  // cell.
  Clues clues;
  // The same edges as in order, without their sequence; a repeated name enters neither a second
  // time.
  EdgeSet loop;
  std::vector<EdgeIndex> order;  // the names as they stand in the row
  int emptyEntries = 0;
  bool emptyBetweenNames = false;
  // The raw texts, kept because clues turns both "" and " " into kNoClue and so loses the
  // difference.
  std::set<std::string> clueTexts;
  // Faults are collected here instead of failing at once, so the caller decides what to assert and
  // can print the first one.
  std::vector<std::string> problems;
};

// Needs a row inside the table. Clues and solution names are read in two separate passes, and
// neither stops at a bad entry.
StoredPuzzle readPuzzle(Level level, int row) {
  const BoardGeometry& g = geometry(level);
  const LevelCatalogues& c = catalogues(level);
  StoredPuzzle p;
  for (int column = 0; column < c.clues.columns(); ++column) {
    const std::string text(*c.clues.at(row, column));
    p.clueTexts.insert(text);
    if (text == "" || text == " ") {
      p.clues.push_back(kNoClue);
    } else if (text.size() == 1 && text[0] >= '0' && text[0] <= '3') {
      p.clues.push_back(static_cast<std::int8_t>(text[0] - '0'));
    } else {
      p.problems.push_back("clue text '" + text + "'");
      p.clues.push_back(kNoClue);
    }
  }
  bool seenEmpty = false;
  for (int column = 0; column < c.solutions.columns(); ++column) {
    const std::string_view text = *c.solutions.at(row, column);
    if (text.empty()) {
      ++p.emptyEntries;
      seenEmpty = true;
      continue;
    }
    // A name met after an empty entry means there is a gap inside the list. Empties at the end of
    // the row leave this false, since no name follows them.
    p.emptyBetweenNames = p.emptyBetweenNames || seenEmpty;
    const std::optional<EdgeIndex> e = g.findEdge(text);
    if (!e) {
      p.problems.push_back("not an edge: " + std::string(text));
    } else if (p.loop[*e]) {
      p.problems.push_back("named twice: " + std::string(text));
    } else {
      p.loop.set(*e);
      p.order.push_back(*e);
    }
  }
  return p;
}

class CataloguePuzzlesTest : public testing::TestWithParam<Level> {
 protected:
  const BoardGeometry& g() const { return geometry(GetParam()); }
  const LevelTable& table() const { return levelTable(GetParam()); }
};

TEST_P(CataloguePuzzlesTest, EveryRowObeysTheCatalogueRules) {
  for (int row = 0; row < table().puzzles; ++row) {
    SCOPED_TRACE("puzzle " + std::to_string(row));
    const StoredPuzzle p = readPuzzle(GetParam(), row);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(p.problems.empty()) << p.problems.front();
    EXPECT_TRUE(puzzle::isSingleLoop(g(), p.loop));
    EXPECT_TRUE(puzzle::agreesWithClues(g(), p.clues, p.loop));
    // Repeated names are reported as problems and left out of order, so with no problems a sorted
    // list is strictly ascending.
    EXPECT_TRUE(std::is_sorted(p.order.begin(), p.order.end())) << "names out of order";
    EXPECT_FALSE(p.emptyBetweenNames);
  }
}

TEST_P(CataloguePuzzlesTest, SolutionEdgesAreTheEdgesTheRowNames) {
  for (int row = 0; row < table().puzzles; ++row) {
    EXPECT_EQ(solutionEdges(GetParam(), row), readPuzzle(GetParam(), row).loop) << "puzzle " << row;
  }
  // Rows just outside the table, on either side, give a set with no edges.
  EXPECT_TRUE(solutionEdges(GetParam(), -1).none());
  EXPECT_TRUE(solutionEdges(GetParam(), table().puzzles).none());
}

TEST_P(CataloguePuzzlesTest, EveryPuzzleHasExactlyItsStoredLoopAsSolution) {
  for (int row = 0; row < table().puzzles; ++row) {
    SCOPED_TRACE("puzzle " + std::to_string(row));
    const StoredPuzzle p = readPuzzle(GetParam(), row);
    // Proved twice: by the sweep, and by a search that trusts clue counts and dots alone.
    for (auto method : {puzzle::CountMethod::Sweep, puzzle::CountMethod::CountsAndDots}) {
      const puzzle::SolutionCount count = puzzle::countSolutions(g(), p.clues, 2, method);
      // A count of 1 rules out both no solution and several. The next check is still needed: the
      // clues could have a single solution that differs from the stored loop.
      EXPECT_EQ(count.count, 1);
      EXPECT_EQ(count.first, p.loop);
    }
  }
}

// A single loop passes as many grid points as it has edges. The easy board has 6 * 6 = 36 points,
// so 36 edges visit them all and leave no empty entry. The hard board has 7 * 7 = 49, but a loop
// on a square grid has an even length, so 48 is the most and a 49-entry row keeps at least one
// empty.
TEST_P(CataloguePuzzlesTest, ContentStaysWithinTheLevelsRanges) {
  const bool easy = GetParam() == Level::Easy;
  const int minDigits = easy ? 8 : 10, maxDigits = easy ? 18 : 24;
  const int minLength = easy ? 20 : 32, maxLength = easy ? 36 : 48;
  int fullRows = 0;
  for (int row = 0; row < table().puzzles; ++row) {
    SCOPED_TRACE("puzzle " + std::to_string(row));
    const StoredPuzzle p = readPuzzle(GetParam(), row);
    const int digits = puzzle::clueDigits(p.clues);
    EXPECT_GE(digits, minDigits);
    EXPECT_LE(digits, maxDigits);
    EXPECT_GE(static_cast<int>(p.loop.count()), minLength);
    EXPECT_LE(static_cast<int>(p.loop.count()), maxLength);
    // Adds 1 when the row has no empty entry, otherwise 0.
    fullRows += p.emptyEntries == 0;
  }
  if (easy) {
    EXPECT_GT(fullRows, 0) << "no easy loop passes through every grid point";
  } else {
    EXPECT_EQ(fullRows, 0);
  }
}

// Loops are compared by a canonical key, one insert each. Clues have no such key here, so each
// puzzle is tried in every symmetry against the earlier ones, which are stored as they stand.
TEST_P(CataloguePuzzlesTest, NoPuzzleAndNoLoopIsStoredTwiceEvenTurnedOrMirrored) {
  std::set<puzzle::LoopKey> loops;
  std::set<Clues> clueSets;
  for (int row = 0; row < table().puzzles; ++row) {
    const StoredPuzzle p = readPuzzle(GetParam(), row);
    EXPECT_TRUE(loops.insert(puzzle::canonicalLoop(g(), p.loop)).second) << "loop of " << row;
    for (int s = 0; s < puzzle::kSymmetries; ++s) {
      EXPECT_FALSE(clueSets.count(puzzle::transformClues(g(), p.clues, s))) << "clues of " << row;
    }
    // Must come after the symmetry loop; inserted earlier, the puzzle would find itself under the
    // symmetry that changes nothing.
    clueSets.insert(p.clues);
  }
}

TEST_P(CataloguePuzzlesTest, PeopleCanSolveEveryPuzzleByReasoning) {
  // No puzzle needs a trial. Easy puzzles need no parity, most of them only the local rules; at
  // least 60% of the hard ones need pairs or parity.
  const bool easy = GetParam() == Level::Easy;
  int local = 0;
  int paired = 0;
  for (int row = 0; row < table().puzzles; ++row) {
    SCOPED_TRACE("puzzle " + std::to_string(row));
    const StoredPuzzle p = readPuzzle(GetParam(), row);
    const puzzle::Grading grading = puzzle::gradePuzzle(g(), p.clues);
    // Stops the whole test at the first unsolved puzzle, because the checks below use the solution
    // and score of a finished grading.
    ASSERT_EQ(grading.outcome, puzzle::Grading::Outcome::Solved);
    EXPECT_EQ(grading.solution, p.loop);
    EXPECT_NE(grading.difficulty, puzzle::Difficulty::Expert);
    const puzzle::Rule hardest = grading.score.hardest();
    if (easy) {
      EXPECT_LE(hardest, puzzle::Rule::Pairs);
    }
    // These comparisons rely on the rules being declared from easiest to hardest.
    local += hardest <= puzzle::Rule::Corners;
    paired += hardest >= puzzle::Rule::Pairs;
    // The difficulty stored with the catalogue, which the puzzle list shows, is the grader's.
    EXPECT_EQ(puzzle::catalogueDifficulty(GetParam(), row), grading.difficulty);
  }
  if (easy) {
    // Whole-number form of "more than half": of 70 easy puzzles at least 36 must need only local
    // rules.
    EXPECT_GT(2 * local, table().puzzles);
  } else {
    // Whole-number form of 60%: for 57 hard puzzles, 10 * paired must reach 342, so at least 35.
    EXPECT_GE(10 * paired, 6 * table().puzzles);
  }
  EXPECT_FALSE(puzzle::catalogueDifficulty(GetParam(), -1));
  EXPECT_FALSE(puzzle::catalogueDifficulty(GetParam(), table().puzzles));
}

INSTANTIATE_TEST_SUITE_P(BothLevels, CataloguePuzzlesTest,
                         testing::Values(Level::Easy, Level::Hard),
                         [](const auto& tp) { return levelName(tp.param); });

// Looks at clueTexts, since the parsed clues show both blank forms alike. In the one row that uses
// " ", no "" may appear, and hard rows must not use " " at all.
TEST(Catalogue, ExactlyOneEasyPuzzleStoresItsBlanksAsASingleBlank) {
  int withBlank = 0;
  for (int row = 0; row < kEasyLevel.puzzles; ++row) {
    const StoredPuzzle p = readPuzzle(Level::Easy, row);
    if (!p.clueTexts.count(" ")) continue;
    ++withBlank;
    EXPECT_FALSE(p.clueTexts.count("")) << "puzzle " << row << " mixes both blank forms";
  }
  EXPECT_EQ(withBlank, 1);
  for (int row = 0; row < kHardLevel.puzzles; ++row) {
    EXPECT_FALSE(readPuzzle(Level::Hard, row).clueTexts.count(" ")) << "hard puzzle " << row;
  }
}

TEST(Catalogue, EasyFirstPuzzleCountsAndSides) {
  const StoredPuzzle p = readPuzzle(Level::Easy, 0);
  EXPECT_EQ(p.loop.count(), 34u);
  // The row has 36 entries and the loop 34 edges, which leaves 2; for the hard puzzle below it is
  // 49 - 38 = 11.
  EXPECT_EQ(p.emptyEntries, 2);
  // Cell A2, clue 3: of its sides only the top is off the loop.
  const CellSides a2 = kEasyGeometry.cellSides(1);
  EXPECT_FALSE(p.loop[a2.top]);
  EXPECT_TRUE(p.loop[a2.bottom] && p.loop[a2.left] && p.loop[a2.right]);
  const StoredPuzzle hard = readPuzzle(Level::Hard, 0);
  EXPECT_EQ(hard.loop.count(), 38u);
  EXPECT_EQ(hard.emptyEntries, 11);
}

}  // namespace
}  // namespace halka
