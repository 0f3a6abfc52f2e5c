// Drawing by drag on both boards, through the application's pointer input as a front end gives it:
// the press decides whether the drag puts the pen's mark down or clears it, each edge changes at
// most once, every change runs the check, the whole drag is one step of the history, and a drag
// that leaves the board, starts on a button or ends off the screen changes nothing more.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/history_buttons.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using platform::Vec2;
using testing::Game;
using testing::replay;

Vec2 centreOf(Game& game, std::string_view object) {
  return game.app.layout().toScreen(game.object(object).rect().centre());
}

// A press at the first point, moves through the others, the release at the last, in one frame.
void drag(Game& game, const std::vector<Vec2>& points) {
  game.app.queuePress(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) game.app.queueMove(points[i]);
  game.app.queueRelease(points.back());
  game.frame();
}

// Through the centres of the named objects.
void dragThrough(Game& game, const std::vector<std::string>& objects) {
  std::vector<Vec2> points;
  for (const std::string& o : objects) points.push_back(centreOf(game, o));
  drag(game, points);
}

struct DragCase {
  const char* what;
  std::vector<std::string> before;  // taps before the drag
  std::vector<std::string> through;
  std::map<std::string, std::string> after;  // tile → picture
};
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.what;
}

const DragCase kDrags[] = {
    {"a row of blanks gets the line",
     {},
     {"a12KP", "a52KP"},
     {{"a12KP", "line"},
      {"a22KP", "line"},
      {"a32KP", "line"},
      {"a42KP", "line"},
      {"a52KP", "line"}}},
    {"a column down the left border",
     {},
     {"a11KP", "c11KP"},
     {{"a11KP", "line"}, {"b11KP", "line"}, {"c11KP", "line"}, {"d11KP", "blank"}}},
    {"a press that clears clears only the pen's mark",
     {"a12KP", "a32KP", "Pen", "a42KP", "Pen"},
     {"a12KP", "a52KP"},
     {{"a12KP", "blank"},
      {"a22KP", "blank"},
      {"a32KP", "blank"},
      {"a42KP", "cross"},
      {"a52KP", "blank"}}},
    {"the cross pen puts crosses over lines",
     {"a22KP", "Pen"},
     {"a12KP", "a42KP"},
     {{"a12KP", "cross"}, {"a22KP", "cross"}, {"a32KP", "cross"}, {"a42KP", "cross"}}},
    {"the cross pen clearing leaves lines alone",
     {"Pen", "a12KP", "a32KP", "Pen", "a22KP", "Pen"},
     {"a12KP", "a42KP"},
     {{"a12KP", "blank"}, {"a22KP", "line"}, {"a32KP", "blank"}, {"a42KP", "blank"}}},
    {"back and forth changes each edge once",
     {},
     {"a12KP", "a32KP", "a12KP", "a32KP"},
     {{"a12KP", "line"}, {"a22KP", "line"}, {"a32KP", "line"}}},
    {"a press and release on one edge is a tap", {"a12KP"}, {"a12KP"}, {{"a12KP", "blank"}}},
    {"a drag that starts on a button changes nothing",
     {},
     {"Undo", "a12KP", "a52KP"},
     {{"a12KP", "blank"}, {"a52KP", "blank"}}},
    {"straight across a cell's middle: its top and bottom edges, not its sides",
     {},
     {"a12KP", "b12KP"},
     {{"a12KP", "line"}, {"b12KP", "line"}, {"a11KP", "blank"}, {"a21KP", "blank"}}},
    {"into a cell by its top and out by its right side: those two edges",
     {},
     {"a12KP", "a21KP"},
     {{"a12KP", "line"}, {"a21KP", "line"}, {"a11KP", "blank"}, {"b12KP", "blank"}}},
};

class DragTest : public ::testing::TestWithParam<std::tuple<Level, DragCase>> {};

TEST_P(DragTest, MarksTheEdgesItPasses) {
  const auto& [level, c] = GetParam();
  Game game;
  replay(game, 0);
  game.load(levelTable(level).boardScene);
  game.frame();
  for (const std::string& t : c.before) game.tap(t);
  dragThrough(game, c.through);
  for (const auto& [tile, sprite] : c.after) EXPECT_EQ(game.sprite(tile), sprite) << tile;
}

INSTANTIATE_TEST_SUITE_P(BothLevels, DragTest,
                         ::testing::Combine(::testing::Values(Level::Easy, Level::Hard),
                                            ::testing::ValuesIn(kDrags)));

class DragRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    replay(game, 0);
    game.load("SampleScene");
    game.frame();
  }
  Game game;
};

// Every change of a drag runs the check, as a tap does: the easy board logs a line per check while
// B32KP shows the line, and B32KP, B42KP and B52KP are lined after it.
TEST_F(DragRoad, EveryChangeRunsTheCheck) {
  const std::size_t lines = game.logLines();
  dragThrough(game, {"b12KP", "b52KP"});
  EXPECT_EQ(game.sprite("b52KP"), "line");
  EXPECT_EQ(game.logLines(), lines + 3);
}

// The whole drag, its press included, is one step: one undo takes it back, one redo puts it down.
TEST_F(DragRoad, IsOneStepOfTheHistory) {
  game.tap("e12KP");
  dragThrough(game, {"a12KP", "a52KP"});
  game.tap("Undo");
  for (const char* tile : {"a12KP", "a32KP", "a52KP"}) EXPECT_EQ(game.sprite(tile), "blank");
  EXPECT_EQ(game.sprite("e12KP"), "line");
  game.tap("Redo");
  for (const char* tile : {"a12KP", "a32KP", "a52KP"}) EXPECT_EQ(game.sprite(tile), "line");
}

// Once the finger leaves the board the drag is over, even when it comes back; one that ends off
// the screen is no different.
TEST_F(DragRoad, LeavingTheBoardEndsIt) {
  const Vec2 a1 = centreOf(game, "a12KP");
  const Vec2 a3 = centreOf(game, "a32KP");
  const Vec2 above{a1.x, a1.y - 200};
  drag(game, {a1, above, a3});
  EXPECT_EQ(game.sprite("a12KP"), "line");
  EXPECT_EQ(game.sprite("a22KP"), "blank");
  EXPECT_EQ(game.sprite("a32KP"), "blank");
  const Vec2 b1 = centreOf(game, "b12KP");
  drag(game, {b1, centreOf(game, "b22KP"), {-500, b1.y}, {-9000, -9000}});
  EXPECT_EQ(game.sprite("b12KP"), "line");
  EXPECT_EQ(game.sprite("b22KP"), "line");
  EXPECT_EQ(game.sprite("b32KP"), "blank");
  EXPECT_TRUE(game.single<BaslangicSc>().board().canUndo());
}

// A drag that completes the solution celebrates; the panel then takes the rest of the drag.
TEST_F(DragRoad, CompletingTheSolutionCelebratesAndTheDragStops) {
  const std::vector<std::string> tiles = testing::solutionTiles(Level::Easy, 0);
  // All of the loop but its first edge lined, then a drag from that edge on towards another.
  for (std::size_t i = 1; i < tiles.size(); ++i) game.tap(tiles[i]);
  ASSERT_FALSE(game.object("bravoPanel").panelGroup()->shown());
  const Vec2 first = centreOf(game, tiles[0]);
  drag(game, {first, {first.x, first.y + 10}, centreOf(game, "c32KP")});
  EXPECT_TRUE(game.object("bravoPanel").panelGroup()->shown());
  EXPECT_EQ(game.sprite("c32KP"), "blank") << "the celebration's panel took the drag";
}

// A drag is told nothing once its board has gone: a press that loads another scene, then moves.
TEST_F(DragRoad, EndsWithItsScene) {
  game.app.queuePress(centreOf(game, "a12KP"));
  game.app.queueMove(centreOf(game, "a32KP"));
  game.frame();
  game.tap("YenidenAc");
  ASSERT_EQ(game.sprite("a12KP"), "blank");
  game.app.queueMove(centreOf(game, "a52KP"));
  game.app.queueRelease(centreOf(game, "a52KP"));
  game.frame();
  EXPECT_EQ(game.sprite("a52KP"), "blank");
  EXPECT_FALSE(game.single<BaslangicSc>().board().canUndo());
}

// A finger drawing along a row wavers: up to a fifth of a cell either side of the line, through
// the dots, it marks the row and none of the edges across its way.
TEST_F(DragRoad, AWaveringFingerMarksOnlyTheRowItFollows) {
  const platform::LayoutTransform layout = game.app.layout();
  const platform::Rect b = game.object("Board").rect();
  const float cell = b.w / 5;
  std::vector<Vec2> points;
  for (int i = 0; i <= 40; ++i) {
    const float wobble = (i % 2 == 0 ? 1.0f : -1.0f) * cell / 5;
    points.push_back(layout.toScreen(
        Vec2{b.x + cell * (0.5f + 4.0f * static_cast<float>(i) / 40), b.y + cell + wobble}));
  }
  drag(game, points);
  std::vector<std::string> lined;
  for (const auto& o : game.app.scene()->objects()) {
    if (o->name().ends_with("KP") && game.sprite(o->name()) == "line") lined.push_back(o->name());
  }
  EXPECT_EQ(lined, (std::vector<std::string>{"b12KP", "b22KP", "b32KP", "b42KP", "b52KP"}));
}

// A quick finger gives few moves: the path between them is still followed, edge by edge.
TEST_F(DragRoad, AQuickMoveStillPassesEveryEdge) {
  drag(game, {centreOf(game, "c12KP"), centreOf(game, "c52KP")});
  for (const char* tile : {"c12KP", "c22KP", "c32KP", "c42KP", "c52KP"}) {
    EXPECT_EQ(game.sprite(tile), "line") << tile;
  }
  EXPECT_EQ(game.sprite("b21KP"), "blank");
  EXPECT_EQ(game.sprite("c21KP"), "blank");
}

}  // namespace
}  // namespace halka
