// Makes the puzzle a board of no level is about to play, a slice of a frame at a time, and then
// plays it (Progress::playFree): a generated puzzle of a size and difficulty, the daily puzzle of a
// date, or one shared by a link (read, proved to have exactly one solution, then graded).
//
// The work never holds the main thread for more than a slice (kSlice) per frame, the same on every
// front end; once it has taken longer than kIndicatorDelay the indicator ("Making a puzzle…") is
// shown. A link that cannot be played shows why in the message label instead of a board. The maker
// lives on a scene that offers such puzzles (the menu's Daily and a start link, MorePuzzles, a
// board's Next); its work ends with the scene. Main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/progress/free_puzzle.h"
#include "gameplay/progress/progress.h"
#include "gameplay/puzzles/counter.h"
#include "gameplay/puzzles/generator.h"
#include "platform/core/application.h"

namespace halka {

class PuzzleMaker : public platform::Behaviour {
 public:
  static constexpr float kIndicatorDelay = 0.2f;
  static constexpr std::chrono::milliseconds kSlice{6};

  // Wired by the scene: the run's progress, the indicator (shown while making takes long) and the
  // label that says why a link cannot be played.
  Progress* progress = nullptr;
  platform::GameObject* indicator = nullptr;
  platform::Label* message = nullptr;

  // A new puzzle of `cellsPerSide` at `difficulty`, from a seed of the run's random numbers.
  void makeGenerated(int cellsPerSide, puzzle::Difficulty difficulty);
  // The daily puzzle of `date`.
  void makeDaily(platform::Date date);
  // The puzzle a shared link names.
  void open(std::string_view url);

  bool busy() const { return stage_ != Stage::Idle; }

 private:
  enum class Stage { Idle, Generating, Counting, Grading };

  void begin(Stage stage);
  platform::FrameTask work();
  // One slice of the stage's work; true when the stage is over.
  bool slice();
  void finishLink();
  void fail(std::string text);

  Stage stage_ = Stage::Idle;
  FreePuzzle made_;
  float started_ = 0;
  std::unique_ptr<puzzle::GeneratorJob> generator_;
  // A link's board and clues, which its jobs refer to.
  const BoardGeometry* geometry_ = nullptr;
  puzzle::Clues clues_;
  std::unique_ptr<puzzle::SolutionCounter> counter_;
  std::unique_ptr<puzzle::GradeJob> grader_;
};

}  // namespace halka
