// Puzzles in and out of the tools: puzz.link URLs, puzzle files (JSON) and text rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/puzzles/generator.h"
#include "gameplay/puzzles/puzz_link.h"
#include "tools/puzzle/puzzle_file.h"
#include "tools/puzzle/text_board.h"

namespace halka::puzzle {
namespace {

using ::testing::HasSubstr;

// The text lists the rows from the top, separated by spaces, with '-' for a blank cell: "-0- ---
// ---" is a 3 x 3 board with a 0 in A2. The call to value() expects the picture to parse, so a
// mistyped picture stops the test that uses it.
Clues picture(int n, const char* text) {
  return parseCluePicture(geometryOf(n), text).value();
}

// Goes straight to the catalogue's codes, so that expected clues do not come from the URL and file
// readers under test.
Clues storedClues(Level level, int row) {
  Clues clues;
  for (std::uint8_t code : catalogues(level).clues.codes(row)) {
    // Codes from kClueDigit0 up stand for a number, which is the distance from kClueDigit0; a
    // lower code means a blank cell. The comparison has to come first, since subtracting from a
    // lower code would give a negative number. The cast is there because the subtraction is done
    // in int.
    clues.push_back(code >= kClueDigit0 ? static_cast<std::int8_t>(code - kClueDigit0) : kNoClue);
  }
  return clues;
}

// ADD_FAILURE marks the test as failed but lets it go on, and the ASSERT macros cannot be used in
// a function that returns a value. On an error the caller gets a board of 0 cells, which also
// fails the comparison that follows.
PuzzleClues readUrl(const std::string& url) {
  std::variant<PuzzleClues, std::string> read = readPuzzLinkUrl(url);
  if (auto* message = std::get_if<std::string>(&read)) ADD_FAILURE() << url << ": " << *message;
  return std::get_if<PuzzleClues>(&read) ? std::get<PuzzleClues>(read) : PuzzleClues{0, {}};
}

TEST(PuzzLink, WritesAHandMadeExample) {
  // Easy puzzle 0, cell by cell: g one blank (A1); 3, 3 (A2, A3); 8 a 3 and one blank (A4, A5);
  // 1, 2 (B1, B2); a a 0 and two blanks (B3, B4, B5); c a 2 and two blanks (C1, C2, C3); g one
  // blank (C4); 2, 2, 2 (C5, D1, D2); b a 1 and two blanks (D3, D4, D5); 8 a 3 and one blank (E1,
  // E2); 2, 1, 2 (E3, E4, E5).
  const Clues first = picture(5, "-333- 120-- 2---2 221-- 3-212");
  // A character that holds a clue has the value clue + 5 x the blanks after it, for up to two
  // blanks: 8 is 3 + 5, a (10) is 0 + 10, and c (12) is 2 + 10. The letters from g on are runs of
  // blanks alone, with g for one.
  const std::string url = "https://puzz.link/p?slither/5/5/g33812acg222b8212";
  EXPECT_EQ(puzzLinkUrl(5, first), url);
  EXPECT_EQ(readUrl(url).clues, first);
  EXPECT_EQ(readUrl(url).cellsPerSide, 5);
  // Ties the hand-made picture to the catalogue: if row 0 of the easy catalogue changes, this line
  // fails and the example has to be worked out again.
  EXPECT_EQ(first, storedClues(Level::Easy, 0));
}

TEST(PuzzLink, SplitsLongRunsOfBlankCells) {
  // 99 blank cells: four runs of 20 (z) and one of 19 (y), then the clue.
  Clues lonely(100, kNoClue);
  // The clue sits in the last cell, so no blanks follow it and it is written as a plain 2. With
  // one blank after it the character would be 7 (2 + 5).
  lonely[99] = 2;
  EXPECT_EQ(puzzLinkUrl(10, lonely), "https://puzz.link/p?slither/10/10/zzzzy2");
  EXPECT_EQ(readUrl("https://puzz.link/p?slither/10/10/zzzzy2").clues, lonely);
}

// Writer and reader are tested against each other here, so an error they share would go unseen;
// the hand-made examples above guard against that.
TEST(PuzzLink, RoundTripsEveryCataloguePuzzleAndRandomBoards) {
  for (Level level : {Level::Easy, Level::Hard}) {
    const int n = geometry(level).cellsPerSide();
    for (int row = 0; row < catalogues(level).clues.rows(); ++row) {
      const Clues clues = storedClues(level, row);
      EXPECT_EQ(readUrl(puzzLinkUrl(n, clues)).clues, clues) << row;
    }
  }
  // A fixed seed gives the same boards in each run, so a failure can be repeated.
  Random random(9);
  for (int n = kMinCellsPerSide; n <= kMaxCellsPerSide; ++n) {
    for (int round = 0; round < 20; ++round) {
      Clues clues(static_cast<std::size_t>(n * n), kNoClue);
      // The density is drawn once per board, so the rounds mix sparse boards, with long runs of
      // blanks, and crowded ones. At density 0 no cell gets a clue and the URL consists of blank
      // runs.
      const int density = random.below(5);
      for (std::int8_t& clue : clues) {
        if (random.below(5) < density) clue = static_cast<std::int8_t>(random.below(4));
      }
      const PuzzleClues back = readUrl(puzzLinkUrl(n, clues));
      EXPECT_EQ(back.cellsPerSide, n);
      EXPECT_EQ(back.clues, clues) << puzzLinkUrl(n, clues);
    }
  }
}

// In g0m the g is one blank, 0 the clue and m seven blanks, which makes 9 cells. A text that stops
// early leaves the remaining cells blank, as in g0, and a last run may reach beyond the board, as
// in g0z. In nd, n is eight blanks and d (13) is 3 + 10: the clue 3 in the last cell with two
// blanks that have no cells.
TEST(PuzzLink, ReadsTheFormsPeopleShare) {
  const Clues expected = picture(3, "-0- --- ---");
  for (const char* url :
       {"https://puzz.link/p?slither/3/3/g0m", "https://puzz.link/p?slither/3/3/g0m/",
        "puzz.link/p?slither/3/3/g0m", "slither/3/3/g0m", "slither/3/3/g0", "slither/3/3/g0z"}) {
    EXPECT_EQ(readUrl(url).clues, expected) << url;
  }
  // A clue in the last cell written with two blanks after it.
  EXPECT_EQ(readUrl("slither/3/3/nd").clues, picture(3, "--- --- --3"));
}

// The message is a fragment that the error must contain, so the wording around it can change
// without touching the table.
struct BadUrl {
  const char* url;
  const char* message;
};

class BadUrlTest : public ::testing::TestWithParam<BadUrl> {};

TEST_P(BadUrlTest, SaysWhatIsWrong) {
  // Calls the reader directly, because readUrl would record a failure for the very message
  // expected here.
  const std::variant<PuzzleClues, std::string> read = readPuzzLinkUrl(GetParam().url);
  // Has to stop the test on a mismatch, since std::get on the wrong alternative throws.
  ASSERT_TRUE(std::holds_alternative<std::string>(read)) << GetParam().url;
  EXPECT_THAT(std::get<std::string>(read), HasSubstr(GetParam().message));
}

// Cells are counted from the characters before the error: h is two blanks, so the '.' falls on A3.
// A character that starts after the board is full is an error, unlike a last run that overshoots:
// o fills all 9 cells, so the 1 after it is refused, and in n31 the 3 takes the last cell.
// Characters are counted from 1. Test names use the index because a URL has characters that test
// names may not contain.
INSTANTIATE_TEST_SUITE_P(
    Urls, BadUrlTest,
    ::testing::Values(
        BadUrl{"https://puzz.link/p?yajilin/5/5/g33812acg222b8212", "puzzle type is 'yajilin'"},
        BadUrl{"http://pzv.jp/p.html?slither/3/3/g0m", "not a puzz.link URL"},
        BadUrl{"https://puzz.link/p?slither/5/4/g338", "5 x 4 cells"},
        BadUrl{"https://puzz.link/p?slither/2/2/0", "2 cells a side; it must be 3 to 10"},
        BadUrl{"https://puzz.link/p?slither/11/11/0", "11 cells a side"},
        BadUrl{"https://puzz.link/p?slither/x/5/0", "is not two numbers"},
        BadUrl{"https://puzz.link/p?slither/5/5", "expected slither/COLUMNS/ROWS/CLUES"},
        BadUrl{"https://puzz.link/p?slither/3/3/g4", "cell A2 holds the clue 4"},
        BadUrl{"https://puzz.link/p?slither/3/3/h.", "cell A3 holds a clue without a number"},
        BadUrl{"https://puzz.link/p?slither/3/3/g3f", "character 3 'f'"},
        BadUrl{"https://puzz.link/p?slither/3/3/zg", "run past the last cell at character 2 'g'"},
        BadUrl{"https://puzz.link/p?slither/3/3/o1", "run past the last cell at character 2 '1'"},
        BadUrl{"https://puzz.link/p?slither/3/3/n31", "run past the last cell at character 3"}),
    [](const auto& tp) { return "Case" + std::to_string(tp.index); });

// A 3 × 3 puzzle file whose first puzzle's fields can be replaced.
std::string file(const std::string& clues = R"(["", "3", "", "", "", "", "", "", ""])",
                 const std::string& solution = R"(["A22KP", "A21KP", "A31KP", "B22KP", "", "", "",
                     "", "", "", "", "", "", "", "", ""])",
                 const std::string& n = "3") {
  // The arguments go into the second puzzle, index 1, which is why the messages below say "puzzle
  // 1"; puzzle 0 stays valid. They are pasted in as raw JSON, so a caller can also pass a wrong
  // type, such as "3.5" for n. A 3 x 3 board needs 9 clue texts and 16 solution texts, one for
  // each of its 4 x 4 grid points.
  return R"({"n": )" + n + R"(, "puzzles": [{"clues": ["0", "", "", "", "", "", "", "", ""],
      "solution": ["", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]},
      {"clues": )" +
         clues + R"(, "solution": )" + solution + "}]}";
}

TEST(PuzzleFile, ReadsWhatItWrites) {
  std::vector<PuzzleTexts> written;
  Random random(4);
  std::set<LoopKey> taken;
  const std::optional<std::vector<GeneratedPuzzle>> made =
      generatePuzzles(levelPlan(Level::Hard), 3, taken, random);
  // The result is dereferenced below, so the test must stop here if nothing was generated.
  ASSERT_TRUE(made);
  const BoardGeometry& g = geometry(Level::Hard);
  for (const GeneratedPuzzle& p : *made) written.push_back(puzzleTexts(g, p.clues, p.loop));
  // A blank cell may be written as one space as well as an empty text, and both must read back as
  // no clue. If the first cell has a number, it is left as it is.
  written[0].clues[0] = written[0].clues[0].empty() ? " " : written[0].clues[0];
  const std::variant<PuzzleSet, std::string> read = readPuzzleFile(writePuzzleFile(6, written));
  // The message is evaluated when the assertion fails, and then the variant does hold the string.
  ASSERT_TRUE(std::holds_alternative<PuzzleSet>(read)) << std::get<std::string>(read);
  const PuzzleSet& set = std::get<PuzzleSet>(read);
  EXPECT_EQ(set.cellsPerSide, 6);
  ASSERT_EQ(set.puzzles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(set.puzzles[i].clues, (*made)[i].clues);
    EdgeSet loop;
    for (EdgeIndex e : set.puzzles[i].names) loop.set(e);
    EXPECT_EQ(loop, (*made)[i].loop);
    // Collecting the names in an EdgeSet loses their order, so the order is checked separately:
    // the names come back by rising edge index.
    EXPECT_TRUE(std::is_sorted(set.puzzles[i].names.begin(), set.puzzles[i].names.end()));
  }
  // Shows that the defaults of file() are valid, so that a failure in the table below comes from
  // the replaced field.
  EXPECT_TRUE(std::holds_alternative<PuzzleSet>(readPuzzleFile(file())));
  EXPECT_TRUE(std::get<PuzzleSet>(readPuzzleFile(writePuzzleFile(4, {}))).puzzles.empty());
}

struct BadFile {
  std::string json;
  const char* message;
};

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, NamesThePuzzleAndTheField) {
  const std::variant<PuzzleSet, std::string> read = readPuzzleFile(GetParam().json);
  ASSERT_TRUE(std::holds_alternative<std::string>(read)) << GetParam().json;
  EXPECT_THAT(std::get<std::string>(read), HasSubstr(GetParam().message));
}

// The index of a clue gives its cell row by row: clues[4] on a board of 3 is row 4 / 3 = 1, column
// 4 % 3 = 1, so B2. Several entries have more than one error and so fix the order of the checks: n
// is reported before the empty clue lists, a missing clues field before a short solution, and an
// unknown field before both lists. Two spaces are refused although one space is a blank cell.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"{\"n\": 3, \"puzzles\": [", "malformed JSON"}, BadFile{"", "malformed JSON"},
        BadFile{"[1, 2]", "not a JSON object but array"},
        BadFile{R"({"puzzles": []})", "n: missing"}, BadFile{R"({"n": 3})", "puzzles: missing"},
        BadFile{R"({"n": 3, "puzzles": {}})", "puzzles: not an array but object"},
        BadFile{R"({"n": 3, "puzzles": [], "name": "x"})", "unknown field \"name\""},
        BadFile{file("[]", "[]", "11"), "n: 11 is out of range (3 to 10"},
        BadFile{file("[]", "[]", "2"), "n: 2 is out of range"},
        BadFile{file("[]", "[]", "\"5\""), "n: not a whole number but string"},
        BadFile{file("[]", "[]", "3.5"), "n: not a whole number"},
        BadFile{R"({"n": 3, "puzzles": [7]})", "puzzle 0: not an object but number"},
        BadFile{file(R"(["", "3"])"), "puzzle 1: clues: 2 texts, expected 9 (3 rows of 3)"},
        BadFile{file(R"(["", "", "", "", "4", "", "", "", ""])"),
                "puzzle 1: clues[4] (cell B2): \"4\" is not a clue text"},
        BadFile{file(R"(["", "", "", "", "", "", "", "", "  "])"), "clues[8] (cell C3)"},
        BadFile{file(R"([3, "", "", "", "", "", "", "", ""])"),
                "puzzle 1: clues[0] (cell A1): not a text but number"},
        BadFile{file(R"({"A1": "3"})"), "puzzle 1: clues: not an array but object"},
        BadFile{file(R"(["", "", "", "", "", "", "", "", ""])", R"(["A22KP"])"),
                "puzzle 1: solution: 1 texts, expected 16 (one per grid point)"},
        BadFile{file(R"(["", "", "", "", "", "", "", "", ""])",
                     R"(["A22KP", "A21KP", "a31KP", "", "", "", "", "", "", "", "", "", "", "",
                         "", ""])"),
                "puzzle 1: solution[2]: \"a31KP\" names no edge of a 3 x 3 board"},
        BadFile{file(R"(["", "", "", "", "", "", "", "", ""])",
                     R"(["A22KP", "E12KP", "", "", "", "", "", "", "", "", "", "", "", "", "",
                         ""])"),
                "solution[1]: \"E12KP\" names no edge"},
        BadFile{file(R"(["", "", "", "", "", "", "", "", ""])",
                     R"(["A22KP", null, "", "", "", "", "", "", "", "", "", "", "", "", "", ""])"),
                "puzzle 1: solution[1]: not a text but null"},
        BadFile{R"({"n": 3, "puzzles": [{"clues": ["", "", "", "", "", "", "", "", ""]}]})",
                "puzzle 0: solution: missing"},
        BadFile{R"({"n": 3, "puzzles": [{"solution": []}]})", "puzzle 0: clues: missing"},
        BadFile{R"({"n": 3, "puzzles": [{"clues": [], "solution": [], "grade": "loop"}]})",
                "puzzle 0: unknown field \"grade\""}),
    [](const auto& tp) { return "Case" + std::to_string(tp.index); });

TEST(ClueRows, ReadOneRowPerLine) {
  // Blank lines before and after the board, spaces at the end of a row and Windows line ends are
  // all ignored.
  const std::variant<PuzzleClues, std::string> read = readClueRows("\n3..\r\n.2.  \n..1\n\n");
  ASSERT_TRUE(std::holds_alternative<PuzzleClues>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<PuzzleClues>(read).cellsPerSide, 3);
  EXPECT_EQ(std::get<PuzzleClues>(read).clues, picture(3, "3-- -2- --1"));
}

TEST(ClueRows, SayWhichRowIsWrong) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A blank line inside the board is a row of 0 cells and is not skipped. Row lengths are compared
  // with row 1, and the number of rows is compared with that length afterwards, so a 3 x 4 board
  // gets its own message.
  const Case cases[] = {
      {"3..\n.2\n..1\n", "row 2: 2 cells, expected 3 as in row 1"},
      {"3..\n.x.\n..1\n", "row 2, column 2: 'x' is neither a clue 0 to 3 nor '.'"},
      {"3..\n.4.\n..1\n", "row 2, column 2: '4'"},
      {"3.\n.2\n", "2 rows; a board has 3 to 10 rows"},
      {"", "no rows"},
      {"...\n\n...\n...\n", "row 2: 0 cells"},
      {"....\n....\n....\n", "3 rows of 4 cells; a board has as many rows as columns"},
      {"...........\n", "1 row of 11 cells"},
  };
  for (const Case& c : cases) {
    const std::variant<PuzzleClues, std::string> read = readClueRows(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
    EXPECT_THAT(std::get<std::string>(read), HasSubstr(c.message));
  }
}

TEST(DrawBoard, DrawsTheLoopAndTheClues) {
  const BoardGeometry& g = geometryOf(3);
  EdgeSet loop;
  for (int cell : {0, 1}) {
    // Flipping, not setting, removes the side that the two cells share, because it is flipped
    // twice. Of 8 sides 6 remain, the outline of A1 and A2 together.
    for (EdgeIndex e : g.cellSides(cell).all()) loop.flip(e);
  }
  // Each cell is 4 characters wide, so the clue in column 3 stands after 2 + 2 x 4 = 10 spaces.
  // Clue lines carry no spaces at the end, and a row with nothing in it is an empty line.
  EXPECT_EQ(drawBoard(g, picture(3, "33- --- --0"), loop),
            "+---+---+   +\n"
            "| 3   3 |\n"
            "+---+---+   +\n"
            "\n"
            "+   +   +   +\n"
            "          0\n"
            "+   +   +   +\n");
}

}  // namespace
}  // namespace halka::puzzle
