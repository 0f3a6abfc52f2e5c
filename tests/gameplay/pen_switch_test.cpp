// The pen switch: both marks side by side, the current one highlighted and named by the caption; a
// tap anywhere on what is drawn switches the pen, and nowhere else; the pen indicator's picture is
// still the mark the tiles put down.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "gameplay/board/pen_switch.h"
#include "platform/core/hit_test.h"
#include "platform/ui/layout.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using platform::Rect;
using platform::Vec2;
using testing::Game;

bool inside(Rect outer, Rect r) {
  return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
         r.y + r.h <= outer.y + outer.h;
}

class PenSwitchTest : public ::testing::TestWithParam<Level> {
 protected:
  void SetUp() override {
    testing::replay(game, 0);
    game.load(levelTable(GetParam()).boardScene);
    game.frame();
  }
  Rect rect(std::string_view name) { return game.object(name).rect(); }
  void tapAt(Vec2 reference) {
    game.app.queueTap(game.app.layout().toScreen(reference));
    game.frame();
  }
  Game game;
};

INSTANTIATE_TEST_SUITE_P(BothLevels, PenSwitchTest, ::testing::Values(Level::Easy, Level::Hard));

TEST_P(PenSwitchTest, ShowsBothMarksTheCurrentOneHighlightedAndNamed) {
  for (const auto& [pen, other, caption] :
       {std::tuple{"line", "cross", "Line"}, std::tuple{"cross", "line", "Cross"}}) {
    SCOPED_TRACE(pen);
    EXPECT_EQ(game.sprite("Pen"), pen);
    EXPECT_EQ(game.sprite("PenOther"), other);
    EXPECT_EQ(game.text("PenCaption"), caption);
    EXPECT_TRUE(inside(rect("PenHighlight"), rect("Pen")));
    EXPECT_FALSE(inside(rect("PenHighlight"), rect("PenOther")));
    EXPECT_FLOAT_EQ(platform::effectiveAlpha(game.object("PenOther")), PenSwitch::kOtherAlpha);
    for (const char* part : {"PenHighlight", "Pen", "PenOther", "PenCaption"}) {
      EXPECT_TRUE(inside(rect("PenFrame"), rect(part))) << part;
    }
    // The line on the left, the cross on the right, whichever the pen holds.
    const Rect lineMark = std::string(pen) == "line" ? rect("Pen") : rect("PenOther");
    const Rect crossMark = std::string(pen) == "line" ? rect("PenOther") : rect("Pen");
    EXPECT_LT(lineMark.x + lineMark.w, crossMark.x);
    game.tap("Pen");
  }
  EXPECT_EQ(game.sprite("Pen"), "line");
}

// Anywhere on the frame, caption and other mark included, runs PanelDegis and no check; just
// outside it nothing happens.
TEST_P(PenSwitchTest, ATapAnywhereOnTheSwitchSwitchesThePen) {
  const Rect frame = rect("PenFrame");
  const std::size_t lines = game.logLines();
  struct Case {
    const char* what;
    Vec2 at;
    bool switches;
  };
  const Case cases[] = {
      {"the caption", rect("PenCaption").centre(), true},
      {"the other mark", rect("PenOther").centre(), true},
      {"the current mark", rect("Pen").centre(), true},
      {"a corner of the frame", {frame.x + 2, frame.y + frame.h - 2}, true},
      {"the other corner", {frame.x + frame.w - 2, frame.y + 2}, true},
      {"just left of it", {frame.x - 2, frame.centre().y}, false},
      {"just below it", {frame.centre().x, frame.y + frame.h + 2}, false},
  };
  for (const Case& c : cases) {
    const std::string before = game.sprite("Pen");
    tapAt(c.at);
    EXPECT_EQ(game.sprite("Pen") != before, c.switches) << c.what;
  }
  EXPECT_EQ(game.logLines(), lines) << "a tap on the pen runs no check";
}

// Its hit area is what is drawn: the frame's rectangle, no more.
TEST_P(PenSwitchTest, TheHitAreaIsTheFrame) {
  const std::span<const Vec2> shape = game.object("Pen").hitShape();
  const Rect frame = rect("PenFrame");
  ASSERT_EQ(shape.size(), 4u);
  for (const Vec2 corner : shape) {
    EXPECT_TRUE((corner.x == frame.x || corner.x == frame.x + frame.w) &&
                (corner.y == frame.y || corner.y == frame.y + frame.h));
  }
}

// A switch by key shows at once as a tap's does; the tiles copy the pen's picture.
TEST_P(PenSwitchTest, FollowsThePenWhoeverSwitchesItAndTheTilesCopyIt) {
  game.app.queueKey(platform::Key::letter('P'));
  game.frame();
  EXPECT_EQ(game.sprite("Pen"), "cross");
  EXPECT_EQ(game.text("PenCaption"), "Cross");
  game.tap("a12KP");
  EXPECT_EQ(game.sprite("a12KP"), "cross");
}

}  // namespace
}  // namespace halka
