/*
 * Applies mark changes to a board, keeps its undo history and tells its observers. A change runs
 * from apply() through set(), which updates the derived state, into pending_, and commit() turns
 * pending_ into one step. undo(), redo() and cancelStep() send recorded changes through apply()
 * again with replaying_ set, so they are announced but not recorded. reset() and putBack() instead
 * swap everything at once and end in replace().
 */
#include "gameplay/model/board.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace halka {

Board::Board(int cellsPerSide) : geometry_(&geometryOf(cellsPerSide)) {
  state_.cellsPerSide = cellsPerSide;
  state_.clues = CellRow<std::int8_t>(geometry_->cellCount());
  // A default slot would be 0, which is a real clue, so empty cells need kNoClue written
  // explicitly.
  for (std::int8_t& clue : state_.clues) clue = kNoClue;
  state_.marks = EdgeRow<Mark>(geometry_->edgeCount());
}

void Board::reset(int cellsPerSide, std::span<const std::int8_t> clues, const EdgeSet& solution) {
  assert(cellsPerSide >= 1 && cellsPerSide <= kMaxCellsPerSide);
  geometry_ = &geometryOf(cellsPerSide);
  const Mark pen = state_.pen;
  state_ = BoardState{};
  state_.cellsPerSide = cellsPerSide;
  state_.pen = pen;
  state_.clues = CellRow<std::int8_t>(geometry_->cellCount());
  assert(static_cast<int>(clues.size()) == geometry_->cellCount());
  for (int k = 0; k < state_.clues.size(); ++k) state_.clues[k] = clues[k];
  state_.solution = solution;
  state_.marks = EdgeRow<Mark>(geometry_->edgeCount());
  lines_.reset();
  // A blank board shows no mistake, whatever its clues.
  replace(Mistakes{});
}

void Board::replace(const Mistakes& mistakes) {
  changes_.clear();
  steps_.clear();
  pending_.clear();
  dropped_ = 0;
  firstStep_ = 0;
  done_ = 0;
  open_ = false;
  mistakes_ = mistakes;
  mistakesBefore_ = mistakes;
  for (BoardObserver* o : observers_) o->replaced();
  // Both real answers are false now, so claiming true makes tellHistory() see a difference and
  // report after every replacement.
  couldUndo_ = couldRedo_ = true;
  tellHistory();
}

void Board::set(EdgeIndex e, Mark mark) {
  const Mark before = state_.marks[e];
  state_.marks[e] = mark;
  lines_[static_cast<std::size_t>(e)] = mark == Mark::Line;
  // Saved for each single change, so after a step of several changes it reflects only the last
  // one.
  mistakesBefore_ = mistakes_;
  updateMistakes(mistakes_, *geometry_, state_.marks.span(), state_.clues.span(), e, before);
}

bool Board::apply(Change change) {
  const Mark before = mark(change.edge);
  if (before == change.mark) return false;
  set(change.edge, change.mark);
  if (!replaying_) {
    pending_.push_back({change.edge, before, change.mark});
    // Committed before the observers are called, so that they already see the new step in
    // canUndo().
    if (!open_) commit();
  }
  for (BoardObserver* o : observers_) o->markChanged(change.edge, before);
  if (!replaying_ && !open_) tellHistory();
  return true;
}

void Board::commit() {
  if (pending_.empty()) return;
  if (canRedo()) {
    // A new step discards the undone ones. The changes are cut first because stepBegin() still
    // needs the entry in steps_.
    changes_.resize(stepBegin(done_));
    steps_.resize(done_);
  }
  // Starts count from the board's first change, so erasing old changes only raises dropped_ and
  // leaves the kept entries valid.
  steps_.push_back(dropped_ + changes_.size());
  changes_.insert(changes_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  if (steps_.size() - firstStep_ > kHistorySteps) {
    ++firstStep_;
    // The dropped steps' memory goes a quarter of the bound at a time.
    if (firstStep_ >= kHistorySteps / 4) {
      // With a bound of 10000, erasing waits until 2500 steps are dropped, which spares shifting
      // the vectors on every commit. The offset must be taken before dropped_ and steps_ change.
      const std::size_t gone = stepBegin(firstStep_);
      changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(gone));
      dropped_ += gone;
      steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(firstStep_));
      firstStep_ = 0;
    }
  }
  done_ = steps_.size();
}

void Board::beginStep() {
  // A step still open is closed first and becomes a step of its own.
  endStep();
  open_ = true;
}

void Board::endStep() {
  const bool recorded = open_ && !pending_.empty();
  open_ = false;
  if (!recorded) return;
  commit();
  tellHistory();
}

bool Board::cancelStep() {
  open_ = false;
  if (pending_.empty()) return false;
  const std::vector<Recorded> taken = std::move(pending_);
  pending_.clear();
  replaying_ = true;
  // Newest first matters when one edge changed twice: a to b to c goes back through b and ends at
  // a. The history is untouched, so tellHistory() isn't needed.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) apply({it->edge, it->before});
  replaying_ = false;
  return true;
}

bool Board::undo() {
  endStep();
  if (!canUndo()) return false;
  --done_;
  const std::size_t begin = stepBegin(done_);
  replaying_ = true;
  // The decrement happens inside the test, so the unsigned index stops correctly even when begin
  // is 0.
  for (std::size_t i = stepEnd(done_); i-- > begin;) {
    const Recorded& r = changes_[i];
    apply({r.edge, r.before});
  }
  replaying_ = false;
  tellHistory();
  return true;
}

bool Board::redo() {
  endStep();
  if (!canRedo()) return false;
  const std::size_t begin = stepBegin(done_);
  const std::size_t end = stepEnd(done_);
  // Moved before the replay so observers see the history as it will stand; the range above needs
  // the old value.
  ++done_;
  replaying_ = true;
  for (std::size_t i = begin; i < end; ++i) {
    const Recorded& r = changes_[i];
    apply({r.edge, r.after});
  }
  replaying_ = false;
  tellHistory();
  return true;
}

void Board::putBack(std::span<const Mark> marks, bool solutionShown, int hintsUsed) {
  assert(static_cast<int>(marks.size()) == edgeCount());
  for (EdgeIndex e = 0; e < edgeCount(); ++e) {
    state_.marks[e] = marks[static_cast<std::size_t>(e)];
    lines_[static_cast<std::size_t>(e)] = state_.marks[e] == Mark::Line;
  }
  state_.solutionShown = solutionShown;
  state_.hintsUsed = std::max(hintsUsed, 0);
  // The marks were written without set(), so the mistakes are worked out for the whole board here.
  replace(findMistakes(*geometry_, state_.marks.span(), state_.clues.span()));
}

void Board::setPen(Mark pen) {
  if (state_.pen == pen) return;
  state_.pen = pen;
  for (BoardObserver* o : observers_) o->penChanged();
}

void Board::showSolution() {
  if (state_.solutionShown) return;
  state_.solutionShown = true;
  for (BoardObserver* o : observers_) o->solutionShown();
}

void Board::noteHint() {
  // The count stops at the largest int instead of overflowing, while observers are still told.
  if (state_.hintsUsed < std::numeric_limits<int>::max()) ++state_.hintsUsed;
  for (BoardObserver* o : observers_) o->hintUsed();
}

void Board::markSolved() {
  state_.solved = true;
  for (BoardObserver* o : observers_) o->solved();
}

void Board::tellHistory() {
  if (canUndo() == couldUndo_ && canRedo() == couldRedo_) return;
  couldUndo_ = canUndo();
  couldRedo_ = canRedo();
  for (BoardObserver* o : observers_) o->historyChanged();
}

}  // namespace halka
