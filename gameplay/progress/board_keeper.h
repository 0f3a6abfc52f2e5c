// The board's keeper: keeps the board being played (Progress::saveBoard) once marks have changed,
// when its solution is shown and whenever the board is left or the run may end (OnLeave: back,
// replay, quit, the window closed, a signal, the page hidden), so that Continue goes on with the
// marks and the time; goes on from the kept board when the menu asked for it; and counts the solve
// in the records with the time the clock then shows.
//
// Marks are kept at the end of the frame that changed them, once for all of that frame's changes
// (a drag changes many), before the frame is drawn: the player's change is in the kept board
// before they see it, and a burst of changes costs one write.
//
// It follows the board (gameplay/model/board.h), so whatever changes a mark (a tap, undo and redo,
// a drag, a key) is kept without knowing of it. A kept board holds the puzzle, every edge's mark,
// the clock's time and whether the solution was shown. Nothing is kept before the first change of
// this game, so opening a board and leaving it keeps the kept one.
//
// Going on: the scene adds the keeper last, so its Start runs after the controller's game start
// (which took the replay path to the kept puzzle) and the clock's. It then puts the kept marks
// down on the board at once (Board::putBack: no step of the history), runs the clock on from the
// kept time (stopped, when the solution had been shown) and runs the completion check once.
//
// A solve: counted once per game, with the whole seconds the clock showed when it stopped, or
// without a time when the solution had been shown or a hint used, and with the hints used; the
// kept board is forgotten and the game is not kept again. The celebration's time label says the
// time, or the new best, or how many hints the solve used. The hints a game has used are kept
// with its board like its marks. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "gameplay/board/board_controller.h"
#include "gameplay/progress/progress.h"
#include "shell/clock_text.h"
#include "shell/texts.h"
#include "shell/zaman_goster.h"

namespace halka {

class BoardKeeper final : public platform::Behaviour, private BoardObserver {
 public:
  // The run's progress and the celebration's time label; wired by the scene.
  Progress* progress = nullptr;
  platform::Label* bravoTime = nullptr;

  // The board kept and its clock; the scene gives them before Start.
  void serve(BoardControllerBase& board, TimeDisplay& clock) {
    board_ = &board;
    clock_ = &clock;
    board.board().subscribe(*this);
  }

  void Start() override {
    if (!board_ || !progress) return;
    const FreePuzzle* free = board_->levelRow() ? nullptr : progress->freePuzzle();
    if (!board_->levelRow() && !free) return;
    if (const auto saved = free ? progress->takeRestore(*free)
                                : progress->takeRestore(board_->level(), board_->puzzleIndex())) {
      restore(*saved);
    }
  }

  void OnLeave() override {
    if (saving_ || pending_) save();
  }

 private:
  void markChanged(EdgeIndex, Mark) override { keepSoon(); }
  void hintUsed() override { keepSoon(); }
  void keepSoon() {
    if (restoring_ || pending_ || solved_) return;
    pending_ = true;
    startTask(keepThisFrame());
  }
  // Resumes in the task pass of the frame it was started in (or the next one, for a change made
  // between frames).
  platform::FrameTask keepThisFrame() {
    co_await platform::WaitSeconds{0};
    if (pending_) save();
  }
  void solutionShown() override { save(); }
  void solved() override;

  void restore(const SavedBoard& saved) {
    restoring_ = true;
    board_->board().putBack({saved.marks.data(), static_cast<std::size_t>(board_->kenarlar.size())},
                            saved.solutionShown, saved.hints);
    restoring_ = false;
    if (clock_) clock_->resumeFrom(saved.elapsed, saved.solutionShown);
    save();
    board_->Tamammi();
  }

  void save() {
    pending_ = false;
    if (solved_ || restoring_ || !progress) return;
    saving_ = true;
    const Board& board = board_->board();
    SavedBoard kept{.level = board_->level(),
                    .puzzle = board_->puzzleIndex(),
                    .elapsed = clock_ ? clock_->elapsed() : 0,
                    .solutionShown = board.state().solutionShown,
                    .hints = board.state().hintsUsed};
    if (!board_->levelRow()) {
      const FreePuzzle* free = progress->freePuzzle();
      if (!free) return;
      kept.free = *free;
    }
    for (EdgeIndex e = 0; e < board.edgeCount(); ++e) kept.marks[e] = board.mark(e);
    progress->saveBoard(kept);
  }

  BoardControllerBase* board_ = nullptr;
  TimeDisplay* clock_ = nullptr;
  bool restoring_ = false;
  // Whether this game has kept the board (it does from its first change on), and was solved.
  bool saving_ = false;
  bool solved_ = false;
  bool newBest_ = false;
  // Marks changed since the board was last kept.
  bool pending_ = false;
};

inline void BoardKeeper::solved() {
  if (!progress) return;
  if (!solved_) {
    solved_ = true;
    const bool shown = board_->board().state().solutionShown;
    const int hints = board_->board().state().hintsUsed;
    const std::optional<std::int32_t> seconds =
        shown || hints > 0 || !clock_ ? std::nullopt
                                      : std::optional<std::int32_t>(shownSeconds(clock_->t));
    if (board_->levelRow()) {
      newBest_ = progress->recordSolve(board_->level(), board_->puzzleIndex(), seconds, hints);
    } else if (const FreePuzzle* free = progress->freePuzzle()) {
      newBest_ = progress->recordFreeSolve(*free, seconds, hints);
    }
  }
  if (!bravoTime) return;
  const platform::Language language = app().language();
  if (const int hints = board_->board().state().hintsUsed; hints > 0) {
    bravoTime->setText(hints == 1
                           ? std::string(text(language, Text::SolvedWithOneHint))
                           : fill(text(language, Text::SolvedWithHints), {std::to_string(hints)}));
    return;
  }
  if (!clock_ || !clock_->gecenZaman) return;
  bravoTime->setText(fill(text(language, newBest_ ? Text::NewBest : Text::SolveTime),
                          {clock_->gecenZaman->text()}));
}

}  // namespace halka
