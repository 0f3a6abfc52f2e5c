#include "scenes/puzzles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/progress/puzzle_list.h"
#include "scenes/parts.h"
#include "scenes/scenes.h"
#include "shell/ana_ekran.h"

namespace halka::scenes {
namespace {

constexpr float kMargin = 30, kTop = 40, kRowHeight = 150, kTabMarkRoom = 40, kTileGap = 12;
constexpr float kBackWidth = 230, kTabWidth = 360, kRowGap = 30;

// The tiles of one level: buttons named PuzzleE0 … (PuzzleH0 …), their own label the number, a
// label above it for the difficulty and one beneath it for the record.
struct TileObjects {
  GameObject* tile;
  GameObject* record;
  GameObject* grade;
};

template <std::size_t N>
void addTiles(Scene& s, PuzzleList& list, Level level, std::array<PuzzleList::Tile, N>& tiles,
              std::vector<TileObjects>& objects) {
  const char letter = level == Level::Easy ? 'E' : 'H';
  for (std::size_t i = 0; i < N; ++i) {
    const std::string name = std::string("Puzzle") + letter + std::to_string(i);
    const int puzzle = static_cast<int>(i);
    const ButtonParts tile = button(s, name, "button", std::nullopt,
                                    [&list, level, puzzle] { list.Play(level, puzzle); });
    GameObject& record =
        label(s, name + "Best", std::string(), 30, tile.button, &Theme::buttonText);
    GameObject& grade =
        label(s, name + "Grade", std::string(), 24, tile.button, &Theme::buttonText);
    tiles[i] = {tile.button, tile.button->label(), record.label(), grade.label()};
    objects.push_back({tile.button, &record, &grade});
  }
}

}  // namespace

platform::Rect PuzzleScreen::tile(int k) const {
  const int row = k / columns, column = k % columns;
  return {first.x + static_cast<float>(column) * pitch, first.y + static_cast<float>(row) * pitch,
          first.w, first.h};
}

PuzzleScreen puzzleScreen(Vec2 area) {
  PuzzleScreen p;
  const bool upright = platform::isUpright(area);
  p.columns = upright ? 7 : 14;
  const int rows = (kEasyLevel.puzzles + p.columns - 1) / p.columns;
  const float row = 2 * kTabWidth + kBackWidth + 2 * kRowGap;
  const float left = upright ? (area.x - row) / 2 : kMargin;
  p.back = {left, kTop, kBackWidth, kRowHeight};
  p.easyTab = {left + kBackWidth + kRowGap, kTop, kTabWidth, kRowHeight};
  p.hardTab = {p.easyTab.x + kTabWidth + kRowGap, kTop, kTabWidth, kRowHeight};
  const float gridTop = kTop + kRowHeight + kTabMarkRoom;
  const float gridBottom = area.y - (upright ? kBannerStrip : 0) - 20;
  p.pitch = std::min((area.x - 2 * kMargin) / static_cast<float>(p.columns),
                     (gridBottom - gridTop) / static_cast<float>(rows));
  const float width = p.pitch * static_cast<float>(p.columns);
  const float side = p.pitch - kTileGap;
  p.first = {(area.x - width) / 2 + kTileGap / 2, gridTop + kTileGap / 2, side, side};
  return p;
}

void buildPuzzles(Scene& s, Progress& progress) {
  GameObject& paper = background(s, "Background", &Theme::paper);
  GeriDon& geriDon = s.add<GeriDon>(s.create("GeriDon", {}));
  PuzzleList& list = s.add<PuzzleList>(s.create("PuzzleList", {}));
  list.progress = &progress;
  const ButtonParts back =
      button(s, "AnaMenuyeGit", "icon-back", Text::Back, [&geriDon] { geriDon.AnaMenuyeGit(); });
  const ButtonParts easyTab = button(
      s, "PuzzleTabEasy", "button", Text::Easy, [&list] { list.Show(Level::Easy); }, nullptr, false,
      52);
  const ButtonParts hardTab = button(
      s, "PuzzleTabHard", "button", Text::Hard, [&list] { list.Show(Level::Hard); }, nullptr, false,
      52);
  GameObject& tabMark = background(s, "PuzzleTabMark", &Theme::accent);
  list.face = &picture(s, "button");
  list.solvedFace = &picture(s, "tile-solved");
  list.easyTab = easyTab.button;
  list.hardTab = hardTab.button;
  list.tabMark = &tabMark;
  std::vector<TileObjects> easy, hard;
  addTiles(s, list, Level::Easy, list.easy, easy);
  addTiles(s, list, Level::Hard, list.hard, hard);
  s.onRestyle([&list] { list.refresh(); });
  addAdvertising(s, false, true);

  s.onArrange([&paper, &list, back, easyTab, hardTab, easy, hard](Vec2 area) {
    const PuzzleScreen p = puzzleScreen(area);
    paper.setRect(wholeArea(area));
    back.place(p.back);
    easyTab.place(p.easyTab);
    hardTab.place(p.hardTab);
    for (const std::vector<TileObjects>* tiles : {&easy, &hard}) {
      for (std::size_t k = 0; k < tiles->size(); ++k) {
        const Rect r = p.tile(static_cast<int>(k));
        const TileObjects& t = (*tiles)[k];
        // The difficulty along the top, the number a little above the middle, the record along
        // the bottom.
        t.tile->setRect(r);
        t.tile->label()->style.size = r.h * 0.34f;
        t.record->setRect({r.x, r.y + r.h * 0.64f, r.w, r.h * 0.3f});
        t.record->label()->style.size = r.h * 0.2f;
        t.grade->setRect({r.x, r.y + r.h * 0.05f, r.w, r.h * 0.22f});
        t.grade->label()->style.size = r.h * 0.16f;
      }
    }
    list.placeTabMark();
  });
}

}  // namespace halka::scenes
