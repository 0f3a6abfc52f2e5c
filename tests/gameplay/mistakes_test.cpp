// Mistakes shown on the board: the rule over marks and clues alone (a table of small boards), and
// the board scenes showing it after every change, whatever makes the change.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/history_buttons.h"
#include "gameplay/board/mistake_display.h"
#include "gameplay/model/mistakes.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using platform::Rect;
using testing::Game;
using testing::replay;

const BoardGeometry& kEasy = geometry(Level::Easy);

// "B2": the grid point where horizontal line B meets vertical line 2.
int pointNamed(const std::string& name) {
  return kEasy.pointIndex({name[0] - 'A', name[1] - '0'});
}
// "b2": the cell in row B, column 2.
int cellNamed(const std::string& name) {
  return kEasy.cellIndex(name[0] - 'a', name[1] - '0');
}

struct RuleCase {
  const char* what;
  std::vector<const char*> lines, crosses;  // edge names
  std::vector<std::pair<const char*, int>> clues;
  std::set<std::string> dots, clueErrors, lineErrors;
};
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.what;
}

const RuleCase kRules[] = {
    {"an empty board", {}, {}, {}, {}, {}, {}},
    {"two lines at a dot", {"B12KP", "B22KP"}, {}, {}, {}, {}, {}},
    {"three lines at a dot", {"B12KP", "B22KP", "A21KP"}, {}, {}, {"B2"}, {}, {}},
    {"four lines at a dot", {"B12KP", "B22KP", "A21KP", "B21KP"}, {}, {}, {"B2"}, {}, {}},
    {"a corner: one line, the other edge crossed", {"A12KP"}, {"A11KP"}, {}, {"A1"}, {}, {}},
    {"a border dot: one line, both others crossed",
     {"A12KP"},
     {"A22KP", "A21KP"},
     {},
     {"A2"},
     {},
     {}},
    {"one line, one other edge still open", {"A12KP"}, {"A22KP"}, {}, {}, {}, {}},
    {"crosses alone are no dead end", {}, {"A12KP", "A11KP"}, {}, {}, {}, {}},
    {"a clue 0 with a line", {"B22KP"}, {}, {{"b2", 0}}, {}, {"b2"}, {}},
    {"a clue 1 with two lines", {"A12KP", "A11KP"}, {}, {{"a1", 1}}, {}, {"a1"}, {}},
    {"a clue 2 with two lines and two crosses",
     {"B22KP", "C22KP"},
     {"B21KP", "B31KP"},
     {{"b2", 2}},
     {},
     {},
     {}},
    {"a clue 3 with two crosses", {}, {"B22KP", "C22KP"}, {{"b2", 3}}, {}, {"b2"}, {}},
    {"a clue 3 with one cross", {}, {"B22KP"}, {{"b2", 3}}, {}, {}, {}},
    {"a clue 0 crossed all round",
     {},
     {"B22KP", "C22KP", "B21KP", "B31KP"},
     {{"b2", 0}},
     {},
     {},
     {}},
    {"a closed loop alone", {"A12KP", "B12KP", "A11KP", "A21KP"}, {}, {}, {}, {}, {}},
    {"a closed loop and a line outside it",
     {"A12KP", "B12KP", "A11KP", "A21KP", "E52KP"},
     {},
     {},
     {},
     {},
     {"A12KP", "B12KP", "A11KP", "A21KP"}},
    {"two closed loops",
     {"A12KP", "B12KP", "A11KP", "A21KP", "E52KP", "F52KP", "E51KP", "E61KP"},
     {},
     {},
     {},
     {},
     {"A12KP", "B12KP", "A11KP", "A21KP", "E52KP", "F52KP", "E51KP", "E61KP"}},
    {"a loop with a branch is no closed loop",
     {"A12KP", "B12KP", "A11KP", "A21KP", "B22KP"},
     {},
     {},
     {"B2"},
     {},
     {}},
};

class MistakeRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(MistakeRule, FindsExactlyTheseMistakes) {
  const RuleCase& c = GetParam();
  std::vector<Mark> marks(kEasy.edgeCount(), Mark::Blank);
  for (const char* name : c.lines) marks[*kEasy.findEdge(name)] = Mark::Line;
  for (const char* name : c.crosses) marks[*kEasy.findEdge(name)] = Mark::Cross;
  std::vector<std::int8_t> clues(kEasy.cellCount(), kNoClue);
  for (const auto& [cell, clue] : c.clues) clues[cellNamed(cell)] = static_cast<std::int8_t>(clue);
  const Mistakes found = findMistakes(kEasy, marks, clues);

  Mistakes expected;
  for (const std::string& dot : c.dots) expected.dots[pointNamed(dot)] = true;
  for (const std::string& cell : c.clueErrors) expected.clues[cellNamed(cell)] = true;
  for (const std::string& edge : c.lineErrors) expected.lines[*kEasy.findEdge(edge)] = true;
  EXPECT_EQ(found.dots, expected.dots);
  EXPECT_EQ(found.clues, expected.clues);
  EXPECT_EQ(found.lines, expected.lines);
}

INSTANTIATE_TEST_SUITE_P(Boards, MistakeRule, ::testing::ValuesIn(kRules));

TEST(MistakeRule, ReadsClueTextsAsTheCatalogueWritesThem) {
  EXPECT_EQ(clueNumber("0"), 0);
  EXPECT_EQ(clueNumber("3"), 3);
  EXPECT_EQ(clueNumber(""), kNoClue);
  EXPECT_EQ(clueNumber("5"), kNoClue);
  EXPECT_EQ(clueNumber("12"), kNoClue);
}

// The names of the objects the board shows as errors.
std::set<std::string> errors(Game& game) {
  std::set<std::string> names;
  for (const auto& o : game.app.scene()->objects()) {
    if (o->error()) names.insert(o->name());
  }
  return names;
}

// On easy puzzle 0 (clues: row A _ 3 3 3 _, row B 1 2 0 _ _, …), taps show and clear mistakes;
// undo takes them back with the marks.
TEST(MistakeDisplay, FollowsEveryChangeOfTheMarks) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.frame();
  ASSERT_EQ(game.text("b3IF"), "0");
  EXPECT_TRUE(errors(game).empty());

  game.tap("b32KP");  // a line beside the 0
  EXPECT_EQ(errors(game), (std::set<std::string>{"b3IF"}));
  game.tap("b32KP");  // cleared
  EXPECT_TRUE(errors(game).empty());

  // A dead end at the top-right corner: a line on its top edge, a cross on its right one. The dot
  // and the line that ends there show it, and the dot is drawn larger.
  const Rect dot = game.object("dotA6").rect();
  game.tap("a52KP");
  game.tap("Pen");
  game.tap("a61KP");
  EXPECT_EQ(errors(game), (std::set<std::string>{"dotA6", "a52KP"}));
  EXPECT_GT(game.object("dotA6").rect().w, dot.w * 1.5f);
  EXPECT_NEAR(game.object("dotA6").rect().centre().x, dot.centre().x, 0.01f);
  EXPECT_NEAR(game.object("dotA6").rect().centre().y, dot.centre().y, 0.01f);
  game.tap("Undo");
  EXPECT_TRUE(errors(game).empty());
  EXPECT_EQ(game.object("dotA6").rect(), dot);

  // A closed loop around cell A1 while a line lies elsewhere: the loop's lines.
  game.tap("Pen");
  for (const char* tile : {"a12KP", "b12KP", "a11KP", "a21KP"}) game.tap(tile);
  EXPECT_EQ(errors(game), (std::set<std::string>{"a12KP", "b12KP", "a11KP", "a21KP"}));
  // The tiles in error still show the line: the check reads the same pictures.
  EXPECT_EQ(game.sprite("a12KP"), "line");
  game.tap("a52KP");
  EXPECT_TRUE(errors(game).empty()) << "the loop is the only lines left";
}

// A wrong line that breaks no rule of the marks is shown as nothing: the solution is not consulted.
TEST(MistakeDisplay, GivesNothingOfTheSolutionAway) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.frame();
  const EdgeSet solution = solutionEdges(Level::Easy, 0);
  EdgeIndex wrong = 0;
  while (solution[wrong]) ++wrong;
  game.tap(kEasy.tileName(wrong));
  ASSERT_EQ(game.sprite(kEasy.tileName(wrong)), "line");
  const std::set<std::string> shown = errors(game);
  // Only a clue it touches can object, and then by its number alone.
  for (const std::string& name : shown) EXPECT_TRUE(name.ends_with("IF")) << name;
}

// A clue whose cell is done (its number of lines, every other side crossed) is dimmed; one more
// or one less mark shows it again.
TEST(MistakeDisplay, ADoneClueIsDimmed) {
  Game game;
  replay(game, 0);
  game.load("SampleScene");
  game.frame();
  ASSERT_EQ(game.text("b3IF"), "0");
  const auto alpha = [&] { return game.object("b3IF").panelGroup()->alpha(); };
  EXPECT_EQ(alpha(), 1);
  game.tap("Pen");
  for (const char* side : {"b32KP", "c32KP", "b31KP"}) game.tap(side);
  EXPECT_EQ(alpha(), 1) << "three crosses round a 0 are not yet all";
  game.tap("b41KP");
  EXPECT_FLOAT_EQ(alpha(), MistakeDisplay::kDoneClueAlpha);
  game.tap("Undo");
  EXPECT_EQ(alpha(), 1);
  game.tap("Redo");
  EXPECT_FLOAT_EQ(alpha(), MistakeDisplay::kDoneClueAlpha);
}

// The player can have done clues shown as they are: the choice is kept with the records.
TEST(MistakeDisplay, DoneCluesAreShownAsTheyAreWhenThePlayerSaysSo) {
  Game game;
  game.load("Info");
  EXPECT_EQ(game.text("DimClues"), "Done clues: dimmed");
  game.tap("DimClues");
  EXPECT_EQ(game.text("DimClues"), "Done clues: as they are");
  EXPECT_NE(game.records.text().find("clues plain\n"), std::string::npos);
  replay(game, 0);
  game.load("SampleScene");
  game.tap("Pen");
  for (const char* side : {"b32KP", "c32KP", "b31KP", "b41KP"}) game.tap(side);
  EXPECT_EQ(game.object("b3IF").panelGroup()->alpha(), 1);
}

TEST(MistakeDisplay, TheHardBoardShowsThemToo) {
  Game game;
  replay(game, 0);
  game.load("SampleSceneHard");
  game.frame();
  for (const char* tile : {"g62KP", "g52KP", "f61KP"}) game.tap(tile);
  // Three lines at the dot on the bottom line G, vertical line 6.
  EXPECT_TRUE(game.object("dotG6").error());
  EXPECT_EQ(game.single<BaslangicScHard>().board().mistakes().dots.count(), 1u);
}

}  // namespace
}  // namespace halka
