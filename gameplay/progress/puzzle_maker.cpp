/*
 * Turns a request for a generated, daily or linked puzzle into a finished FreePuzzle and hands it
 * to Progress::playFree. Each request fills made_ and creates its first job, then begin() starts a
 * coroutine that calls slice() once a frame until it returns true. Generating leads straight to
 * playing, while a link goes through Counting and then Grading. A request that comes while another
 * is being worked on is dropped.
 */
#include "gameplay/progress/puzzle_maker.h"

#include <variant>

#include "gameplay/puzzles/puzz_link.h"
#include "shell/texts.h"

namespace halka {

void PuzzleMaker::makeGenerated(int cellsPerSide, puzzle::Difficulty difficulty) {
  if (busy()) return;
  // Thirty bits twice: a seed the run's random numbers decide, reproducible with --seed.
  const auto seed = static_cast<std::uint64_t>(app().random().below(1 << 30)) << 30 |
                    static_cast<std::uint64_t>(app().random().below(1 << 30));
  made_ = FreePuzzle{};
  made_.source = PuzzleSource::Generated;
  // slice() reads nextSize back as the side of the finished board, so it must be the side the
  // generator was given.
  made_.nextSize = cellsPerSide;
  made_.nextDifficulty = difficulty;
  generator_ = std::make_unique<puzzle::GeneratorJob>(cellsPerSide, difficulty, seed);
  begin(Stage::Generating);
}

void PuzzleMaker::makeDaily(platform::Date date) {
  if (busy()) return;
  const DailyPlan plan = dailyPlan(date);
  made_ = FreePuzzle{};
  made_.source = PuzzleSource::Daily;
  made_.date = date;
  made_.nextSize = plan.cellsPerSide;
  made_.nextDifficulty = plan.difficulty;
  generator_ =
      std::make_unique<puzzle::GeneratorJob>(plan.cellsPerSide, plan.difficulty, dailySeed(date));
  begin(Stage::Generating);
}

void PuzzleMaker::open(std::string_view url) {
  if (busy()) return;
  const auto read = puzzle::readPuzzLinkUrl(url);
  if (const auto* why = std::get_if<std::string>(&read)) {
    app().log().warn("cannot play the shared puzzle: " + *why);
    fail(std::string(text(app().language(), Text::LinkUnreadable)));
    return;
  }
  const puzzle::PuzzleClues& clues = std::get<puzzle::PuzzleClues>(read);
  geometry_ = &geometryOf(clues.cellsPerSide);
  clues_ = clues.clues;
  made_ = FreePuzzle{};
  made_.source = PuzzleSource::Link;
  made_.nextSize = clues.cellsPerSide;
  made_.nextDifficulty = puzzle::Difficulty::Normal;
  // The limit of two is enough to tell no solution, exactly one and several apart without finding
  // them all.
  counter_ = std::make_unique<puzzle::SolutionCounter>(*geometry_, clues_, 2);
  begin(Stage::Counting);
}

void PuzzleMaker::begin(Stage stage) {
  stage_ = stage;
  started_ = app().time();
  if (message) message->setText({});
  startTask(work());
}

platform::FrameTask PuzzleMaker::work() {
  while (!slice()) {
    // Reached only after an unfinished slice, so a puzzle made in the first slice never shows the
    // indicator.
    if (indicator && app().time() - started_ >= kIndicatorDelay) indicator->setActive(true);
    co_await platform::NextFrame{};
  }
}

bool PuzzleMaker::slice() {
  const puzzle::Deadline deadline = puzzle::Deadline::after(kSlice);
  switch (stage_) {
    case Stage::Idle:
      return true;
    case Stage::Generating: {
      if (!generator_->runUntil(deadline)) return false;
      const auto& result = generator_->result();
      if (!result) {
        fail(std::string(text(app().language(), Text::MakeFailed)));
        return true;
      }
      const int n = made_.nextSize;
      made_.puzzle = puzzleOf(n, result->clues, result->loop);
      made_.difficulty = result->grading.difficulty;
      made_.score = result->grading.score.value();
      break;
    }
    case Stage::Counting:
      // The deadline is looked at between steps, so a slice does at least one step and may end a
      // little late.
      while (!counter_->step(2000)) {
        if (deadline.passed()) return false;
      }
      if (counter_->result().count != 1) {
        fail(std::string(text(app().language(), counter_->result().count == 0
                                                    ? Text::LinkNoSolution
                                                    : Text::LinkManySolutions)));
        return true;
      }
      made_.puzzle = puzzleOf(geometry_->cellsPerSide(), clues_, counter_->result().first);
      grader_ = std::make_unique<puzzle::GradeJob>(*geometry_, clues_);
      stage_ = Stage::Grading;
      // Grading starts with the next frame's slice and a fresh deadline.
      return false;
    case Stage::Grading:
      while (!grader_->step(50)) {
        if (deadline.passed()) return false;
      }
      made_.difficulty = grader_->result().difficulty;
      made_.score = grader_->result().score.value();
      // Replaces the Normal set by open(), so that the next generated puzzle is as hard as the
      // linked one; an ungraded link keeps Normal.
      if (made_.difficulty) made_.nextDifficulty = *made_.difficulty;
      break;
  }
  // Idle comes before playFree, so the maker no longer counts as busy when the board is started.
  stage_ = Stage::Idle;
  if (indicator) indicator->setActive(false);
  if (progress) progress->playFree(made_);
  return true;
}

void PuzzleMaker::fail(std::string why) {
  stage_ = Stage::Idle;
  if (indicator) indicator->setActive(false);
  if (message) message->setText(std::move(why));
  app().announce(message ? message->text() : std::string());
}

}  // namespace halka
