// The puzzle list (PuzzleList, in the scene "Puzzles"): a tile per puzzle of both levels, one level
// shown at a time behind its tab, each tile with the puzzle's difficulty, its number counted from
// 1, a mark when it was solved and its best time. A solved tile is filled with the theme's accent
// colour, its texts in the paper's, so that the solved ones stand out at a glance; a screen reader
// hears each tile as "Easy puzzle 1, Easy, solved, best 0:17" or "Easy puzzle 2, Normal, not
// solved". The arrow keys move the focus from tile to tile: left and right to the one before and
// after, as Shift+Tab and Tab do, up and down to the one above and below. A tap on a tile plays
// that puzzle through the replay path (Progress::play); the scene's back button leads to the menu.
//
// The scene builds the tiles and wires them here, with the two faces a tile shows; refresh() sets
// their texts, faces and colours from the records in the language and theme in force, and runs
// again whenever either changes. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "gameplay/catalogue/catalogue.h"
#include "gameplay/model/level.h"
#include "gameplay/progress/progress.h"
#include "platform/core/accessibility.h"
#include "shell/clock_text.h"
#include "shell/texts.h"

namespace halka {

class PuzzleList final : public platform::Behaviour {
 public:
  struct Tile {
    platform::GameObject* button = nullptr;
    // The tile's number, its solved mark with the best time, and its difficulty.
    platform::Label* number = nullptr;
    platform::Label* record = nullptr;
    platform::Label* grade = nullptr;
  };

  Progress* progress = nullptr;
  std::array<Tile, kEasyLevel.puzzles> easy{};
  std::array<Tile, kHardLevel.puzzles> hard{};
  // The two tabs' buttons, and the bar that marks the one shown.
  platform::GameObject* easyTab = nullptr;
  platform::GameObject* hardTab = nullptr;
  platform::GameObject* tabMark = nullptr;
  // The face of a tile, and of a solved one.
  const platform::Sprite* face = nullptr;
  const platform::Sprite* solvedFace = nullptr;

  // The level whose tiles show: the saved board's, else easy.
  void Start() override {
    Show(progress && progress->saved() ? progress->saved()->level : Level::Easy);
  }

  void Play(Level level, int puzzle) {
    if (progress) progress->play(level, puzzle);
  }

  // Shows the tiles of `level` and hides the other level's.
  void Show(Level level) {
    shown_ = level;
    for (Tile& t : easy) setActive(t, level == Level::Easy);
    for (Tile& t : hard) setActive(t, level == Level::Hard);
    placeTabMark();
  }
  Level shown() const { return shown_; }

  // Puts the tab mark under the tab shown; the scene calls it again after arranging.
  void placeTabMark() {
    const platform::GameObject* tab = shown_ == Level::Easy ? easyTab : hardTab;
    if (!tabMark || !tab) return;
    const platform::Rect r = tab->rect();
    tabMark->setRect({r.x + r.w * 0.1f, r.y + r.h + 8, r.w * 0.8f, 10});
  }

  void refresh() {
    if (!progress) return;
    const platform::Language language = app().language();
    showRecords(easy, Level::Easy, language);
    showRecords(hard, Level::Hard, language);
  }

  bool OnKey(const platform::Key& key) override {
    if (key.ctrl || key.shift) return false;
    return shown_ == Level::Easy ? moveAmong(easy, key.code) : moveAmong(hard, key.code);
  }

 private:
  static void setActive(Tile& t, bool on) {
    if (t.button) t.button->setActive(on);
  }

  // Moves the focus from the focused tile to its neighbour in the direction of `code`; whether it
  // was a tile and an arrow.
  template <std::size_t N>
  bool moveAmong(const std::array<Tile, N>& tiles, platform::KeyCode code) {
    platform::Scene& scene = *app().scene();
    const platform::GameObject* focus = platform::effectiveFocus(scene);
    const auto at = std::find_if(tiles.begin(), tiles.end(),
                                 [focus](const Tile& t) { return t.button && t.button == focus; });
    if (at == tiles.end()) return false;
    const auto i = static_cast<std::size_t>(at - tiles.begin());
    // A row's tiles share its first tile's top.
    std::size_t columns = 1;
    while (columns < N && tiles[columns].button &&
           tiles[columns].button->rect().y == tiles[0].button->rect().y) {
      ++columns;
    }
    std::size_t next = i;
    switch (code) {
      case platform::KeyCode::Left:
        next = i > 0 ? i - 1 : i;
        break;
      case platform::KeyCode::Right:
        next = i + 1 < N ? i + 1 : i;
        break;
      case platform::KeyCode::Up:
        next = i >= columns ? i - columns : i;
        break;
      case platform::KeyCode::Down:
        next = i + columns < N ? i + columns : i;
        break;
      default:
        return false;
    }
    if (tiles[next].button) scene.setFocus(tiles[next].button);
    return true;
  }

  template <std::size_t N>
  void showRecords(std::array<Tile, N>& tiles, Level level, platform::Language language) const {
    const platform::Theme& theme = app().theme();
    const std::string_view levelWord =
        text(language, level == Level::Easy ? Text::SpokenLevelEasy : Text::SpokenLevelHard);
    for (std::size_t i = 0; i < N; ++i) {
      const Tile& t = tiles[i];
      const PuzzleRecord& r = progress->records().of(level, static_cast<int>(i));
      const std::string number = std::to_string(i + 1);
      const std::optional<int> difficulty = difficultyCode(level, static_cast<int>(i));
      const std::string_view grade =
          difficulty ? text(language, difficultyText(*difficulty)) : std::string_view();
      std::string best;
      if (r.best) {
        const ClockParts parts = clockParts(static_cast<float>(*r.best));
        best = parts.minutes + ":" + parts.seconds;
      }
      const platform::Color ink = r.solved() ? theme.paper : theme.buttonText;
      if (t.number) {
        t.number->setText(number);
        t.number->setColor(ink);
      }
      if (t.grade) {
        t.grade->setText(std::string(grade));
        t.grade->setColor(ink);
      }
      if (t.record) {
        std::string record;
        if (r.solved()) record = std::string(text(language, Text::PuzzleSolvedMark));
        if (!best.empty()) record += " " + best;
        t.record->setText(std::move(record));
        t.record->setColor(ink);
      }
      if (!t.button) continue;
      if (platform::Image* image = t.button->image(); image && face && solvedFace) {
        image->setSprite(r.solved() ? solvedFace : face);
      }
      if (platform::Accessible* access = t.button->accessible()) {
        const Text said = !r.solved() ? Text::SpokenTileUnsolved
                          : r.best    ? Text::SpokenTileBest
                                      : Text::SpokenTileSolved;
        access->setName(fill(text(language, said), {levelWord, number, grade, best}));
      }
    }
  }

  Level shown_ = Level::Easy;
};

}  // namespace halka
