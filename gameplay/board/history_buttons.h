// The board's Undo and Redo buttons, over the history the board keeps (gameplay/model/board.h):
// Undo takes the latest step back (a tap, or a whole drag), Redo puts the step undone last down
// again, and each then runs the board's completion check, exactly as a tap does, so undoing the
// last wrong line can complete the puzzle and celebrate. While there is nothing to undo (redo)
// that button is dimmed and not pressable. The scene wires the buttons and the board. Main thread
// only.
#pragma once

#include "gameplay/board/board_controller.h"
#include "platform/core/application.h"

namespace halka {

// The opacity of a button that cannot be pressed now.
inline constexpr float kDisabledAlpha = 0.35f;

class HistoryButtons : public platform::Behaviour, private BoardObserver {
 public:
  // Objects with a button and a panel group over the button and its caption; wired by the scene.
  platform::GameObject* undoButton = nullptr;
  platform::GameObject* redoButton = nullptr;

  // The board whose history the buttons work; the scene gives it before Start.
  void serve(BoardControllerBase& board) {
    board_ = &board;
    board.board().subscribe(*this);
  }

  void Start() override { historyChanged(); }

  void Undo() {
    if (board_ && board_->board().undo()) board_->Tamammi();
  }
  void Redo() {
    if (board_ && board_->board().redo()) board_->Tamammi();
  }

 private:
  void historyChanged() override {
    enable(undoButton, board_ && board_->board().canUndo());
    enable(redoButton, board_ && board_->board().canRedo());
  }

  static void enable(platform::GameObject* button, bool on) {
    if (!button) return;
    if (button->button()) button->button()->setInteractable(on);
    if (button->panelGroup()) button->panelGroup()->setAlpha(on ? 1 : kDisabledAlpha);
  }

  BoardControllerBase* board_ = nullptr;
};

}  // namespace halka
