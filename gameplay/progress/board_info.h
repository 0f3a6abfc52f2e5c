// What a board says of its puzzle and where it leads (BoardInfo): its title ("Easy 12", "7×7 Hard",
// "Daily 25 Dec", "Shared 7×7"), the Share button that hands the puzzle's address to the front end
// (the system's share sheet, the clipboard, or shown on the board), and the Next button, shown
// once the board is solved, that opens the next puzzle of the same kind: the level's next unsolved
// puzzle through the replay path, or a new puzzle of the same size and difficulty.
//
// One lives on every board scene; while it does, the run's progress reports its puzzle in the
// state dump ("puzzle"). The scene wires its references before Start and calls refresh() whenever
// the language changes. Main thread only.
#pragma once

#include <string>

#include "gameplay/board/board_controller.h"
#include "gameplay/progress/progress.h"
#include "gameplay/progress/puzzle_maker.h"
#include "platform/core/application.h"

namespace halka {

class BoardInfo final : public platform::Behaviour, private BoardObserver {
 public:
  // How long what Share did is said in the note.
  static constexpr float kNoteSeconds = 4;

  Progress* progress = nullptr;
  PuzzleMaker* maker = nullptr;
  platform::Label* title = nullptr;
  platform::GameObject* nextButton = nullptr;
  platform::Label* note = nullptr;

  void serve(BoardControllerBase& board) {
    board_ = &board;
    board.board().subscribe(*this);
  }
  ~BoardInfo() override;

  void Start() override;
  void Next();
  void Share();
  void refresh();

  // The puzzle as the state dump tells it: {"source", "n", "difficulty", "score", "clues",
  // "url"}.
  std::string puzzleJson() const;
  // The puzzle's puzz.link address.
  std::string url() const;

 private:
  void solved() override;
  platform::FrameTask clearNote(float after);

  BoardControllerBase* board_ = nullptr;
  std::uint64_t notes_ = 0;
};

}  // namespace halka
