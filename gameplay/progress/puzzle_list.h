// The puzzle list (PuzzleList, in the scene "Puzzles"): a tile per puzzle of both levels, one level
// shown at a time behind its tab, each tile with the puzzle's number counted from 1, a mark when
// it was solved and its best time. A tap on a tile plays that puzzle through the replay path
// (Progress::play); the scene's back button leads to the menu.
//
// The scene builds the tiles and wires them here; refresh() sets their texts from the records in
// the language in force, and runs again whenever the language changes. Main thread only.
#pragma once

#include <array>
#include <string>

#include "gameplay/model/level.h"
#include "gameplay/progress/progress.h"
#include "shell/clock_text.h"
#include "shell/texts.h"

namespace halka {

class PuzzleList final : public platform::Behaviour {
 public:
  struct Tile {
    platform::GameObject* button = nullptr;
    // The tile's number, and its solved mark with the best time.
    platform::Label* number = nullptr;
    platform::Label* record = nullptr;
  };

  Progress* progress = nullptr;
  std::array<Tile, kEasyLevel.puzzles> easy{};
  std::array<Tile, kHardLevel.puzzles> hard{};
  // The two tabs' buttons, and the bar that marks the one shown.
  platform::GameObject* easyTab = nullptr;
  platform::GameObject* hardTab = nullptr;
  platform::GameObject* tabMark = nullptr;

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

 private:
  static void setActive(Tile& t, bool on) {
    if (t.button) t.button->setActive(on);
  }

  template <std::size_t N>
  void showRecords(std::array<Tile, N>& tiles, Level level, platform::Language language) const {
    for (std::size_t i = 0; i < N; ++i) {
      const PuzzleRecord& r = progress->records().of(level, static_cast<int>(i));
      if (tiles[i].number) tiles[i].number->setText(std::to_string(i + 1));
      if (!tiles[i].record) continue;
      std::string record;
      if (r.solved()) {
        record = std::string(text(language, Text::PuzzleSolvedMark));
        if (r.best) {
          const ClockParts best = clockParts(static_cast<float>(*r.best));
          record += " " + best.minutes + ":" + best.seconds;
        }
      }
      tiles[i].record->setText(std::move(record));
    }
  }

  Level shown_ = Level::Easy;
};

}  // namespace halka
