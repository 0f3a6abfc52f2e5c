// The two kept documents of the player's progress, the records and the unfinished board: what
// each looks like, that what is written reads back, that a damaged, truncated, hostile or foreign
// document is read as far as it is sound and never more, and that a writer killed at any moment
// leaves the last committed document or the one under way on disk, never a mixture.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "gameplay/model/geometry.h"
#include "gameplay/progress/records.h"
#include "gameplay/progress/saved_board.h"
#include "platform/core/text_store.h"
#include "tests/platform/file_test_support.h"

namespace halka {

void PrintTo(const PuzzleRecord& r, std::ostream* os) {
  *os << r.solves << " solves, best " << (r.best ? std::to_string(*r.best) : "none");
}
void PrintTo(const Records& r, std::ostream* os) {
  *os << r.format();
}
void PrintTo(const SavedBoard& b, std::ostream* os) {
  *os << formatSavedBoard(b);
}

namespace {

using namespace std::string_literals;
using platform::ThemeChoice;
using testing::garbage;

std::string checkOf(Level level, int puzzle) {
  // The check line exactly as the writer puts it.
  SavedBoard board{.level = level, .puzzle = puzzle};
  const std::string text = formatSavedBoard(board);
  const std::size_t at = text.find("check ");
  return text.substr(at, text.find('\n', at) - at + 1);
}

// ---- The records --------------------------------------------------------------------------------

// A records line as version 2 writes it: the puzzle's fingerprint after its index.
std::string recordLine(Level level, int index, const std::string& solvesAndBest) {
  return std::string(levelName(level)) + " " + std::to_string(index) + " " +
         hex8(puzzleCheck(level, index)) + " " + solvesAndBest + "\n";
}

// The daily puzzle's streak: the days solved one after another up to today, or up to yesterday
// while today's is not solved yet.
TEST(RecordsFile, TheDailyStreakCountsTheDaysSolvedInARow) {
  Records r;
  EXPECT_EQ(r.dailyStreak({2026, 12, 25}), 0);
  for (const int day : {20, 22, 23, 24}) r.addDailySolve({2026, 12, day}, 60);
  EXPECT_EQ(r.dailyStreak({2026, 12, 25}), 3) << "the 21st breaks it; today not yet played";
  EXPECT_EQ(r.dailyStreak({2026, 12, 24}), 3);
  EXPECT_EQ(r.dailyStreak({2026, 12, 26}), 0) << "yesterday missed";
  r.addDailySolve({2026, 12, 25}, 60);
  EXPECT_EQ(r.dailyStreak({2026, 12, 25}), 4);
  // Across a month and a year.
  Records turn;
  for (const platform::Date d : {platform::Date{2026, 12, 31}, {2027, 1, 1}, {2026, 12, 30}}) {
    turn.addDailySolve(d, 10);
  }
  EXPECT_EQ(turn.dailyStreak({2027, 1, 1}), 3);

  // A records file of a long history, read back: every day of it counts.
  std::string file = "halka-records 3\n";
  const int today = platform::daysSinceEpoch({2026, 12, 25});
  constexpr int kDays = 20000;
  for (int k = kDays - 1; k >= 0; --k) {
    file += "daily " + platform::isoDate(platform::dateFromDays(today - k)) + " 1 30\n";
  }
  const RecordsReading history = Records::read(file);
  EXPECT_TRUE(history.whole());
  EXPECT_EQ(history.records.dailyStreak({2026, 12, 25}), kDays);
  EXPECT_EQ(history.records.dailyStreak({2026, 12, 26}), kDays) << "today not played yet";
}

TEST(RecordsFile, WritesTheDocumentedFormat) {
  Records r;
  EXPECT_EQ(r.format(), "halka-records 4\ntheme system\nlanguage system\nclues dim\n");
  r.theme = ThemeChoice::Dark;
  r.language = platform::LanguageChoice::Turkish;
  EXPECT_FALSE(r.addSolve(Level::Hard, 12, 95));
  EXPECT_FALSE(r.addSolve(Level::Easy, 5, std::nullopt));
  EXPECT_FALSE(r.addSolve(Level::Easy, 0, 50));
  EXPECT_TRUE(r.addSolve(Level::Easy, 0, 42));
  EXPECT_FALSE(r.addSolve(Level::Easy, 0, 42)) << "equal is no new best";
  r.dimDoneClues = false;
  EXPECT_FALSE(r.addGeneratedSolve(7, puzzle::Difficulty::Hard, 95));
  EXPECT_TRUE(r.addGeneratedSolve(7, puzzle::Difficulty::Hard, 80));
  EXPECT_FALSE(r.addDailySolve({2026, 12, 25}, 120));
  EXPECT_FALSE(r.addDailySolve({2026, 12, 24}, std::nullopt));
  // Solves with hints: counted, without a time, the hints summed.
  EXPECT_FALSE(r.addSolve(Level::Easy, 5, std::nullopt, 2));
  EXPECT_FALSE(r.addSolve(Level::Easy, 5, std::nullopt, 1));
  EXPECT_FALSE(r.addGeneratedSolve(7, puzzle::Difficulty::Hard, std::nullopt, 4));
  EXPECT_FALSE(r.addDailySolve({2026, 12, 24}, std::nullopt, 1));
  EXPECT_EQ(r.format(),
            "halka-records 4\n"
            "theme dark\n"
            "language tr\n"
            "clues plain\n" +
                recordLine(Level::Easy, 0, "3 42") + recordLine(Level::Easy, 5, "3 -") +
                recordLine(Level::Hard, 12, "1 95") +
                "generated 7 hard 3 80\n"
                "daily 2026-12-24 2 -\n"
                "daily 2026-12-25 1 120\n" +
                "hints " + recordLine(Level::Easy, 5, "3") +
                "hints generated 7 hard 4\n"
                "hints daily 2026-12-24 1\n");
  EXPECT_EQ(recordLine(Level::Easy, 0, "3 42"), "easy 0 7ea5c8a7 3 42\n")
      << "while the easy catalogue is the one of version 1";
  const RecordsReading back = Records::read(r.format());
  EXPECT_EQ(back.records, r);
  EXPECT_TRUE(back.whole());
  EXPECT_EQ(back.version, 4);
  EXPECT_EQ(r.solvedCount(Level::Easy), 2);
  EXPECT_EQ(r.generated(7, puzzle::Difficulty::Hard), (PuzzleRecord{3, 80, 4}));
  EXPECT_FALSE(r.generated(7, puzzle::Difficulty::Easy).solved());
  ASSERT_TRUE(r.daily({2026, 12, 25}));
  EXPECT_EQ(*r.daily({2026, 12, 25}), (PuzzleRecord{1, 120}));
  EXPECT_FALSE(r.daily({2026, 12, 23}));
  EXPECT_EQ(r.solvedCount(Level::Hard), 1);
  EXPECT_EQ(r.of(Level::Easy, 5), (PuzzleRecord{3, std::nullopt, 3}));
}

// Version 3, without hints lines, reads as solves that used none; a hints line of a puzzle the
// catalogue no longer holds, or of no record, does not count.
TEST(RecordsFile, HintsLinesBelongToTheirRecord) {
  const std::string v3 =
      "halka-records 3\n" + recordLine(Level::Easy, 5, "2 30") + "generated 6 easy 1 50\n";
  const RecordsReading three = Records::read(v3);
  EXPECT_TRUE(three.whole());
  EXPECT_EQ(three.records.of(Level::Easy, 5), (PuzzleRecord{2, 30, 0}));
  EXPECT_EQ(three.records.generated(6, puzzle::Difficulty::Easy), (PuzzleRecord{1, 50, 0}));
  // Hints lines before their record's line count as well.
  const RecordsReading four =
      Records::read("halka-records 4\nhints " + recordLine(Level::Easy, 5, "7") + v3.substr(16) +
                    "hints generated 6 easy 2\nhints easy 9 00000000 3\nhints daily 2026-01-01 1\n"
                    "hints easy 5 x\n");
  EXPECT_EQ(four.records.of(Level::Easy, 5), (PuzzleRecord{2, 30, 7}));
  EXPECT_EQ(four.records.generated(6, puzzle::Difficulty::Easy), (PuzzleRecord{1, 50, 2}));
  EXPECT_EQ(four.stale, 1) << "easy 9 is another puzzle now";
  EXPECT_EQ(four.skipped, 2) << "a daily never solved, a count that is not one";
}

TEST(RecordsFile, ASolveAfterTheSolutionCountsButSetsNoTime) {
  Records r;
  r.addSolve(Level::Easy, 3, std::nullopt);
  EXPECT_EQ(r.of(Level::Easy, 3), (PuzzleRecord{1, std::nullopt}));
  EXPECT_FALSE(r.addSolve(Level::Easy, 3, 80)) << "the first time beats no earlier one";
  EXPECT_EQ(r.of(Level::Easy, 3), (PuzzleRecord{2, 80}));
  r.addSolve(Level::Easy, 3, std::nullopt);
  EXPECT_EQ(r.of(Level::Easy, 3), (PuzzleRecord{3, 80}));
}

TEST(RecordsFile, TheSolveCountStopsAtItsLargestValue) {
  const Records r =
      Records::parse("halka-records 2\n" + recordLine(Level::Easy, 1, "2147483647 5"));
  Records more = r;
  more.addSolve(Level::Easy, 1, 3);
  EXPECT_EQ(more.of(Level::Easy, 1), (PuzzleRecord{std::numeric_limits<std::int32_t>::max(), 3}));
}

// The catalogue version 1 was written on, whose fingerprints a version 1 document is read against
// when a test is about reading rather than about the catalogue changing.
std::uint32_t versionOneCatalogue(Level level, int index) {
  return level == Level::Easy ? kVersion1EasyChecks[index] : kVersion1HardChecks[index];
}

// A regenerated catalogue: puzzle 5 of the easy level is another puzzle than the one the records
// were made on. Its record, of either version, no longer counts; the others stay.
std::uint32_t easyFiveChanged(Level level, int index) {
  return level == Level::Easy && index == 5 ? 0x12345678u : puzzleCheck(level, index);
}
std::uint32_t easyFiveChangedSinceVersionOne(Level level, int index) {
  return level == Level::Easy && index == 5 ? 0x12345678u : versionOneCatalogue(level, index);
}

TEST(RecordsFile, ARecordOfAPuzzleThatChangedNoLongerCounts) {
  const std::string v2 = "halka-records 2\n" + recordLine(Level::Easy, 4, "2 30") +
                         recordLine(Level::Easy, 5, "1 17") + recordLine(Level::Hard, 5, "1 50");
  const std::string v1 = "halka-records 1\neasy 4 2 30\neasy 5 1 17\nhard 5 1 50\n";
  for (const std::string& document : {v2, v1}) {
    // Each read against the catalogue it was made on, with easy puzzle 5 changed since.
    const PuzzleFingerprint madeOn = document == v1 ? versionOneCatalogue : puzzleCheck;
    const PuzzleFingerprint changed =
        document == v1 ? easyFiveChangedSinceVersionOne : easyFiveChanged;
    const RecordsReading read = Records::read(document, changed);
    EXPECT_EQ(read.records.of(Level::Easy, 4), (PuzzleRecord{2, 30})) << document;
    EXPECT_EQ(read.records.of(Level::Easy, 5), PuzzleRecord{}) << document;
    EXPECT_EQ(read.records.of(Level::Hard, 5), (PuzzleRecord{1, 50})) << document;
    EXPECT_EQ(read.stale, 1);
    EXPECT_EQ(read.skipped, 0);
    EXPECT_FALSE(read.whole());
    EXPECT_TRUE(Records::read(document, madeOn).whole()) << document;
    EXPECT_EQ(Records::read(document, madeOn).records.of(Level::Easy, 5), (PuzzleRecord{1, 17}));
  }
}

// The easy catalogue has been regenerated since version 1 (all but its puzzle 0, kept as given);
// the hard one has not. A version 1 record of a regenerated easy puzzle no longer counts.
TEST(RecordsFile, VersionOneEasyRecordsOfTheRegeneratedCatalogueNoLongerCount) {
  const RecordsReading read =
      Records::read("halka-records 1\neasy 0 2 30\neasy 4 2 30\nhard 5 1 50\nhard 56 1 9\n");
  EXPECT_EQ(read.records.of(Level::Easy, 0), (PuzzleRecord{2, 30}));
  EXPECT_EQ(read.records.of(Level::Easy, 4), PuzzleRecord{});
  EXPECT_EQ(read.records.of(Level::Hard, 5), (PuzzleRecord{1, 50}));
  EXPECT_EQ(read.records.of(Level::Hard, 56), (PuzzleRecord{1, 9}));
  EXPECT_EQ(read.stale, 1);
  for (int i = 1; i < kEasyLevel.puzzles; ++i) {
    EXPECT_NE(puzzleCheck(Level::Easy, i), kVersion1EasyChecks[i]) << "easy " << i;
  }
  for (int i = 0; i < kHardLevel.puzzles; ++i) {
    EXPECT_EQ(puzzleCheck(Level::Hard, i), kVersion1HardChecks[i]) << "hard " << i;
  }
}

struct RecordsCase {
  const char* name;
  std::string document;
  // The puzzles read, as (level, index, record); the theme read; the lines skipped.
  std::vector<std::tuple<Level, int, PuzzleRecord>> puzzles;
  ThemeChoice theme = ThemeChoice::System;
  int skipped = 0;
  int version = 1;
};
void PrintTo(const RecordsCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<RecordsCase> recordsCases() {
  const std::string header = "halka-records 1\n";
  const std::string two = "halka-records 2\n";
  return {
      {"Empty", "", {}},
      {"HeaderOnly", header, {}},
      {"NoHeaderIsVersionOne", "easy 3 1 20\n", {{Level::Easy, 3, {1, 20}}}},
      {"VersionTwo",
       two + "theme light\nlanguage en\n" + recordLine(Level::Easy, 3, "1 20"),
       {{Level::Easy, 3, {1, 20}}},
       ThemeChoice::Light,
       0,
       2},
      {"VersionOneLinesUnderVersionTwo", two + "easy 3 1 20\n", {}, ThemeChoice::System, 1, 2},
      {"ANewerVersionIsReadAsFarAsItIsKnown",
       "halka-records 9\n" + recordLine(Level::Easy, 3, "1 20") + "future 2031-02-03 5 40\n",
       {{Level::Easy, 3, {1, 20}}},
       ThemeChoice::System,
       1,
       9},
      {"CutInLastLine", header + "easy 3 1 20\nhard 4 2 3", {{Level::Easy, 3, {1, 20}}}, {}, 1},
      {"CutInHeader", "halka-rec", {}, {}, 1},
      {"LaterLineWins",
       header + "easy 3 1 20\neasy 3 4 10\ntheme dark\ntheme light\n",
       {{Level::Easy, 3, {4, 10}}},
       ThemeChoice::Light},
      {"LastPuzzlesOfEachLevel",
       header + "easy 69 1 1\nhard 56 1 2\n",
       {{Level::Easy, 69, {1, 1}}, {Level::Hard, 56, {1, 2}}}},
      {"IndexOutsideTheLevel", header + "easy 70 1 1\nhard 57 1 2\nhard 69 1 3\n", {}, {}, 3},
      {"BadNumbers",
       header + "easy -1 1 1\neasy 2 0 5\neasy 3 -2 5\neasy 4 1 -5\neasy 5 +1 5\neasy 6 1 5x\n"
                "easy 7 1 2147483648\neasy 8 99999999999 1\neasy 9 1 0x10\neasy 10 1 1e3\n"
                "easy 11 1 05\n",
       {{Level::Easy, 11, {1, 5}}},
       {},
       10},
      {"WrongShapes",
       header + "easy 1 1\neasy 1 1 1 1\neasy  1 1 1\n easy 1 1 1\neasy\t1 1 1\n"
                "medium 1 1 1\nEASY 1 1 1\ntheme\ntheme sepia\ntheme dark extra\n",
       {},
       {},
       10},
      // What an editor or another system leaves at the ends of lines is no part of them.
      {"WindowsLineEnds",
       "halka-records 1\r\ntheme dark\r\neasy 1 1 7\r\neasy 2 3 9\r\nhard 4 1 -\r\n",
       {{Level::Easy, 1, {1, 7}}, {Level::Easy, 2, {3, 9}}, {Level::Hard, 4, {1, std::nullopt}}},
       ThemeChoice::Dark},
      {"TrailingBlanksAndTabs",
       header + "easy 1 1 7 \neasy 2 3 9\t\t\ntheme dark \t \r\n",
       {{Level::Easy, 1, {1, 7}}, {Level::Easy, 2, {3, 9}}},
       ThemeChoice::Dark},
      {"BlankLinesAreNothing", header + "\n\r\n  \neasy 1 1 7\n", {{Level::Easy, 1, {1, 7}}}},
      {"NulAndControlBytes",
       header + "easy 1 1 1\0\neasy 2 1 2\n"s + "easy 3 1 3\x7f\n",
       {{Level::Easy, 2, {1, 2}}},
       {},
       2},
      {"BinaryGarbage",
       header + "easy 1 1 7\n" + garbage(64 * 1024, 3) + "\nhard 2 2 8\n" + garbage(999, 4),
       {{Level::Easy, 1, {1, 7}}, {Level::Hard, 2, {2, 8}}},
       {},
       -1},
      {"ASettingsFileIsNoRecords",
       "halka-settings 1\nBuyukSayi 987654321\nOyunSayi 3\n",
       {},
       {},
       3},
  };
}

class DamagedRecords : public ::testing::TestWithParam<RecordsCase> {};

TEST_P(DamagedRecords, KeepsEverySoundLineAndCountsTheRest) {
  const RecordsCase& c = GetParam();
  // Each document is read against the catalogue its version was written on.
  const RecordsReading reading =
      Records::read(c.document, c.version == 1 ? versionOneCatalogue : nullptr);
  const Records& read = reading.records;
  for (const Level level : {Level::Easy, Level::Hard}) {
    for (int i = 0; i < levelTable(level).puzzles; ++i) {
      PuzzleRecord want;
      for (const auto& [l, index, record] : c.puzzles) {
        if (l == level && index == i) want = record;
      }
      EXPECT_EQ(read.of(level, i), want) << levelName(level) << " " << i;
    }
  }
  EXPECT_EQ(read.theme, c.theme);
  // -1: some lines, however many the garbage makes.
  if (c.skipped >= 0) {
    EXPECT_EQ(reading.skipped, c.skipped);
  } else {
    EXPECT_GT(reading.skipped, 0);
  }
  EXPECT_EQ(reading.version, c.version);
  EXPECT_EQ(reading.stale, 0);
  // What was read writes back and reads the same, whole.
  const RecordsReading again = Records::read(read.format());
  EXPECT_EQ(again.records, read);
  EXPECT_TRUE(again.whole());
}

INSTANTIATE_TEST_SUITE_P(Documents, DamagedRecords, ::testing::ValuesIn(recordsCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- The unfinished board -----------------------------------------------------------------------

SavedBoard sampleBoard() {
  SavedBoard b{.level = Level::Hard, .puzzle = 9, .elapsed = 83.25f, .solutionShown = true};
  b.marks[0] = Mark::Line;
  b.marks[5] = Mark::Cross;
  b.marks[83] = Mark::Line;
  return b;
}

TEST(BoardFile, WritesTheDocumentedFormat) {
  const SavedBoard b = sampleBoard();
  EXPECT_EQ(formatSavedBoard(b),
            "halka-board 1\n"
            "level hard\n"
            "puzzle 9\n" +
                checkOf(Level::Hard, 9) +
                "time 83250\n"
                "shown yes\n"
                "line A12KP\n"
                "cross A62KP\n"
                "line G62KP\n");
  EXPECT_EQ(parseSavedBoard(formatSavedBoard(b)), b);
}

TEST(BoardFile, TheCheckIsThePuzzlesOwn) {
  EXPECT_EQ(checkOf(Level::Easy, 3), checkOf(Level::Easy, 3));
  EXPECT_NE(puzzleCheck(Level::Easy, 3), puzzleCheck(Level::Easy, 4));
  EXPECT_NE(puzzleCheck(Level::Easy, 3), puzzleCheck(Level::Hard, 3));
  EXPECT_EQ(checkOf(Level::Easy, 3).size(), std::string("check 01234567\n").size());
}

struct BoardCase {
  const char* name;
  std::string document;
  // What is read: nothing, or the board.
  std::optional<SavedBoard> expected;
};
void PrintTo(const BoardCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<BoardCase> boardCases() {
  const std::string header = "halka-board 1\n";
  const std::string easy7 = "level easy\npuzzle 7\n" + checkOf(Level::Easy, 7);
  const SavedBoard plain{.level = Level::Easy, .puzzle = 7};
  SavedBoard marked = plain;
  marked.marks[0] = Mark::Line;
  marked.marks[59] = Mark::Cross;
  SavedBoard timed = plain;
  timed.elapsed = 12.5f;
  SavedBoard lastMarkWins = plain;
  lastMarkWins.marks[0] = Mark::Cross;
  return {
      {"Empty", "", std::nullopt},
      {"Sound", header + easy7 + "time 12500\nshown no\nline A12KP\ncross F52KP\n",
       [&] {
         SavedBoard b = marked;
         b.elapsed = 12.5f;
         return b;
       }()},
      {"OnlyThePuzzle", header + easy7, plain},
      {"NoHeader", easy7 + "line A12KP\n", std::nullopt},
      {"OtherVersion", "halka-board 2\n" + easy7, std::nullopt},
      {"HeaderCutShort", "halka-board 1", std::nullopt},
      {"NoLevel", header + "puzzle 7\n" + checkOf(Level::Easy, 7), std::nullopt},
      {"NoPuzzle", header + "level easy\n" + checkOf(Level::Easy, 7), std::nullopt},
      {"NoCheck", header + "level easy\npuzzle 7\n", std::nullopt},
      {"AnotherCatalogue", header + "level easy\npuzzle 7\ncheck 00000000\n", std::nullopt},
      {"TheCheckOfAnotherPuzzle", header + "level easy\npuzzle 7\n" + checkOf(Level::Easy, 8),
       std::nullopt},
      {"IndexOutsideTheLevel", header + "level hard\npuzzle 57\n" + checkOf(Level::Easy, 57),
       std::nullopt},
      {"BadIndex", header + "level easy\npuzzle -7\n" + checkOf(Level::Easy, 7), std::nullopt},
      {"UnknownLevel", header + "level medium\npuzzle 7\n" + checkOf(Level::Easy, 7), std::nullopt},
      {"CutBeforeTheCheck",
       header + "level easy\npuzzle 7\ncheck " + checkOf(Level::Easy, 7).substr(6, 5),
       std::nullopt},
      {"MarksForEdgesTheBoardHasNot",
       header + easy7 +
           "line A12KP\nline G12KP\nline A62KP\nline F62KP\ncross A72KP\nline Z99KP\n"
           "line a12KP\nline A12KPX\nline \nline\n",
       [&] {
         SavedBoard b = plain;
         b.marks[0] = Mark::Line;
         return b;
       }()},
      {"UnknownMarkKinds", header + easy7 + "dot A12KP\nLINE A12KP\nblank A12KP\n", plain},
      {"LaterLineWins", header + easy7 + "line A12KP\ncross A12KP\n", lastMarkWins},
      {"BadTimes", header + easy7 + "time -5\n", plain},
      {"TimeWithAFraction", header + easy7 + "time 12.5\n", plain},
      {"TimeBeyondAHundredDays", header + easy7 + "time 8640000001\n", plain},
      {"TimeOverflows", header + easy7 + "time 99999999999999999999999\n", plain},
      {"TimeThenBadTime", header + easy7 + "time 12500\ntime x\n", plain},
      {"ALaterSoundTime", header + easy7 + "time x\ntime 12500\n", timed},
      {"ShownIsYesOrNo", header + easy7 + "shown maybe\n", plain},
      {"CutInTheLastMark", header + easy7 + "line A12KP\ncross F52",
       [&] {
         SavedBoard b = plain;
         b.marks[0] = Mark::Line;
         return b;
       }()},
      {"GarbageBetween",
       header + easy7 + garbage(32 * 1024, 5) + "\nline A12KP\n" + garbage(100, 6),
       [&] {
         SavedBoard b = plain;
         b.marks[0] = Mark::Line;
         return b;
       }()},
      {"BinaryGarbage", garbage(4096, 7), std::nullopt},
      {"RecordsAreNoBoard", "halka-records 1\neasy 7 1 1\n", std::nullopt},
  };
}

class DamagedBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(DamagedBoard, IsReadAsFarAsItIsSound) {
  const BoardCase& c = GetParam();
  const std::optional<SavedBoard> read = parseSavedBoard(c.document);
  EXPECT_EQ(read, c.expected);
  if (read) {
    EXPECT_EQ(parseSavedBoard(formatSavedBoard(*read)), read);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, DamagedBoard, ::testing::ValuesIn(boardCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Killed writers -----------------------------------------------------------------------------

using KilledWriter = testing::FolderTest;

// The records after n + 1 solves of the sequence: puzzles of both levels in turn, some after the
// solution was shown, times going up and down; the theme changes now and then.
void solveNumber(Records& r, std::int32_t n) {
  const Level level = n % 3 == 0 ? Level::Hard : Level::Easy;
  const int puzzle = (n * 7) % levelTable(level).puzzles;
  r.addSolve(level, puzzle, n % 5 == 0 ? std::nullopt : std::optional<std::int32_t>(300 - n % 97));
  if (n % 11 == 0) r.theme = platform::nextThemeChoice(r.theme);
}

TEST_F(KilledWriter, NeverLosesACommittedRecord) {
  const std::filesystem::path path = dir_ / "halka" / "records";
  const testing::KillCounts counts = testing::killWriterRepeatedly<Records>(
      100, 20261224,
      [path]() -> std::function<bool(std::int32_t)> {
        // As a new run: the store reads the file, the records start from what it holds.
        auto store = std::make_shared<platform::FileTextStore>(path, "records");
        auto records = std::make_shared<Records>(Records::parse(store->text()));
        return [store, records](std::int32_t n) {
          solveNumber(*records, n);
          store->write(records->format());
          return !store->lastWriteFailed();
        };
      },
      [path] { return Records::parse(platform::FileTextStore(path, "records").text()); },
      [](std::int32_t last) {
        Records r;
        for (std::int32_t n = 0; n <= last; ++n) solveNumber(r, n);
        return r;
      });
  EXPECT_GT(counts.writes, 100);
  EXPECT_LE(testing::filesIn(path.parent_path()).size(), 2u) << "strays pile up";
}

// The board after write n: a puzzle of its own, marks that grow and change, the time going on.
SavedBoard boardNumber(std::int32_t n) {
  SavedBoard b{.level = n % 2 == 0 ? Level::Easy : Level::Hard,
               .puzzle = n % 50,
               .elapsed = static_cast<float>(n) * 0.25f,
               .solutionShown = n % 7 == 0};
  for (EdgeIndex e = 0; e < geometry(b.level).edgeCount(); ++e) {
    const int kind = (e * 13 + n) % 5;
    b.marks[e] = kind == 0 ? Mark::Line : kind == 1 ? Mark::Cross : Mark::Blank;
  }
  return b;
}

TEST_F(KilledWriter, LosesAtMostTheBoardBeingWritten) {
  const std::filesystem::path path = dir_ / "state" / "board";
  const testing::KillCounts counts = testing::killWriterRepeatedly<std::optional<SavedBoard>>(
      100, 20261225,
      [path]() -> std::function<bool(std::int32_t)> {
        auto store = std::make_shared<platform::FileTextStore>(path, "board");
        return [store](std::int32_t n) {
          store->write(formatSavedBoard(boardNumber(n)));
          return !store->lastWriteFailed();
        };
      },
      [path] { return parseSavedBoard(platform::FileTextStore(path, "board").text()); },
      [](std::int32_t last) {
        return last < 0 ? std::nullopt : std::optional<SavedBoard>(boardNumber(last));
      });
  EXPECT_GT(counts.writes, 100);
  EXPECT_LE(testing::filesIn(path.parent_path()).size(), 2u) << "strays pile up";
}

}  // namespace
}  // namespace halka
