// What a screen reader hears of a board: the board as a grid of its cells and edges, each named by
// its place and what it shows, and the announcements of what happens on it, in the language in
// force (shell/texts.h).
//
// BoardNarrator lives on the board object of each board scene. When the board starts it makes the
// board object a Grid (platform/ui/widgets.h) named after the puzzle, with a Cell for every clue
// field ("row B, column 3: clue 2, 1 line, 0 crosses") and every edge tile ("top of row B,
// column 3: line"), placed on a grid of 2n + 1 rows: the horizontal edges of grid line A, then the
// vertical edges and cells of row A between them, and so on. It names the pen indicator ("Pen:
// line") and the solution picture, and announces the board. Then it follows the board: every
// change of a mark, whoever makes it, is announced, followed by each mistake it brings; so are the
// pen switch, the solve with its time and the solution picture, and on T the clock. The names of
// edges and cells are worked out when a screen reader reads them, not at every change. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/board/board_controller.h"
#include "gameplay/model/board_row.h"
#include "gameplay/model/geometry.h"
#include "platform/core/application.h"
#include "shell/texts.h"

namespace halka {

class TimeDisplay;

class BoardNarrator : public platform::Behaviour, private BoardObserver {
 public:
  // The board, the clue fields cell by cell, the pen indicator and the clock; set by the scene
  // (serve, then the fields) before Start.
  void serve(BoardControllerBase& board) {
    board_ = &board;
    clueFields = CellRow<platform::GameObject*>(board.board().geometry().cellCount());
    board.board().subscribe(*this);
  }
  CellRow<platform::GameObject*> clueFields;
  platform::GameObject* pen = nullptr;
  const TimeDisplay* clock = nullptr;

  void Start() override;
  // T: the clock, on demand only.
  bool OnKey(const platform::Key& key) override;

  // "2 minutes 7 seconds" for the clock at `elapsed` seconds, as its label shows it ("2:7").
  static std::string spokenClock(platform::Language language, float elapsed);
  // An edge's place, as its tile is named ("top of row B, column 3"), in the language in force.
  const std::string& edgePlace(EdgeIndex e) const;

 private:
  void markChanged(EdgeIndex edge, Mark before) override;
  void replaced() override;
  void penChanged() override;
  void solved() override;
  void solutionShown() override;

  std::string say(Text id) const { return std::string(text(app().language(), id)); }
  std::string say(Text id, std::initializer_list<std::string_view> values) const {
    return fill(text(app().language(), id), values);
  }
  // A cell's and an edge's place, worked out once per cell or edge and language.
  const std::string& cellPlace(int cell) const;
  std::string cornerPlace(int point) const;
  std::string markName(Mark mark) const;
  std::string edgeName(EdgeIndex e) const;
  std::string cellName(int cell) const;
  std::string gridName() const;
  std::string penName() const;
  float elapsed() const;
  void announceNewMistakes();

  BoardControllerBase* board_ = nullptr;
  mutable std::vector<std::string> cellPlaces_;
  mutable std::vector<std::string> edgePlaces_;
};

}  // namespace halka
