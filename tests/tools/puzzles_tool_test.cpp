// halka-puzzles as a user runs it: each command's output, exit status and error messages, run in
// process.
#include "tools/puzzle/puzzles_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/puzzles/puzz_link.h"
#include "tools/puzzle/puzzle_file.h"

namespace halka::puzzle {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The statuses the tests below expect are 0 for success, 1 for a puzzle that fails or has no
// single solution, 2 for a call or input that cannot be used, and 3 for a puzzle left undecided at
// the time limit.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// The arguments start with the command, without a program name. The input is what the tool reads
// where an argument is "-". Each call has its own streams, so runs do not mix their output.
ToolRun run(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runPuzzlesTool(args, in, out, err);
  return {status, out.str(), err.str()};
}

// A newline at the end of the text adds no empty last entry, so the size is the number of lines
// printed. An empty line in the middle does count.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// A file in the test's own temporary folder, removed with the fixture.
class PuzzlesToolTest : public ::testing::Test {
 protected:
  // Removing a folder that does not exist is not an error, so tests that never call write() need
  // nothing special.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir_);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. Writing the same name again replaces the file.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

 private:
  // The process id and the test name keep tests that run at the same time out of each other's
  // folders. The initializer runs while the fixture is built, when the current test is already
  // known.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("halka-puzzles-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PuzzlesToolTest, ExportPrintsEachCatalogueWithItsTextsExactlyAsStored) {
  for (const char* level : {"easy", "hard"}) {
    const ToolRun exported = run({"export", level});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The level is a C string, so it is turned into a std::string first; comparing it directly
    // would compare pointers.
    const LevelCatalogues& c = catalogues(level == std::string("easy") ? Level::Easy : Level::Hard);
    const json document = json::parse(exported.out);
    EXPECT_EQ(document.at("n"), level == std::string("easy") ? 5 : 6);
    ASSERT_EQ(document.at("puzzles").size(), static_cast<std::size_t>(c.clues.rows()));
    for (int row = 0; row < c.clues.rows(); ++row) {
      // The const operator[] does not check its argument, so this relies on the size asserted
      // above. In contrast, at() throws if a field is missing.
      const json& puzzle = document["puzzles"][row];
      // Exactly two fields, because the puzzle file reader refuses fields it does not know.
      ASSERT_EQ(puzzle.size(), 2u);
      std::vector<std::string> clues, solution;
      for (int i = 0; i < c.clues.columns(); ++i) clues.emplace_back(*c.clues.at(row, i));
      for (int i = 0; i < c.solutions.columns(); ++i)
        solution.emplace_back(*c.solutions.at(row, i));
      // Compares the texts themselves and not the clues they stand for, so a blank cell must keep
      // the text the catalogue has for it.
      EXPECT_EQ(puzzle.at("clues").get<std::vector<std::string>>(), clues) << level << row;
      EXPECT_EQ(puzzle.at("solution").get<std::vector<std::string>>(), solution) << level << row;
    }
  }
}

TEST_F(PuzzlesToolTest, ExportUrlsDescribeTheCataloguePuzzles) {
  const ToolRun exported = run({"export", "easy", "--url"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::vector<std::string> urls = lines(exported.out);
  // The loop below indexes 70 URLs, so a shorter output has to stop the test here.
  ASSERT_EQ(urls.size(), 70u);
  EXPECT_EQ(urls[0], "https://puzz.link/p?slither/5/5/g33812acg222b8212");
  for (int row = 0; row < 70; ++row) {
    const auto read = readPuzzLinkUrl(urls[row]);
    ASSERT_TRUE(std::holds_alternative<PuzzleClues>(read)) << urls[row];
    const auto codes = catalogues(Level::Easy).clues.codes(row);
    for (int cell = 0; cell < 25; ++cell) {
      // Decodes the catalogue's codes by hand, so the expected clue does not pass through the URL
      // code.
      const int clue = codes[cell] >= kClueDigit0 ? codes[cell] - kClueDigit0 : kNoClue;
      EXPECT_EQ(std::get<PuzzleClues>(read).clues[cell], clue) << row << " " << cell;
    }
  }
}

TEST_F(PuzzlesToolTest, CheckPassesBothCataloguesAndGradesThem) {
  for (const char* level : {"easy", "hard"}) {
    // The export is saved to a file so that the same puzzles can be checked by path and through
    // standard input; both must give the same kind of report.
    const std::string path = write(std::string(level) + ".json", run({"export", level}).out);
    for (const ToolRun& checked :
         {run({"check", path}), run({"check", "-"}, run({"export", level}).out)}) {
      ASSERT_EQ(checked.status, 0) << checked.out << checked.err;
      const std::vector<std::string> report = lines(checked.out);
      const std::size_t puzzles = level == std::string("easy") ? 70 : 57;
      // One line per puzzle and the summary. With a single source there is no heading line.
      ASSERT_EQ(report.size(), puzzles + 1);
      for (std::size_t i = 0; i < puzzles; ++i) {
        EXPECT_THAT(report[i],
                    StartsWith("puzzle " + std::to_string(i) + ": rules ok, 1 solution, "));
        // The dollar sign pins the grade to the end of the line, so nothing may follow the score.
        EXPECT_THAT(report[i],
                    ::testing::ContainsRegex(", (Easy|Normal|Hard) \\(score [0-9]+\\)$"));
      }
      EXPECT_THAT(report.back(),
                  StartsWith(std::to_string(puzzles) + " puzzles, 0 failing; checked in "));
    }
  }
  const std::string easy = write("easy.json", run({"export", "easy"}).out);
  const ToolRun both = run({"check", easy, "-"}, run({"export", "hard"}).out);
  EXPECT_EQ(both.status, 0);
  const std::vector<std::string> report = lines(both.out);
  // With two sources each one gets a heading line with its name: 1 + 70 + 1 + 57 + 1 = 130 lines.
  // The second heading is therefore at index 1 + 70 = 71, and the summary adds up both sources.
  ASSERT_EQ(report.size(), 1 + 70 + 1 + 57 + 1u);
  EXPECT_EQ(report[0], easy + ":");
  EXPECT_EQ(report[71], "-:");
  EXPECT_THAT(report.back(), StartsWith("127 puzzles, 0 failing; checked in "));
}

// Easy puzzle 0 with one thing changed, as a puzzle file's text.
std::string broken(
    const std::function<void(std::vector<std::string>&, std::vector<std::string>&)>& change) {
  // Exports afresh on each call, so changes made by one caller do not reach the next. The result
  // is a single puzzle object; the callers put it in a "puzzles" array and add n.
  const json easy = json::parse(run({"export", "easy"}).out);
  auto clues = easy["puzzles"][0]["clues"].get<std::vector<std::string>>();
  auto solution = easy["puzzles"][0]["solution"].get<std::vector<std::string>>();
  change(clues, solution);
  return json{{"clues", clues}, {"solution", solution}}.dump();
}

TEST_F(PuzzlesToolTest, CheckSaysWhichRuleEachPuzzleBreaks) {
  const std::string first = broken([](auto&, auto&) {});
  // Puzzle 0 turned a quarter: its loop and its clues again.
  std::string turned;
  {
    const BoardGeometry& g = geometryOf(5);
    // The reader turns the stored texts into clue numbers and edge indices, which the transforms
    // need. The result is kept in a named variable because p refers to a puzzle inside it.
    const auto read = readPuzzleFile("{\"n\": 5, \"puzzles\": [" + first + "]}");
    const StoredPuzzle& p = std::get<PuzzleSet>(read).puzzles[0];
    EdgeSet loop;
    for (EdgeIndex e : p.names) loop.set(e);
    // Clues and loop must get the same transform, or the clues would no longer count the sides of
    // the loop and the puzzle would break rule 4 as well.
    const PuzzleTexts texts =
        puzzleTexts(g, transformClues(g, p.clues, 5), transformLoop(g, loop, 5));
    turned = json{{"clues", texts.clues}, {"solution", texts.solution}}.dump();
  }
  // The position in this list is the index in the report. The unchanged puzzle comes first because
  // the turned one is reported as a repeat of puzzle 0. All the others are made from puzzle 0 as
  // well, so a line may name several faults, and the checks below look for fragments.
  const std::vector<std::string> puzzles{
      first,
      broken([](auto&, auto& s) { std::swap(s[0], s[1]); }),
      broken([](auto&, auto& s) { s[33] = ""; }),
      broken([](auto&, auto& s) { s[34] = s[0]; }),
      broken([](auto& c, auto&) { c[1] = "2"; }),
      turned,
      broken([](auto& c, auto&) {
        // Without clues nothing rules out other loops, so the board has more than one solution and
        // gets no difficulty.
        for (auto& text : c) text = "";
      }),
  };
  std::string file = "{\"n\": 5, \"puzzles\": [";
  for (std::size_t i = 0; i < puzzles.size(); ++i) file += (i ? ", " : "") + puzzles[i];
  file += "]}";
  const ToolRun checked = run({"check", "-"}, file);
  // One failing puzzle is enough for status 1, though puzzle 0 passes.
  EXPECT_EQ(checked.status, 1);
  const std::vector<std::string> report = lines(checked.out);
  ASSERT_EQ(report.size(), puzzles.size() + 1) << checked.out;
  EXPECT_EQ(report[0], "puzzle 0: rules ok, 1 solution, Easy (score 49)");
  EXPECT_THAT(report[1], HasSubstr("FAILS (rule 5: the names are not in the examination order"));
  EXPECT_THAT(report[2], HasSubstr("rule 3: the names do not form one closed loop"));
  EXPECT_THAT(report[2], HasSubstr("its only solution is not the stored loop"));
  EXPECT_THAT(report[3], HasSubstr("rule 2: an edge is named twice"));
  // Index 1 is cell A2, whose clue is 3 in puzzle 0. The loop is unchanged and still runs along 3
  // of its sides, so the altered clue 2 contradicts it.
  EXPECT_THAT(report[4],
              HasSubstr("rule 4: cell A2 has the clue 2 but 3 of its sides on the loop"));
  EXPECT_THAT(report[5], HasSubstr("the loop of puzzle 0 again"));
  EXPECT_THAT(report[5], HasSubstr("the clues of puzzle 0 again"));
  EXPECT_THAT(report[6],
              HasSubstr("needs exactly 1 solution), more than 1 solution, difficulty none"));
  EXPECT_THAT(report.back(), StartsWith("7 puzzles, 6 failing"));
}

TEST_F(PuzzlesToolTest, CheckGradeAndSolveTakeAUrl) {
  const std::string url = "https://puzz.link/p?slither/5/5/g33812acg222b8212";
  const ToolRun checked = run({"check", url});
  EXPECT_EQ(checked.status, 0) << checked.err;
  // A URL carries clues and no solution, so the rules about the stored loop do not apply and the
  // line says so in place of "rules ok".
  EXPECT_EQ(lines(checked.out)[0],
            "puzzle 0: clues only, no stored loop, 1 solution, Easy (score 49)");
  // The counts per rule add up to the steps: 45 + 2 = 47. The score is a separate figure.
  EXPECT_EQ(run({"grade", url}).out,
            "difficulty: Easy\nscore: 49 (hardest rule loop in 2 of 47 steps; basic 45, loop 2)\n");
  const ToolRun solved = run({"solve", url});
  EXPECT_EQ(solved.status, 0);
  // The text starts at the bracket that closes the score line, which shows that the drawing
  // follows directly after the grade.
  EXPECT_THAT(solved.out,
              ::testing::HasSubstr(")\n+---+   +---+   +---+\n|   | 3 | 3 | 3 |   |\n"));
  // With nothing after the last slash the URL is still readable and describes a board without
  // clues. It therefore fails as a puzzle, with status 1, and is not refused as a bad URL, with
  // status 2.
  EXPECT_EQ(run({"check", "https://puzz.link/p?slither/5/5/"}).status, 1);
}

TEST_F(PuzzlesToolTest, TakesExactlyTheThreeUrlForms) {
  for (const char* url :
       {"https://puzz.link/p?slither/5/5/g33812acg222b8212",
        "puzz.link/p?slither/5/5/g33812acg222b8212", "slither/5/5/g33812acg222b8212"}) {
    const ToolRun graded = run({"grade", url});
    EXPECT_EQ(graded.status, 0) << url << ": " << graded.err;
    EXPECT_THAT(graded.out, StartsWith("difficulty: Easy\nscore: 49 (")) << url;
  }
  // Each of these is close to an accepted form: another prefix, http, another host, another path,
  // or the prefix given twice. They must be reported as URLs that are not accepted and not as
  // files that cannot be read.
  for (const char* url :
       {"hs?slither/5/5/g33812acg222b8212", "http://puzz.link/p?slither/5/5/g33812acg222b8212",
        "https://example.com/p?slither/5/5/g33812acg222b8212",
        "https://puzz.link/q?slither/5/5/g33812acg222b8212",
        "https://puzz.link/p?https://puzz.link/p?slither/5/5/g33812acg222b8212"}) {
    const ToolRun refused = run({"grade", url});
    EXPECT_EQ(refused.status, 2) << url;
    EXPECT_THAT(refused.err, HasSubstr("not a puzz.link URL")) << url;
    EXPECT_EQ(refused.out, "") << url;
  }
}

// Sparse boards with several solutions (or none) on which counting once took from seconds to
// far beyond a quarter of an hour. The limit is generous: each takes well under a second now.
TEST_F(PuzzlesToolTest, DecidesSparseBoardsThatUsedToRunForMinutes) {
  // The second field is the tool's own wording for the result, used as it stands in the texts
  // expected from all three commands.
  struct Slow {
    const char* url;
    const char* solutions;
  };
  // The clue count can be worked out from the first URL: z, l, x, z and z are runs of blanks, and
  // a, a, c, 5, 8 and a hold one clue each. The cells add up to 20 + 6 + 3 + 18 + 3 + 20 + 20 + 3
  // + 2 + 2 + 3 = 100. The last board, five runs of 20, has no clue at all.
  const Slow boards[] = {
      // 10 x 10, six clues.
      {"https://puzz.link/p?slither/10/10/zlaxazzc58a", "more than 1 solution"},
      {"https://puzz.link/p?slither/10/10/zm1djah22bgbmbj2bjcaidhbcjdg0", "more than 1 solution"},
      {"https://puzz.link/p?slither/10/10/lcm0bcj3chdjdharbahcicxah", "more than 1 solution"},
      {"https://puzz.link/p?slither/9/9/nal0boci6clbgbiagcbhbjag0", "more than 1 solution"},
      {"https://puzz.link/p?slither/9/9/r2ak6cp0agaiag88527aub", "no solution"},
      {"https://puzz.link/p?slither/10/10/zzzzz", "more than 1 solution"},
  };
  for (const Slow& board : boards) {
    for (const char* command : {"grade", "solve"}) {
      // The limit is set well above the time needed, so that a slow machine still reaches a
      // decision. An undecided board would give status 3 and fail the next line.
      const ToolRun graded = run({command, "--max-seconds", "600", board.url});
      EXPECT_EQ(graded.status, 1) << board.url << graded.err;
      EXPECT_EQ(graded.out, "difficulty: none (" + std::string(board.solutions) + ")\n")
          << board.url;
    }
    const ToolRun checked = run({"check", "--max-seconds", "600", board.url});
    EXPECT_EQ(checked.status, 1) << board.url;
    EXPECT_THAT(checked.out, HasSubstr(std::string(board.solutions) + ", difficulty none"));
  }
}

TEST_F(PuzzlesToolTest, AnswersUndecidedOnceTheLimitHasPassed) {
  // Nothing is decided within no time at all on a board this large.
  const char* large = "slither/10/10/zzzzz";
  for (const char* command : {"grade", "solve"}) {
    const ToolRun graded = run({command, "--max-seconds", "0", large});
    EXPECT_EQ(graded.status, 3) << command;
    EXPECT_EQ(graded.out, "difficulty: undecided within the limit (0 s)\n") << command;
    // Running out of time is a result and not an error, so it is told on standard output alone.
    EXPECT_EQ(graded.err, "");
  }
  // The option stands after the puzzle here and before it further down; both orders must work.
  const ToolRun checked = run({"check", large, "--max-seconds", "0"});
  EXPECT_EQ(checked.status, 3);
  // A plain string here must match the whole line, so no difficulty may follow the note about the
  // limit.
  EXPECT_THAT(lines(checked.out)[0],
              "puzzle 0: clues only, no stored loop, undecided within the limit (0 s)");
  // An undecided puzzle is counted apart and does not add to the failing ones, which is why the
  // status above is 3 and not 1.
  EXPECT_THAT(lines(checked.out)[1], StartsWith("1 puzzles, 0 failing, 1 undecided within the "
                                                "limit; checked in "));
  // A puzzle that breaks a rule fails whatever the limit, and failing outranks undecided.
  const std::string file =
      write("unordered.json", "{\"n\": 5, \"puzzles\": [" +
                                  broken([](auto&, auto& s) { std::swap(s[0], s[1]); }) + "]}");
  const ToolRun mixed = run({"check", "--max-seconds", "0", file, large});
  EXPECT_EQ(mixed.status, 1) << mixed.out;
  EXPECT_THAT(mixed.out, HasSubstr("FAILS (rule 5"));
  // The unordered puzzle is counted twice, as failing for its names and as undecided because its
  // solutions were not counted in time. Hence 1 failing and 2 undecided out of 2 puzzles.
  EXPECT_THAT(mixed.out, HasSubstr("2 puzzles, 1 failing, 2 undecided within the limit"));
}

TEST_F(PuzzlesToolTest, SolveDrawsTheSolutionOfRows) {
  const ToolRun solved = run({"solve", "-"}, ".3.\n3.3\n.3.\n");
  EXPECT_EQ(solved.status, 0) << solved.err;
  // The counts per rule again add up to the steps: 13 + 1 + 2 + 1 = 17. The loop is a cross that
  // encloses the four clues and the centre cell, so no line is drawn around the centre.
  EXPECT_EQ(
      solved.out,
      "difficulty: Normal\n"
      "score: 29 (hardest rule pairs in 1 of 17 steps; basic 13, loop 1, corners 2, pairs 1)\n"
      "+   +---+   +\n"
      "    | 3 |\n"
      "+---+   +---+\n"
      "| 3       3 |\n"
      "+---+   +---+\n"
      "    | 3 |\n"
      "+   +---+   +\n");
  const std::string path = write("rows.txt", "3.2\n...\n.2.\n");
  // A board without exactly one solution gets the reason in place of a grade, and no score line
  // follows.
  EXPECT_EQ(run({"grade", path}).out, "difficulty: none (more than 1 solution)\n");
  EXPECT_EQ(run({"grade", path}).status, 1);
  // For solve too, this one line is the whole output: there is no loop to draw.
  EXPECT_EQ(run({"solve", "-"}, "3.2\n.01\n.2.\n").out, "difficulty: none (no solution)\n");
}

TEST_F(PuzzlesToolTest, GenerateIsReproducibleAndItsPuzzlesPassTheCheck) {
  const std::vector<std::string> args{"generate", "--level", "hard", "--seed", "5", "--count", "4"};
  const ToolRun generated = run(args);
  ASSERT_EQ(generated.status, 0) << generated.err;
  // Compares the complete output, so the order of the puzzles and the layout of the JSON must
  // repeat as well.
  EXPECT_EQ(run(args).out, generated.out);
  // Guards against a seed that is read but has no effect, which the comparison above would not
  // notice.
  EXPECT_NE(run({"generate", "--level", "hard", "--seed", "6", "--count", "4"}).out, generated.out);
  const ToolRun checked = run({"check", "-"}, generated.out);
  EXPECT_EQ(checked.status, 0) << checked.out;
  const std::vector<std::string> report = lines(checked.out);
  // Four puzzles and the summary; the loop below indexes the first four.
  ASSERT_EQ(report.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    // The hard level allows two grades, Normal and Hard, so a puzzle graded Easy fails here.
    EXPECT_THAT(report[i],
                ::testing::AnyOf(HasSubstr(", Normal (score "), HasSubstr(", Hard (score ")));
  }
  // With --url the output is one URL per line with no JSON around it, so counting lines counts
  // puzzles.
  const ToolRun urls = run({"generate", "--level", "easy", "--seed", "5", "--count", "3", "--url"});
  EXPECT_EQ(lines(urls.out).size(), 3u);
  EXPECT_THAT(urls.out, StartsWith("https://puzz.link/p?slither/5/5/"));
}

TEST_F(PuzzlesToolTest, GenerateMakesTheGamesPuzzlesOfASizeAndDifficulty) {
  // Size and difficulty take the place of --level here. In this form the puzzle must have exactly
  // the grade asked for, which the loop below checks by grading each URL again.
  const std::vector<std::string> args{"generate", "--size",  "6", "--difficulty", "hard", "--seed",
                                      "3",        "--count", "3", "--url"};
  const ToolRun generated = run(args);
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(run(args).out, generated.out);
  const std::vector<std::string> urls = lines(generated.out);
  ASSERT_EQ(urls.size(), 3u);
  for (const std::string& url : urls) {
    EXPECT_THAT(url, StartsWith("https://puzz.link/p?slither/6/6/"));
    EXPECT_THAT(run({"grade", url}).out, StartsWith("difficulty: Hard\nscore: "));
  }
  // Seed 4 alone is the second of them.
  const ToolRun second =
      run({"generate", "--size", "6", "--difficulty", "Hard", "--seed", "4", "--url"});
  // A count of 3 from seed 3 uses the seeds 3, 4 and 5, one per puzzle, so seed 4 gives urls[1].
  // Leaving out --count gives one puzzle, and the difficulty may be written "Hard" or "hard".
  EXPECT_EQ(second.out, urls[1] + "\n");
}

TEST_F(PuzzlesToolTest, HelpDescribesEveryCommand) {
  const ToolRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"generate", "export", "check", "grade", "solve"}) {
    // The two spaces in front look for the command's own entry in the list, not a mention of it
    // inside a sentence.
    EXPECT_THAT(help.out, HasSubstr("  " + std::string(command)));
    // Help has to be handled before the arguments are checked, since a command such as check would
    // otherwise complain that it got none.
    const ToolRun one = run({command, "--help"});
    EXPECT_EQ(one.status, 0);
    EXPECT_THAT(one.out, StartsWith("usage: halka-puzzles " + std::string(command)));
  }
}

// The input is the text read for "-" and stays empty where a call fails earlier. The message is a
// fragment of the error output.
struct BadCall {
  std::vector<std::string> args;
  std::string input;
  const char* message;
};

// Uses WithParamInterface because the fixture already derives from Test; TestWithParam would bring
// in Test a second time.
class BadCallTest : public PuzzlesToolTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCallTest, ExitsWithTwoAndSaysWhy) {
  const ToolRun result = run(GetParam().args, GetParam().input);
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr(GetParam().message));
  // A refused call prints nothing on standard output, so a program reading that output never
  // receives part of a result.
  EXPECT_EQ(result.out, "");
}

// Puzzle 0 is readable, so the message must name puzzle 1. That puzzle also has an empty solution
// list, but the clue is checked first and is the error reported.
const std::string kBadClue =
    R"({"n": 3, "puzzles": [{"clues": ["", "", "", "", "", "", "", "", ""], "solution": [
          "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]},
        {"clues": ["", "", "", "", "x", "", "", "", ""], "solution": []}]})";

// Calling the tool without a command prints the usage as an error, unlike --help. The number 1e999
// makes the JSON library throw an out_of_range exception and not a parse error, and that too must
// come out as malformed JSON. The value inf is refused although it can be read as a floating-point
// number, and -1 after an option counts as its value, not as another option. Sizes to generate
// start at 5, while boards to read may have 3 cells a side.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadCallTest,
    ::testing::Values(
        BadCall{{}, "", "usage: halka-puzzles COMMAND"},
        BadCall{{"frobnicate"}, "", "halka-puzzles: unknown command 'frobnicate'"},
        BadCall{{"check"}, "", "halka-puzzles check: expected 1 or more arguments, got 0"},
        BadCall{{"check", "-"}, "{\"n\": 5,", "halka-puzzles check: -: malformed JSON"},
        BadCall{{"check", "-"}, kBadClue, "-: puzzle 1: clues[4] (cell B2): \"x\" is not a clue"},
        BadCall{{"check", "/no/such/file.json"}, "", "cannot read /no/such/file.json"},
        BadCall{{"check", "/"}, "", "halka-puzzles check: cannot read /: Is a directory"},
        BadCall{{"grade", "/"}, "", "halka-puzzles grade: cannot read /: Is a directory"},
        BadCall{{"check", "-"}, "1e999", "halka-puzzles check: -: malformed JSON"},
        BadCall{{"check", "-"},
                R"({"n": 1e999, "puzzles": []})",
                "-: malformed JSON: [json.exception.out_of_range.406] number overflow"},
        BadCall{{"check", "hs?slither/7/7/abc"}, "", "not a puzz.link URL"},
        BadCall{{"grade", "--max-seconds", "soon", "-"}, "", "--max-seconds: 'soon' is not"},
        BadCall{{"check", "--max-seconds", "-1", "-"}, "", "--max-seconds: '-1' is not"},
        BadCall{{"solve", "--max-seconds", "inf", "-"}, "", "--max-seconds: 'inf' is not"},
        BadCall{{"solve", "-", "--max-seconds"}, "", "--max-seconds: a value is missing"},
        BadCall{{"check", "https://puzz.link/p?yajilin/5/5/0"}, "", "puzzle type is 'yajilin'"},
        BadCall{{"check", "-", "--fast"}, "", "unknown option --fast"},
        BadCall{{"grade", "-"}, "3..\n.2\n...\n", "halka-puzzles grade: -: row 2: 2 cells"},
        BadCall{{"solve", "-"}, "", "halka-puzzles solve: -: no rows"},
        BadCall{{"solve", "https://puzz.link/p?slither/12/12/0"}, "", "12 cells a side"},
        BadCall{{"generate", "--seed", "1"}, "", "--level: missing"},
        BadCall{{"generate", "--level", "easy"}, "", "--seed: missing"},
        BadCall{{"generate", "--level", "medium", "--seed", "1"}, "", "unknown level 'medium'"},
        BadCall{{"generate", "--level", "easy", "--seed", "x1"}, "", "--seed: 'x1' is not"},
        BadCall{{"generate", "--level", "easy", "--seed", "-1"}, "", "--seed: '-1' is not"},
        BadCall{{"generate", "--level", "easy", "--seed"}, "", "--seed: a value is missing"},
        BadCall{{"generate", "--size", "4", "--difficulty", "easy", "--seed", "1"},
                "",
                "--size: 4 is out of range (5 to 10)"},
        BadCall{{"generate", "--size", "6", "--difficulty", "medium", "--seed", "1"},
                "",
                "--difficulty: unknown difficulty 'medium'"},
        BadCall{{"generate", "--size", "6", "--seed", "1"}, "", "--difficulty: missing"},
        BadCall{{"generate", "--level", "easy", "--size", "6", "--seed", "1"},
                "",
                "--level: not with --size or --difficulty"},
        BadCall{{"generate", "--level", "easy", "--seed", "1", "--count", "0"},
                "",
                "--count: 0 is out of range"},
        BadCall{{"export"}, "", "halka-puzzles export: expected 1 argument, got 0"},
        BadCall{{"export", "hard", "extra"}, "", "expected 1 argument, got 2"},
        BadCall{{"export", "medium"}, "", "unknown level 'medium'"},
        BadCall{{"export", "easy", "--json"}, "", "unknown option --json"}),
    [](const auto& tp) { return "Case" + std::to_string(tp.index); });

}  // namespace
}  // namespace halka::puzzle
