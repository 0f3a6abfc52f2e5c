// What a screen reader hears of a board: the board as a grid of its cells and edges, each named by
// its place and what it shows, and the announcements of what happens on it.
//
// BoardNarrator lives on the board object of each board scene. When the board starts it makes the
// board object a Grid (platform/core/accessibility.h) named after the puzzle, with a Cell for every
// clue field ("row B, column 3: clue 2, 1 line, 0 crosses") and every edge tile ("top of row B,
// column 3: line"), placed on a grid of 2n + 1 rows: the horizontal edges of grid line A, then the
// vertical edges and cells of row A between them, and so on. It names the pen indicator ("Pen:
// line") and the solution picture, and announces the board. Then it follows the mark path
// (onMarkChanged), so every change of a mark, whoever makes it, renames the edge and its cells and
// is announced, followed by each mistake it brings (gameplay/board/mistakes.h); it announces the
// pen switch, the solve with its time and the solution picture, and on T the clock. Main thread.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "gameplay/board/board_controller.h"
#include "gameplay/board/board_row.h"
#include "gameplay/board/geometry.h"
#include "gameplay/board/mistakes.h"
#include "platform/core/application.h"
#include "shell/zaman_goster.h"

namespace halka {

// "row B", the spoken name of cell row `letter`.
inline std::string spokenRow(int letter) {
  return std::string("row ") + static_cast<char>('A' + letter);
}

// "top of row B, column 3", "right of row A, column 5": an edge named by the cell it borders.
inline std::string spokenEdgePlace(const BoardGeometry& g, EdgeIndex e) {
  const EdgeCoord c = g.edgeCoord(e);
  const int n = g.cellsPerSide();
  if (c.orientation == Orientation::Horizontal) {
    const bool top = c.letter < n;
    return std::string(top ? "top of " : "bottom of ") + spokenRow(top ? c.letter : n - 1) +
           ", column " + std::to_string(c.digit);
  }
  const bool left = c.digit <= n;
  return std::string(left ? "left of " : "right of ") + spokenRow(c.letter) + ", column " +
         std::to_string(left ? c.digit : n);
}

// "the top left corner of row B, column 3": a grid point named by the cell it is a corner of.
inline std::string spokenCorner(const BoardGeometry& g, int point) {
  const GridPoint p = g.point(point);
  const int n = g.cellsPerSide();
  return std::string("the ") + (p.letter < n ? "top " : "bottom ") +
         (p.digit <= n ? "left" : "right") + " corner of " +
         spokenRow(p.letter < n ? p.letter : n - 1) + ", column " +
         std::to_string(p.digit <= n ? p.digit : n);
}

// "1 line", "0 crosses".
inline std::string spokenCount(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "2 minutes 7 seconds" for the clock's "2:7".
inline std::string spokenClock(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::string(text);
  const std::string_view minutes = text.substr(0, colon);
  const std::string_view seconds = text.substr(colon + 1);
  return std::string(minutes) + (minutes == "1" ? " minute " : " minutes ") + std::string(seconds) +
         (seconds == "1" ? " second" : " seconds");
}

// The narrator itself, shared by both levels: it takes its board's level at construction.
class BoardNarratorBase : public platform::Behaviour {
 public:
  explicit BoardNarratorBase(Level level)
      : level_(level), geometry_(geometry(level)), cells_(levelTable(level).clueWidth()) {}

  // The line and cross marks; any other picture reads as blank. Set by the scene.
  const platform::Sprite* siyah = nullptr;
  const platform::Sprite* kirmizi = nullptr;

  void Start() override {
    board_ = findBoard(*this, level_);
    if (!board_) return;
    const BoardGeometry& g = geometry_;
    platform::Scene& scene = *app().scene();
    gameObject().addAccessible(platform::Role::Grid, gridName());
    for (int cell = 0; cell < g.cellCount(); ++cell) {
      cells_[cell] = scene.find(g.clueFieldName(cell));
      if (cells_[cell]) {
        cells_[cell]->addAccessible(platform::Role::Cell, cellName(cell),
                                    2 * g.cellLetter(cell) + 1, 2 * g.cellDigit(cell) - 1);
      }
    }
    for (EdgeIndex e = 0; e < g.edgeCount(); ++e) {
      platform::GameObject* tile = board_->kenarlar[e];
      if (!tile) continue;
      const EdgeCoord c = g.edgeCoord(e);
      const bool across = c.orientation == Orientation::Horizontal;
      tile->addAccessible(platform::Role::Cell, edgeName(e),
                          across ? 2 * c.letter : 2 * c.letter + 1,
                          across ? 2 * c.digit - 1 : 2 * (c.digit - 1));
    }
    pen_ = scene.find("Pen");
    if (pen_ && pen_->image()) {
      penMark_ = pen_->image()->sprite();
      pen_->addAccessible(platform::Role::Button, penName());
    }
    if (board_->cozumPanelim) {
      board_->cozumPanelim->addAccessible(
          platform::Role::Text,
          "The solution of puzzle " + std::to_string(board_->puzzleIndex() + 1));
    }
    mistakes_ = currentMistakes();
    board_->onMarkChanged(
        [this](EdgeIndex e, const platform::Sprite*, const platform::Sprite*) { markChanged(e); });
    app().announce(gridName());
  }

  void Update() override {
    if (!board_) return;
    if (pen_ && pen_->image() && pen_->image()->sprite() != penMark_) {
      penMark_ = pen_->image()->sprite();
      pen_->accessible()->setName(penName());
      app().announce(penName());
    }
    const bool solved = board_->bravoPanel && board_->bravoPanel->shown();
    if (solved && !solved_) app().announce("Solved in " + spokenClock(clockText()));
    solved_ = solved;
    const bool solution = board_->cozumPanel && board_->cozumPanel->shown();
    if (solution && !solution_) app().announce("The solution is shown; the clock has stopped");
    solution_ = solution;
  }

  // T: the clock, on demand only.
  bool OnKey(const platform::Key& key) override {
    if (!board_ || key != platform::Key::letter('T')) return false;
    const TimeDisplay* clock = findClock(*this, level_);
    app().announce("Time " + spokenClock(clockText()) +
                   (clock && clock->finished ? ", stopped" : ""));
    return true;
  }

 private:
  std::string markName(EdgeIndex e) const {
    const platform::Sprite* mark = board_->mark(e);
    if (mark && mark == siyah) return "line";
    if (mark && mark == kirmizi) return "cross";
    return "blank";
  }

  std::string edgeName(EdgeIndex e) const {
    return spokenEdgePlace(geometry_, e) + ": " + markName(e);
  }

  std::string cellName(int cell) const {
    const BoardGeometry& g = geometry_;
    int lines = 0, crosses = 0;
    for (const EdgeIndex e : g.cellSides(cell).all()) {
      const platform::Sprite* mark = board_->mark(e);
      lines += mark && mark == siyah ? 1 : 0;
      crosses += mark && mark == kirmizi ? 1 : 0;
    }
    const int clue = clueNumber(board_->clueRow()[cell]);
    return spokenRow(g.cellLetter(cell)) + ", column " + std::to_string(g.cellDigit(cell)) + ": " +
           (clue < 0 ? std::string("no clue") : "clue " + std::to_string(clue)) + ", " +
           spokenCount(lines, "line", "lines") + ", " + spokenCount(crosses, "cross", "crosses");
  }

  std::string gridName() const {
    const int n = geometry_.cellsPerSide();
    return std::string(level_ == Level::Easy ? "Easy" : "Hard") + " puzzle " +
           std::to_string(board_->puzzleIndex() + 1) + ", " + std::to_string(n) + " by " +
           std::to_string(n);
  }

  std::string penName() const {
    const platform::Sprite* mark = pen_->image()->sprite();
    return std::string("Pen: ") + (mark && mark == kirmizi ? "cross" : "line");
  }

  std::string clockText() const {
    const TimeDisplay* clock = findClock(*this, level_);
    return clock && clock->gecenZaman ? clock->gecenZaman->text() : std::string();
  }

  Mistakes currentMistakes() const {
    const int edges = geometry_.edgeCount();
    std::array<Mark, kMaxEdges> marks{};
    for (EdgeIndex e = 0; e < edges; ++e) {
      const platform::Sprite* mark = board_->mark(e);
      marks[e] = mark && mark == siyah     ? Mark::Line
                 : mark && mark == kirmizi ? Mark::Cross
                                           : Mark::Blank;
    }
    const int cells = geometry_.cellCount();
    std::array<std::int8_t, kMaxCells> clues{};
    for (int k = 0; k < cells; ++k) clues[k] = clueNumber(board_->clueRow()[k]);
    return findMistakes(
        geometry_, std::span<const Mark>(marks.data(), static_cast<std::size_t>(edges)),
        std::span<const std::int8_t>(clues.data(), static_cast<std::size_t>(cells)));
  }

  void markChanged(EdgeIndex e) {
    const BoardGeometry& g = geometry_;
    const std::string name = edgeName(e);
    if (platform::GameObject* tile = board_->kenarlar[e]; tile && tile->accessible()) {
      tile->accessible()->setName(name);
    }
    const EdgeCells beside = g.edgeCells(e);
    for (const int cell : {beside.first, beside.second}) {
      if (cell >= 0 && cells_[cell] && cells_[cell]->accessible()) {
        cells_[cell]->accessible()->setName(cellName(cell));
      }
    }
    app().announce(name);
    announceNewMistakes(currentMistakes());
  }

  void announceNewMistakes(const Mistakes& now) {
    const BoardGeometry& g = geometry_;
    for (int p = 0; p < g.pointCount(); ++p) {
      if (now.branches[p] && !mistakes_.branches[p]) {
        app().announce("Mistake: three or more lines meet at " + spokenCorner(g, p));
      }
      if (now.deadEnds[p] && !mistakes_.deadEnds[p]) {
        app().announce("Mistake: the line ends at " + spokenCorner(g, p));
      }
    }
    for (int cell = 0; cell < g.cellCount(); ++cell) {
      const bool lines = now.tooManyLines[cell] && !mistakes_.tooManyLines[cell];
      const bool crosses = now.tooManyCrosses[cell] && !mistakes_.tooManyCrosses[cell];
      // Every change of a mark comes here: the words are made only for a cell that has news.
      if (!lines && !crosses) continue;
      const std::string place =
          spokenRow(g.cellLetter(cell)) + ", column " + std::to_string(g.cellDigit(cell));
      const std::string clue(board_->clueRow()[cell]);
      if (lines) app().announce("Mistake: too many lines round the " + clue + " in " + place);
      if (crosses) app().announce("Mistake: too many crosses round the " + clue + " in " + place);
    }
    if (now.strayLoop() && !mistakes_.strayLoop()) {
      app().announce("Mistake: a closed loop with other lines outside it");
    }
    mistakes_ = now;
  }

  Level level_;
  const BoardGeometry& geometry_;
  BoardControllerBase* board_ = nullptr;
  CellRow<platform::GameObject*> cells_;
  platform::GameObject* pen_ = nullptr;
  const platform::Sprite* penMark_ = nullptr;
  Mistakes mistakes_;
  bool solved_ = false;
  bool solution_ = false;
};

template <Level L>
class BoardNarrator : public BoardNarratorBase {
 public:
  BoardNarrator() : BoardNarratorBase(L) {}
};

}  // namespace halka
