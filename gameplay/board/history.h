// The board's history: every change of an edge's mark, grouped in steps that Undo takes back and
// Redo puts down again, on both boards (MarkHistory<Level::Easy>, MarkHistory<Level::Hard>, shells
// over the one MarkHistoryBase).
//
// The history listens to the board controller's mark path (onMarkChanged), so whatever changes a
// mark is recorded without knowing of it. A change is a step of its own, except between
// beginStep() and endStep(): a drag opens a step on its press and closes it on its release, so
// the whole drag is one step; cancelStep() takes the open step's changes back as though they had
// never been made (a second finger turned the drag into a pinch). Undo and Redo set the marks
// through the same mark path and then run the board's completion check, exactly as a tap does,
// so undoing the last wrong line can complete the puzzle and celebrate. A new step drops the steps
// that were undone. The history lives with its board scene: a new board (start, replay, another
// level) starts with an empty one, and nothing reaches the board that went before. A board that
// goes on from a saved game puts its marks down through the mark path and then clears the history
// (clear()): the restored board is where its history begins, not a step to undo.
//
// The scene wires the Undo and Redo buttons; while there is nothing to undo (redo) that button is
// dimmed and not pressable, and Undo (Redo) does nothing. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/geometry.h"
#include "platform/core/application.h"

namespace halka {

// The opacity of a button that cannot be pressed now.
inline constexpr float kDisabledAlpha = 0.35f;

// The history itself, shared by both levels: it takes its board's level at construction.
class MarkHistoryBase : public platform::Behaviour {
 public:
  explicit MarkHistoryBase(Level level) : level_(level) {}

  // The Undo and Redo buttons: objects with a button and a panel group over the button and its
  // caption. Wired by the scene.
  platform::GameObject* undoButton = nullptr;
  platform::GameObject* redoButton = nullptr;

  void Start() override {
    board_ = findBoard(*this, level_);
    if (board_) {
      board_->onMarkChanged([this](EdgeIndex edge, const platform::Sprite* before,
                                   const platform::Sprite* after) { record(edge, before, after); });
    }
    showButtons();
  }

  void Undo() {
    endStep();
    if (!canUndo()) return;
    --done_;
    const std::size_t begin = steps_[done_];
    const std::size_t end = done_ + 1 < steps_.size() ? steps_[done_ + 1] : changes_.size();
    for (std::size_t i = end; i-- > begin;) put(changes_[i].edge, changes_[i].before);
    finish();
  }

  void Redo() {
    endStep();
    if (!canRedo()) return;
    const std::size_t begin = steps_[done_];
    const std::size_t end = done_ + 1 < steps_.size() ? steps_[done_ + 1] : changes_.size();
    ++done_;
    for (std::size_t i = begin; i < end; ++i) put(changes_[i].edge, changes_[i].after);
    finish();
  }

  // Forgets every step, done or undone, and any open one.
  void clear() {
    changes_.clear();
    steps_.clear();
    pending_.clear();
    done_ = 0;
    open_ = false;
    showButtons();
  }

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }

  // Changes from now until endStep() are one step.
  void beginStep() {
    endStep();
    open_ = true;
  }
  void endStep() {
    open_ = false;
    if (pending_.empty()) return;
    commit();
    showButtons();
  }
  // Puts back the marks the open step changed, newest first, drops the step and runs the check;
  // the steps that could be redone before it stay.
  void cancelStep() {
    open_ = false;
    if (pending_.empty()) return;
    for (std::size_t i = pending_.size(); i-- > 0;) put(pending_[i].edge, pending_[i].before);
    pending_.clear();
    if (board_) board_->Tamammi();
  }

 private:
  struct Change {
    EdgeIndex edge;
    const platform::Sprite* before;
    const platform::Sprite* after;
  };

  void record(EdgeIndex edge, const platform::Sprite* before, const platform::Sprite* after) {
    if (replaying_) return;
    pending_.push_back({edge, before, after});
    if (!open_) {
      commit();
      showButtons();
    }
  }

  // The pending changes become the newest step; the undone steps go.
  void commit() {
    if (canRedo()) {
      changes_.resize(steps_[done_]);
      steps_.resize(done_);
    }
    steps_.push_back(changes_.size());
    changes_.insert(changes_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    done_ = steps_.size();
  }

  void put(EdgeIndex edge, const platform::Sprite* mark) {
    if (!board_) return;
    replaying_ = true;
    board_->setMark(edge, mark);
    replaying_ = false;
  }

  void finish() {
    showButtons();
    if (board_) board_->Tamammi();
  }

  void showButtons() {
    enable(undoButton, canUndo());
    enable(redoButton, canRedo());
  }

  static void enable(platform::GameObject* button, bool on) {
    if (!button) return;
    if (button->button()) button->button()->setInteractable(on);
    if (button->panelGroup()) button->panelGroup()->setAlpha(on ? 1 : kDisabledAlpha);
  }

  Level level_;
  BoardControllerBase* board_ = nullptr;
  // Every recorded change, oldest first; steps_[k] is where step k begins. The first done_ steps
  // are in effect, the others were undone and can be redone.
  std::vector<Change> changes_;
  std::vector<std::size_t> steps_;
  std::size_t done_ = 0;
  // The open step's changes, recorded once it closes.
  std::vector<Change> pending_;
  bool open_ = false;
  bool replaying_ = false;
};

template <Level L>
class MarkHistory : public MarkHistoryBase {
 public:
  MarkHistory() : MarkHistoryBase(L) {}
};

// The single live history of `level`'s board in the scene of `from`, or nullptr.
inline MarkHistoryBase* findHistory(const platform::Behaviour& from, Level level) {
  if (level == Level::Easy) return from.FindSingle<MarkHistory<Level::Easy>>();
  return from.FindSingle<MarkHistory<Level::Hard>>();
}

}  // namespace halka
