// The information page's patterns: the deductions a hint can name (gameplay/puzzles), one at a
// time, each on its small example board (pattern_examples.h) drawn as a board is, with what its
// hint reasons from glowing and the marks it decides drawn faint in the accent colour, and the
// same words a hint says. Previous and Next go round them; the page opens over the information
// page and closes back to it.
//
// The scene makes the example's objects (enough for the largest example) and wires them, its
// pictures and its labels before Start, and tells where the example lies (place) whenever it is
// arranged. Main thread only.
#pragma once

#include <vector>

#include "gameplay/puzzles/deductions.h"
#include "platform/core/application.h"

namespace halka {

class PatternsPage final : public platform::Behaviour {
 public:
  // The most cells a side an example has.
  static constexpr int kLargestSide = 4;

  // Wired by the scene: the page (an object with a panel group, shown only while open), its words
  // (a label a screen reader reads), its count
  // ("3 / 24"), one object per edge, cell and dot of the largest example with an image (a clue: a
  // label), and their glows.
  platform::GameObject* page = nullptr;
  platform::GameObject* words = nullptr;
  platform::Label* count = nullptr;
  std::vector<platform::GameObject*> edges, edgeGlows, clues, cellGlows, dots, dotGlows;
  const platform::Sprite* blank = nullptr;
  const platform::Sprite* line = nullptr;
  const platform::Sprite* cross = nullptr;
  const platform::Sprite* hintLine = nullptr;
  const platform::Sprite* hintCross = nullptr;

  void Start() override { show(0); }

  void Open();
  void Close();
  void Previous() { show(shown_ + puzzle::kPatterns - 1); }
  void Next() { show(shown_ + 1); }
  // Says the pattern shown again in the language in force.
  void refresh();
  // Where the example's grid lies (its corner dots on the corners): the largest square that fits
  // `room`, centred in it.
  void place(platform::Rect room);

  puzzle::Pattern pattern() const { return static_cast<puzzle::Pattern>(shown_); }

 private:
  void show(int index);
  void arrange();

  int shown_ = 0;
  platform::Rect room_{};
};

}  // namespace halka
