// Mistakes on a board, worked out from the marks and the clues alone: never from the stored
// solution, so showing them gives nothing away. A mistake is
//   - a grid dot with three or four lines, or with exactly one line whose other edges are all
//     crossed (a dead end);
//   - a clue with more lines around its cell than its number, or more crosses than 4 minus it;
//   - a closed loop while other lines lie outside it: its lines.
//
// findMistakes is the rule, a pure function of the marks (any thread). MistakeDisplay<L> (a shell
// over MistakeDisplayBase, which takes the level at run time) shows it on a board scene: it
// follows the controller's mark path and, after every change, shows the dots, clues and lines in
// error as errors (GameObject::setError: the theme's error colour, "error" in the state dump) and
// every other one as it is. The scene wires the dot and clue objects. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/board_row.h"
#include "gameplay/board/geometry.h"
#include "gameplay/board/level.h"
#include "gameplay/board/mark.h"
#include "platform/core/application.h"

namespace halka {

// No clue in the cell.
inline constexpr std::int8_t kNoClue = -1;

struct Mistakes {
  // What is shown: the dots and clues in error, and the lines of a loop closed too early.
  std::bitset<kMaxGridPoints> dots;
  std::bitset<kMaxCells> clues;
  EdgeSet lines;
  // Why, for what is told rather than shown: a dot where three or more lines meet or where a line
  // ends (together `dots`), a clue with too many lines or too many crosses (together `clues`).
  std::bitset<kMaxGridPoints> branches;
  std::bitset<kMaxGridPoints> deadEnds;
  std::bitset<kMaxCells> tooManyLines;
  std::bitset<kMaxCells> tooManyCrosses;
  bool strayLoop() const { return lines.any(); }
  friend bool operator==(const Mistakes&, const Mistakes&) = default;
};

// `marks` holds one mark per edge of `g` in edge order, `clues` one clue (0 … 4, or kNoClue) per
// cell in row-major order.
Mistakes findMistakes(const BoardGeometry& g, std::span<const Mark> marks,
                      std::span<const std::int8_t> clues);

// A clue text as the catalogue writes it ("0" … "4"); kNoClue for anything else.
constexpr std::int8_t clueNumber(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '4') return kNoClue;
  return static_cast<std::int8_t>(text[0] - '0');
}

// The display itself, shared by both levels: it takes its board's level at construction.
class MistakeDisplayBase : public platform::Behaviour {
 public:
  explicit MistakeDisplayBase(Level level)
      : dots(levelTable(level).gridPoints()),
        clueFields(levelTable(level).clueWidth()),
        level_(level),
        clues_(levelTable(level).clueWidth()) {}

  // The grid dots, point by point in row-major order, and the clue fields, cell by cell: wired by
  // the scene.
  PointRow<platform::GameObject*> dots;
  CellRow<platform::GameObject*> clueFields;

  void Start() override {
    board_ = findBoard(*this, level_);
    if (!board_) return;
    for (int k = 0; k < clues_.size(); ++k) clues_[k] = clueNumber(board_->clueRow()[k]);
    board_->onMarkChanged(
        [this](EdgeIndex, const platform::Sprite*, const platform::Sprite*) { show(); });
    show();
  }

  const Mistakes& shown() const { return shown_; }

 private:
  void show() {
    const int edges = board_->edgeCount();
    std::array<Mark, kMaxEdges> marks{};
    for (EdgeIndex e = 0; e < edges; ++e) {
      const platform::Sprite* mark = board_->mark(e);
      marks[e] = mark && mark == board_->siyah     ? Mark::Line
                 : mark && mark == board_->kirmizi ? Mark::Cross
                                                   : Mark::Blank;
    }
    shown_ = findMistakes(board_->boardGeometry(),
                          std::span<const Mark>(marks.data(), static_cast<std::size_t>(edges)),
                          clues_.span());
    for (int i = 0; i < dots.size(); ++i) {
      if (dots[i]) dots[i]->setError(shown_.dots[i]);
    }
    for (int k = 0; k < clueFields.size(); ++k) {
      if (clueFields[k]) clueFields[k]->setError(shown_.clues[k]);
    }
    for (EdgeIndex e = 0; e < edges; ++e) {
      if (platform::GameObject* tile = board_->kenarlar[e]) tile->setError(shown_.lines[e]);
    }
  }

  Level level_;
  BoardControllerBase* board_ = nullptr;
  CellRow<std::int8_t> clues_;
  Mistakes shown_;
};

template <Level L>
class MistakeDisplay : public MistakeDisplayBase {
 public:
  MistakeDisplay() : MistakeDisplayBase(L) {}
};

}  // namespace halka
