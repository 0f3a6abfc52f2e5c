// The scene "MorePuzzles" (MorePuzzles): a size from 5 × 5 to 10 × 10 and a difficulty from Easy
// to Expert, chosen with their buttons (Size5 … Size10, DiffEasy … DiffExpert, the chosen ones
// marked), and PlayGenerated, which makes a new puzzle of that choice (PuzzleMaker) and plays it.
// The choice is the run's (Progress::generatedChoice), so a board's Next and the next visit start
// from it. The scene wires the buttons and the maker; refresh() runs whenever the language
// changes. Main thread only.
#pragma once

#include <array>
#include <string>

#include "gameplay/progress/progress.h"
#include "gameplay/progress/puzzle_maker.h"
#include "platform/core/application.h"
#include "shell/texts.h"

namespace halka {

inline constexpr std::string_view kMorePuzzlesScene = "MorePuzzles";

class MorePuzzles final : public platform::Behaviour {
 public:
  static constexpr int kSizes = puzzle::kMaxGeneratedSide - puzzle::kMinGeneratedSide + 1;

  Progress* progress = nullptr;
  PuzzleMaker* maker = nullptr;
  // The buttons of the sizes, smallest first, and of the difficulties, easiest first: each a
  // button with its own caption.
  std::array<platform::GameObject*, kSizes> sizeButtons{};
  std::array<platform::GameObject*, puzzle::kDifficulties> difficultyButtons{};

  void Start() override { refresh(); }

  void chooseSize(int cellsPerSide) {
    if (!progress) return;
    progress->generatedChoice().cellsPerSide = cellsPerSide;
    refresh();
  }
  void chooseDifficulty(puzzle::Difficulty difficulty) {
    if (!progress) return;
    progress->generatedChoice().difficulty = difficulty;
    refresh();
  }
  void PlayGenerated() {
    if (!progress || !maker) return;
    const GeneratedChoice& choice = progress->generatedChoice();
    maker->makeGenerated(choice.cellsPerSide, choice.difficulty);
  }

  // Captions and names for the choice and the language in force: the chosen ones marked.
  void refresh() {
    if (!progress) return;
    const platform::Language language = app().language();
    const GeneratedChoice& choice = progress->generatedChoice();
    for (int i = 0; i < kSizes; ++i) {
      const int n = puzzle::kMinGeneratedSide + i;
      show(sizeButtons[static_cast<std::size_t>(i)], sizeText(n), n == choice.cellsPerSide,
           language);
    }
    for (const puzzle::Difficulty d : puzzle::kDifficultiesInOrder) {
      show(difficultyButtons[static_cast<std::size_t>(d)],
           std::string(text(language, difficultyText(static_cast<int>(d)))), d == choice.difficulty,
           language);
    }
  }

  // "7×7".
  static std::string sizeText(int cellsPerSide) {
    const std::string n = std::to_string(cellsPerSide);
    return n + "×" + n;
  }

 private:
  void show(platform::GameObject* button, const std::string& caption, bool chosen,
            platform::Language language) const {
    if (!button) return;
    const std::string shown =
        chosen ? fill(text(language, Text::ChosenOption), {caption}) : caption;
    if (button->label()) button->label()->setText(shown);
    if (button->accessible()) button->accessible()->setName(shown);
  }
};

}  // namespace halka
