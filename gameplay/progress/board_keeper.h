// The board's keeper (BoardKeeper<Level::Easy>, BoardKeeper<Level::Hard>): saves the board being
// played after every change of a mark, goes on from the saved board when the menu asked for it,
// and counts the solve in the records with the time the celebration then shows.
//
// It listens to the board controller's mark path (onMarkChanged) and celebration (onSolved), so
// whatever changes a mark (a tap, undo and redo, a drag) is saved without knowing of it. A save
// holds the puzzle, every edge's mark, the clock's time and whether the solution was shown; once
// the solution is shown the board is saved again, even without a mark. The board is not saved
// before its first change, so opening a board and leaving it keeps the saved one.
//
// Going on: the scene adds the keeper last, so its Start runs after the controller's game start
// (which took the replay path to the saved puzzle) and the clock's. It then puts the saved marks
// down through the mark path, so that everything that follows the marks sees ordinary changes,
// clears the history (the restored board is where the history starts), runs the clock on from the
// saved time (stopped, when the solution had been shown) and runs the completion check once.
//
// A solve: counted once per game, with the whole seconds the clock showed when it stopped, or
// without a time when the solution had been shown; the saved board is forgotten and the game is
// not saved again. The celebration's time label says the time, or the new best. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/history.h"
#include "gameplay/progress/progress.h"
#include "shell/texts.h"
#include "shell/zaman_goster.h"

namespace halka {

// The keeper itself, shared by both levels: it takes its board's level at construction.
class BoardKeeperBase : public platform::Behaviour {
 public:
  explicit BoardKeeperBase(Level level) : level_(level) {}

  // Wired by the scene: the run's progress, the board's three mark pictures and the celebration's
  // time label.
  Progress* progress = nullptr;
  const platform::Sprite* blank = nullptr;
  const platform::Sprite* line = nullptr;
  const platform::Sprite* cross = nullptr;
  platform::Label* bravoTime = nullptr;

  void Start() override {
    board_ = findBoard(*this, level_);
    clock_ = findClock(*this, level_);
    if (!board_ || !progress) return;
    board_->onMarkChanged([this](EdgeIndex, const platform::Sprite*, const platform::Sprite*) {
      // Before the check that may follow, so a solve knows whether the solution had been shown.
      shown_ = clockStopped();
      if (!restoring_) save();
    });
    board_->onSolved([this] { solved(); });
    if (const auto saved = progress->takeRestore(level_, board_->puzzleIndex())) restore(*saved);
  }

  void Update() override {
    if (solved_ || !saving_ || !clockStopped() || shown_) return;
    shown_ = true;
    save();
  }

 private:
  bool clockStopped() const { return clock_ && clock_->finished; }

  const platform::Sprite* picture(Mark mark) const {
    switch (mark) {
      case Mark::Line:
        return line;
      case Mark::Cross:
        return cross;
      case Mark::Blank:
        break;
    }
    return blank;
  }

  Mark markOf(EdgeIndex e) const {
    const platform::Sprite* shown = board_->mark(e);
    if (shown && shown == line) return Mark::Line;
    if (shown && shown == cross) return Mark::Cross;
    return Mark::Blank;
  }

  void restore(const SavedBoard& saved) {
    restoring_ = true;
    for (EdgeIndex e = 0; e < board_->edgeCount(); ++e) board_->setMark(e, picture(saved.marks[e]));
    restoring_ = false;
    if (MarkHistoryBase* history = findHistory(*this, level_)) history->clear();
    if (clock_) clock_->resumeFrom(saved.elapsed, saved.solutionShown);
    shown_ = saved.solutionShown;
    save();
    board_->Tamammi();
  }

  void save() {
    if (solved_) return;
    saving_ = true;
    SavedBoard board{.level = level_,
                     .puzzle = board_->puzzleIndex(),
                     .elapsed = clock_ ? clock_->elapsed() : 0,
                     .solutionShown = shown_};
    for (EdgeIndex e = 0; e < board_->edgeCount(); ++e) board.marks[e] = markOf(e);
    progress->saveBoard(board);
  }

  void solved() {
    if (!solved_) {
      solved_ = true;
      const std::optional<std::int32_t> seconds =
          shown_ || !clock_ ? std::nullopt : std::optional<std::int32_t>(clock_->shownSeconds());
      newBest_ = progress->recordSolve(level_, board_->puzzleIndex(), seconds);
    }
    if (!bravoTime || !clock_ || !clock_->gecenZaman) return;
    const platform::Language language = app().language();
    bravoTime->setText(fill(text(language, newBest_ ? Text::NewBest : Text::SolveTime),
                            {clock_->gecenZaman->text()}));
  }

  Level level_;
  BoardControllerBase* board_ = nullptr;
  TimeDisplay* clock_ = nullptr;
  bool restoring_ = false;
  // Whether this game has saved the board (it saves from its first change on), was solved, and
  // had its solution shown.
  bool saving_ = false;
  bool solved_ = false;
  bool shown_ = false;
  bool newBest_ = false;
};

template <Level L>
class BoardKeeper : public BoardKeeperBase {
 public:
  BoardKeeper() : BoardKeeperBase(L) {}
};

}  // namespace halka
