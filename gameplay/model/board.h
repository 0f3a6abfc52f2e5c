// The board being played: a value, BoardState, and its one owner, Board.
//
// A BoardState is everything a board is, whatever its size (3 to 10 cells a side): its clues, its
// solution, a mark per edge, the pen's mark, whether its solution has been shown, how many hints
// this game has shown and whether it was solved. The elapsed time is not part of it: it is the
// clock's (the board scene's time display), which whoever keeps the board asks at that moment.
//
// A Board owns one state and is the only place where it changes. apply() puts one mark down; undo
// and redo, a drag's steps and a kept board put back all go through the Board, so nothing that
// follows the marks needs to know who changed them. The Board keeps the history itself: each
// change is a step of its own, or part of the step a caller opened (beginStep ... endStep, as a
// drag does); undo and redo take a step back and put it down again; a new step drops what was
// undone; at most kHistorySteps steps are kept, the oldest dropped first. After every change it
// works out the board's mistakes (mistakes.h), once, and then tells its observers, in the order
// they subscribed, what changed. It never runs the completion check: whoever changes marks on the
// player's behalf decides when the board is checked.
//
// Owned by the board scene's controller, which hands it to every part of the scene. Pure (no
// platform); one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gameplay/model/board_row.h"
#include "gameplay/model/geometry.h"
#include "gameplay/model/mark.h"
#include "gameplay/model/mistakes.h"

namespace halka {

struct BoardState {
  int cellsPerSide = 0;
  // One clue per cell in row-major order: 0 … 3, or kNoClue.
  CellRow<std::int8_t> clues;
  EdgeSet solution;
  // One mark per edge in the examination order.
  EdgeRow<Mark> marks;
  // The mark a tap puts down.
  Mark pen = Mark::Line;
  bool solutionShown = false;
  // Hints shown in this game: help taken, like the solution.
  int hintsUsed = 0;
  // Solved at least once in this game.
  bool solved = false;
};

// One change of one edge's mark.
struct Change {
  EdgeIndex edge;
  Mark mark;
};

// What a board tells of itself. Every call comes after the change, with the board already showing
// it (its marks, mistakes and history); an observer may read the board but must not change it from
// within a call.
class BoardObserver {
 public:
  // Edge `edge` showed `before` and shows Board::mark(edge) now.
  virtual void markChanged(EdgeIndex edge, Mark before) {
    (void)edge;
    (void)before;
  }
  // Any mark may have changed at once: a new game, or a kept board put back.
  virtual void replaced() {}
  // What undo and redo can do changed (and after every replaced()).
  virtual void historyChanged() {}
  virtual void penChanged() {}
  virtual void solved() {}
  virtual void solutionShown() {}
  virtual void hintUsed() {}

 protected:
  ~BoardObserver() = default;
};

class Board {
 public:
  static constexpr std::size_t kHistorySteps = 10000;

  // A board of `cellsPerSide` cells a side, every edge blank and no clue, until reset().
  explicit Board(int cellsPerSide);
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // A new game of `clues` (one per cell, kNoClue where none) with `solution`: every edge blank,
  // the pen kept, nothing to undo; observers are told replaced().
  void reset(int cellsPerSide, std::span<const std::int8_t> clues, const EdgeSet& solution);

  const BoardState& state() const { return state_; }
  const BoardGeometry& geometry() const { return *geometry_; }
  int cellsPerSide() const { return state_.cellsPerSide; }
  int edgeCount() const { return state_.marks.size(); }
  Mark mark(EdgeIndex e) const { return state_.marks[e]; }
  // The edges that show the line.
  const EdgeSet& lines() const { return lines_; }
  // The mistakes of the marks now, and those of the marks before the latest change.
  const Mistakes& mistakes() const { return mistakes_; }
  const Mistakes& mistakesBefore() const { return mistakesBefore_; }

  // Puts `change.mark` on its edge, as one step of the history or as part of the open one, and
  // tells the observers; returns false (and does nothing) when the edge already shows that mark.
  // An edge outside the board is a programming error (asserted).
  bool apply(Change change);

  // Changes from now until endStep() are one step of the history.
  void beginStep();
  void endStep();
  // Takes the open step's changes back, newest first, as though they had never been made; the
  // steps that could be redone before it stay. Returns whether any mark changed.
  bool cancelStep();

  bool canUndo() const { return done_ > firstStep_; }
  bool canRedo() const { return done_ < steps_.size(); }
  // Takes the latest step back (puts the step undone last down again); false when there is none.
  bool undo();
  bool redo();

  // Puts the marks of a kept board down (one per edge), all at once and not as a step, with
  // whether its solution had been shown and the hints it had used: the history starts empty here.
  // Observers are told replaced(), and nothing else.
  void putBack(std::span<const Mark> marks, bool solutionShown, int hintsUsed = 0);

  void setPen(Mark pen);
  // Idempotent: observers are told only the first time.
  void showSolution();
  // A hint was shown: counted, and observers are told each time.
  void noteHint();
  // Every solve: observers are told each time.
  void markSolved();

  // `observer` is told every later change; it must outlive the board or never be told again (the
  // board and its observers live and end with one scene).
  void subscribe(BoardObserver& observer) { observers_.push_back(&observer); }

 private:
  struct Recorded {
    EdgeIndex edge;
    Mark before;
    Mark after;
  };

  // Sets the mark and the derived state, without the history.
  void set(EdgeIndex e, Mark mark);
  // Every mark may have changed: the history starts empty, the observers are told.
  void replace(const Mistakes& mistakes);
  void commit();
  void tellHistory();
  // The changes of step `step` (an index into steps_).
  std::size_t stepBegin(std::size_t step) const {
    return static_cast<std::size_t>(steps_[step] - dropped_);
  }
  std::size_t stepEnd(std::size_t step) const {
    return step + 1 < steps_.size() ? stepBegin(step + 1) : changes_.size();
  }

  const BoardGeometry* geometry_;
  BoardState state_;
  EdgeSet lines_;
  Mistakes mistakes_;
  Mistakes mistakesBefore_;
  std::vector<BoardObserver*> observers_;

  // The recorded changes still kept, oldest first, counted from dropped_ on; steps_[k] is where
  // step k begins, counted from the board's first change. Steps before firstStep_ are dropped (and
  // their changes once enough of them are, all at once); steps from firstStep_ to done_ are in
  // effect, the rest were undone and can be redone.
  std::vector<Recorded> changes_;
  std::vector<std::uint64_t> steps_;
  std::uint64_t dropped_ = 0;
  std::size_t firstStep_ = 0;
  std::size_t done_ = 0;
  // The open step's changes, recorded once it closes.
  std::vector<Recorded> pending_;
  bool open_ = false;
  bool replaying_ = false;
  // What undo and redo could do when the observers were last told.
  bool couldUndo_ = false;
  bool couldRedo_ = false;
};

}  // namespace halka
