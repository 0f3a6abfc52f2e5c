// The mistakes of a board shown on its scene: the board works them out once per change
// (gameplay/model/mistakes.h); this shows the dots, clues and lines in error as errors
// (GameObject::setError: the theme's error colour, "error" in the state dump) and every other one
// as it is. A dot in error is also drawn larger, and the lines that meet at it are shown in error
// too, so that a wrong dot is seen at a glance on a phone. A clue whose cell is done (exactly its
// number of lines, every other side crossed) is dimmed, unless the player turned that off.
//
// The scene wires the dot and clue objects and places the dots through placeDot, so that a dot
// keeps its size for its state whenever the screen is arranged again. Main thread only.
#pragma once

#include <type_traits>

#include "gameplay/board/board_controller.h"
#include "gameplay/model/board_row.h"
#include "gameplay/model/mistakes.h"
#include "platform/core/application.h"

namespace halka {

class MistakeDisplay : public platform::Behaviour, private BoardObserver {
 public:
  // How much larger a dot in error is drawn, and how strongly a done clue.
  static constexpr float kErrorDotScale = 1.8f;
  static constexpr float kDoneClueAlpha = 0.35f;
  // Whether done clues are dimmed; set by the scene.
  bool dimDoneClues = true;

  // The grid dots, point by point in row-major order, and the clue fields, cell by cell.
  PointRow<platform::GameObject*> dots;
  CellRow<platform::GameObject*> clueFields;

  // The board whose mistakes are shown; the scene gives it before Start.
  void serve(BoardControllerBase& board) {
    board_ = &board;
    dots = PointRow<platform::GameObject*>(board.board().geometry().pointCount());
    clueFields = CellRow<platform::GameObject*>(board.board().geometry().cellCount());
    dotRects_ = PointRow<platform::Rect>(dots.size());
    board.board().subscribe(*this);
  }

  // Dot `point` at its place when not in error.
  void placeDot(int point, platform::Rect rect) {
    dotRects_[point] = rect;
    showDot(point, board_ && board_->board().mistakes().dots[static_cast<std::size_t>(point)]);
  }

 private:
  void markChanged(EdgeIndex, Mark) override { show(&board_->board().mistakesBefore()); }
  void replaced() override { show(nullptr); }

  // Shows what differs from `before`, or everything.
  void show(const Mistakes* before) {
    const Mistakes& now = board_->board().mistakes();
    const auto changed = [before](const auto& is, const auto& was) {
      return before ? is ^ was : std::remove_cvref_t<decltype(is)>().set();
    };
    if (const auto dotsChanged = changed(now.dots, before ? before->dots : now.dots);
        dotsChanged.any()) {
      for (int i = 0; i < dots.size(); ++i) {
        if (dotsChanged[static_cast<std::size_t>(i)]) {
          showDot(i, now.dots[static_cast<std::size_t>(i)]);
        }
      }
    }
    if (const auto cluesChanged = changed(now.clues, before ? before->clues : now.clues);
        cluesChanged.any()) {
      for (int k = 0; k < clueFields.size(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (cluesChanged[i] && clueFields[k]) clueFields[k]->setError(now.clues[i]);
      }
    }
    if (const auto doneChanged = changed(now.satisfied, before ? before->satisfied : now.satisfied);
        dimDoneClues && doneChanged.any()) {
      for (int k = 0; k < clueFields.size(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        platform::GameObject* field = clueFields[k];
        if (doneChanged[i] && field && field->panelGroup()) {
          field->panelGroup()->setAlpha(now.satisfied[i] ? kDoneClueAlpha : 1);
        }
      }
    }
    const EdgeSet shown = now.lines | now.linesAtDots;
    const EdgeSet linesChanged =
        changed(shown, before ? before->lines | before->linesAtDots : shown);
    if (linesChanged.none()) return;
    for (EdgeIndex e = 0; e < board_->kenarlar.size(); ++e) {
      const auto i = static_cast<std::size_t>(e);
      if (platform::GameObject* tile = board_->kenarlar[e]; tile && linesChanged[i]) {
        tile->setError(shown[i]);
      }
    }
  }

  void showDot(int point, bool error) {
    platform::GameObject* dot = dots[point];
    if (!dot) return;
    dot->setError(error);
    const platform::Rect r = dotRects_[point];
    const float k = error ? kErrorDotScale : 1.0f;
    dot->setRect({r.x + r.w * (1 - k) / 2, r.y + r.h * (1 - k) / 2, r.w * k, r.h * k});
  }

  BoardControllerBase* board_ = nullptr;
  PointRow<platform::Rect> dotRects_;
};

}  // namespace halka
