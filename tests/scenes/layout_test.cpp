// The scenes' layouts on the phones and the tablet players hold, upright and sideways: the paper
// covers the screen, nothing sits outside it or over something else, every button is at least a
// fingertip (44 CSS pixels) each way, the board's edges are far enough apart to hit, and the
// banner's strip at the bottom of an upright screen is left free. Screens are given in CSS pixels
// and laid out at the device's pixel ratio, as the browser does; sizes are read back in CSS pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/render/scene_renderer.h"
#include "platform/ui/layout.h"
#include "tests/game_fixture.h"

namespace halka {
namespace {

using platform::GameObject;
using platform::Rect;
using platform::ScreenSize;
using testing::Game;

struct Phone {
  const char* name;
  ScreenSize css;
  int ratio;
  ScreenSize pixels() const { return {css.width * ratio, css.height * ratio}; }
};
void PrintTo(const Phone& p, std::ostream* os) {
  *os << p.name;
}

const Phone kPhones[] = {
    {"375x667", {375, 667}, 2},   {"390x844", {390, 844}, 3}, {"412x915", {412, 915}, 3},
    {"820x1180", {820, 1180}, 2}, {"844x390", {844, 390}, 3}, {"1180x820", {1180, 820}, 2},
};

bool overlap(Rect a, Rect b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(Rect outer, Rect r) {
  constexpr float kSlack = 0.01f;
  return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack &&
         r.x + r.w <= outer.x + outer.w + kSlack && r.y + r.h <= outer.y + outer.h + kSlack;
}

Rect unite(Rect a, Rect b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

Rect bounds(std::span<const platform::Vec2> polygon) {
  float x0 = polygon[0].x, y0 = polygon[0].y, x1 = x0, y1 = y0;
  for (const platform::Vec2& p : polygon) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

class Layouts : public ::testing::TestWithParam<Phone> {
 protected:
  void SetUp() override { game.app.setScreen(GetParam().pixels()); }

  float css(float pixels) const { return pixels / static_cast<float>(GetParam().ratio); }
  // Where the player can press the object, in CSS pixels: its hit shape's box, or its rectangle.
  Rect pressable(const GameObject& o) const {
    const Rect r =
        game.app.layout().toScreen(o.hitShape().empty() ? o.rect() : bounds(o.hitShape()));
    return {css(r.x), css(r.y), css(r.w), css(r.h)};
  }
  Rect screen() const {
    return {0, 0, static_cast<float>(GetParam().css.width),
            static_cast<float>(GetParam().css.height)};
  }
  // The free part of the screen: all of it, less the banner's strip while the banner shows.
  Rect freeScreen() const {
    Rect r = screen();
    const ScreenSize px = GetParam().pixels();
    if (const auto banner = game.ads.bannerOnScreen(px.width, px.height)) {
      r.h = css(static_cast<float>(banner->y));
    }
    return r;
  }

  // Every button of the scene that is not an edge tile and is on screen: its name and where it
  // can be pressed.
  std::vector<std::pair<std::string, Rect>> buttons() const {
    std::vector<std::pair<std::string, Rect>> found;
    for (const auto& o : game.app.scene()->objects()) {
      if (!o->button() || o->name().ends_with("KP") || !o->activeInHierarchy()) continue;
      found.emplace_back(o->name(), pressable(*o));
    }
    return found;
  }

  void expectFingertipButtons() const {
    for (const auto& [name, r] : buttons()) {
      EXPECT_GE(r.w, 44) << name;
      EXPECT_GE(r.h, 44) << name;
      EXPECT_TRUE(inside(freeScreen(), r)) << name << " lies outside the free screen";
    }
    const Rect paper = pressable(*game.app.scene()->find("Background"));
    EXPECT_NEAR(paper.w, screen().w, 0.01f);
    EXPECT_NEAR(paper.h, screen().h, 0.01f);
  }

  // No two of the buttons on screen share a pixel.
  void expectApart() const {
    const auto found = buttons();
    for (std::size_t i = 0; i < found.size(); ++i) {
      for (std::size_t j = i + 1; j < found.size(); ++j) {
        EXPECT_FALSE(overlap(found[i].second, found[j].second))
            << found[i].first << " and " << found[j].first;
      }
    }
  }

  void show(std::string_view scene) {
    game.load(scene);
    game.ads.completePendingLoads();
    game.frame();
  }

  Game game{1, {}, {{}, savedBoard()}};

 private:
  // A board to go on with, so that the menu shows its Continue button.
  static std::string savedBoard() {
    Game first;
    testing::replay(first, 0);
    first.load("SampleScene");
    first.tap("a12KP");
    return first.board.text();
  }
};

INSTANTIATE_TEST_SUITE_P(Screens, Layouts, ::testing::ValuesIn(kPhones),
                         [](const auto& phone) { return std::string("css") + phone.param.name; });

TEST_P(Layouts, MenuInfoAndPuzzleListButtonsAreFingertipsOnTheScreen) {
  for (const char* scene : {"AnaEkran", "Info", "Puzzles"}) {
    show(scene);
    SCOPED_TRACE(scene);
    ASSERT_EQ(game.app.scene()->name(), scene);
    expectFingertipButtons();
    expectApart();
  }
  show("AnaEkran");
  EXPECT_TRUE(game.object("Continue").activeInHierarchy());
  // The counts sit beneath their levels' buttons, clear of every button.
  for (const char* count : {"SolvedEasy", "SolvedHard"}) {
    const Rect r = pressable(*game.app.scene()->find(count));
    EXPECT_TRUE(inside(freeScreen(), r)) << count;
    for (const auto& [name, b] : buttons()) EXPECT_FALSE(overlap(r, b)) << count << " " << name;
  }
  // The other level's tiles take the same places.
  show("Puzzles");
  game.tap("PuzzleTabHard");
  expectFingertipButtons();
  expectApart();
  EXPECT_TRUE(game.object("PuzzleH56").activeInHierarchy());
}

// The least edge spacing a board gets sideways on a phone; upright and on tablets it has more.
struct Board {
  Level level;
  float sidewaysSpacing;
};

TEST_P(Layouts, TheBoardsUseTheScreen) {
  for (const Board board : {Board{Level::Easy, 60}, Board{Level::Hard, 50}}) {
    SCOPED_TRACE(levelTable(board.level).boardScene);
    game.load(levelTable(board.level).boardScene);
    game.ads.completePendingLoads();
    game.frame();
    expectFingertipButtons();

    const BoardGeometry& g = geometry(board.level);
    const Rect grid = pressable(*game.app.scene()->find("Board"));
    const float spacing = grid.w / static_cast<float>(g.cellsPerSide());
    EXPECT_GE(spacing, platform::isUpright(GetParam().css) ? 50 : board.sidewaysSpacing);
    // Neighbouring dots lie one spacing apart.
    const Rect a1 = pressable(*game.app.scene()->find("dotA1"));
    const Rect a2 = pressable(*game.app.scene()->find("dotA2"));
    EXPECT_NEAR(a2.centre().x - a1.centre().x, spacing, 0.01f);
    // The board with its border edges' hit areas, the clock and the buttons share no space.
    Rect reach = grid;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      reach = unite(reach, pressable(*game.app.scene()->find(g.tileName(e))));
    }
    EXPECT_TRUE(inside(freeScreen(), reach));
    std::vector<std::pair<std::string, Rect>> parts{
        {"board", reach}, {"clock", pressable(*game.app.scene()->find("gecenZaman"))}};
    for (const auto& [name, r] : buttons()) {
      if (name != "SonucGosterKapat") parts.emplace_back(name, r);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
            << parts[i].first << " and " << parts[j].first;
      }
    }
    // The solution picture takes the board's place, its close button beside or below it.
    const Rect picture = pressable(*game.app.scene()->find("cozumPanelim"));
    EXPECT_NEAR(picture.w, grid.w, 0.01f);
    EXPECT_FALSE(overlap(picture, pressable(*game.app.scene()->find("SonucGosterKapat"))));
  }
}

// Every point of the board, and of the strip a quarter of a cell deep around it, lies in exactly
// one edge's hit area: a tap there marks one edge, and a finger drawing along the border, just
// outside it or round a corner, never passes over nothing (which would end its drag).
TEST_P(Layouts, TheEdgesHitAreasCoverTheBoardAndItsBorderStrip) {
  for (const Level level : {Level::Easy, Level::Hard}) {
    game.load(levelTable(level).boardScene);
    const BoardGeometry& g = geometry(level);
    const Rect board = game.app.scene()->find("Board")->rect();
    const float strip = board.w / static_cast<float>(g.cellsPerSide()) / 4;
    std::vector<const GameObject*> tiles;
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e)
      tiles.push_back(game.app.scene()->find(g.tileName(e)));
    // Two sample counts unlike each other and the cells', so that no sample lies on a boundary.
    constexpr int kAcross = 97, kDown = 89;
    int covered = 0;
    for (int i = 0; i <= kAcross; ++i) {
      for (int j = 0; j <= kDown; ++j) {
        const platform::Vec2 p{
            board.x - strip * 0.99f + (board.w + strip * 1.98f) * static_cast<float>(i) / kAcross,
            board.y - strip * 0.99f + (board.h + strip * 1.98f) * static_cast<float>(j) / kDown};
        int in = 0;
        for (const GameObject* tile : tiles) in += platform::polygonContains(tile->hitShape(), p);
        EXPECT_EQ(in, 1) << p.x << "," << p.y;
        covered += in == 1;
      }
    }
    EXPECT_EQ(covered, (kAcross + 1) * (kDown + 1));
  }
}

TEST_P(Layouts, TheInterstitialsCloseButtonIsAtLeast48CssPixels) {
  const Rect close = platform::render::interstitialCloseButton(GetParam().pixels());
  EXPECT_GE(css(close.w), 48);
  EXPECT_GE(css(close.h), 48);
  EXPECT_TRUE(inside(screen(), {css(close.x), css(close.y), css(close.w), css(close.h)}));
}

// Turning the screen arranges the live board again: the marks stay, the board moves beside the
// buttons, and taps find the edges where they now are.
TEST(TurnedScreen, TheBoardKeepsItsMarksAndTapsFollowIt) {
  Game game;
  game.app.setScreen({1170, 2532});
  testing::replay(game, 0);
  game.load("SampleScene");
  game.frame();
  game.tap("b32KP");
  const Rect upright = game.app.layout().toScreen(game.object("Board").rect());
  game.app.setScreen({2532, 1170});
  game.frame();
  const Rect sideways = game.app.layout().toScreen(game.object("Board").rect());
  EXPECT_EQ(game.sprite("b32KP"), "line");
  EXPECT_GT(sideways.h, 0.8f * 1170);
  EXPECT_LT(sideways.x + sideways.w,
            game.app.layout().toScreen(game.object("gecenZaman").rect()).x);
  EXPECT_NE(upright, sideways);
  game.tap("b32KP");
  EXPECT_EQ(game.sprite("b32KP"), "blank");
  game.tap("c41KP");
  EXPECT_EQ(game.sprite("c41KP"), "line");
}

}  // namespace
}  // namespace halka
