// Hints: each names the deduction it makes, reasons from what is on the board and decides only
// marks of the loop; a whole puzzle can be played by hints alone.
#include "gameplay/puzzles/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/puzzles/catalogue_grades.h"
#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/generator.h"
#include "gameplay/puzzles/pattern_examples.h"
#include "tests/puzzles/boards.h"

namespace halka::puzzle {
namespace {

using testing::clues;

std::span<const Mark> marksOf(const BoardGeometry& g, const std::array<Mark, kMaxEdges>& marks) {
  return {marks.data(), static_cast<std::size_t>(g.edgeCount())};
}

// "B21KP=L C22KP=X": what a hint decides, in its order.
std::string decided(const BoardGeometry& g, const Hint& hint) {
  std::string out;
  for (const Change& c : hint.decides) {
    if (!out.empty()) out += ' ';
    out += std::string(g.edgeName(c.edge)) + "=" +
           (c.mark == Mark::Line    ? "L"
            : c.mark == Mark::Cross ? "X"
                                    : "-");
  }
  return out;
}

// "B1 B2 | C3 | B21KP": the cells, dots and edges it reasons from.
std::string reasons(const BoardGeometry& g, const Places& from) {
  std::string cells, dots, names;
  auto add = [](std::string& to, const std::string& word) { to += (to.empty() ? "" : " ") + word; };
  for (int c = 0; c < g.cellCount(); ++c) {
    if (from.cells[c]) add(cells, cellLabel(g, c));
  }
  for (int p = 0; p < g.pointCount(); ++p) {
    if (from.dots[p]) add(dots, char('A' + g.point(p).letter) + std::to_string(g.point(p).digit));
  }
  for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
    if (from.edges[e]) add(names, std::string(g.edgeName(e)));
  }
  return cells + " | " + dots + " | " + names;
}

struct ExampleCase {
  Pattern pattern;
  const char* decides;
  const char* from;  // cells | dots | edges
};

// Each pattern on its example board: the marks it decides and what it reasons from, which a
// person would point at to explain it.
TEST(PatternExamples, EachBoardsHintIsItsPatternReasonedFromWhatShowsIt) {
  const ExampleCase cases[] = {
      {Pattern::ClueZero, "B22KP=X B21KP=X B31KP=X C22KP=X", "B2 |  | "},
      {Pattern::ClueFull, "B22KP=X B31KP=X C22KP=X", "B2 |  | B21KP"},
      {Pattern::ClueNeedsAll, "B21KP=L B31KP=L C22KP=L", "B2 |  | B22KP"},
      {Pattern::ThreeNextToZero, "B12KP=L B11KP=L C12KP=L", "B1 B2 |  | B21KP"},
      {Pattern::DotTwoLines, "C31KP=X", " | D3 | D22KP D32KP"},
      {Pattern::DotDeadEnd, "A41KP=X", " | A4 | A32KP"},
      {Pattern::DotGoOn, "A41KP=L", " | A4 | A32KP"},
      {Pattern::EarlyLoop, "A21KP=X", " |  | A12KP A11KP B12KP"},
      {Pattern::CornerThree, "C11KP=L D12KP=L", "C1 | D1 | "},
      {Pattern::CornerOne, "A12KP=X A11KP=X", "A1 | A1 | "},
      {Pattern::ThreeDiagonalToZero, "B31KP=L C22KP=L", "B2 C3 | C3 | C32KP C31KP"},
      {Pattern::BlockedThree, "B22KP=L B21KP=L", "B2 | B2 | A21KP B12KP"},
      {Pattern::BlockedOne, "B22KP=X B21KP=X", "B2 | B2 | A21KP B12KP"},
      {Pattern::TwoThrees, "A21KP=X B11KP=L B21KP=L B31KP=L C21KP=X", "B1 B2 |  | "},
      {Pattern::DiagonalThrees, "B12KP=L B11KP=L", "B1 C2 |  | "},
      {Pattern::LineIntoThree, "B21KP=L C22KP=L", "B2 | B3 | B32KP"},
      {Pattern::TwoInCorner, "B41KP=L", "C3 |  | "},
      {Pattern::PairsAtDot, "B31KP=X", "C3 | C3 D4 | C22KP"},
      {Pattern::PairsAtCell, "C12KP=X C11KP=L C21KP=X D12KP=L", "C1 | C2 D1 | B21KP"},
      {Pattern::ParityLine, "D22KP=L", "A2 B2 C2 |  | A22KP B22KP C22KP"},
      {Pattern::ParityCross, "D22KP=X", "A2 B2 C2 |  | A22KP B22KP C22KP"},
      {Pattern::ParityTied, "C21KP=X C31KP=X", "A2 B2 C2 |  | A22KP B22KP"},
      {Pattern::TrialLine, "A21KP=L", " | B4 | "},
      {Pattern::TrialCross, "B12KP=X", " | C2 | "},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kPatterns));
  for (const ExampleCase& c : cases) {
    SCOPED_TRACE(patternName(c.pattern));
    const PatternExample example = patternExample(c.pattern);
    const BoardGeometry& g = geometryOf(example.cellsPerSide);
    ASSERT_TRUE(isSingleLoop(g, example.loop));
    EXPECT_TRUE(agreesWithClues(g, example.clues, example.loop));
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      if (example.marks[e] != Mark::Blank) {
        EXPECT_EQ(example.marks[e] == Mark::Line, example.loop[e]) << g.edgeName(e);
      }
    }
    ASSERT_EQ(example.hint.kind, Hint::Kind::Deduction);
    EXPECT_EQ(example.hint.pattern, c.pattern) << patternName(example.hint.pattern);
    EXPECT_EQ(decided(g, example.hint), c.decides);
    EXPECT_EQ(reasons(g, example.hint.from), c.from);
  }
}

TEST(Patterns, NamesAndRules) {
  EXPECT_STREQ(patternName(Pattern::ThreeNextToZero), "three-next-to-zero");
  EXPECT_STREQ(patternName(Pattern::TrialCross), "trial-cross");
  EXPECT_EQ(ruleOf(Pattern::DotGoOn), Rule::Basic);
  EXPECT_EQ(ruleOf(Pattern::TwoThrees), Rule::Pairs);
  EXPECT_EQ(ruleOf(Pattern::ParityTied), Rule::Parity);
}

// Puts `mark` on the edges `names` names ("A12KP B11KP").
void put(const BoardGeometry& g, std::array<Mark, kMaxEdges>& marks, std::string_view names,
         Mark mark) {
  for (std::size_t at = 0; at < names.size(); at += 6) {
    marks[*g.findEdge(names.substr(at, 5))] = mark;
  }
}

struct MarkCase {
  const char* lines;
  const char* crosses;
  Hint::Kind kind;
  const char* decides;
};

// On a 3 x 3 board whose loop is the border of the middle row.
TEST(Hint, TheFirstWrongMarkComesFirstAndIsTakenAway) {
  const BoardGeometry& g = testing::kSmall;
  const Clues given = clues(g, "--- 3-3 ---");
  const EdgeSet loop = testing::border(g, {3, 4, 5});
  const MarkCase cases[] = {
      // A line off the loop, before a cross on it in the examination order.
      {"A12KP B12KP", "B11KP", Hint::Kind::WrongLine, "A12KP=-"},
      {"B12KP C12KP", "A11KP B11KP", Hint::Kind::WrongCross, "B11KP=-"},
      {"B11KP", "A11KP C22KP", Hint::Kind::WrongCross, "C22KP=-"},
      // The lines are the loop: nothing to hint, whatever else is blank.
      {"B12KP B22KP B32KP C12KP C22KP C32KP B11KP B41KP", "", Hint::Kind::Solved, ""},
      // No mark wrong: a deduction.
      {"B12KP", "A11KP", Hint::Kind::Deduction, ""},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(std::string(c.lines) + " / " + c.crosses);
    std::array<Mark, kMaxEdges> marks{};
    put(g, marks, c.lines, Mark::Line);
    put(g, marks, c.crosses, Mark::Cross);
    const Hint hint = findHint(g, given, marksOf(g, marks), loop);
    ASSERT_EQ(hint.kind, c.kind) << hintName(hint);
    if (c.kind == Hint::Kind::Deduction) continue;
    EXPECT_EQ(decided(g, hint), c.decides);
    if (!hint.decides.empty()) {
      EXPECT_EQ(hint.from.edges.count(), 1u);
      EXPECT_TRUE(hint.from.edges[hint.decides[0].edge]);
    }
  }
}

struct Played {
  int hints = 0;
  bool solved = false;
  std::map<std::string, int> names;
};

// Plays a puzzle from a blank board by hints alone, putting down each hint's decided marks, and
// checks every one of them against the loop.
Played playByHints(const BoardGeometry& g, const Clues& clues, const EdgeSet& loop) {
  std::array<Mark, kMaxEdges> marks{};
  const std::span<const Mark> board(marks.data(), static_cast<std::size_t>(g.edgeCount()));
  Played played;
  for (int guard = 0; guard <= g.edgeCount(); ++guard) {
    const Hint hint = findHint(g, clues, board, loop);
    if (hint.kind == Hint::Kind::Solved) {
      played.solved = true;
      break;
    }
    ++played.hints;
    ++played.names[hintName(hint)];
    EXPECT_FALSE(hint.decides.empty()) << hintName(hint);
    for (const Change& c : hint.decides) {
      EXPECT_EQ(marks[c.edge], Mark::Blank) << g.edgeName(c.edge);
      EXPECT_EQ(c.mark, loop[c.edge] ? Mark::Line : Mark::Cross)
          << hintName(hint) << " decides " << g.edgeName(c.edge);
      marks[c.edge] = c.mark;
    }
  }
  return played;
}

TEST(PlayByHints, EveryCataloguePuzzleToTheEnd) {
  std::map<std::string, int> names;
  for (Level level : kLevels) {
    const BoardGeometry& g = geometry(level);
    std::vector<int> counts;
    for (int index = 0; index < levelTable(level).puzzles; ++index) {
      SCOPED_TRACE(std::string(levelTable(level).name) + " " + std::to_string(index));
      const Clues clues = catalogueClues(level, index);
      const Played played = playByHints(g, clues, solutionEdges(level, index));
      EXPECT_TRUE(played.solved);
      // Every catalogue puzzle is solved by the grader's rules: no hint falls back to the loop.
      EXPECT_EQ(played.names.count("from-solution"), 0u);
      counts.push_back(played.hints);
      for (const auto& [name, n] : played.names) names[name] += n;
    }
    std::sort(counts.begin(), counts.end());
    std::cout << levelTable(level).name << ": hints per puzzle min " << counts.front()
              << ", median " << counts[counts.size() / 2] << ", max " << counts.back() << "\n";
  }
  for (const auto& [name, n] : names) std::cout << "  " << name << " " << n << "\n";
}

// A sample of the game's generated puzzles, every size and difficulty.
TEST(PlayByHints, GeneratedPuzzlesToTheEnd) {
  for (int n = kMinGeneratedSide; n <= kMaxGeneratedSide; ++n) {
    for (Difficulty difficulty : kDifficultiesInOrder) {
      // Expert puzzles of the largest sizes take seconds to make; the benchmark plays those.
      if (difficulty == Difficulty::Expert && n > 7) continue;
      SCOPED_TRACE(std::to_string(n) + " " + difficultyName(difficulty));
      GeneratorJob job(n, difficulty, 77);
      ASSERT_TRUE(job.step(1L << 30));
      ASSERT_TRUE(job.result());
      Played played = playByHints(geometryOf(n), job.result()->clues, job.result()->loop);
      EXPECT_TRUE(played.solved);
      EXPECT_EQ(played.names.count("from-solution"), 0u);
      if (difficulty == Difficulty::Expert) {
        EXPECT_GT(played.names["trial-line"] + played.names["trial-cross"], 0);
      }
    }
  }
}

// One solution, but the rules and trials stop short of it: hints give edges of the loop there,
// and the rules go on from them.
TEST(PlayByHints, APuzzleThatNeedsSearchGetsEdgesOfTheLoop) {
  const BoardGeometry& g = geometryOf(5);
  const Clues puzzle = clues(g, "-21-1 1--2- ---2- 222-- --01-");
  const SolutionCount count = countSolutions(g, puzzle, 2);
  ASSERT_EQ(count.count, 1);
  Played played = playByHints(g, puzzle, count.first);
  EXPECT_TRUE(played.solved);
  EXPECT_GT(played.names["from-solution"], 0);
  EXPECT_GT(played.hints, played.names["from-solution"]);
}

// The same hint whether found at once or a unit at a time, on a board that needs a trial.
TEST(HintJob, GivesTheSameHintInSlices) {
  const BoardGeometry& g = geometryOf(5);
  const Clues puzzle = clues(g, "---1- 23-2- --1-3 ----- 212-0");
  const EdgeSet loop = countSolutions(g, puzzle, 1).first;
  std::array<Mark, kMaxEdges> marks{};
  // Play by hints up to the first trial.
  Hint whole;
  for (;;) {
    whole = findHint(g, puzzle, marksOf(g, marks), loop);
    ASSERT_EQ(whole.kind, Hint::Kind::Deduction);
    if (ruleOf(whole.pattern) == Rule::Trial) break;
    for (const Change& c : whole.decides) marks[c.edge] = c.mark;
  }
  HintJob sliced(g, puzzle, marksOf(g, marks), loop);
  int slices = 1;
  while (!sliced.step(1)) ++slices;
  EXPECT_GT(slices, 2);
  EXPECT_EQ(sliced.result().pattern, whole.pattern);
  EXPECT_EQ(decided(g, sliced.result()), decided(g, whole));
  EXPECT_EQ(reasons(g, sliced.result().from), reasons(g, whole.from));
  // A deadline that has passed still lets one unit through.
  HintJob late(g, puzzle, marksOf(g, marks), loop);
  EXPECT_FALSE(late.runUntil(Deadline(Deadline::Clock::now())));
  EXPECT_FALSE(late.done());
  EXPECT_TRUE(late.runUntil(Deadline()));
  EXPECT_EQ(decided(g, late.result()), decided(g, whole));
}

}  // namespace
}  // namespace halka::puzzle
